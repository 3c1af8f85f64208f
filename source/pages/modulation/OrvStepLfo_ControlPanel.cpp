/*
 * Builds and lays out the step-LFO control strip and keeps its controls, the host parameters and a
 * small value tree in step. setAttachment ties start, size, swing, speed and rate mode to
 * parameters. setValueTreeState pushes a stored tree into the controls, which the attachments then
 * pass on; updateValueTreeState reads the controls back into the tree. The arrows, the preset
 * button and the rate-mode button act through the enclosing step-LFO page, so they do nothing when
 * the panel has no such parent. resized asks the layout functions for every rectangle from the
 * panel's size alone.
 */
#include "pages/modulation/OrvStepLfo_ControlPanel.h"

#include "editor/OrvEditorHub.h"
#include "pages/modulation/OrvMod2_StepLfoPanel.h"
#include "pages/OrvUndoStep.h"
#include "pages/modulation/OrvStepLfo_StateTrees.h"
#include "params/OrvParamBase.h"

namespace
{
using Defaults = OrvStepLfoTrees::ControlDefaults;
// Delay handed to the page's timer whenever the start or size knob changes.
constexpr int windowDelayMs = 60;
// Keys of the control tree. initializeVtState, updateValueTreeState and setValueTreeState use the
// same five, so a tree written by one is read back by the others.
const juce::Identifier speedProp { "spd" }, startProp { "start" }, sizeProp { "size" }, modeProp { "stepratemode" },
    swingProp { "swing" };

// Gives an arrow button the same background whether on or off, so it shows no toggled look.
void setFlatColours (juce::TextButton& b)
{
    b.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffdddddd));
    b.setColour (juce::TextButton::buttonColourId, juce::Colour (0xffdddddd));
    b.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff080808));
    b.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffdddddd));
}
} // namespace

const juce::StringArray& OrvStepLfo_ControlPanel::speedItemNames()
{
    // Built once, on the first call. A name's position in this list is the item index stored in
    // the tree, and addItemList below gives each item the ID index + 1. For example, "1/4" is
    // index 9 and ID 10, so reordering the list changes what saved indices mean.
    static const juce::StringArray names { "1/32", "1/16T", "1/32D", "1/16", "1/8T", "1/16D", "1/8", "1/4T", "1/8D",
                                           "1/4",  "1/2T",  "1/4D",  "1/2",  "1/1T", "1/2D",  "1/1", "2/1T", "1/1D",
                                           "2/1",  "4/1T",  "2/1D",  "4/1",  "8/1",  "16/1",  "32/1" };
    return names;
}

