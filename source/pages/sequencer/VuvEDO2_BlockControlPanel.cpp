/*
 * Builds the header strip of one sequencer block, numbered blockIndex + 1. The constructor styles
 * the clock and size lists and the two rotary boxes. setAttachments then binds the lists, boxes,
 * direction and snapshots to parameters named "blk<number>_...", and pushes the attached step
 * count to the enclosing VuvEDO2_SeqBlockUnitPanel. The clock list and clock box share one
 * parameter, as do the size list and size box. layout computes every rectangle from the width and
 * height alone, and resized applies it on each call.
 */
#include "pages/sequencer/VuvEDO2_BlockControlPanel.h"

#include "pages/OrvLayoutMath.h"
#include "pages/sequencer/VuvEDO2_SeqBlockUnitPanel.h"

namespace
{
// Shared by the clock list and the clock box.
const char* const clockTooltip = "Clock Multiplier  :  multiplies clock speed";
const char* const sizeTooltip = "Step Size  :  sets the step size of this sequencer block";
}

VuvEDO2_BlockControlPanel::VuvEDO2_BlockControlPanel (int index)
    : blockIndex (index)
    , snapshots (index)
{
    baseColour = theme->colour (0);

    // Shows the block number from one: index 0 reads "1".
    number.setText (juce::String (blockIndex + 1), juce::dontSendNotification);
    number.setLookAndFeel (labelStyle);
    number.setEditable (false);
    number.setColour (juce::Label::textColourId, juce::Colour (0xff9f9f9f));
    number.setColour (juce::Label::backgroundColourId, theme->colour (0));

    const auto setUpList = [this] (OrvComboBox& list, const juce::String& itemPrefix, const char* tooltip)
    {
        // The "x" list gets four items, "x1" to "x4"; any other prefix gets eight. Item ids start
        // at 1, so index 0 is id 1.
        for (int i = 1; i <= (itemPrefix == "x" ? 4 : 8); ++i)
            list.addItem (itemPrefix + juce::String (i), i);

        list.setLookAndFeel (menuStyle);
        list.setEditableText (false);
        list.setJustificationType (juce::Justification::centred);
        list.setScrollWheelEnabled (true);
        list.setColour (juce::ComboBox::backgroundColourId, theme->colour (0));
        list.setColour (juce::ComboBox::textColourId, juce::Colour (0xffdddddd));
        list.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xff606060));
        // Without a notification: in a Linux VST3 host the plug-in's own message thread runs one posted while
        // the editor is built, and it would write the first item over the session's value once attached.
        list.setSelectedItemIndex (0, juce::dontSendNotification);
        list.setTooltip (tooltip);
    };

    setUpList (clockList, "x", clockTooltip);
    setUpList (sizeList, "Size ", sizeTooltip);
    // Every change of the size list, whether from the user or the attachment, is passed on to the
    // block editor.
    sizeList.onChange = [this] { stepCountChanged(); };

    // Both boxes are rotary controls dragged up or down, and neither has a text box.
    for (auto* box : { &sizeBox, &clockBox })
    {
        box->setLookAndFeel (boxStyle);
        box->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        box->setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
        box->setRotaryParameters (4.0840702f, 8.4823008f, true);
        box->setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
        box->getProperties().set ("fontsize", 0.8);
        box->setColour (juce::Slider::backgroundColourId, theme->colour (0));
        box->setColour (juce::Slider::trackColourId, theme->colour (0));
        box->setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xff505050));
        box->setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffdddddd));
    }

    clockBox.setTooltip (clockTooltip);
    sizeBox.setTooltip (sizeTooltip);

    for (auto* child : std::initializer_list<juce::Component*> { &number, &direction, &snapshots, &randomise, &rotate,
                                                                 &clockList, &sizeList, &sizeBox, &clockBox })
        addAndMakeVisible (child);
}

VuvEDO2_BlockControlPanel::~VuvEDO2_BlockControlPanel()
{
    // Attachments are released before the controls they bind.
    boxAttachments.clear();
    listAttachments.clear();

    for (auto* child : std::initializer_list<juce::Component*> { &number, &clockList, &sizeList, &sizeBox, &clockBox })
        child->setLookAndFeel (nullptr);
}

