/*
 * Builds the probability LFO page of a modulator slot and formats its range readouts. A panel of
 * eight vertical weight bars, one per waveform, passes mouse events to whichever bar is under the
 * pointer, so a single drag can sweep across bars. The main page binds rate and phase knobs,
 * switches and two two-value range sliders to the slot's parameters. Each range has a power switch
 * that enables its slider and shows its min and max readouts or dashes. Readouts refresh through
 * applyPowerState and updateRangeValDisp, from the range slider listener, power clicks and the
 * sync switch.
 */
#include "pages/modulation/OrvMod2_ProbLfoPanel.h"

#include "pages/modulation/OrvModKindControls.h"
#include "pages/modulation/OrvModKindLayouts.h"
#include "pages/OrvUndoStep.h"

#include <cmath>
#include <cstdio>

namespace
{
const char* const waveNames[] = { "Sin", "Tri", "ExpLog", "Up", "UpC1", "UpDown", "RectUp", "Rnd" };
// The caption order matches the controls array in resized: rate, sync, phase, invert, square,
// saturation.
const char* const captionTexts[] = { "Rate", "Sync", "Phase", "Invert", "Square", "Saturate" };
// One title per range, indexed the same way as rangeTitles.
const char* const rangeTitleTexts[] = { "Prob Rate Range", "Prob Phase Range" };

// Up to six significant digits, without trailing zeros.
juce::String shortNumber (float value)
{
    // %g drops trailing zeros, so 0.5f prints as 0.5 rather than 0.500000.
    char text[32];
    std::snprintf (text, sizeof (text), "%g", (double) value);
    return text;
}
} // namespace

juce::String probRangeValueText (int range, bool on, bool synced, double value)
{
    // When the power is off the text is three dashes, whatever the value.
    if (! on)
        return "---";

    const auto v = (float) value;

    if (range == OrvMod2_ProbLfoPanel::phaseRange)
        return juce::String ((int) (v * 100.0f)).paddedLeft ('0', 3) + "%";

    if (synced)
        return OrvMod2_GuiBase::syncDivisionNames()[(size_t) juce::jlimit (0, 26, (int) (v * 26.9999f))];

    // The free rate maps 0..1 linearly onto Hz and rounds down to hundredths. For 0.5: 19.99 × 0.5
    // + 0.01 = 10.005, times 100 floored gives 1000, divided by 100 gives 10, so the text is 10Hz.
    return shortNumber (std::floor (100.0f * (19.99f * v + 0.01f)) / 100.0f) + "Hz";
}

OrvProbLFO_WaveProbSliderPanel::OrvProbLFO_WaveProbSliderPanel (int slot)
    : panelBackground (colorTheme->backgroundColour)
{
    if (slot >= 0 && slot < OrvMod2_ColorTheme::numSlots)
        baseColor = colorTheme->slotColour (slot);

    for (auto& bar : probSliders)
    {
        addAndMakeVisible (bar);
        bar.setLookAndFeel (&probSliderStyle.get());
        bar.setSliderStyle (juce::Slider::LinearVertical);
        bar.setTextBoxStyle (juce::Slider::NoTextBox, false, 80, 20);
        // The bars ignore the mouse themselves. The panel's own mouse handlers forward events to
        // them, so one drag can move from bar to bar.
        bar.setInterceptsMouseClicks (false, false);
        bar.setColour (juce::Slider::thumbColourId, baseColor.brighter (0.3f));
        bar.setColour (juce::Slider::trackColourId, baseColor.brighter (0.3f).withAlpha (0.9f));
        bar.setColour (juce::Slider::backgroundColourId, colorTheme->backgroundColour);
        bar.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0x00000000));
        bar.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xff505050));
    }

    for (size_t i = 0; i < waveLabels.size(); ++i)
    {
        auto& label = waveLabels[i];
        addAndMakeVisible (label);
        // Label i names the waveform whose weight is set by bar i.
        label.setText (waveNames[i], juce::dontSendNotification);
        label.setLookAndFeel (&waveLabelStyle.get());
        label.setEditable (false, false, false);
        label.setInterceptsMouseClicks (false, false);
        label.setJustificationType (juce::Justification::left);
        label.setColour (juce::Label::backgroundColourId, colorTheme->backgroundColour);
        label.setColour (juce::Label::textColourId, baseColor.darker (0.3f));
    }
}

