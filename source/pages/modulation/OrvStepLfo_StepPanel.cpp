/*
 * One row of sixteen vertical step sliders for the step levels, each paired with a wave slider
 * that is never shown and holds the step's wave 0..12. That wave is mirrored into the level
 * slider's text suffix, from which it is drawn and stored. The sliders take no clicks themselves:
 * the panel sends presses and drags to the slider under the pointer, puts the active wave on
 * unlocked steps, and opens a wave call-out on a right click. Both kinds of slider are attached to
 * parameters, and vtState mirrors levels and wave suffixes for presets. A display value from the
 * hub moves a highlight column over the step it names.
 */
#include "pages/modulation/OrvStepLfo_StepPanel.h"

#include "editor/OrvEditorHub.h"
#include "pages/modulation/OrvMod2_StepLfoPanel.h"
#include "pages/modulation/OrvStepLfo_PopupWaveSelector.h"
#include "pages/modulation/OrvStepLfo_StateTrees.h"
#include "pages/OrvUndoStep.h"

namespace
{
constexpr int numSteps = OrvStepLfoLayout::numSteps;
const juce::String levelBase { "wf_step" };
const juce::String waveBase { "wf_wave" };
} // namespace

OrvStepLfo_StepPanel::OrvStepLfo_StepPanel (int colourIndex)
{
    rowBackground = colorTheme->backgroundColour;
    initializeVtState();
    if (juce::isPositiveAndBelow (colourIndex, (int) colorTheme->slotColours.size()))
        baseColor = colorTheme->slotColours[(size_t) colourIndex];

    for (int k = 0; k < numSteps; ++k)
    {
        auto& s = stepSliders[(size_t) k];
        addAndMakeVisible (s);
        // The suffix carries the step's wave as text, starting at "0".
        s.setTextValueSuffix ("0");
        s.setLookAndFeel (&waveSliderStyle.get());
        s.setSliderStyle (juce::Slider::LinearVertical);
        s.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        // Clicks pass through to the panel, which decides which slider gets them.
        s.setInterceptsMouseClicks (false, false);
        s.setRange (0.0, 1.0, 0.001);
        s.stepIndex = k;

        auto& w = waveSliders[(size_t) k];
        w.setRange (0.0, (double) OrvStepLfoTrees::maxWave, 1.0);
        // Keeps the suffix in step with the wave, so a parameter change to 5 shows "5" on this
        // step.
        w.onValueChange = [this, k]
        {
            auto& step = stepSliders[(size_t) k];
            step.setTextValueSuffix (juce::String (OrvStepLfoTrees::waveFrom (waveSliders[(size_t) k].getValue())));
            step.repaint();
        };
    }

    updateCompColor();
    setTooltip ("Step Wave/Amp  :  sets the waveform and amplitude of this step");

    // Delayed so the hub and page can be reached once the panel is placed; if they are not found
    // then, the lookup is not retried.
    juce::Timer::callAfterDelay (1000,
                                 [safe = juce::Component::SafePointer<OrvStepLfo_StepPanel> (this)]
                                 {
                                     if (safe != nullptr)
                                         safe->tryToGetDispSrcValue();
                                 });
}

OrvStepLfo_StepPanel::~OrvStepLfo_StepPanel()
{
    // The call-out goes first so its content stops pointing at these sliders; attachments go
    // before the sliders they hold.
    closeCallOut();
    cancelPendingUpdate();
    dispValue.removeListener (this);
    attachments.clear();
    for (auto& s : stepSliders)
        s.setLookAndFeel (nullptr);
}

void OrvStepLfo_StepPanel::closeCallOut()
{
    if (auto* content = callOutContent.getComponent())
    {
        // The content can outlive this panel, so its targets are cleared and a later choice only
        // lights.
        content->targetSlider = nullptr;
        content->targetWaveSlider = nullptr;
    }

    // The box belongs to its launcher, which deletes it once its modal state has ended.
    if (auto* box = callOut.getComponent())
    {
        box->setVisible (false);
        box->exitModalState (0);
    }
}

