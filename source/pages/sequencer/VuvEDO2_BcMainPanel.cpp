/*
 * Builds and runs the block chainer editor panel. The constructor styles every child and wires the
 * two switches. setAttachments later binds the on/off button, grid, controls and snapshots to the
 * parameter state and restores the saved scroll. The destructor saves the scroll and detaches
 * everything. The key range label follows the key map tree through the value tree listener, and
 * the "Auto Scroll" switch decides whether drags on the grid's horizontal scroll bar scroll the
 * viewport. resize_guiBounds computes the layout from OrvBcSectionLayout once per size, and
 * resized applies it.
 */
#include "pages/sequencer/VuvEDO2_BcMainPanel.h"

#include "editor/OrvEditorHub.h"
#include "params/OrvParamBase.h"
#include "sequencer/OrvNoteName.h"

namespace
{
// Key map property that holds the first chainer snapshot key; when the property is missing, noKeys
// is read instead.
const juce::Identifier keyMapFirstChainerKey { "midimap_bc" };
// Read in place of a missing first key; because it is above highestFirstKey, the range shows as
// "--------".
constexpr int noKeys = 129;
// Highest first key whose range of eight keys still fits: 120 gives the keys 120 to 127.
constexpr int highestFirstKey = 120;
// One text per row label, in the same order as rowLabels; its 10 entries match that array's size.
const char* const rowTexts[] = { "X", "R", "8", "7", "6", "5", "4", "3", "2", "1" };

// Gives a toggle its look, text, tooltip and colours: the tick is drawn 30% brighter than the
// text, and the disabled tick keeps the plain colour.
void styleToggle (juce::ToggleButton& toggle, juce::LookAndFeel& style, const juce::String& text, juce::Colour colour,
                  const juce::String& tooltip)
{
    toggle.setLookAndFeel (&style);
    toggle.setButtonText (text);
    toggle.setColour (juce::ToggleButton::textColourId, colour);
    toggle.setColour (juce::ToggleButton::tickColourId, colour.brighter (0.3f));
    toggle.setColour (juce::ToggleButton::tickDisabledColourId, colour);
    toggle.setTooltip (tooltip);
}
}

