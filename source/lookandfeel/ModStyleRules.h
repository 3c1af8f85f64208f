#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The value-to-text and layout rules of the modulator pages' styles, apart from their drawing so that tables of
// cases can check them. Values are worked in single precision, as the controls show them.
namespace ModStyleRules
{
// Tempo-synced note names, "16/1" (index 0) to "1/64" (index 26).
constexpr int numSyncNames = 27;
const juce::StringArray& syncNames();

// Wave names of the LFO buttons and labels, and the step-LFO wave buttons' names ("Lock" last).
const juce::StringArray& lfoWaveNames();
const juce::StringArray& stepWaveNames();

// The icon index for a button or label text; a text outside the names gives 0. The step index stays within
// the 13 step-wave icons.
int lfoWaveIndex (const juce::String& text);
int stepWaveIndex (const juce::String& text);

// Rate and percentage box: the text for a slider's name, its text-value suffix and its value 0..1.
juce::String numbBoxText (const juce::String& name, const juce::String& suffix, double value);

// Its value bar, as the first and last column; empty when no bar shows.
juce::Range<int> numbBoxBar (const juce::String& name, int width, double value);

// Bracketed box: the text and its point height for a slider's name, value and height.
struct Text
{
    juce::String text;
    float pointHeight;
};

Text numbBox2Text (const juce::String& name, double value, int height);

// "Smooth  :   " and the whole percent, padded to three digits.
juce::String smoothText (double value);

// Tab length for a text of the given width in a bar of the given depth, with an extra component's length.
int tabBestWidth (int textWidth, int depth, int extraLength);

// The combo box's text label inside a box of this size.
juce::Rectangle<int> comboTextBounds (int width, int height);

// A popup item: the area less its margins, the font height and the icon column on its left.
struct PopupItem
{
    juce::Rectangle<int> inner;
    float fontHeight;
    juce::Rectangle<int> iconColumn;
};

PopupItem popupItem (juce::Rectangle<int> area);

// The rate-mode switch: the two halves' outlines and the text rectangles taken from them; empty when the
// button is too small to draw.
struct RateModeHalves
{
    juce::Path left, right;
    juce::Rectangle<int> leftText, rightText;
};

RateModeHalves rateModeHalves (int width, int height);

// The slot header's plate (the bounds less its rounded bottom-left corner) and its text area.
juce::Path unitPlate (juce::Rectangle<float> bounds);
juce::Rectangle<int> unitTextArea (juce::Rectangle<int> bounds);

// The wave button's icon stroke for a button of this size.
float waveButtonStroke (int width, int height);
} // namespace ModStyleRules