OrvProbLFO_WaveProbSliderPanel::~OrvProbLFO_WaveProbSliderPanel()
{
    cancelPendingUpdate();
    sliderAttachments.clear();
}

void OrvProbLFO_WaveProbSliderPanel::setAttachment (juce::AudioProcessorValueTreeState& state, int slot)
{
    // Ids are one-based per bar: for slot 0, bar 0 binds mod1_plfo_wp1.
    const auto prefix = "mod" + juce::String (slot + 1) + "_plfo_wp";

    for (size_t i = 0; i < probSliders.size(); ++i)
        sliderAttachments.push_back (OrvUndoStep::attach (state, prefix + juce::String ((int) i + 1), probSliders[i]));
}

juce::Slider* OrvProbLFO_WaveProbSliderPanel::getSliderAtLocation (juce::Point<int> position)
{
    // Returns the first bar whose bounds hold the point, in panel coordinates, or null in the gaps
    // between bars.
    for (auto& bar : probSliders)
        if (bar.getBounds().contains (position))
            return &bar;

    return nullptr;
}

void OrvProbLFO_WaveProbSliderPanel::press (juce::Slider* bar, const juce::MouseEvent& event)
{
    // Stored even when null, so release can tell whether any bar is held.
    activeSlider = bar;

    if (bar != nullptr)
        bar->mouseDown (event.getEventRelativeTo (bar));
}

void OrvProbLFO_WaveProbSliderPanel::release (const juce::MouseEvent& event)
{
    // exchange clears activeSlider before the event is forwarded, so a second release does
    // nothing.
    if (auto* bar = std::exchange (activeSlider, nullptr))
        bar->mouseUp (event.getEventRelativeTo (bar));
}

void OrvProbLFO_WaveProbSliderPanel::mouseDown (const juce::MouseEvent& event)
{
    // Any bar still held is let go before the new press, so no bar keeps a mouseDown without its
    // matching mouseUp.
    release (event);
    press (getSliderAtLocation (event.getPosition()), event);
}

void OrvProbLFO_WaveProbSliderPanel::mouseDrag (const juce::MouseEvent& event)
{
    // Each drag step ends the current bar's gesture and presses the bar under the clamped point
    // again. A sweep therefore sets every bar it crosses to the pointer's height.
    release (event);

    const auto& first = probSliders.front();
    const auto& last = probSliders.back();
    // The point is clamped into the span of the bars, so a pointer above or below them still lands
    // on a bar. jmax keeps each range valid while the bars have no size. y stays 2 pixels above
    // the last bar's bottom edge.
    const auto x = juce::jlimit (first.getX(), juce::jmax (first.getX(), last.getRight()), event.x);
    const auto y = juce::jlimit (first.getY(), juce::jmax (first.getY(), last.getBottom() - 2), event.y);
    auto* bar = getSliderAtLocation ({ x, y });

    // Over a gap nothing is pressed until the pointer reaches the next bar.
    if (bar != nullptr)
        press (bar, event.withNewPosition (juce::Point<int> (x, y)));
}

void OrvProbLFO_WaveProbSliderPanel::mouseUp (const juce::MouseEvent& event) { release (event); }

void OrvProbLFO_WaveProbSliderPanel::mouseExit (const juce::MouseEvent& event)
{
    // Leaving the panel sends every bar a mouseUp and a mouseExit, so no bar is left mid-gesture
    // or highlighted.
    release (event);

    for (auto& bar : probSliders)
    {
        const auto relative = event.getEventRelativeTo (&bar);
        bar.mouseUp (relative);
        bar.mouseExit (relative);
    }
}