VuvEDO2_BcMainPanel::VuvEDO2_BcMainPanel (juce::AudioProcessorValueTreeState&, juce::ValueTree keyMap,
                                          juce::ValueTree midiBc)
    : keyMapTree (keyMap)
    , midiBcTree (midiBc)
{
    baseColour = theme->colour (9);
    // Every property change in the key map now reaches valueTreePropertyChanged, which redraws the
    // key range; the destructor removes this listener again.
    keyMapTree.addListener (this);

    addAndMakeVisible (controls);
    addAndMakeVisible (snapshots);
    addAndMakeVisible (rotate);

    addAndMakeVisible (title);
    title.setText ("Block Chainer", juce::dontSendNotification);
    title.setLookAndFeel (labelStyle);
    title.setEditable (false);
    title.setColour (juce::Label::backgroundColourId, juce::Colour (0xff303030));
    title.setColour (juce::Label::textColourId, juce::Colour (0xffbbbbbb));
    title.setJustificationType (juce::Justification::centredLeft);

    addAndMakeVisible (keyRange);
    keyRange.setLookAndFeel (labelStyle);
    keyRange.setEditable (false);
    keyRange.setColour (juce::Label::backgroundColourId, juce::Colour (0xff303030));
    keyRange.setJustificationType (juce::Justification::centred);
    // Placeholder only; updateMapLabelDisp at the end of the constructor replaces it with the
    // range from the key map.
    keyRange.setText ("C2 to G2", juce::dontSendNotification);

    addAndMakeVisible (onOff);
    onOff.setName ("Block Chainer OnOff");
    onOff.setLookAndFeel (powerStyle);
    onOff.setTooltip ("Block Chainer On/Off :  switches the block chainer on/off");
    onOff.setClickingTogglesState (true);
    onOff.setColour (juce::TextButton::buttonColourId, theme->colour (9));
    onOff.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffdddddd));
    onOff.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff505050));
    onOff.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffdddddd));

    // The row labels get their texts here but their bounds only in resize_guiBounds, once the
    // grid's geometry is known.
    for (size_t k = 0; k < rowLabels.size(); ++k)
    {
        auto& label = rowLabels[k];
        addAndMakeVisible (label);
        label.setText (rowTexts[k], juce::dontSendNotification);
        label.setLookAndFeel (labelStyle);
        label.setEditable (false);
        label.setJustificationType (juce::Justification::centred);
        label.setColour (juce::Label::backgroundColourId, juce::Colour (0xff303030));
        label.setColour (juce::Label::textColourId, juce::Colour (0xff707070));
    }

    addAndMakeVisible (viewport);
    viewport.setLookAndFeel (viewportStyle);
    viewport.setScrollBarsShown (false, true);
    viewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xff909090));
    auto& scrollBar = viewport.getHorizontalScrollBar();
    scrollBar.setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xff909090));
    scrollBar.setColour (juce::ScrollBar::backgroundColourId, theme->colour (0));
    scrollBar.setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
    // Children are included, so drags and wheel moves on the scroll bar and its parts reach this
    // panel's mouseDrag and mouseWheelMove.
    scrollBar.addMouseListener (this, true);
    gridPanel = std::make_unique<VuvEDO2_BcGridSeqPanel>();
    // The viewport is not given ownership: gridPanel keeps it, and the destructor unhooks the grid
    // before freeing it.
    viewport.setViewedComponent (gridPanel.get(), false);

    addAndMakeVisible (autoScroll);
    styleToggle (autoScroll, *tickStyle, "Auto Scroll", juce::Colour (0xff506fd2),
                 "Auto Scroll On/Off  :  if this is active, grid panel will be auto scrolled");
    // The switch state is saved to the parameter base only when a hub is found above this panel;
    // with none, the click changes just the switch.
    autoScroll.onClick = [this]
    {
        if (auto* hub = OrvEditorHub::findHub (*this))
            hub->getParamBase().setBcAutoScrollState (autoScroll.getToggleState());
    };

    addAndMakeVisible (snapChange);
    styleToggle (snapChange, *tickStyle, "Midi Snap Change", juce::Colour (0xfffff352),
                 "You can change Block chainer snapshot by midi note input");
    // The key range text takes the snapshot change switch's yellow, dimmed to 70%.
    keyRange.setColour (juce::Label::textColourId, juce::Colour (0xfffff352).withAlpha (0.7f));
    snapChange.onClick = [this]
    {
        const auto on = snapChange.getToggleState();

        // The property is written only when it already exists in midiBcTree; a tree without it is
        // never given one.
        if (midiBcTree.hasProperty (midiBcProperty))
            midiBcTree.setProperty (midiBcProperty, on ? 1 : 0, nullptr);

        if (auto* hub = OrvEditorHub::findHub (*this))
            hub->setMidiBcOn (on);
    };

    // The switch starts from the tree: it is on only for a stored value of exactly 1.
    if (midiBcTree.hasProperty (midiBcProperty))
        snapChange.setToggleState ((int) midiBcTree[midiBcProperty] == 1, juce::dontSendNotification);

    updateMapLabelDisp();

    // Scroll saving is allowed only once the panel has lived for readyForScrollSaveMs; the
    // SafePointer makes the callback do nothing if the panel was destroyed first.
    juce::Timer::callAfterDelay (readyForScrollSaveMs,
                                 [safe = juce::Component::SafePointer<VuvEDO2_BcMainPanel> (this)]
                                 {
                                     if (safe != nullptr)
                                         safe->readyToSaveScroll = true;
                                 });
}

VuvEDO2_BcMainPanel::~VuvEDO2_BcMainPanel()
{
    // A panel closed sooner than that leaves the saved scroll untouched.
    if (readyToSaveScroll)
    {
        if (auto* hub = OrvEditorHub::findHub (*this))
        {
            // The view offset as a fraction of the viewport width, taking the width as at least
            // 10: an offset of 600 in a 300-wide viewport gives 2.0, stored as about 0.667.
            const auto x = (double) viewport.getViewPositionX() / (double) juce::jmax (viewport.getWidth(), 10);
            hub->getParamBase().setViewPortVisibleXFactor (1, x * 0.33333333);
        }
    }

    // Listeners are removed first, so no change or mouse event reaches a half-destroyed panel.
    keyMapTree.removeListener (this);
    viewport.getHorizontalScrollBar().removeMouseListener (this);
    // The viewport drops its pointer to the grid before the grid is freed on the next line.
    viewport.setViewedComponent (nullptr, false);
    gridPanel.reset();
    onOffAttachment.reset();

    // Children given shared look-and-feel objects are cleared of them before destruction.
    for (auto* component :
         std::initializer_list<juce::Component*> { &title, &keyRange, &onOff, &viewport, &autoScroll, &snapChange })
        component->setLookAndFeel (nullptr);

    for (auto& label : rowLabels)
        label.setLookAndFeel (nullptr);
}

