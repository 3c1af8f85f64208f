/*
 * Builds one modulator slot's panel: a tab per modulator kind, a smooth knob, a slot label and a
 * frame. A hidden slider attached to "_activeeng" keeps the tab and the parameter in step both
 * ways. A parameter change reaches `onValueChange`, which selects the tab. A tab change reaches
 * `CustomTabbedComp::currentTabChanged`, then `tabIsChanged`, which enables only that kind's page,
 * refreshes its display and writes the kind back if it differs. Tab order and the `getPage` array
 * must agree.
 */
#include "pages/modulation/OrvMod2_UnitPanelMain.h"

#include "pages/modulation/OrvModPageLayouts.h"

// This finds the nearest ancestor of the slot panel's class; with none, the change is ignored.
void OrvMod2_UnitPanelMain::CustomTabbedComp::currentTabChanged (int index, const juce::String&)
{
    if (auto* slotPanel = findParentComponentOfClass<OrvMod2_UnitPanelMain>())
        slotPanel->tabIsChanged (index);
}

OrvMod2_UnitPanelMain::OrvMod2_UnitPanelMain (juce::AudioProcessorValueTreeState& state,
                                              juce::ValueTree& envelopePointTree, int slot,
                                              juce::String stepLfoPresetFolder, juce::String envelopePresetFolder)
    : lfoPage (slot), probLfoPage (slot), stepLfoPage (slot), grxPage (envelopePointTree, slot), sahPage (slot)
{
    addAndMakeVisible (slotFrame);
    // The frame is sent behind the other children so its stroked outline never covers the tabs or
    // label.
    slotFrame.toBack();

    slotNumber = slot;
    slotIndex = slot;

    if (slot >= 0 && slot < OrvMod2_ColorTheme::numSlots)
        baseColor = colorTheme->slotColour (slot);

    addAndMakeVisible (kindTabs);
    kindTabs.setLookAndFeel (&tabStyle.get());
    kindTabs.setOutline (0);
    kindTabs.setColour (juce::TabbedComponent::outlineColourId, juce::Colour (0x00000000));
    // `tabStyle` is a shared instance, so these colours apply to every tab bar using the same
    // look-and-feel.
    tabStyle->setColour (juce::TabbedButtonBar::frontTextColourId, juce::Colour (0xffdddddd));
    tabStyle->setColour (juce::TabbedButtonBar::tabTextColourId, juce::Colour (0xff5c5c5c));

    const juce::Colour tabColour (0xff202020);
    const auto prefix = "mod" + juce::String (slot + 1);

    // Passing `false` keeps the tabs from deleting the pages, which are members. Insertion order
    // gives LFO 0, P-LFO 1, S-LFO 2, GRADIX 3 and S&H 4, matching `getPage`.
    kindTabs.addTab ("LFO", tabColour, &lfoPage, false);
    lfoPage.setAttachment (state, slot);
    kindTabs.addTab ("P-LFO", tabColour, &probLfoPage, false);
    probLfoPage.setAttachment (state, slot);
    kindTabs.addTab ("S-LFO", tabColour, &stepLfoPage, false);
    stepLfoPage.setAttachment (state, slot);
    stepLfoPage.setPresetFolderPath (stepLfoPresetFolder);
    kindTabs.addTab ("GRADIX", tabColour, &grxPage, false);
    grxPage.setAttachment (state, slot);
    grxPage.setPresetFolderPath (envelopePresetFolder);
    kindTabs.addTab ("S&H", tabColour, &sahPage, false);
    sahPage.setAttachment (state, slot);

    // `activeKindSlider` is not made visible here; it only carries the active-kind parameter's
    // value.
    attachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
        state, prefix + "_activeeng", activeKindSlider));
    // The value is truncated and clamped to 0..`numKinds`-1, so 7 picks the last tab and -1 the
    // first. Selecting a tab notifies `tabIsChanged`, whose equality check stops the loop.
    activeKindSlider.onValueChange = [this]
    { kindTabs.setCurrentTabIndex (juce::jlimit (0, numKinds - 1, (int) activeKindSlider.getValue()), true); };

    addAndMakeVisible (slotLabel);
    slotLabel.setText ("MOD" + juce::String (slot + 1), juce::dontSendNotification);
    slotLabel.setLookAndFeel (&labelStyle.get());
    slotLabel.setEditable (false, false, false);
    slotLabel.setInterceptsMouseClicks (false, false);
    slotLabel.setJustificationType (juce::Justification::centredRight);
    slotLabel.setColour (juce::Label::backgroundColourId, juce::Colour (0xff000000));
    slotLabel.setColour (juce::Label::textColourId, baseColor.darker (0.2f));

    addAndMakeVisible (smoothKnob);
    smoothKnob.setLookAndFeel (&knobStyle.get());
    smoothKnob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    smoothKnob.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    // The angles are in radians: the arc starts at about 1.3π and ends at about 2.7π, a 1.4π
    // sweep, and `true` stops the drag at both ends.
    smoothKnob.setRotaryParameters (4.0840702f, 8.4823008f, true);
    smoothKnob.setMouseCursor (juce::MouseCursor::UpDownLeftRightResizeCursor);
    smoothKnob.setColour (juce::Slider::backgroundColourId, juce::Colour (0xff000000));
    smoothKnob.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xffaaaaaa));
    smoothKnob.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffc7c7c7));
    smoothKnob.setTooltip ("Smooth  :  sets the smoothness of the modulation signal");
    attachments.push_back (
        std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, prefix + "_smth", smoothKnob));

    // The first visible kind comes from the parameter value the attachment has just loaded.
    kindTabs.setCurrentTabIndex (juce::jlimit (0, numKinds - 1, (int) activeKindSlider.getValue()), true);
    // `true` makes presses in any nested child reach `undoOnPress` too.
    addMouseListener (&undoOnPress, true);
}

