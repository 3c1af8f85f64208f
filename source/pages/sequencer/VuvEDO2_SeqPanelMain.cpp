/*
 * Lays out the sequencer page: a fixed left column beside a viewport that scrolls the block panel
 * sideways, with side strips shown only when the layout asks for them. The scroll position is kept
 * as a fraction. setAttachments reads it from "uistate" and applies it after a delay,
 * storeScrollFraction writes it to the parameter base, and the destructor stores it only after the
 * ready flag, set by a delayed call after construction, is on. Pitch names and the mouse-wheel
 * setting are kept here and passed to every block.
 */
#include "pages/sequencer/VuvEDO2_SeqPanelMain.h"

#include "editor/OrvEditorHub.h"
#include "pages/sequencer/SeqPageLayout.h"
#include "params/OrvParamBase.h"
#include "params/PluginSettingState.h"

VuvEDO2_SeqPanelMain::VuvEDO2_SeqPanelMain (juce::AudioProcessorValueTreeState& state, juce::Value& transposerNote,
                                            juce::ValueTree keyMapTree, juce::ValueTree midiBcTree,
                                            MidiRecData& recorder)
    : column (state, transposerNote, keyMapTree, midiBcTree, recorder)
{
    addAndMakeVisible (columnBackground);
    columnBackground.setFill (juce::Colour (0xff303030));
    addAndMakeVisible (leftStrip);
    addAndMakeVisible (rightStrip);
    addAndMakeVisible (viewport);
    addAndMakeVisible (column);

    viewport.setLookAndFeel (&viewPortStyle.get());
    auto& horizontal = viewport.getHorizontalScrollBar();
    horizontal.setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xff909090));
    viewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xff909090));
    horizontal.setColour (juce::ScrollBar::backgroundColourId, theme->colour (0));
    // false means the viewport does not delete the block panel, which is a member of this page.
    viewport.setViewedComponent (&blockPanel, false);
    horizontal.setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
    // Listening to the scrollbar and its children routes wheel events over the bar to
    // mouseWheelMove here.
    horizontal.addMouseListener (this, true);

    // Until readyDelayMs has passed the destructor skips storing, so a page closed before then
    // leaves the stored fraction as it was.
    juce::Timer::callAfterDelay (readyDelayMs, [safeThis = juce::Component::SafePointer<VuvEDO2_SeqPanelMain> (this)]
                                 {
                                     if (safeThis != nullptr)
                                         safeThis->ready = true;
                                 });
}

VuvEDO2_SeqPanelMain::~VuvEDO2_SeqPanelMain()
{
    if (ready)
        storeScrollFraction();

    viewport.getHorizontalScrollBar().removeMouseListener (this);
    viewport.setLookAndFeel (nullptr);
}

void VuvEDO2_SeqPanelMain::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    for (int i = 0; i < SeqBlockViewPanel::numBlocks; ++i)
        blockPanel.getBlock (i).setAttachments (state);

    column.setAttachments (state);

    const auto stored = state.state.getChildWithName ("uistate").getProperty ("mainscrollpos").toString();
    // The stored text is parsed and clamped to 0–1, so "1.7" becomes 1.0.
    rememberedFraction = juce::jlimit (0.0, 1.0, stored.getDoubleValue());

    // The position is applied after a delay, not at once.
    juce::Timer::callAfterDelay (restoreDelayMs,
                                 [safeThis = juce::Component::SafePointer<VuvEDO2_SeqPanelMain> (this)]
                                 {
                                     if (safeThis != nullptr)
                                         safeThis->viewport.setViewPositionProportionately (
                                             safeThis->rememberedFraction, 0.0);
                                 });
}

void VuvEDO2_SeqPanelMain::tryToGetDispSrcValue()
{
    blockPanel.wireToPlayhead();
    column.tryToGetDispSrcValue();
}

void VuvEDO2_SeqPanelMain::setPitchDisp (std::vector<juce::String>& names)
{
    pitchNames = names;

    for (int i = 0; i < SeqBlockViewPanel::numBlocks; ++i)
        blockPanel.getBlock (i).setPitchDisp (names);

    column.setPitchDisp (names);
}

void VuvEDO2_SeqPanelMain::updateMwToSlider (bool on)
{
    mwToSlider = on;

    for (int i = 0; i < SeqBlockViewPanel::numBlocks; ++i)
        blockPanel.getBlock (i).updateMwToSlider (on);
}

