#pragma once

#include <juce_graphics/juce_graphics.h>

// The fixed icons of the modulator pages' buttons, each exactly filling its design box (y grows downwards):
// the styles scale them into their boxes keeping proportions, centred, and fill them.
namespace ModButtonIcons
{
// The switch icons: "Sync" a metronome (36 by 64), "Phi" the slashed ring (100 by 100), "Exp" x squared
// (61.5 by 52), "Sat" a two-thirds full box on a foot with a hook (241 by 300); none for any other text.
const juce::Path* switchIcon (const juce::String& text);

// Three equal bars, 100 by 100.
const juce::Path& menu();

// Arrows, 582 by 998.
const juce::Path& leftChevron();
const juce::Path& rightChevron();

// Step locks: closed with a keyhole (14 by 17), open with the shackle raised to the right (17 by 17).
const juce::Path& padlockClosed();
const juce::Path& padlockOpen();
} // namespace ModButtonIcons