void VuvEDO2_BcMainPanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    // Any earlier attachment is released first, so calling this again rebinds the button instead
    // of adding a second attachment.
    onOffAttachment.reset();
    onOffAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, "bc_onoff", onOff);
    gridPanel->setAttachments (state);

    const auto uiState = state.state.getChildWithName ("uistate");
    // The stored auto scroll flag is a string read as a number; anything above zero turns the
    // switch on, and a missing property leaves it off.
    autoScroll.setToggleState (uiState["bcpanel_autoscroll"].toString().getFloatValue() > 0.0f,
                               juce::dontSendNotification);

    controls.setAttachments (state);
    snapshots.setAttachments (state);

    // A missing "bcscrollpos" gives 0.0, the left end; values outside 0 to 1 are clamped.
    savedScrollPosition = juce::jlimit (0.0, 1.0, (double) uiState.getProperty ("bcscrollpos", 0.0));

    // The scroll is restored scrollRestoreMs later, not now; the SafePointer skips the restore if
    // the panel is already gone.
    juce::Timer::callAfterDelay (scrollRestoreMs,
                                 [safe = juce::Component::SafePointer<VuvEDO2_BcMainPanel> (this)]
                                 {
                                     if (safe != nullptr)
                                         safe->viewport.setViewPositionProportionately (safe->savedScrollPosition, 0.0);
                                 });
}

void VuvEDO2_BcMainPanel::tryToGetDispSrcValue() { gridPanel->setStepPosSrc(); }

juce::String VuvEDO2_BcMainPanel::keyRangeText (int firstKey, int octaveOffset)
{
    // The unsigned cast also rejects negative keys: -1 becomes a huge value above 120.
    if ((unsigned int) firstKey > (unsigned int) highestFirstKey)
        return "--------";

    // The range runs from the first key to the key seven above it: 48 gives the names of 48 and
    // 55.
    return OrvNoteName::keyName (firstKey, octaveOffset) + " to " + OrvNoteName::keyName (firstKey + 7, octaveOffset);
}

void VuvEDO2_BcMainPanel::updateMapLabelDisp()
{
    // A missing property reads as noKeys, which keyRangeText shows as "--------".
    const int firstKey = keyMapTree.getProperty (keyMapFirstChainerKey, noKeys);
    keyRange.setText (keyRangeText (firstKey, OrvNoteName::hostOctaveOffset()), juce::dontSendNotification);
}

void VuvEDO2_BcMainPanel::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier&)
{
    // Only changes in the key map tree redraw the label; which property changed is not checked.
    if (tree == keyMapTree)
        updateMapLabelDisp();
}

void VuvEDO2_BcMainPanel::mouseDrag (const juce::MouseEvent& e)
{
    // With auto scroll off, drags on the scroll bar only move its thumb.
    if (! autoScroll.getToggleState())
        return;

    const auto p = e.getEventRelativeTo (this).getPosition();
    // Scrolls the viewport when the pointer, in this panel's coordinates, comes near its edges,
    // with a border of 1 and at most 5 per call.
    viewport.autoScroll (p.x, p.y, 1, 5);
}

void VuvEDO2_BcMainPanel::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // A wheel event with no movement is dropped.
    if (wheel.deltaX == 0.0f && wheel.deltaY == 0.0f)
        return;

    // Wheel events over the scroll bar come here from the bar itself, as its mouse listener; those that the
    // viewport passes up when it cannot scroll further end here too.
    auto& scrollBar = viewport.getHorizontalScrollBar();

    // Only events whose source is the scroll bar or one of its parts go to the viewport, in its
    // coordinates; any other event is dropped.
    if (e.eventComponent == &scrollBar || scrollBar.isParentOf (e.eventComponent))
        viewport.mouseWheelMove (e.getEventRelativeTo (&viewport), wheel);
}

void VuvEDO2_BcMainPanel::paint (juce::Graphics& g) { g.fillAll (baseColour); }

void VuvEDO2_BcMainPanel::resized()
{
    // Recomputes the layout only when the size has changed, then places each child from it.
    resize_guiBounds();
    onOff.setBounds (layout.onOff);
    title.setBounds (layout.title);
    snapChange.setBounds (layout.snapChange);
    autoScroll.setBounds (layout.autoScroll);
    keyRange.setBounds (layout.keyRange);
    viewport.setBounds (layout.viewport);
    viewport.setScrollBarThickness (layout.scrollBarThickness);
    controls.setBounds (layout.controls);
    snapshots.setBounds (layout.snapshots);
    rotate.setBounds (layout.rotate);
}

void VuvEDO2_BcMainPanel::resize_guiBounds()
{
    // At the same size as last time, the layout, grid size and row labels stay as they are.
    if (getLocalBounds() == laidOutFor)
        return;

    laidOutFor = getLocalBounds();
    guiBounds = laidOutFor;
    guiBoundsF = guiBounds.toFloat();
    layout = OrvBcSectionLayout::compute (getWidth(), getHeight());

    // The grid is laid out first, so that the row labels line up with its rows.
    gridPanel->setSize (layout.gridPanelSize.x, layout.gridPanelSize.y);
    const auto& bars = gridPanel->getBarPanel();

    for (size_t k = 0; k < rowLabels.size(); ++k)
        rowLabels[k].setBounds (
            layout.rowLabel ((int) k, gridPanel->getNumberStripHeight(), bars.getYOffset(), bars.getGridHeight()));
}
