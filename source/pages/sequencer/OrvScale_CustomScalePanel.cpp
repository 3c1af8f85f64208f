/*
 * Twelve toggle keys, one per chromatic pitch, each bound to its own "scaler_c_b" parameter. The
 * constructor styles them by pitch, setAttachments makes the bindings, and resized places them in
 * the rectangles SeqSettingsLayout gives for the panel's size.
 */
#include "pages/sequencer/OrvScale_CustomScalePanel.h"

#include "pages/sequencer/SeqSettingsLayout.h"

namespace
{
// Indexed by chromatic pitch, 0 being c: index 1 (c#) is true and gets the black fill, while index
// 2 (d) gets the grey one.
constexpr std::array<bool, 12> isBlack { false, true, false, true, false, false, true, false, true, false, true, false };
const juce::StringArray keyNames { "c", "c#", "d", "d#", "e", "f", "f#", "g", "g#", "a", "a#", "b" };
} // namespace

OrvScale_CustomScalePanel::OrvScale_CustomScalePanel()
{
    for (size_t k = 0; k < keys.size(); ++k)
    {
        auto& key = keys[k];
        addAndMakeVisible (key);
        key.setLookAndFeel (&keyStyle.get());
        key.setClickingTogglesState (true);
        key.setMouseCursor (juce::MouseCursor::PointingHandCursor);
        key.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffe4dd43));
        key.setColour (juce::TextButton::buttonColourId,
                       isBlack[k] ? juce::Colour (0xff000000) : juce::Colour (0xffcccccc));
        key.setTooltip ("custom scale : note '" + keyNames[(int) k] + "' on/off");
    }
}

OrvScale_CustomScalePanel::~OrvScale_CustomScalePanel()
{
    for (auto& attachment : attachments)
        attachment.reset();

    for (auto& key : keys)
        key.setLookAndFeel (nullptr);
}

void OrvScale_CustomScalePanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    for (size_t k = 0; k < keys.size(); ++k)
    {
        // Parameters count from 1, so key 0 (c) binds "scaler_c_b1" and key 11 (b) binds
        // "scaler_c_b12"; the component ID repeats the parameter ID.
        const auto id = "scaler_c_b" + juce::String ((int) k + 1);
        attachments[k] = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, id, keys[k]);
        keys[k].setComponentID (id);
    }
}

void OrvScale_CustomScalePanel::paint (juce::Graphics& g) { g.fillAll (theme->colour (9)); }

void OrvScale_CustomScalePanel::resized()
{
    // One rectangle per key, read by the same chromatic index.
    const auto rects = SeqSettingsLayout::customScaleKeys (getWidth(), getHeight());

    for (size_t k = 0; k < keys.size(); ++k)
        keys[k].setBounds (rects[k]);
}