void VuvEDO2_BlockControlPanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    // Block index 0 with "_seqdiv" gives "blk1_seqdiv".
    const auto id = [this] (const char* name) { return "blk" + juce::String (blockIndex + 1) + name; };
    using ListAttachment = juce::AudioProcessorValueTreeState::ComboBoxAttachment;
    using BoxAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;

    listAttachments.push_back (std::make_unique<ListAttachment> (state, id ("_seqdiv"), clockList));
    listAttachments.push_back (std::make_unique<ListAttachment> (state, id ("_seqsize"), sizeList));
    direction.setAttachment (state, id ("_seqdir"));
    snapshots.setAttachment (state, id ("_snap"));

    // The box takes the same parameter as the size list, so moving either control moves the other.
    boxAttachments.push_back (std::make_unique<BoxAttachment> (state, id ("_seqsize"), sizeBox));
    // Shows the zero-based value from one: 0 reads "Size 1" and 7 reads "Size 8".
    sizeBox.textFromValueFunction = [] (double v) { return "Size " + juce::String ((int) v + 1); };
    boxAttachments.push_back (std::make_unique<BoxAttachment> (state, id ("_seqdiv"), clockBox));
    // Likewise, 3 reads "x4".
    clockBox.textFromValueFunction = [] (double v) { return "x" + juce::String ((int) v + 1); };

    // The rows follow the attached count, the first item's too, which the list does not announce.
    stepCountChanged();
}

void VuvEDO2_BlockControlPanel::triggerSnapshotChange (int snapshot)
{
    // The unsigned cast turns a negative snapshot into a large value, so one test rejects both
    // ends.
    if ((unsigned int) snapshot > 7u)
        return;

    // Sent with a notification, so the hidden slider's listeners hear the change.
    snapshots.getHiddenSlider().setValue (snapshot, juce::sendNotification);
}

// The rows are told a step count of 1..8 only, whatever the list holds, so that no row lays out a count
// outside its width table.
void VuvEDO2_BlockControlPanel::stepCountChanged()
{
    // With no enclosing block editor, nothing is told; an empty selection (-1) is passed on as 0.
    if (auto* editor = findParentComponentOfClass<VuvEDO2_SeqBlockUnitPanel>())
        editor->stepCountChanged (juce::jlimit (0, 7, sizeList.getSelectedItemIndex()));
}

VuvEDO2_BlockControlPanel::Layout VuvEDO2_BlockControlPanel::layout (int W, int H)
{
    using OrvLayoutMath::atLeastZero;
    using OrvLayoutMath::portion;

    // The top row takes 29% of the height and the bottom band 45%, each capped by what is left;
    // the middle band lies between them, inset by l above and below.
    const auto topH = juce::jmin (H, portion (H, 0.29f));
    const auto bottomH = juce::jmin (H - topH, portion (H, 0.45f));
    const auto t = juce::jmax (0, topH - 2);
    // The row height is the top band less 2, less a tenth of that remainder (at least 1), and
    // never below zero.
    const auto rowH = atLeastZero (t - juce::jmax (1, portion (t, 0.1f)));
    const auto l = portion (rowH, 0.17f);
    const auto middleY = topH + l;
    const auto middleH = atLeastZero (H - topH - bottomH - 2 * l);

    Layout r;
    // The randomise pairs fill the bottom band, inset by 2 at the top and bottom.
    r.randomise = { 0, H - bottomH + 2, W, atLeastZero (bottomH - 4) };

    // The right 22% of the width, v, holds the rotate arrows after a gap of a tenth of v; the
    // snapshots take the rest.
    const auto v = juce::jmin (W, portion (W, 0.22f));
    r.snapshots = { 0, middleY, W - v, middleH };
    const auto w = juce::jmin (v, portion (v, 0.1f));
    r.rotate = { W - v + w, middleY, v - w, middleH };

    // Across the top row, left to right, sit the number, direction, clock and size boxes,
    // separated by gaps of B, which is at least 1.
    const auto B = juce::jmax (1, portion (W, 0.03f));
    const auto A = juce::jmin (W, portion (rowH, 0.95f));
    const auto C = juce::jmin (W - A, portion (W, 0.43f));
    const auto D = atLeastZero (portion (W - A - C, 0.36f) - B);
    const auto s = A + 3 * B + C + D;
    r.number = { 0, 1, A, rowH };
    r.direction = { A + B, 1, C, rowH };
    r.clock = { A + 2 * B + C, 1, D, rowH };
    // The size box takes whatever remains up to 2 short of the right edge; atLeastZero keeps its
    // width from going negative when the panel is narrow.
    r.size = { juce::jmin (s, W - 2), 1, atLeastZero (W - 2 - s), rowH };
    return r;
}

void VuvEDO2_BlockControlPanel::paint (juce::Graphics& g) { g.fillAll (baseColour); }

void VuvEDO2_BlockControlPanel::resized()
{
    resize_guiBounds();
    number.setBounds (rects.number);
    direction.setBounds (rects.direction);
    snapshots.setBounds (rects.snapshots);
    randomise.setBounds (rects.randomise);
    rotate.setBounds (rects.rotate);
    clockBox.setBounds (rects.clock);
    sizeBox.setBounds (rects.size);
}

void VuvEDO2_BlockControlPanel::resize_guiBounds()
{
    // Recomputes on every call, whatever the size.
    guiBounds = getLocalBounds();
    guiBoundsF = guiBounds.toFloat();
    rects = layout (getWidth(), getHeight());
}