void OrvStepLfo_StepPanel::setAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& wavePrefix,
                                          const juce::String& levelPrefix)
{
    // Parameters are numbered from 1, so stepSliders[2] attaches to levelPrefix + "3".
    for (int k = 1; k <= numSteps; ++k)
    {
        auto& w = waveSliders[(size_t) k - 1];
        auto& s = stepSliders[(size_t) k - 1];
        attachments.push_back (OrvUndoStep::attach (state, wavePrefix + juce::String (k), w));
        attachments.push_back (OrvUndoStep::attach (state, levelPrefix + juce::String (k), s));
        s.setTextValueSuffix (juce::String (OrvStepLfoTrees::waveFrom (w.getValue())));
        s.setComponentID (levelPrefix + juce::String (k));
    }
}

void OrvStepLfo_StepPanel::setStepStartAndSize (juce::Point<int> startAndSize)
{
    const auto inside = OrvStepLfoLayout::stepWindow (startAndSize.x, startAndSize.y);
    for (size_t k = 0; k < stepSliders.size(); ++k)
    {
        // Steps outside the start/size window are dimmed to 0.2 and take no input.
        stepSliders[k].setAlpha (inside[k] ? 1.0f : 0.2f);
        stepSliders[k].setEnabled (inside[k]);
    }
}

void OrvStepLfo_StepPanel::initializeVtState()
{
    vtState = juce::ValueTree (OrvStepLfoTrees::stepWaveType);
    for (int k = 1; k <= numSteps; ++k)
    {
        vtState.setProperty (OrvStepLfoTrees::stepAttribute (levelBase, k), 0.0, nullptr);
        vtState.setProperty (OrvStepLfoTrees::stepAttribute (waveBase, k), "0", nullptr);
    }
}

void OrvStepLfo_StepPanel::updateValueTreeState()
{
    if (! vtState.isValid())
        initializeVtState();

    for (int k = 1; k <= numSteps; ++k)
    {
        const auto& s = stepSliders[(size_t) k - 1];
        // The cast through float keeps the stored level at float precision.
        vtState.setProperty (OrvStepLfoTrees::stepAttribute (levelBase, k), (double) (float) s.getValue(), nullptr);
        // The wave is saved from the suffix text, not from the wave slider.
        vtState.setProperty (OrvStepLfoTrees::stepAttribute (waveBase, k), s.getTextValueSuffix(), nullptr);
    }
}

juce::ValueTree OrvStepLfo_StepPanel::getValueTreeState()
{
    updateValueTreeState();
    return vtState;
}

void OrvStepLfo_StepPanel::setValueTreeState (juce::ValueTree tree)
{
    // The tree is adopted even when invalid; an invalid tree then changes no slider.
    vtState = tree;
    if (! vtState.isValid())
        return;

    for (int k = 1; k <= numSteps; ++k)
    {
        auto& s = stepSliders[(size_t) k - 1];
        // The wave is always applied, with bad text giving 0; the level is applied only when
        // numberFrom yields a value, so a missing level sets 0.0 and a non-numeric one leaves the
        // slider as it was.
        const auto wave = OrvStepLfoTrees::waveFrom (tree.getProperty (OrvStepLfoTrees::stepAttribute (waveBase, k)));
        s.setTextValueSuffix (juce::String (wave));

        if (const auto level =
                OrvStepLfoTrees::numberFrom (tree.getProperty (OrvStepLfoTrees::stepAttribute (levelBase, k)), 0.0))
            s.setValue (*level, juce::sendNotificationSync);

        // Synchronous notification pushes the value to the attached parameter and refreshes the
        // suffix before the loop moves on.
        waveSliders[(size_t) k - 1].setValue ((double) wave, juce::sendNotificationSync);
        s.repaint();
    }
}

IndexSlider* OrvStepLfo_StepPanel::getSliderAtLocation (juce::Point<int> position)
{
    for (auto& s : stepSliders)
        if (s.getBounds().contains (position))
            return &s;
    // Null in the gaps between columns.
    return nullptr;
}

