/*
 * A row of one toggle per step that the user paints with a press and drag. The buttons never take
 * mouse clicks themselves, so the row's handlers make every change. mouseDown begins an undo step,
 * flips the button under the pointer and keeps its new state in paintState. Each subclass's
 * mouseDrag then passes further buttons to paintButton, which gives them that state. Kind fixes
 * the tree type, attribute stem, default, colours and icon style; the lock and on/off rows are the
 * two kinds built here, and the lock row also tells the page after a short timer.
 */
#include "pages/modulation/OrvStepLfo_StepToggleRow.h"

#include "pages/modulation/OrvMod2_StepLfoPanel.h"
#include "pages/modulation/OrvStepLfo_StateTrees.h"
#include "pages/OrvUndoStep.h"

namespace
{
constexpr int numSteps = OrvStepLfoLayout::numSteps;
// Each click restarts the timer, so dragging across several locks gives a single stepLockChanged
// call, 100 ms after the last change.
constexpr int lockDelayMs = 100;
} // namespace

OrvStepLfo_StepToggleRow::OrvStepLfo_StepToggleRow (const Kind& k)
    : kind (k)
{
    rowBackground = colorTheme->backgroundColour;
    initializeVtState();

    for (auto& b : buttons)
    {
        addAndMakeVisible (b);
        // The cast gives both ?: operands one type, because the two styles are different classes.
        b.setLookAndFeel (kind.lockIcons ? static_cast<juce::LookAndFeel*> (&lockStyle.get()) : &onOffStyle.get());
        // With mouse clicks off on the buttons, presses and drags reach the row, so one gesture
        // can cross many buttons.
        b.setInterceptsMouseClicks (false, false);
        b.setClickingTogglesState (true);
        // No notification here, so building the row fires no listener or onClick.
        b.setToggleState (kind.defaultOn, juce::dontSendNotification);
    }

    updateCompColor();
}

OrvStepLfo_StepToggleRow::~OrvStepLfo_StepToggleRow()
{
    attachments.clear();
    for (auto& b : buttons)
        b.setLookAndFeel (nullptr);
}

void OrvStepLfo_StepToggleRow::setAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& prefix)
{
    // Button index 0 binds to prefix + "1", and so on up to numSteps.
    for (int k = 1; k <= numSteps; ++k)
        attachments.push_back (OrvUndoStep::attach (state, prefix + juce::String (k), buttons[(size_t) k - 1]));
}

void OrvStepLfo_StepToggleRow::setStepStartAndSize (juce::Point<int> startAndSize)
{
    const auto inside = OrvStepLfoLayout::stepWindow (startAndSize.x, startAndSize.y);
    for (size_t k = 0; k < buttons.size(); ++k)
        buttons[k].setAlpha (inside[k] ? 1.0f : 0.25f);
}

juce::TextButton* OrvStepLfo_StepToggleRow::getButtonAtLocation (const juce::Point<int>& position)
{
    // Checks buttons in step order using this row's coordinates; a point in a gap between cells
    // gives nullptr.
    for (auto& b : buttons)
        if (b.getBounds().contains (position))
            return &b;
    return nullptr;
}

void OrvStepLfo_StepToggleRow::initializeVtState()
{
    vtState = juce::ValueTree (kind.treeType);
    for (int k = 1; k <= numSteps; ++k)
        vtState.setProperty (OrvStepLfoTrees::stepAttribute (kind.attributeBase, k), kind.defaultOn ? 1 : 0, nullptr);
}

void OrvStepLfo_StepToggleRow::updateValueTreeState()
{
    if (! vtState.isValid())
        initializeVtState();

    for (int k = 1; k <= numSteps; ++k)
        vtState.setProperty (OrvStepLfoTrees::stepAttribute (kind.attributeBase, k),
                             buttons[(size_t) k - 1].getToggleState() ? 1 : 0, nullptr);
}

juce::ValueTree OrvStepLfo_StepToggleRow::getValueTreeState()
{
    updateValueTreeState();
    return vtState;
}

void OrvStepLfo_StepToggleRow::setValueTreeState (juce::ValueTree tree)
{
    vtState = tree;
    if (! vtState.isValid())
        return;

    for (int k = 1; k <= numSteps; ++k)
    {
        const auto on =
            (bool) tree.getProperty (OrvStepLfoTrees::stepAttribute (kind.attributeBase, k), kind.defaultOn);
        // With notification, listeners and onClick run, so loading locks also restarts the lock
        // row's timer and reaches the page.
        buttons[(size_t) k - 1].setToggleState (on, juce::sendNotification);
    }
}

void OrvStepLfo_StepToggleRow::paintButton (juce::TextButton* button)
{
    // Skips a null button (pointer off every cell) and the button last handled, so staying on one
    // step sends no repeated notifications.
    if (button != nullptr && button != lastButton)
        button->setToggleState (paintState, juce::sendNotification);
}

void OrvStepLfo_StepToggleRow::mouseDown (const juce::MouseEvent& e)
{
    // Also a press between the cells: what its drag paints is a step of its own.
    OrvUndoStep::begin (*this);

    lastButton = getButtonAtLocation (e.getPosition());
    if (lastButton == nullptr)
        return;

    // The pressed step flips, and its new state is what the drag paints. For example, pressing an
    // off step turns it on, and every step dragged over then turns on.
    lastButton->setToggleState (! lastButton->getToggleState(), juce::sendNotification);
    paintState = lastButton->getToggleState();
}