OrvStepLfo_ControlPanel::OrvStepLfo_ControlPanel()
{
    // Gives vtState its defaults before any control exists, so the tree is valid even if no preset
    // is ever loaded.
    initializeVtState();

    // These component IDs stand only until setAttachment replaces them with the parameter IDs.
    setUpKnob (startKnob, "Start ", "stepstart", "Start  :  sets the start position");
    setUpKnob (sizeKnob, "Size ", "stepsize", "Size  :  sets the step size");
    setUpKnob (swingKnob, "Swing", "swing", "Swing  :  sets the swing depth (-100 to +100 %)");

    // Start and size both move the step window, so a change to either starts the page's timer with
    // windowDelayMs.
    auto startWindowTimer = [this]
    {
        if (auto* page = findParentComponentOfClass<OrvMod2_StepLfoPanel>())
            page->startTimer (windowDelayMs);
    };
    startKnob.onValueChange = startWindowTimer;
    sizeKnob.onValueChange = startWindowTimer;

    addAndMakeVisible (speedMenu);
    speedMenu.setName ("Loop Speed");
    speedMenu.setTooltip ("Speed  :  sets the running speed of the step sequencer");
    speedMenu.setLookAndFeel (&menuStyle.get());
    speedMenu.setEditableText (false);
    speedMenu.setJustificationType (juce::Justification::centredLeft);
    speedMenu.setScrollWheelEnabled (true);
    speedMenu.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0x00202020));
    speedMenu.setColour (juce::ComboBox::textColourId, juce::Colour (0xffdddddd));
    speedMenu.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xff505050));
    // Item IDs begin at 1 because ComboBox treats ID 0 as no selection.
    speedMenu.addItemList (speedItemNames(), 1);

    for (int row = 0; row < 3; ++row)
    {
        // Each randomise/clear pair is told its row; its index matches the caption placed above it
        // (wave, on/off, rate).
        addAndMakeVisible (pairs[(size_t) row]);
        pairs[(size_t) row].rowIndex = row;
    }

    for (auto* arrow : { &leftButton, &rightButton })
    {
        addAndMakeVisible (*arrow);
        arrow->setName ("Arrow Button");
        arrow->setTooltip ("Shift Arrow  :  shift step values left / right");
        arrow->setLookAndFeel (&arrowStyle.get());
        setFlatColours (*arrow);
    }
    // Direction 0 shifts the step values left and 1 shifts them right; rotate passes the value on
    // unchanged.
    leftButton.onClick = [this] { rotate (0); };
    rightButton.onClick = [this] { rotate (1); };

    addAndMakeVisible (presetButton);
    presetButton.setName ("Menu Button");
    presetButton.setComponentID ("preset");
    presetButton.setTooltip ("Menu Button  :  opens preset menu");
    presetButton.setLookAndFeel (&presetStyle.get());
    presetButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffdddddd));
    presetButton.setColour (juce::TextButton::buttonColourId, colorTheme->backgroundColour);
    presetButton.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffdddddd));
    presetButton.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff606060));
    presetButton.onClick = [this]
    {
        if (auto* page = findParentComponentOfClass<OrvMod2_StepLfoPanel>())
            page->openPopupMenu();
        // Set back to normal after the menu call, so the button is not left drawn as pressed or
        // hovered.
        presetButton.setState (juce::Button::buttonNormal);
    };

    addAndMakeVisible (rateModeButton);
    rateModeButton.setComponentID ("stepratemode");
    rateModeButton.setTooltip ("Step Rate Mode  :  mode1 = sync to master bpm,  mode2 = relative to the step "
                               "sequencer speed");
    rateModeButton.setLookAndFeel (&modeStyle.get());
    rateModeButton.setClickingTogglesState (true);
    rateModeButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffdddddd));
    rateModeButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff505050));
    rateModeButton.setColour (juce::TextButton::textColourOnId, colorTheme->backgroundColour);
    rateModeButton.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff505050));
    rateModeButton.onClick = [this]
    {
        // Because clicking toggles the state, the new state is already set here: on selects mode 1
        // and off selects mode 0 on the page's rate row.
        if (auto* page = findParentComponentOfClass<OrvMod2_StepLfoPanel>())
            page->getRateRow().setActiveStepRateMode (rateModeButton.getToggleState() ? 1 : 0);
    };

    setUpLabel (speedLabel, "Spd");
    setUpLabel (modeLabel, "Step Rate Mode");
    // Three texts for the three captions, in the same order as the pairs.
    const std::array<const char*, 3> captionTexts { "Step Wave", "Step OnOff", "Step Rate" };
    for (size_t i = 0; i < captions.size(); ++i)
    {
        setUpLabel (captions[i], captionTexts[i]);
        captions[i].setJustificationType (juce::Justification::centredTop);
    }
}

OrvStepLfo_ControlPanel::~OrvStepLfo_ControlPanel()
{
    // The attachments go first, while the controls and the state they listen to still exist.
    // Slider attachments are removed newest first, the reverse of their creation order.
    buttonAttachment.reset();
    menuAttachment.reset();
    while (! sliderAttachments.empty())
        sliderAttachments.pop_back();

    // Every control that was given a shared style drops it, so none is left pointing at a style
    // when this panel's reference to it is released.
    for (auto* c : std::initializer_list<juce::Component*> { &startKnob, &sizeKnob, &swingKnob, &speedMenu, &leftButton,
                                                             &rightButton, &rateModeButton, &presetButton, &speedLabel,
                                                             &modeLabel, &captions[0], &captions[1], &captions[2] })
        c->setLookAndFeel (nullptr);
}

