#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Geometry and text rules of the button styles, apart from their drawing so that tables of cases can check them.
namespace ButtonRules
{
// The rounded frame (0.5, 0.5, w - 1, h - 1) with corners of the given size; a corner stays square where the
// button is joined to a neighbour on either of its two edges. Empty when w - 1 or h - 1 is not above 0.
juce::Path joinedFrame (const juce::Button& button, float cornerSize);

// Text heights, as shares of the button's height, of the general framed buttons and of the chainer's
// running-direction buttons.
float seqDirTextHeight (const juce::String& text);
float seqDir2TextHeight (const juce::String& text);

// The bounds reduced by whole pixels on the left and right and at the top and bottom, never below zero size.
juce::Rectangle<int> inset (juce::Rectangle<int> bounds, int leftAndRight, int topAndBottom);

// Where the sequencer buttons' "<" and ">" arrows go: int(0.13 h) off the sides, int(0.23 h) off the top
// and bottom.
juce::Rectangle<int> chevronArea (juce::Rectangle<int> bounds);

// The menu bar's icon area: the full width, int(share h) off the top and the bottom.
juce::Rectangle<int> menuBarIconArea (juce::Rectangle<int> bounds, float share);

// The page button's text read as a whole number: any number but 0 jumps forward.
bool pageJumpsForward (const juce::String& text);

// The record button: the frame inside the bounds and the centred circle, 0.64 of the frame's height across.
struct RecGeometry
{
    juce::Rectangle<float> frame, circle;
};

RecGeometry recGeometry (juce::Rectangle<int> bounds);

// The tick toggle: font height, tick box and the text's area for a button of this size.
struct TickLayout
{
    float fontHeight;
    juce::Rectangle<float> box;
    juce::Rectangle<int> text;
};

TickLayout tickLayout (int width, int height);
} // namespace ButtonRules
