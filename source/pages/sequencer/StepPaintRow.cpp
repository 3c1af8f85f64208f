/*
 * Eight toggle cells that take no mouse events, so the row receives every press, move and drag and
 * picks the cell itself, up to the block's last step. A press opens an undo step, toggles the cell
 * under the pointer and keeps its new state as the paint state. The drag writes that state into
 * each newly entered cell, and the release closes the step. Each cell is attached to the parameter
 * prefix plus its 1-based index. The subclasses supply the shared style and the colours.
 */
#include "pages/sequencer/StepPaintRow.h"

#include "pages/sequencer/OrvStepCellLayout.h"
#include "pages/OrvUndoStep.h"

StepPaintRow::StepPaintRow()
    : OrvStepCellRow (OrvStepCellLayout::fullHeight, 0.08f)
{
    for (auto& cell : cells)
    {
        addAndMakeVisible (cell);
        cell.setClickingTogglesState (true);
        // With the cells deaf to the mouse, a drag is not captured by the cell it began on, so it
        // can move on to the next cells.
        cell.setInterceptsMouseClicks (false, false);
    }

    setCells (cells);
}

void StepPaintRow::setLook (juce::LookAndFeel& style, const Look& look)
{
    setTooltip (look.tooltip);

    for (auto& cell : cells)
    {
        cell.setLookAndFeel (&style);
        cell.setButtonText (look.cellText);
        cell.setColour (juce::TextButton::buttonOnColourId, look.on);
        cell.setColour (juce::TextButton::buttonColourId, look.off);
        cell.setColour (juce::TextButton::textColourOffId, look.textOff);
        cell.setColour (juce::TextButton::textColourOnId, look.textOn);
    }
}

StepPaintRow::~StepPaintRow()
{
    for (auto& attachment : attachments)
        attachment.reset();
}

// The style member belongs to the subclass and is destroyed before this base's cells, so the
// subclass destructors call this first.
void StepPaintRow::dropStyle()
{
    for (auto& cell : cells)
        cell.setLookAndFeel (nullptr);
}

void StepPaintRow::setAttachment (juce::AudioProcessorValueTreeState& s, juce::String prefix)
{
    state = &s;

    for (size_t i = 0; i < cells.size(); ++i)
    {
        // The old attachment is dropped before the new one is made, so a rebind leaves no cell
        // tied to its previous parameter.
        attachments[i].reset();
        attachments[i] = OrvUndoStep::attach (s, prefix + juce::String (i + 1), cells[i]);
    }
}

int StepPaintRow::getButtonAtLocation (juce::Point<int> position) const
{
    const auto& cellRects = getCellRects();

    // Cells after getLastStep() never match. For example, with a last step of 3, a point over cell
    // 5 gives -1, so inactive steps cannot be painted.
    for (int i = 0; i < (int) cellRects.size() && i <= getLastStep(); ++i)
        if (cellRects[(size_t) i].contains (position))
            return i;

    return -1;
}

void StepPaintRow::hover (int index)
{
    // hovered may be -1, so the old cell is reset only when it is a real index.
    if (juce::isPositiveAndBelow (hovered, (int) cells.size()))
        cells[(size_t) hovered].setState (juce::Button::buttonNormal);

    hovered = index;

    if (hovered >= 0)
        cells[(size_t) hovered].setState (juce::Button::buttonOver);
}

void StepPaintRow::mouseEnter (const juce::MouseEvent& e) { hover (getButtonAtLocation (e.getPosition())); }

void StepPaintRow::mouseMove (const juce::MouseEvent& e) { hover (getButtonAtLocation (e.getPosition())); }

void StepPaintRow::mouseExit (const juce::MouseEvent&) { hover (-1); }

void StepPaintRow::mouseDown (const juce::MouseEvent& e)
{
    // The step is opened before the toggle, so the attachment's write falls inside it. A press
    // that lands between cells still opens a step, and mouseUp closes it.
    if (state != nullptr)
        OrvUndoStep::begin (*state);

    hover (getButtonAtLocation (e.getPosition()));

    if (hovered < 0)
        return;

    auto& cell = cells[(size_t) hovered];
    // The notification is synchronous, so the parameter is written now, while the step is open.
    cell.setToggleState (! cell.getToggleState(), juce::sendNotificationSync);
    // For example, pressing an off step turns it on, and the drag then turns on each step it
    // enters.
    paintState = cell.getToggleState();
}

void StepPaintRow::mouseDrag (const juce::MouseEvent& e)
{
    const auto under = getButtonAtLocation (e.getPosition());

    // The paint state is written only when the pointer enters a different cell, not on every move
    // within one.
    if (under >= 0 && under != hovered)
        cells[(size_t) under].setToggleState (paintState, juce::sendNotificationSync);

    hover (under);
}

void StepPaintRow::mouseUp (const juce::MouseEvent&)
{
    hover (-1);

    if (state != nullptr)
        OrvUndoStep::flush (*state);
}

StepOnOffPanel::StepOnOffPanel()
{
    // The Look fields run cellText, tooltip, on, off, textOff, textOn, so on/off cells show no
    // text.
    setLook (*style,
             { {},
               "Step OnOff",
               theme->colour (3).brighter (0.3f),
               theme->colour (3).darker (1.9f),
               juce::Colour (0xffbbbbbb),
               juce::Colour (0xff121212) });
}

StepTiePanel::StepTiePanel()
{
    setLook (*style,
             { "Slur", "Step Slur(TIe)", theme->colour (3).darker (0.3f), theme->colour (0),
               theme->colour (3).darker (1.0f), theme->colour (3).brighter (0.3f) });
}
