#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// The value-to-text and layout rules of the widget styles, apart from their drawing so that tables of cases
// can check them.
namespace StyleRules
{
// Swing box: the percentage off the centre value 1.0, worked out in single precision ("0%", "+1%", "-50%").
juce::String swingText (double value);

// Range box: whole percent padded to three digits ("005%", "100%").
juce::String rangeText (double value);

// Matrix row amount: the slider's name, "  :   ", the absolute whole percent padded to three digits.
juce::String minRngText (const juce::String& name, double value);

// Chainer step column: ten cells from the top of the bounds, each a tenth of the height (truncated).
std::array<juce::Rectangle<int>, 10> gridCells (juce::Rectangle<int> bounds);

// The cell that a block value fills (value 9 the top cell, 0 the bottom one, truncating toward zero);
// -1 when it falls outside the column.
int gridFilledCell (double value);

// The filled cell: inset on every side by 0.15 of the column's width.
juce::Rectangle<int> gridFillArea (juce::Rectangle<int> cell, int columnWidth);

// Octave bar: the vertical span between the centre row (half the height) and the value row.
juce::Range<float> octaveBarSpan (float valueRow, float height);

// Tab width for a text of the given width in a bar of the given depth.
int tabBestWidth (int textWidth, int depth);

// A widget property read as text and converted; a missing property gives the default.
int intProperty (const juce::Component& component, const juce::Identifier& name, int defaultValue);
double numberProperty (const juce::Component& component, const juce::Identifier& name, double defaultValue);
juce::String textProperty (const juce::Component& component, const juce::Identifier& name,
                           const juce::String& defaultValue);
} // namespace StyleRules