void OrvProbLFO_WaveProbSliderPanel::paint (juce::Graphics& g) { g.fillAll (panelBackground); }

void OrvProbLFO_WaveProbSliderPanel::resize_guiBounds()
{
    // The layout is recomputed only when the size has changed or no rectangles exist yet.
    if (getLocalBounds() == guiBounds && ! sliderRects.empty())
        return;

    guiBounds = getLocalBounds();
    guiBoundsF = guiBounds.toFloat();
    auto layout = OrvModKindLayouts::weightBars (getWidth(), getHeight());
    sliderRects = std::move (layout.bars);
    labelRects = std::move (layout.labels);
}

void OrvProbLFO_WaveProbSliderPanel::resized()
{
    resize_guiBounds();

    for (size_t i = 0; i < probSliders.size(); ++i)
    {
        // If the layout gives fewer rectangles than there are bars, the extra bars and labels get
        // empty bounds.
        probSliders[i].setBounds (i < sliderRects.size() ? sliderRects[i] : juce::Rectangle<int>());
        waveLabels[i].setBounds (i < labelRects.size() ? labelRects[i] : juce::Rectangle<int>());
    }
}

OrvMod2_ProbLfoPanel::OrvMod2_ProbLfoPanel (int slot)
    : panelBackground (colorTheme->backgroundColour)
{
    slotIndex = slot;

    if (slot >= 0 && slot < OrvMod2_ColorTheme::numSlots)
        baseColor = colorTheme->slotColour (slot);

    addAndMakeVisible (scope);
    scope.setWaveColour (baseColor.brighter (0.1f));

    probPanel = std::make_unique<OrvProbLFO_WaveProbSliderPanel> (slot);
    addAndMakeVisible (*probPanel);

    // sliderValueChanged tells the two range sliders apart by these ids.
    rateRangeSlider.setComponentID ("range_rate");
    phaseRangeSlider.setComponentID ("range_phase");

    for (auto* range : { &rateRangeSlider, &phaseRangeSlider })
    {
        addAndMakeVisible (*range);
        range->setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
        // Both range sliders work in 0..1 with steps of 0.001. probRangeValueText turns those
        // values into Hz, division names or percent.
        range->setRange (0.0, 1.0, 0.001);
        range->addListener (this);
        range->setColour (juce::Slider::backgroundColourId, juce::Colour (0xff353535));
        range->setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xffaaaaaa));
        range->setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffd0d0d0));
        range->setColour (juce::Slider::trackColourId, baseColor.brighter (0.2f).withAlpha (0.35f));
        range->setColour (juce::Slider::thumbColourId, baseColor.withAlpha (0.95f));
    }

    const std::pair<juce::TextButton*, const char*> powers[] = {
        { &ratePowerButton, "rate" },
        { &phasePowerButton, "phase" },
    };

    for (const auto& [button, name] : powers)
    {
        addAndMakeVisible (*button);
        button->setButtonText ("P");
        button->setLookAndFeel (&powerStyle.get());
        button->setClickingTogglesState (true);
        button->addListener (this);
        button->setColour (juce::TextButton::buttonOnColourId, baseColor.brighter (0.2f));
        button->setColour (juce::TextButton::textColourOnId, baseColor.brighter (0.35f));
        button->setColour (juce::TextButton::buttonColourId, colorTheme->backgroundColour);
        button->setColour (juce::TextButton::textColourOffId, juce::Colour (0xff505050));
        // buttonClicked matches on this name to pick the range.
        button->setName (name);
    }

    ratePowerButton.setTooltip ("Prob > Rate  :  turn on this, the rate value of the lfo will be randomized whithin "
                                "selected range, when new cycle period is triggered");
    phasePowerButton.setTooltip ("Prob > Phase  :  turn on this, the phase value of the lfo will be randomized "
                                 "whithin selected range, when new cycle period is triggered");

    OrvModKindControls::setUpKnob (*this, rateKnob, *knobStyle, baseColor, *colorTheme);
    OrvModKindControls::setUpKnob (*this, phaseKnob, *knobStyle, baseColor, *colorTheme);
    rateKnob.setName ("LFO Rate");
    phaseKnob.setName ("Percent");

    OrvModKindControls::setUpSwitch (*this, syncButton, *switchStyle, baseColor, "Sync", {});
    OrvModKindControls::setUpShapeSwitches (*this, phaseInvertButton, squareButton, saturationButton, *switchStyle,
                                            baseColor);
    syncButton.onClick = [this] { rateSyncChanged(); };

    for (size_t i = 0; i < captions.size(); ++i)
        OrvModKindControls::setUpCaption (*this, captions[i], *captionStyle, captionTexts[i],
                                          juce::Justification::centredLeft, *colorTheme);

    for (size_t i = 0; i < rangeTitles.size(); ++i)
        OrvModKindControls::setUpCaption (*this, rangeTitles[i], *captionStyle, rangeTitleTexts[i],
                                          juce::Justification::centredLeft, *colorTheme);

    for (auto& label : rangeValueLabels)
        OrvModKindControls::setUpCaption (*this, label, *captionStyle, "---", juce::Justification::centred,
                                          *colorTheme);

    // Before any parameter is bound, each range takes its look from its switch's default state.
    applyPowerState (rateRange);
    applyPowerState (phaseRange);
}

