/*
 * Builds the sample-and-hold page: the scope, a menu of eight source waves, three knobs, two sync
 * switches, six captions, a title and two section labels. `setAttachment` binds the controls to
 * parameters named "mod<slot+1>_sah_…". A click on a sync switch calls `rateSyncChanged`, which
 * switches only the matching rate knob's display. `resized` places everything from a layout
 * computed from the page size. The destructor stops any pending async update and drops the
 * attachments while the controls still exist.
 */
#include "pages/modulation/OrvMod2_SahPanel.h"

#include "pages/modulation/OrvModKindControls.h"
#include "pages/modulation/OrvModKindLayouts.h"

namespace
{
// Order matters: caption i labels `controls[i]` in `resized`, so this list must follow wave,
// phase, rate, sync, sampling rate, sync.
const char* const captionTexts[] = { "Waveform", "Phase", "Rate", "Sync", "Sampling Rate", "Sync" };
// Item IDs are the index plus one, because `ComboBox` reserves ID 0 for "nothing selected". For
// example, "Noise" is index 7 and ID 8.
const char* const sourceWaves[] = { "Sin", "Tri", "Up", "Down", "Curv1", "Curv2", "UpDown", "Noise" };
constexpr auto syncTooltip = "Sync  :  toggles the bpm sync state";
} // namespace

// `juce::Colour` is a value, so the background is fixed at the theme's colour as it was at
// construction.
OrvMod2_SahPanel::OrvMod2_SahPanel (int slot) : panelBackground (colorTheme->backgroundColour)
{
    slotIndex = slot;

    // For a slot outside the theme's range, `baseColor` keeps whatever value the base class gave
    // it.
    if (slot >= 0 && slot < OrvMod2_ColorTheme::numSlots)
        baseColor = colorTheme->slotColour (slot);

    addAndMakeVisible (scope);
    scope.setWaveColour (baseColor.brighter (0.1f));

    addAndMakeVisible (sourceWaveList);
    sourceWaveList.setLookAndFeel (&menuStyle.get());
    sourceWaveList.setEditableText (false);
    sourceWaveList.setJustificationType (juce::Justification::centredLeft);
    sourceWaveList.setScrollWheelEnabled (true);
    // Alpha 0x00 makes the menu background fully transparent, so the panel shows through.
    sourceWaveList.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0x00202020));
    sourceWaveList.setColour (juce::ComboBox::textColourId, juce::Colour (0xffdddddd));
    sourceWaveList.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xff505050));

    for (int i = 0; i < 8; ++i)
        sourceWaveList.addItem (sourceWaves[i], i + 1);

    for (auto* knob : { &sourcePhaseKnob, &sourceRateKnob, &samplingRateKnob })
        OrvModKindControls::setUpKnob (*this, *knob, *knobStyle, baseColor, *colorTheme);

    sourcePhaseKnob.setName ("Percent");
    sourceRateKnob.setName ("LFO Rate");
    samplingRateKnob.setName ("LFO Rate");

    OrvModKindControls::setUpSwitch (*this, sourceSyncButton, *switchStyle, baseColor, "Sync", syncTooltip);
    OrvModKindControls::setUpSwitch (*this, samplingSyncButton, *switchStyle, baseColor, "Sync", syncTooltip);
    // Both switches share one handler, and the argument selects which knob follows which switch.
    sourceSyncButton.onClick = [this] { rateSyncChanged (0); };
    samplingSyncButton.onClick = [this] { rateSyncChanged (1); };

    for (size_t i = 0; i < captions.size(); ++i)
        OrvModKindControls::setUpCaption (*this, captions[i], *captionStyle, captionTexts[i],
                                          juce::Justification::centredLeft, *colorTheme);

    OrvModKindControls::setUpCaption (*this, titleLabel, *captionStyle, "Sample & Hold", juce::Justification::centred,
                                      *colorTheme);
    titleLabel.setColour (juce::Label::textColourId, juce::Colour (0xff474747));

    OrvModKindControls::setUpCaption (*this, sectionLabels[0], *sectionStyle, "Source Signal",
                                      juce::Justification::centred, *colorTheme);
    OrvModKindControls::setUpCaption (*this, sectionLabels[1], *sectionStyle, "Sample & Hold",
                                      juce::Justification::centred, *colorTheme);

    // This runs once for each rate, so both knobs start in the format that matches their switch's
    // current toggle state.
    rateSyncChanged (0);
    rateSyncChanged (1);
}

OrvMod2_SahPanel::~OrvMod2_SahPanel()
{
    // The callback is cancelled so it cannot run on a partly destroyed panel.
    cancelPendingUpdate();
    // The attachments refer to the controls, so they are released first while the knobs, switches
    // and menu still exist.
    sliderAttachments.clear();
    buttonAttachments.clear();
    comboAttachments.clear();
}

void OrvMod2_SahPanel::setAttachment (juce::AudioProcessorValueTreeState& state, int slot)
{
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;
    using ComboBoxAttachment = juce::AudioProcessorValueTreeState::ComboBoxAttachment;
    // For slot 0 the prefix is "mod1_sah_", so the wave parameter is "mod1_sah_srcwave".
    const auto prefix = "mod" + juce::String (slot + 1) + "_sah_";

    comboAttachments.push_back (std::make_unique<ComboBoxAttachment> (state, prefix + "srcwave", sourceWaveList));
    sliderAttachments.push_back (std::make_unique<SliderAttachment> (state, prefix + "srcph", sourcePhaseKnob));
    sliderAttachments.push_back (std::make_unique<SliderAttachment> (state, prefix + "srcrate", sourceRateKnob));
    sliderAttachments.push_back (std::make_unique<SliderAttachment> (state, prefix + "dstrate", samplingRateKnob));
    buttonAttachments.push_back (std::make_unique<ButtonAttachment> (state, prefix + "srcsync", sourceSyncButton));
    buttonAttachments.push_back (std::make_unique<ButtonAttachment> (state, prefix + "dstsync", samplingSyncButton));
}

void OrvMod2_SahPanel::rateSyncChanged (int which)
{
    // Any value other than 0 or 1 does nothing.
    if (which == 0)
        OrvModKindControls::showRateAs (sourceRateKnob, sourceSyncButton.getToggleState());
    else if (which == 1)
        OrvModKindControls::showRateAs (samplingRateKnob, samplingSyncButton.getToggleState());
}

void OrvMod2_SahPanel::tryToGetDispSrcValue() { scope.tryToGetDispSrcValue(); }

void OrvMod2_SahPanel::paint (juce::Graphics& g) { g.fillAll (panelBackground); }

void OrvMod2_SahPanel::resize_guiBounds()
{
    guiBounds = getLocalBounds();
    guiBoundsF = guiBounds.toFloat();
}

void OrvMod2_SahPanel::resized()
{
    resize_guiBounds();
    const auto layout = OrvModKindLayouts::sahPage (getWidth(), getHeight());
    scope.setBounds (layout.scope);
    titleLabel.setBounds (layout.title);

    juce::Component* controls[] = { &sourceWaveList, &sourcePhaseKnob,  &sourceRateKnob,
                                    &sourceSyncButton, &samplingRateKnob, &samplingSyncButton };

    // `captions.size()` (six) bounds the walk over `controls`, `layout.controls` and
    // `layout.captions` alike, so each must hold at least six entries.
    for (size_t i = 0; i < captions.size(); ++i)
    {
        controls[i]->setBounds (layout.controls[i]);
        captions[i].setBounds (layout.captions[i]);
    }

    sectionLabels[0].setBounds (layout.sections[0]);
    sectionLabels[1].setBounds (layout.sections[1]);
}
