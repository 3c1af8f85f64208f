#pragma once

#include <juce_graphics/juce_graphics.h>

// The title bar's buttons stand side by side from its left end, each 1.2 title-bar heights wide: first
// what the window keeps there itself (the Standalone app's "Options" button, up to keptRight; 0 for
// none), then the close, minimise and maximise buttons that the window shows, in that order. Gives the
// bounds of the one at `position` (0 the first after the kept part).
juce::Rectangle<int> titleBarButtonBounds (int titleBarX, int titleBarY, int titleBarH, int keptRight, int position);
