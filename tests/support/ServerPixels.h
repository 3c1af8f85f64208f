#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <vector>

// The pixels the X server shows in a screen area, read over a connection of the test's own: the picture on the
// display, not what JUCE would paint. Each pixel is 0xRRGGBB, row after row; the area is cut to the screen.
std::vector<std::uint32_t> serverPixels (juce::Rectangle<int> screenArea);

// The screen's bounds as the X server has them.
juce::Rectangle<int> serverScreen();
