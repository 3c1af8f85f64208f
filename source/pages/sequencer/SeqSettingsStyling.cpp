/*
 * Gives every list and label of the settings column the same set-up in one call each. Each
 * function only sets properties on the component it is handed and keeps no state, so a component
 * can be styled again at any time.
 */
#include "pages/sequencer/SeqSettingsStyling.h"

namespace SeqSettingsStyling
{
void styleList (juce::ComboBox& list, juce::LookAndFeel& style, juce::Colour background, const juce::String& tooltip,
                const juce::String& name)
{
    list.setTooltip (tooltip);
    list.setName (name);
    // The list keeps a pointer to the style and does not copy it, so its owner must set the
    // look-and-feel back to nullptr before the style is destroyed.
    list.setLookAndFeel (&style);
    list.setEditableText (false);
    list.setJustificationType (juce::Justification::centredLeft);
    list.setScrollWheelEnabled (true);
    list.setColour (juce::ComboBox::textColourId, juce::Colour (0xffdddddd));
    list.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xff505050));
    list.setColour (juce::ComboBox::backgroundColourId, background);
}

void styleLabel (juce::Label& label, juce::LookAndFeel& style, const juce::String& text,
                 juce::Justification justification, juce::Colour background, juce::Colour textColour)
{
    // dontSendNotification: styling a label fires none of its listeners.
    label.setText (text, juce::dontSendNotification);
    label.setLookAndFeel (&style);
    label.setEditable (false);
    label.setJustificationType (justification);
    label.setColour (juce::Label::backgroundColourId, background);
    label.setColour (juce::Label::textColourId, textColour);
}
} // namespace SeqSettingsStyling