OrvMod2_ProbLfoPanel::~OrvMod2_ProbLfoPanel()
{
    cancelPendingUpdate();
    sliderAttachments.clear();
    rangeAttachments.clear();
    buttonAttachments.clear();
    probPanel.reset();
}

void OrvMod2_ProbLfoPanel::setAttachment (juce::AudioProcessorValueTreeState& state, int slot)
{
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;
    // Every id shares the mod<slot+1>_plfo_ prefix, for example mod1_plfo_rate for slot 0.
    const auto prefix = "mod" + juce::String (slot + 1) + "_plfo_";

    const std::pair<juce::Slider*, const char*> knobs[] = { { &rateKnob, "rate" }, { &phaseKnob, "ph" } };

    for (const auto& [knob, suffix] : knobs)
    {
        sliderAttachments.push_back (std::make_unique<SliderAttachment> (state, prefix + suffix, *knob));
        knob->setComponentID (prefix + suffix);
    }

    const std::pair<juce::TextButton*, const char*> switches[] = {
        { &syncButton, "sync" },
        { &ratePowerButton, "raterngonoff" },
        { &phasePowerButton, "phrngonoff" },
    };

    for (const auto& [button, suffix] : switches)
    {
        buttonAttachments.push_back (std::make_unique<ButtonAttachment> (state, prefix + suffix, *button));
        // The power switches take the parameter id as their component id. Their names, set in the
        // constructor, still route buttonClicked.
        button->setComponentID (prefix + suffix);
    }

    // Each range slider's min and max bind to two separate parameters.
    rangeAttachments.push_back (std::make_unique<TwoValueSliderAttachment> (state, prefix + "raterngmin",
                                                                            prefix + "raterngmax", rateRangeSlider));
    rangeAttachments.push_back (
        std::make_unique<TwoValueSliderAttachment> (state, prefix + "phrngmin", prefix + "phrngmax", phaseRangeSlider));

    buttonAttachments.push_back (std::make_unique<ButtonAttachment> (state, prefix + "phinv", phaseInvertButton));
    buttonAttachments.push_back (std::make_unique<ButtonAttachment> (state, prefix + "sat", saturationButton));
    buttonAttachments.push_back (std::make_unique<ButtonAttachment> (state, prefix + "squ", squareButton));

    probPanel->setAttachment (state, slot);

    // Re-applied after binding, so the enabled state and the readouts show the values the
    // attachments have just loaded.
    applyPowerState (rateRange);
    applyPowerState (phaseRange);
    rateSyncChanged();
}

