#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The set-up the settings column's lists and labels share.
namespace SeqSettingsStyling
{
// A list that opens on a click and scrolls with the wheel: light text, a grey outline, the panel behind it.
void styleList (juce::ComboBox& list, juce::LookAndFeel& style, juce::Colour background, const juce::String& tooltip,
                const juce::String& name);

// A label that cannot be edited.
void styleLabel (juce::Label& label, juce::LookAndFeel& style, const juce::String& text,
                 juce::Justification justification, juce::Colour background, juce::Colour textColour);
} // namespace SeqSettingsStyling
