/*
 * Keeps pointers to eight cells a subclass owns, shows and enables those up to the last step, and
 * caches their rectangles by the row's bounds.
 */
#include "pages/sequencer/OrvStepCellRow.h"

#include "pages/sequencer/OrvStepCellWidths.h"

OrvStepCellRow::OrvStepCellRow (Layout cellLayout, float cellGapFraction)
    : layout (cellLayout)
    , gapFraction (cellGapFraction)
{
    baseColour = theme->colour (0);
}

void OrvStepCellRow::changeStepSize (int newLastStep)
{
    // Only the top is clamped; a negative value hides and disables all eight cells.
    lastStep = juce::jmin (newLastStep, OrvStepCellWidths::maxLastStep);

    for (int i = 0; i < numCells; ++i)
    {
        // Every pointer is dereferenced, so setCells must have run first; setCells calls this
        // itself.
        cells[(size_t) i]->setVisible (i <= lastStep);
        cells[(size_t) i]->setEnabled (i <= lastStep);
    }

    // Clearing the cached bounds forces new rectangles at the same size.
    laidOutFor = {};
    resized();
}

void OrvStepCellRow::paint (juce::Graphics& g) { g.fillAll (baseColour); }

void OrvStepCellRow::resized()
{
    resize_guiBounds();

    // Only cells with a rectangle are placed; hidden ones keep their old bounds.
    for (size_t i = 0; i < rects.size(); ++i)
        cells[i]->setBounds (rects[i]);
}

void OrvStepCellRow::resize_guiBounds()
{
    if (getLocalBounds() == laidOutFor)
        return;

    laidOutFor = getLocalBounds();
    guiBounds = laidOutFor;
    guiBoundsF = guiBounds.toFloat();
    rects = layout (getWidth(), getHeight(), lastStep, gapFraction);
}
