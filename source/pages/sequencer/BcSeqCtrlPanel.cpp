/*
 * Builds and lays out the chainer's controls row: the direction row, the size and speed combo
 * boxes and the randomise/clear pair. The constructor styles both boxes alike and fills them.
 * setAttachments then ties the boxes and the direction row to the processor's parameters; each
 * call drops the previous attachments before making new ones. A size change is also pushed into
 * the bar panel of the grid found up the parent chain. The layout is cached against the local
 * bounds, so resized only recomputes the rectangles when the size has changed.
 */
#include "pages/sequencer/BcSeqCtrlPanel.h"

#include "pages/sequencer/VuvEDO2_BcMainPanel.h"

BcSeqCtrlPanel::BcSeqCtrlPanel()
{
    baseColour = theme->colour (9);
    addAndMakeVisible (direction);
    addAndMakeVisible (randomise);

    const auto setUp = [this] (OrvComboBox& box, const juce::String& name, const juce::String& tooltip)
    {
        addAndMakeVisible (box);
        box.setTooltip (tooltip);
        box.setName (name);
        box.setLookAndFeel (comboStyle);
        box.setEditableText (false);
        box.setJustificationType (juce::Justification::centredLeft);
        box.setScrollWheelEnabled (true);
        box.addListener (this);
        box.setColour (juce::ComboBox::textColourId, juce::Colour (0xffdddddd));
        box.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xff505050));
        box.setColour (juce::ComboBox::backgroundColourId, theme->colour (9));
    };

    setUp (sizeBox, "Size", "Step Size  :  sets the step size of the block chainer step sequencer");
    setUp (speedBox, "Speed", "SEQ Speed  :  sets the seq speed of the block chainer step sequencer");

    // Item ids run 1..64 and equal the step count, so "Size 16" has id 16 and index 15.
    for (int n = 1; n <= 64; ++n)
        sizeBox.addItem ("Size " + juce::String (n), n);

    // The speed items get ids 1 to 7 in this order; the ids start at 1 because a combo box id of 0
    // means no selection.
    speedBox.addItemList ({ "1/4", "1/2", "1/1", "2/1", "4/1", "8/1", "16/1" }, 1);
    sizeBox.onChange = [this] { sizeChanged(); };
}

BcSeqCtrlPanel::~BcSeqCtrlPanel()
{
    // The attachments go first, so no parameter update reaches a box while the panel is torn down.
    sizeAttachment.reset();
    speedAttachment.reset();
    // The boxes stop referring to the shared comboStyle before the panel's members are released.
    sizeBox.setLookAndFeel (nullptr);
    speedBox.setLookAndFeel (nullptr);
}

void BcSeqCtrlPanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    sizeAttachment.reset();
    sizeAttachment =
        std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (state, "bc_seqsize", sizeBox);
    speedAttachment.reset();
    speedAttachment =
        std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (state, "bc_seqspd", speedBox);
    direction.setAttachments (state, "bc_seqdir");
}

// The grid lets exactly the chainer's steps be drawn; a box with no valid choice still leaves one step.
void BcSeqCtrlPanel::sizeChanged()
{
    // Index -1 (no selection) becomes step size 1 through jlimit; index 15 gives 16.
    if (auto* section = findParentComponentOfClass<VuvEDO2_BcMainPanel>())
        section->getGridPanel().getBarPanel().setStepSize (juce::jlimit (1, 64, sizeBox.getSelectedItemIndex() + 1));
}

void BcSeqCtrlPanel::paint (juce::Graphics& g) { g.fillAll (baseColour); }

void BcSeqCtrlPanel::resized()
{
    resize_guiBounds();
    direction.setBounds (rects.direction);
    sizeBox.setBounds (rects.size);
    speedBox.setBounds (rects.speed);
    randomise.setBounds (rects.randomise);
}

void BcSeqCtrlPanel::resize_guiBounds()
{
    // Unchanged bounds keep the cached rects, so repeated resized calls cost nothing.
    if (getLocalBounds() == laidOutFor)
        return;

    laidOutFor = getLocalBounds();
    guiBounds = laidOutFor;
    guiBoundsF = guiBounds.toFloat();
    rects = OrvBcSectionLayout::controlsRow (getWidth(), getHeight());
}