void OrvStepLfo_ControlPanel::setUpKnob (juce::Slider& knob, const juce::String& name, const juce::String& id,
                                         const juce::String& tooltip)
{
    addAndMakeVisible (knob);
    knob.setName (name);
    knob.setComponentID (id);
    knob.setTooltip (tooltip);
    knob.setLookAndFeel (&knobStyle.get());
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    // No text box is shown; the 20 x 20 size has no effect while the style is NoTextBox.
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    // Start and end angles are in radians; the final true stops a drag at either end instead of
    // wrapping round.
    knob.setRotaryParameters (4.0840702f, 8.4823008f, true);
    knob.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    knob.setColour (juce::Slider::backgroundColourId, juce::Colour (0x00161616));
    knob.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xffaaaaaa));
    knob.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffd0d0d0));
}

void OrvStepLfo_ControlPanel::setUpLabel (juce::Label& label, const juce::String& text)
{
    addAndMakeVisible (label);
    label.setText (text, juce::dontSendNotification);
    label.setLookAndFeel (&labelStyle.get());
    label.setEditable (false);
    // Labels let clicks through to whatever lies beneath them.
    label.setInterceptsMouseClicks (false, false);
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::backgroundColourId, colorTheme->backgroundColour);
    label.setColour (juce::Label::textColourId, juce::Colour (0xff909090));
}

// Each attachment sets its control to the parameter's current value when it is made. The component
// IDs are then switched to the parameter IDs, so a control can be found by the ID of the parameter
// it drives.
void OrvStepLfo_ControlPanel::setAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& startId,
                                             const juce::String& sizeId, const juce::String& speedId,
                                             const juce::String& modeId, const juce::String& swingId)
{
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    sliderAttachments.push_back (std::make_unique<SliderAttachment> (state, startId, startKnob));
    startKnob.setComponentID (startId);
    sliderAttachments.push_back (std::make_unique<SliderAttachment> (state, sizeId, sizeKnob));
    sizeKnob.setComponentID (sizeId);
    menuAttachment =
        std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (state, speedId, speedMenu);
    speedMenu.setComponentID (speedId);
    buttonAttachment =
        std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, modeId, rateModeButton);
    rateModeButton.setComponentID (modeId);
    // The slider attachments end up in the order start, size, swing.
    sliderAttachments.push_back (std::make_unique<SliderAttachment> (state, swingId, swingKnob));
    swingKnob.setComponentID (swingId);
}

void OrvStepLfo_ControlPanel::rotate (int direction)
{
    // Needs both the editor hub and the step-LFO page; without either, nothing is rotated.
    auto* hub = OrvEditorHub::findHub (*this);
    auto* page = findParentComponentOfClass<OrvMod2_StepLfoPanel>();
    if (hub == nullptr || page == nullptr)
        return;

    OrvUndoStep::flush (*this);
    hub->getParamBase().rotStepLfoParam (page->getSlotIndex(), direction);
}

void OrvStepLfo_ControlPanel::initializeVtState()
{
    // Replaces whatever tree vtState held with a fresh one of defaults. The null undo manager
    // keeps these writes out of the undo history.
    vtState = juce::ValueTree (OrvStepLfoTrees::controlType);
    vtState.setProperty (speedProp, Defaults::speed, nullptr);
    vtState.setProperty (startProp, Defaults::start, nullptr);
    vtState.setProperty (sizeProp, Defaults::size, nullptr);
    vtState.setProperty (modeProp, Defaults::rateMode, nullptr);
    vtState.setProperty (swingProp, Defaults::swing, nullptr);
}