void OrvStepLfo_StepPanel::takeUp (IndexSlider& slider, const juce::MouseEvent& e)
{
    currentSlider = &slider;
    const auto step = (size_t) slider.stepIndex;
    // A locked step is still remembered as the current slider, but neither its wave nor its level
    // changes.
    if (stepLocks[step])
        return;

    // lockWave as the active wave means each step keeps its own wave.
    if (activeWave != lockWave)
    {
        slider.setTextValueSuffix (juce::String (activeWave));
        waveSliders[step].setValue ((double) activeWave, juce::sendNotificationSync);
    }

    // The forwarded press lets the slider set its level from the pointer's height.
    slider.mouseDown (e.getEventRelativeTo (&slider));
}

void OrvStepLfo_StepPanel::release (const juce::MouseEvent& e)
{
    if (currentSlider != nullptr)
        currentSlider->mouseUp (e.getEventRelativeTo (currentSlider));
    currentSlider = nullptr;
}

void OrvStepLfo_StepPanel::mouseDown (const juce::MouseEvent& e)
{
    // Lets go of any slider still held from a previous press.
    release (e);

    if (e.mods.isPopupMenu())
    {
        handleRightClick (e);
        return;
    }

    OrvUndoStep::begin (*this);

    if (auto* slider = getSliderAtLocation (e.getPosition()))
        takeUp (*slider, e);
}

void OrvStepLfo_StepPanel::mouseDrag (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
        return;

    // Each drag event releases and re-takes a slider, so sweeping across the row sets every step
    // passed over.
    release (e);

    const auto& first = stepSliders.front().getBounds();
    const auto& last = stepSliders.back().getBounds();
    // The pointer is held inside the sliders' span, so dragging past an end or above the row still
    // hits the first or last slider; -2 keeps y above the last slider's bottom edge, which
    // contains() excludes, and jmax keeps the range valid at zero size.
    const auto clamped =
        juce::Point<int> (juce::jlimit (first.getX(), juce::jmax (first.getX(), last.getRight()), e.x),
                          juce::jlimit (first.getY(), juce::jmax (first.getY(), last.getBottom() - 2), e.y));

    if (auto* slider = getSliderAtLocation (clamped))
        takeUp (*slider, e);
}

void OrvStepLfo_StepPanel::mouseUp (const juce::MouseEvent& e) { release (e); }

void OrvStepLfo_StepPanel::mouseExit (const juce::MouseEvent& e) { release (e); }

void OrvStepLfo_StepPanel::handleRightClick (const juce::MouseEvent& e)
{
    auto* slider = getSliderAtLocation (e.getPosition());
    if (slider == nullptr)
        return;

    // The step's current wave is read back from its suffix.
    const auto wave = OrvStepLfoTrees::waveFrom (slider->getTextValueSuffix());

    OrvUndoStep::begin (*this);
    if (auto* page = findParentComponentOfClass<OrvMod2_StepLfoPanel>())
        page->trigWaveSelLockButton();

    auto* editor = OrvEditorHub::findEditor (*this);
    if (editor == nullptr)
        return;

    // Only one call-out is open at a time.
    closeCallOut();

    auto content = std::make_unique<orvModulator_PopupWaveSelector>();
    content->setSize (popupBounds.getWidth(), popupBounds.getHeight());
    content->setBaseColor (baseColor);
    content->currentWave = wave;
    // The click runs before the targets are set, so it lights the current wave without writing to
    // the step.
    content->getButton (wave).triggerClick();
    content->targetSlider = slider;
    content->targetWaveSlider = &waveSliders[(size_t) slider->stepIndex];
    callOutContent = content.get();

    const auto h = slider->getHeight();
    // Anchors the box to the bottom 5% strip of the slider: a height of 100 gives d = 5 and a
    // strip from y 95 to 100.
    const auto d = juce::jmin (h, (int) ((float) h * 0.05f));
    const auto area = editor->getLocalArea (slider, juce::Rectangle<int> (0, h - d, slider->getWidth(), d));
    // The box is owned by its launcher, and callOut only watches it.
    callOut = &juce::CallOutBox::launchAsynchronously (std::move (content), area, editor);
}

