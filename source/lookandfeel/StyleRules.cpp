/*
 * Implements the value-to-text and layout rules. The percentage texts all go through wholePercent,
 * which turns a fraction into floored whole percent in float precision and maps non-finite values
 * to 0. The grid functions split a column into ten rows, pick the filled row and inset it. The
 * property readers fetch a component property by name and convert its text form. They fall back to
 * the default when the property is missing, and numberProperty also does so when the number is
 * unusable.
 */
#include "lookandfeel/StyleRules.h"

#include <cmath>

namespace
{
int wholePercent (double value)
{
    // Scaled in single precision and then floored, so 0.125 gives 12 and -0.125 gives -13.
    const float percent = static_cast<float> (value) * 100.0f;

    // NaN and infinities give 0; the clamp keeps the later cast to int in range.
    if (! std::isfinite (percent))
        return 0;

    return static_cast<int> (std::floor (juce::jlimit (-1.0e6f, 1.0e6f, percent)));
}

// Pads to at least three characters: 5 becomes "005%", while 1234 stays "1234%".
juce::String paddedPercent (int percent) { return juce::String (percent).paddedLeft ('0', 3) + "%"; }
} // namespace

juce::String StyleRules::swingText (double value)
{
    const auto n = wholePercent (value);
    // A value of 1.0 is 100 percent and shows "0%". Results from 101 up get a "+", and negative
    // offsets carry their own "-", so 0.5 gives "-50%".
    return (n >= 101 ? "+" : "") + juce::String (n - 100) + "%";
}

juce::String StyleRules::rangeText (double value) { return paddedPercent (wholePercent (value)); }

juce::String StyleRules::minRngText (const juce::String& name, double value)
{
    // The absolute value drops the sign, so -0.25 and 0.25 both give "025%".
    return name + "  :   " + paddedPercent (std::abs (wholePercent (value)));
}

std::array<juce::Rectangle<int>, 10> StyleRules::gridCells (juce::Rectangle<int> bounds)
{
    // Cell height is truncated, so the ten cells can fall short of the bounds: a height of 95
    // gives 9 px cells covering 90 px.
    const auto cellHeight = juce::jmax (0, static_cast<int> (0.1f * static_cast<float> (bounds.getHeight())));
    std::array<juce::Rectangle<int>, 10> cells;

    for (int k = 0; k < 10; ++k)
        cells[static_cast<size_t> (k)] = { bounds.getX(), bounds.getY() + k * cellHeight, bounds.getWidth(),
                                           cellHeight };

    return cells;
}

int StyleRules::gridFilledCell (double value)
{
    // The negated test also rejects NaN. Inside the range, values truncate toward zero, so -0.5
    // maps to cell 9 just as 0.5 does, and 9.9 maps to cell 0.
    if (! (value > -1.0 && value < 10.0))
        return -1;

    return 9 - static_cast<int> (value);
}

juce::Rectangle<int> StyleRules::gridFillArea (juce::Rectangle<int> cell, int columnWidth)
{
    // The inset comes from the column width, not the cell, and width and height clamp at zero: a
    // 20 px column gives 3 px on every side.
    const auto inset = static_cast<int> (0.15f * static_cast<float> (columnWidth));
    return { cell.getX() + inset, cell.getY() + inset, juce::jmax (0, cell.getWidth() - 2 * inset),
             juce::jmax (0, cell.getHeight() - 2 * inset) };
}

juce::Range<float> StyleRules::octaveBarSpan (float valueRow, float height)
{
    const auto centre = 0.5f * height;
    // Rows grow downward, so a value row above the centre gives a span from that row down to the
    // centre.
    return valueRow < centre ? juce::Range<float> (valueRow, centre) : juce::Range<float> (centre, valueRow);
}

// Clamped between two and eight depths: at depth 20, a 100 px text gives 98 and a 30 px text gives
// 40.
int StyleRules::tabBestWidth (int textWidth, int depth) { return juce::jlimit (2 * depth, 8 * depth, textWidth - 2); }

int StyleRules::intProperty (const juce::Component& component, const juce::Identifier& name, int defaultValue)
{
    const auto* value = component.getProperties().getVarPointer (name);
    // The value is converted through its text form, so a non-numeric value gives 0 rather than the
    // default.
    return value == nullptr ? defaultValue : value->toString().getIntValue();
}

double StyleRules::numberProperty (const juce::Component& component, const juce::Identifier& name, double defaultValue)
{
    const auto* value = component.getProperties().getVarPointer (name);

    if (value == nullptr)
        return defaultValue;

    // A size that is not a finite, non-negative number would make no font.
    const auto number = value->toString().getDoubleValue();
    return std::isfinite (number) && number >= 0.0 ? number : defaultValue;
}

juce::String StyleRules::textProperty (const juce::Component& component, const juce::Identifier& name,
                                       const juce::String& defaultValue)
{
    const auto* value = component.getProperties().getVarPointer (name);
    // A present property of any type is returned as its text form.
    return value == nullptr ? defaultValue : value->toString();
}
