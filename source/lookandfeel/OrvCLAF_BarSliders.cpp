/*
 * Paints three slider looks from the value position the slider hands over. The plain slider draws
 * a bar from the value line to the bottom, the octave slider a bar between the value line and the
 * middle, and the grid slider a set of cells with one filled. The first two share a column helper
 * that paints a faint background, then the optional gradient bar, then a 2-pixel bright line
 * centred on the value row. That order keeps the line on top. The grid's cells, filled cell and
 * fill area come from StyleRules.
 */
#include "lookandfeel/OrvCLAF_BarSliders.h"

#include "lookandfeel/StyleRules.h"

namespace
{
struct BarColumn
{
    float x, width;
};

// Takes the share off each side: width 100 at 0.03 gives x + 3 and 94 wide. The width never goes
// below 0.
BarColumn barColumn (int x, int width, float marginShare)
{
    const auto w = static_cast<float> (width);
    const auto margin = marginShare * w;
    return { static_cast<float> (x) + margin, juce::jmax (0.0f, w - 2.0f * margin) };
}

// The bar between two rows, bright at the value row and dim at the other end.
void fillBar (juce::Graphics& g, BarColumn column, float valueRow, float otherRow, juce::Colour track)
{
    // Works whichever row is higher, since top and height do not depend on the order; the gradient
    // is still brightest at the value row.
    const auto top = juce::jmin (valueRow, otherRow);
    const auto height = std::abs (otherRow - valueRow);
    const auto centreX = column.x + 0.5f * column.width;

    g.setGradientFill ({ track.brighter (0.2f).withAlpha (0.6f), centreX, valueRow,
                         track.darker (0.58f).withAlpha (0.2f), centreX, otherRow, false });
    g.fillRect (column.x, top, column.width, height);
}

void fillColumnAndLine (juce::Graphics& g, BarColumn column, int y, int height, float valueRow, juce::Colour track,
                        bool withBar, float barEnd)
{
    g.setColour (track.darker (0.5f).withAlpha (0.1f));
    g.fillRect (column.x, static_cast<float> (y), column.width, static_cast<float> (height));

    if (withBar)
        fillBar (g, column, valueRow, barEnd, track);

    g.setColour (track.brighter (0.7f));
    g.fillRect (column.x, valueRow - 1.0f, column.width, 2.0f);
}
} // namespace

void OrvCLAF_MSlider::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float,
                                        float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    const auto track = slider.findColour (juce::Slider::trackColourId);
    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));

    const auto bottom = static_cast<float> (y + height);
    // The bar shows only while the value line is above the bottom, so the lowest value leaves just
    // the line.
    fillColumnAndLine (g, barColumn (x, width, 0.03f), y, height, sliderPos, track, bottom > sliderPos, bottom);

    if (slider.isMouseOver())
    {
        g.setColour (track.brighter (0.7f));
        g.drawRect (slider.getLocalBounds(), 1);
    }
}

void OrvCLAF_OctSlider::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                          float, float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    const auto track = slider.findColour (juce::Slider::trackColourId);
    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));

    // The bar runs from the value row to the middle and is drawn only when the span StyleRules
    // gives is not empty.
    const auto span = StyleRules::octaveBarSpan (sliderPos, static_cast<float> (height));
    const auto centre = 0.5f * static_cast<float> (height);
    fillColumnAndLine (g, barColumn (x, width, 0.033f), y, height, sliderPos, track, ! span.isEmpty(), centre);
}

void OrvCLAF_GridSlider::drawLinearSlider (juce::Graphics& g, int, int, int, int, float, float, float,
                                           juce::Slider::SliderStyle, juce::Slider& slider)
{
    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));

    const auto bounds = slider.getLocalBounds();
    // Uses the slider's own bounds and ignores the given rectangle and position. All the outlines
    // go into one path and are stroked in a single call.
    const auto cells = StyleRules::gridCells (bounds);

    juce::Path outlines;

    for (const auto& cell : cells)
        outlines.addRectangle (cell);

    g.setColour (juce::Colour (0xff505050));
    g.strokePath (outlines, juce::PathStrokeType (1.0f));

    const auto filled = StyleRules::gridFilledCell (slider.getValue());

    // A negative cell means no cell is filled, so only the outlines show.
    if (filled < 0)
        return;

    // A disabled slider fills its cell with a darker colour.
    g.setColour (slider.isEnabled() ? fillColour : fillColour.darker (1.2f));
    g.fillRect (StyleRules::gridFillArea (cells[static_cast<size_t> (filled)], bounds.getWidth()));
}