orvModulator_PopupWaveSelector* OrvStepLfo_StepPanel::getOpenCallOut() const
{
    // Null once the box has gone, even if its content is still alive.
    return callOut != nullptr ? callOutContent.getComponent() : nullptr;
}

void OrvStepLfo_StepPanel::tryToGetDispSrcValue()
{
    auto* hub = OrvEditorHub::findHub (*this);
    auto* page = findParentComponentOfClass<OrvMod2_StepLfoPanel>();
    if (hub == nullptr || page == nullptr)
        return;

    // Removed before re-referring so a repeated call never adds the listener twice.
    dispValue.removeListener (this);
    dispValue.referTo (hub->getModDisplaySrc (page->getSlotIndex(), 1));
    dispValue.addListener (this);
}

void OrvStepLfo_StepPanel::valueChanged (juce::Value&)
{
    // Pending updates are merged into one; a disabled panel stops listening altogether.
    cancelPendingUpdate();
    if (isEnabled())
        triggerAsyncUpdate();
    else
        dispValue.removeListener (this);
}

std::array<juce::Rectangle<int>, 2> OrvStepLfo_StepPanel::highlightRepaintAreas (
    const OrvStepLfoLayout::StepRects& columns, int from, int to)
{
    // Indices outside 0..15 give an empty rectangle, which repaints nothing.
    auto at = [&] (int i)
    { return juce::isPositiveAndBelow (i, numSteps) ? columns[(size_t) i] : juce::Rectangle<int>(); };
    return { at (from), at (to) };
}

void OrvStepLfo_StepPanel::handleAsyncUpdate()
{
    // The value arrives as text: "3.0" gives 3; -1 or the current index leaves the highlight where
    // it is.
    const auto s = (int) dispValue.toString().getFloatValue();
    if (s == -1 || s == highlightIndex)
        return;

    const auto previous = highlightIndex;
    // Out-of-range steps are clamped, so 20 highlights step 15.
    highlightIndex = juce::jlimit (0, numSteps - 1, s);

    // Only the old and the new columns are repainted.
    for (const auto& area : highlightRepaintAreas (columnRects, previous, highlightIndex))
        repaint (area);
}

void OrvStepLfo_StepPanel::updateCompColor()
{
    const auto thumb = baseColor.brighter (0.3f);
    for (auto& s : stepSliders)
    {
        s.setColour (juce::Slider::thumbColourId, thumb);
        s.setColour (juce::Slider::trackColourId, thumb.withAlpha (0.16f));
        s.setColour (juce::Slider::rotarySliderOutlineColourId, baseColor.withAlpha (0.0f));
    }
    repaint();
}

void OrvStepLfo_StepPanel::paint (juce::Graphics& g) { g.fillAll (rowBackground); }

void OrvStepLfo_StepPanel::paintOverChildren (juce::Graphics& g)
{
    g.setColour (baseColor.brighter (0.6f).withAlpha (0.2f));
    // highlightIndex stays within 0..15, since it is set only through jlimit or reset to 0.
    g.fillRect (columnRects[(size_t) highlightIndex]);
}

void OrvStepLfo_StepPanel::resize_guiBounds()
{
    guiBounds = getLocalBounds();
    guiBoundsF = guiBounds.toFloat();
    const auto layout = OrvStepLfoLayout::stepRow (getWidth(), getHeight());
    columnRects = layout.sliders;
    popupBounds = layout.popup;
}

void OrvStepLfo_StepPanel::resized()
{
    resize_guiBounds();
    for (size_t k = 0; k < stepSliders.size(); ++k)
        stepSliders[k].setBounds (columnRects[k]);
    // A resize moves the highlight back to the first column until the next display update.
    highlightIndex = 0;
}