// Clearing lastButton keeps the next gesture from treating this gesture's last button as already
// painted.
void OrvStepLfo_StepToggleRow::mouseUp (const juce::MouseEvent&) { lastButton = nullptr; }

void OrvStepLfo_StepToggleRow::paint (juce::Graphics& g) { g.fillAll (rowBackground); }

void OrvStepLfo_StepToggleRow::resized()
{
    // cellsFromColumns turns the page's step columns into cells of this row's height; without the
    // page the old rectangles stay.
    if (auto* page = findParentComponentOfClass<OrvMod2_StepLfoPanel>())
        buttonRects = OrvStepLfoLayout::cellsFromColumns (page->getBaseRectList(), getHeight());

    for (size_t k = 0; k < buttons.size(); ++k)
        buttons[k].setBounds (buttonRects[k]);
}

void OrvStepLfo_StepToggleRow::updateCompColor()
{
    for (auto& b : buttons)
    {
        // onBrighter and offAlpha come from kind: 0.2 and 0.25 for locks, 0.1 and 0.3 for on/off.
        b.setColour (juce::TextButton::buttonOnColourId, baseColor.brighter (kind.onBrighter));
        b.setColour (juce::TextButton::buttonColourId, colorTheme->backgroundColour);
        b.setColour (juce::TextButton::textColourOnId, baseColor.brighter (0.5f));
        b.setColour (juce::TextButton::textColourOffId, baseColor.withAlpha (kind.offAlpha));
    }
}

OrvStepLfo_LockButtonPanel::OrvStepLfo_LockButtonPanel()
    : OrvStepLfo_StepToggleRow ({ OrvStepLfoTrees::lockType, "lock_step", false, 0.2f, 0.25f, true })
{
    for (auto& b : buttons)
        b.onClick = [this] { startTimer (lockDelayMs); };

    setTooltip ("Step Lock  :  sets the lock on/off of this step. if lock is active, it will ignore "
                "randomize/setall/dup");
}

// Stops any pending callback before the panel and its buttons are destroyed.
OrvStepLfo_LockButtonPanel::~OrvStepLfo_LockButtonPanel() { stopTimer(); }

void OrvStepLfo_LockButtonPanel::getStepLockList (std::array<bool, OrvStepLfoLayout::numSteps>& locks) const
{
    // Copies toggle states into the caller's array in step order; index 0 is step 1.
    for (size_t k = 0; k < buttons.size(); ++k)
        locks[k] = buttons[k].getToggleState();
}

void OrvStepLfo_LockButtonPanel::addListener (juce::Button::Listener* listener)
{
    // A null listener is ignored, and then the component ids are not set either.
    if (listener == nullptr)
        return;

    for (int k = 1; k <= numSteps; ++k)
    {
        // Ids run "lock1", "lock2" and so on, matching the step number of index + 1.
        buttons[(size_t) k - 1].setComponentID ("lock" + juce::String (k));
        buttons[(size_t) k - 1].addListener (listener);
    }
}

void OrvStepLfo_LockButtonPanel::mouseDrag (const juce::MouseEvent& e)
{
    // Uses the exact pointer position, so moving off the row vertically gives nullptr and paints
    // nothing. lastButton then becomes null, so the next button reached is always painted.
    auto* b = getButtonAtLocation (e.getPosition());
    paintButton (b);
    lastButton = b;
}

void OrvStepLfo_LockButtonPanel::timerCallback()
{
    // Stopped at once so the timer fires a single time per burst.
    stopTimer();
    if (auto* page = findParentComponentOfClass<OrvMod2_StepLfoPanel>())
        page->stepLockChanged();
}

OrvStepLfo_StepOnOffPanel::OrvStepLfo_StepOnOffPanel()
    : OrvStepLfo_StepToggleRow ({ OrvStepLfoTrees::onOffType, "onoff_step", true, 0.1f, 0.3f, false })
{
    setTooltip ("Step On/Off  :  sets the on/off state of this step");
}

// Each visit starts with no last button.
void OrvStepLfo_StepOnOffPanel::mouseEnter (const juce::MouseEvent&) { lastButton = nullptr; }

void OrvStepLfo_StepOnOffPanel::mouseExit (const juce::MouseEvent&)
{
    // Returns the last touched button to its normal look when the pointer leaves.
    if (lastButton != nullptr)
        lastButton->setState (juce::Button::buttonNormal);
    lastButton = nullptr;
}

void OrvStepLfo_StepOnOffPanel::mouseDrag (const juce::MouseEvent& e)
{
    const auto& first = buttons.front().getBounds();
    const auto& last = buttons.back().getBounds();
    // Clamps x between the first cell's left edge and the last cell's right edge, so a drag left
    // of the row lands on the first step. jmax keeps the limits in order even when the cells have
    // no bounds yet.
    const auto x = juce::jlimit (first.getX(), juce::jmax (first.getX(), last.getRight()), e.x);
    // y is pinned to the middle of the first cell, so vertical motion never moves off the row.
    const auto y = buttonRects[0].getY() + buttonRects[0].getHeight() / 2;

    // Paints only when the pointer reaches a different button, so moving within one step sends
    // nothing more.
    if (auto* b = getButtonAtLocation ({ x, y }); b != nullptr && b != lastButton)
    {
        paintButton (b);
        lastButton = b;
    }
}