OrvMod2_UnitPanelMain::~OrvMod2_UnitPanelMain()
{
    removeMouseListener (&undoOnPress);
    attachments.clear();
    // The tabs hold raw pointers to the member pages, so they are cleared before those pages are
    // destroyed.
    kindTabs.clearTabs();
}

OrvMod2_GuiBase& OrvMod2_UnitPanelMain::getPage (int kind)
{
    // The array order must follow the tab order. An out-of-range kind is clamped, so 9 returns the
    // S&H page.
    OrvMod2_GuiBase* pages[] = { &lfoPage, &probLfoPage, &stepLfoPage, &grxPage, &sahPage };
    return *pages[juce::jlimit (0, numKinds - 1, kind)];
}

void OrvMod2_UnitPanelMain::tabIsChanged (int kind)
{
    // An out-of-range kind, such as -1 when no tab is current, leaves every page disabled.
    for (int i = 0; i < numKinds; ++i)
        getPage (i).setEnabled (i == kind);

    if (kind < 0 || kind >= numKinds)
        return;

    getPage (kind).tryToGetDispSrcValue();

    // The parameter is written only when it differs, and asynchronously, so a tab change caused by
    // the parameter does not echo back.
    if ((int) activeKindSlider.getValue() != kind)
        activeKindSlider.setValue (kind, juce::sendNotificationAsync);
}

void OrvMod2_UnitPanelMain::tryToGetDispSrcValue()
{
    const auto current = kindTabs.getCurrentTabIndex();

    if (current >= 0 && current < numKinds)
        getPage (current).tryToGetDispSrcValue();
}

// This re-applies the enable state and display refresh for whichever tab is current.
void OrvMod2_UnitPanelMain::updateTabState() { tabIsChanged (kindTabs.getCurrentTabIndex()); }

void OrvMod2_UnitPanelMain::updateGrxDisp() { grxPage.updateEnvDisp(); }

void OrvMod2_UnitPanelMain::paint (juce::Graphics& g) { g.fillAll (juce::Colour (0xff070707)); }

void OrvMod2_UnitPanelMain::resize_guiBounds()
{
    guiBounds = getLocalBounds();
    guiBoundsF = guiBounds.toFloat();
    // The tab depth and the three child rectangles all come from the slot bounds. The frame is
    // rebuilt because its path follows `guiBoundsF`.
    const auto layout = OrvModPageLayouts::slotPanel (guiBounds);
    kindTabs.setTabBarDepth (layout.tabDepth);
    labelBounds = layout.label;
    knobBounds = layout.knob;
    tabsBounds = layout.tabs;
    updateDrawable();
}

void OrvMod2_UnitPanelMain::resized()
{
    resize_guiBounds();
    kindTabs.setBounds (tabsBounds);
    slotLabel.setBounds (labelBounds);
    smoothKnob.setBounds (knobBounds);
}

void OrvMod2_UnitPanelMain::updateDrawable()
{
    juce::Path outline;
    outline.addRectangle (guiBoundsF);
    juce::Path frame;
    // The 1.5 px stroke is centred on the panel's edge, so half of it falls outside the panel,
    // with mitered corners and butt ends.
    juce::PathStrokeType (1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
        .createStrokedPath (frame, outline);
    slotFrame.setPath (frame);
    slotFrame.setFill (baseColor.brighter (0.2f).withAlpha (0.5f));
}
