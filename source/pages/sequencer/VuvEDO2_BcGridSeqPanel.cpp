/*
 * Lays out the chainer's bar panel with a step number and a snapshot list for each step. The step
 * numbers follow a Value that refers to the editor hub's chainer position; that link is made after
 * a delay, once the panel can be found within an editor. Each change of the Value becomes a single
 * asynchronous update that moves the light. The lists are bound to the parameters bc_stpsnap1
 * onward, and the layout is computed again only when the bounds change.
 */
#include "pages/sequencer/VuvEDO2_BcGridSeqPanel.h"

#include "editor/OrvEditorHub.h"

namespace
{
// Delay before looking up the hub; a panel under construction is not yet inside any editor.
constexpr int playheadHookUpMs = 300;
}

VuvEDO2_BcGridSeqPanel::VuvEDO2_BcGridSeqPanel()
{
    baseColour = theme->colour (9);
    addAndMakeVisible (barPanel);

    for (size_t i = 0; i < numbers.size(); ++i)
    {
        auto& label = numbers[i];
        addAndMakeVisible (label);
        label.setText (juce::String (i + 1), juce::dontSendNotification);
        label.setLookAndFeel (labelStyle);
        label.setEditable (false);
        label.setJustificationType (juce::Justification::centred);
        label.setColour (juce::Label::backgroundColourId, juce::Colour (numberColour));
        label.setColour (juce::Label::textColourId, juce::Colour (0xff707070));
    }

    for (auto& combo : combos)
    {
        addAndMakeVisible (combo);
        combo.setTooltip ("Step Snapshot :  sets the snapshot of seq block, if '-' is selected, current active "
                          "snapshot will be triggered");
        combo.setName ("Step Snap");
        combo.setLookAndFeel (comboStyle);
        combo.setEditableText (false);
        combo.setJustificationType (juce::Justification::centred);
        // With the wheel off, scrolling over the grid changes no snapshot.
        combo.setScrollWheelEnabled (false);
        combo.addListener (this);
        combo.setTextWhenNothingSelected ("-");
        combo.setColour (juce::ComboBox::textColourId, juce::Colour (0xffffffff));
        combo.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xff9a4eae));
        combo.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff506fd2));
        // Item ids run from 1 for "-" to 9 for snapshot 8, so the item index matches the choice
        // the attachment writes.
        combo.addItem ("-", 1);

        for (int s = 1; s <= 8; ++s)
            combo.addItem (juce::String (s), s + 1);
    }

    // The SafePointer turns null if the panel is deleted before the delay ends, and the callback
    // then does nothing.
    juce::Timer::callAfterDelay (playheadHookUpMs,
                                 [safe = juce::Component::SafePointer<VuvEDO2_BcGridSeqPanel> (this)]
                                 {
                                     if (safe != nullptr)
                                         safe->setStepPosSrc();
                                 });
}

VuvEDO2_BcGridSeqPanel::~VuvEDO2_BcGridSeqPanel()
{
    // The pending update is cancelled and the listener removed first, so no update or callback
    // reaches a panel that is being destroyed.
    cancelPendingUpdate();
    playhead.removeListener (this);

    for (auto& attachment : comboAttachments)
        attachment.reset();

    for (auto& label : numbers)
        label.setLookAndFeel (nullptr);

    for (auto& combo : combos)
        combo.setLookAndFeel (nullptr);
}

void VuvEDO2_BcGridSeqPanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    barPanel.setAttachments (state);

    for (size_t i = 0; i < combos.size(); ++i)
    {
        comboAttachments[i].reset();
        comboAttachments[i] = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
            state, "bc_stpsnap" + juce::String (i + 1), combos[i]);
    }
}

void VuvEDO2_BcGridSeqPanel::setStepPosSrc()
{
    if (auto* hub = OrvEditorHub::findHub (*this))
    {
        // The listener is removed before it is added again, so a second call leaves one
        // registration.
        playhead.removeListener (this);
        playhead.referTo (hub->getBcPosSrc());
        playhead.addListener (this);
        // The current step is lit at once, not at the source's next change.
        valueChanged (playhead);
    }
}

void VuvEDO2_BcGridSeqPanel::valueChanged (juce::Value&)
{
    // Changes that come faster than the message loop collapse into one update, which reads only
    // the latest step.
    cancelPendingUpdate();
    triggerAsyncUpdate();
}

// Only the step numbers whose light changes are touched, so a playhead step repaints two labels.
void VuvEDO2_BcGridSeqPanel::handleAsyncUpdate()
{
    const int step = playhead.getValue();

    // A step above 63 is ignored and the current light stays.
    if (step > 63)
        return;

    // For example, moving from step 5 to step 9 restores the colour of label 5 and lights label 9.
    if (step >= 0)
    {
        if (litStep >= 0 && litStep != step)
            numbers[(size_t) litStep].setColour (juce::Label::backgroundColourId, juce::Colour (numberColour));

        numbers[(size_t) step].setColour (juce::Label::backgroundColourId, juce::Colour (playheadColour));
        litStep = step;
        return;
    }

    if (litStep >= 0)
        numbers[(size_t) litStep].setColour (juce::Label::backgroundColourId, theme->colour (0));

    litStep = -1;
}

void VuvEDO2_BcGridSeqPanel::paint (juce::Graphics& g) { g.fillAll (baseColour); }

void VuvEDO2_BcGridSeqPanel::resized()
{
    // The layout is brought up to date before any child takes its rectangle.
    resize_guiBounds();
    barPanel.setBounds (layout.barPanel);

    for (size_t i = 0; i < numbers.size(); ++i)
    {
        numbers[i].setBounds (layout.numbers[i]);
        combos[i].setBounds (layout.combos[i]);
    }
}

void VuvEDO2_BcGridSeqPanel::resize_guiBounds()
{
    // A call at an unchanged size reuses the layout it already has.
    if (getLocalBounds() == laidOutFor)
        return;

    laidOutFor = getLocalBounds();
    guiBounds = laidOutFor;
    guiBoundsF = guiBounds.toFloat();
    layout = OrvBcGridLayout::panel (getWidth(), getHeight());
}