void OrvMod2_ProbLfoPanel::applyPowerState (int range)
{
    // When off, the slider is disabled and drawn at 0.38 alpha, and the title dims. Both readouts
    // follow the same state.
    const auto on = getPowerButton (range).getToggleState();
    auto& slider = getRangeSlider (range);
    slider.setEnabled (on);
    slider.setAlpha (on ? 1.0f : 0.38f);
    rangeTitles[(size_t) range].setColour (juce::Label::textColourId, juce::Colour (on ? 0xffccccccu : 0xff505050u));
    updateRangeValDisp (range, on);
}

void OrvMod2_ProbLfoPanel::updateRangeValDisp (int range, bool on)
{
    // Only the two known ranges have readouts; any other index is ignored.
    if (range != rateRange && range != phaseRange)
        return;

    const auto& slider = getRangeSlider (range);
    const auto synced = syncButton.getToggleState();
    const double values[] = { slider.getMinValue(), slider.getMaxValue() };

    for (size_t i = 0; i < 2; ++i)
    {
        // Readouts are stored in pairs: range r's min is at 2r and its max at 2r + 1.
        auto& label = rangeValueLabels[(size_t) range * 2 + i];
        label.setText (probRangeValueText (range, on, synced, values[i]), juce::dontSendNotification);
        label.setColour (juce::Label::textColourId, juce::Colour (on ? 0xffccccccu : 0xff585858u));
    }
}

void OrvMod2_ProbLfoPanel::buttonClicked (juce::Button* button)
{
    // Routes by the names set in the constructor. Buttons with any other name are ignored here.
    if (button->getName() == "rate")
        applyPowerState (rateRange);
    else if (button->getName() == "phase")
        applyPowerState (phaseRange);
}

void OrvMod2_ProbLfoPanel::sliderValueChanged (juce::Slider* slider)
{
    // Matches the component ids set in the constructor; any other slider is ignored.
    if (slider->getComponentID() == "range_rate")
        updateRangeValDisp (rateRange, ratePowerButton.getToggleState());
    else if (slider->getComponentID() == "range_phase")
        updateRangeValDisp (phaseRange, phasePowerButton.getToggleState());
}

void OrvMod2_ProbLfoPanel::rateSyncChanged()
{
    // Switching sync flips the rate readouts between Hz and division names, so the rate range is
    // refreshed as well.
    OrvModKindControls::showRateAs (rateKnob, syncButton.getToggleState());
    applyPowerState (rateRange);
}

void OrvMod2_ProbLfoPanel::tryToGetDispSrcValue() { scope.tryToGetDispSrcValue(); }

void OrvMod2_ProbLfoPanel::paint (juce::Graphics& g) { g.fillAll (panelBackground); }

void OrvMod2_ProbLfoPanel::resize_guiBounds()
{
    // Unlike the weight panel, nothing is cached here: the bounds are taken on every call.
    guiBounds = getLocalBounds();
    guiBoundsF = guiBounds.toFloat();
}

void OrvMod2_ProbLfoPanel::resized()
{
    resize_guiBounds();
    const auto layout = OrvModKindLayouts::probLfoPage (getWidth(), getHeight());
    probPanel->setBounds (layout.weights);
    scope.setBounds (layout.scope);

    // r is both the range number and the index into the layout's lists.
    for (int r = 0; r < 2; ++r)
    {
        const auto i = (size_t) r;
        getRangeSlider (r).setBounds (layout.sliders[i]);
        getPowerButton (r).setBounds (layout.powerSwitches[i]);
        rangeTitles[i].setBounds (layout.titles[i]);
        rangeValueLabels[2 * i].setBounds (layout.minLabels[i]);
        rangeValueLabels[2 * i + 1].setBounds (layout.maxLabels[i]);
    }

    // Paired by index with captions and layout.controls, in the same order as captionTexts.
    juce::Component* controls[] = { &rateKnob,          &syncButton,   &phaseKnob,
                                    &phaseInvertButton, &squareButton, &saturationButton };

    for (size_t i = 0; i < captions.size(); ++i)
    {
        controls[i]->setBounds (layout.controls[i]);
        captions[i].setBounds (layout.captions[i]);
    }
}