void VuvEDO2_SeqPanelMain::setMidiTriggerTrigNote (int note)
{
    column.getSettings().getTrigPanel().setMidiTriggerTrigNote (note);
}

double VuvEDO2_SeqPanelMain::getScrollFraction() const
{
    // The view's x offset divided by the viewport width, with the width taken as at least 10 so a
    // tiny or empty viewport cannot divide by zero: x 450 in a 900 px viewport gives 0.5.
    return (double) viewport.getViewPositionX() / juce::jmax ((double) viewport.getWidth(), 10.0);
}

void VuvEDO2_SeqPanelMain::storeScrollFraction()
{
    if (auto* hub = OrvEditorHub::findHub (*this))
    {
        rememberedFraction = getScrollFraction();
        // The fraction is written only when a hub is found; otherwise rememberedFraction keeps its
        // old value.
        hub->getParamBase().setViewPortVisibleXFactor (0, rememberedFraction);
    }
}

void VuvEDO2_SeqPanelMain::jumpToPage (int index)
{
    // Page 1 scrolls to the right end and any other index to the left end; the new position is
    // then stored.
    viewport.setViewPositionProportionately (index == 1 ? 1.0 : 0.0, 0.0);
    storeScrollFraction();
}

bool VuvEDO2_SeqPanelMain::isWideMode() const
{
    auto* hub = OrvEditorHub::findHub (*this);
    // Without a hub the page uses the normal-width layout.
    return hub != nullptr && hub->getSettingState().getWidthModeState();
}

void VuvEDO2_SeqPanelMain::paint (juce::Graphics& g) { g.fillAll (theme->colour (0)); }

void VuvEDO2_SeqPanelMain::resize_guiBounds()
{
    const auto layout = SeqPageLayout::page (getWidth(), getHeight(), isWideMode());
    columnArea = layout.column;
    viewArea = layout.viewport;
    blockPanelArea = layout.blockPanel;

    juce::Path columnPath;
    // The column's grey background is a filled rectangle path over the column area.
    columnPath.addRectangle (columnArea);
    columnBackground.setPath (columnPath);

    viewport.setScrollBarThickness (layout.scrollBarThickness);
    leftStrip.setBounds (layout.leftStrip);
    rightStrip.setBounds (layout.rightStrip);
    leftStrip.setVisible (layout.stripsShown);
    rightStrip.setVisible (layout.stripsShown);
}

// A layout keeps the view where it was (as a share of the scroll range), so resizing the window does not jump.
void VuvEDO2_SeqPanelMain::resized()
{
    // Example: a block panel 2000 px wide in an 800 px view has a range of 1200, so x = 600 is
    // kept as 0.5; with no range the fraction is 0.
    const auto range = blockPanel.getWidth() - viewport.getViewWidth();
    const auto kept = range > 0 ? (double) viewport.getViewPositionX() / range : 0.0;

    resize_guiBounds();
    // A single scroll step is an eighth of the block panel's width: 250 px when it is 2000 px
    // wide.
    viewport.setSingleStepSizes (0, (int) ((float) blockPanelArea.getWidth() * 0.125f));
    viewport.setBounds (viewArea);
    // The block panel is resized before the kept fraction is applied, because the scroll range
    // depends on its new width.
    blockPanel.setBounds (blockPanelArea);
    viewport.setViewPositionProportionately (juce::jlimit (0.0, 1.0, kept), 0.0);
    column.setBounds (columnArea);
}

void VuvEDO2_SeqPanelMain::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // Events with no movement on either axis are ignored.
    if (wheel.deltaX == 0.0f && wheel.deltaY == 0.0f)
        return;

    auto& bar = viewport.getHorizontalScrollBar();
    // The page listens to the bar and all its children, so an event counts as coming from the bar
    // if the bar or any child of it sent it.
    const auto fromBar = e.eventComponent == &bar || bar.isParentOf (e.eventComponent);

    // Only a wheel over the bar's own area is passed on, converted to viewport coordinates so the
    // viewport scrolls as if the wheel were over it.
    if (fromBar && bar.getLocalBounds().contains (e.getEventRelativeTo (&bar).getPosition()))
        viewport.mouseWheelMove (e.getEventRelativeTo (&viewport), wheel);
}
