#pragma once

// Makes the window-manager atoms exist on the test's bare X server, as a desktop's window manager would.
// JUCE looks some of them up without creating them and sets window properties with the missing (zero) atom,
// which a bare Xvfb answers with a fatal BadAtom error as soon as a test opens a top-level window
// (an alert window, a call-out box, a popup menu). The connection stays open so the server keeps them.
void createWindowManagerAtoms();