void OrvStepLfo_ControlPanel::updateValueTreeState()
{
    // A tree left invalid by setValueTreeState is rebuilt with defaults before the controls
    // overwrite it.
    if (! vtState.isValid())
        initializeVtState();

    // Speed is stored as the 0-based item index, which is -1 when nothing is selected; rate mode
    // is stored as a bool.
    vtState.setProperty (speedProp, speedMenu.getSelectedItemIndex(), nullptr);
    vtState.setProperty (startProp, startKnob.getValue(), nullptr);
    vtState.setProperty (sizeProp, sizeKnob.getValue(), nullptr);
    vtState.setProperty (modeProp, rateModeButton.getToggleState(), nullptr);
    vtState.setProperty (swingProp, swingKnob.getValue(), nullptr);
}

void OrvStepLfo_ControlPanel::setValueTreeState (juce::ValueTree tree)
{
    // The tree is kept even when it is invalid. In that case no control changes, and the next
    // updateValueTreeState rebuilds it.
    vtState = tree;
    if (! vtState.isValid())
        return;

    // Each value reaches its control only when the helper yields one, so a missing or unreadable
    // property leaves that control as it is. Synchronous notifications let the attachments pass
    // the new values to the parameters before this method returns.
    if (const auto speed = OrvStepLfoTrees::speedFrom (tree.getProperty (speedProp)))
        speedMenu.setSelectedItemIndex (*speed, juce::sendNotificationSync);

    if (const auto start = OrvStepLfoTrees::numberFrom (tree.getProperty (startProp), Defaults::start))
        startKnob.setValue (*start, juce::sendNotificationSync);

    if (const auto size = OrvStepLfoTrees::numberFrom (tree.getProperty (sizeProp), Defaults::size))
        sizeKnob.setValue (*size, juce::sendNotificationSync);

    // Rate mode is handled differently: a missing property falls back to Defaults::rateMode
    // through getProperty, and the change notice is asynchronous.
    rateModeButton.setToggleState ((bool) tree.getProperty (modeProp, Defaults::rateMode), juce::sendNotification);

    if (const auto swing = OrvStepLfoTrees::numberFrom (tree.getProperty (swingProp), Defaults::swing))
        swingKnob.setValue (*swing, juce::sendNotificationSync);
}

void OrvStepLfo_ControlPanel::paint (juce::Graphics& g) { g.fillAll (colorTheme->backgroundColour); }

void OrvStepLfo_ControlPanel::resize_guiBounds()
{
    // Caches the panel's bounds and every control rectangle for the current size.
    guiBounds = getLocalBounds();
    guiBoundsF = guiBounds.toFloat();
    rects = OrvStepLfoLayout::controlRow (getWidth(), getHeight());
}

void OrvStepLfo_ControlPanel::resized()
{
    // Must run first so that rects matches the current size.
    resize_guiBounds();
    speedMenu.setBounds (rects.speedMenu);
    startKnob.setBounds (rects.startKnob);
    pairs[0].setBounds (rects.pairs[0]);
    sizeKnob.setBounds (rects.sizeKnob);
    pairs[1].setBounds (rects.pairs[1]);
    pairs[2].setBounds (rects.pairs[2]);
    swingKnob.setBounds (rects.swingKnob);
    rateModeButton.setBounds (rects.modeButton);
    leftButton.setBounds (rects.left);
    rightButton.setBounds (rects.right);
    presetButton.setBounds (rects.presetButton);

    // Cuts a tenth of the label area's height from both the top and the bottom. For a
    // 30-pixel-high area that is 3 pixels on each side, leaving 24.
    auto trimmed = [] (juce::Rectangle<int> area)
    {
        const auto cut = OrvLayoutMath::portion (area.getHeight(), 0.1f);
        return area.reduced (0, cut);
    };
    speedLabel.setBounds (trimmed (rects.speedLabel));
    modeLabel.setBounds (trimmed (rects.modeLabel));
    for (size_t i = 0; i < captions.size(); ++i)
        captions[i].setBounds (rects.captions[i]);
}
