/*
 * The preset bar's three buttons, styled alike, with the middle one showing the page's preset
 * name. Clicks reach the listener given to addButtonListener, and the name button also opens the
 * menu of the envelope page that encloses it. The name comes from a Value shared with the page, so
 * a load or save made there updates the button text.
 */
#include "pages/modulation/OrvGRX_PresetPanel.h"

#include "pages/modulation/OrvMod2_GrxPanel.h"

OrvGRX_PresetPanel::OrvGRX_PresetPanel()
{
    struct Setup
    {
        juce::TextButton& button;
        const char* id;
        const char* tooltip;
        int edges;
    };

    // Connected edges join the three into one bar: each arrow is joined on its inner side, and the
    // name button on both sides.
    const Setup setups[] = {
        { previous, "<", "Arrow  :  loads the previous preset file", juce::Button::ConnectedOnRight },
        { preset, "preset", "Menu  :  opens the preset menu",
          juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight },
        { nextButton, ">", "Arrow  :  loads the next preset file", juce::Button::ConnectedOnLeft },
    };

    for (const auto& setup : setups)
    {
        auto& button = setup.button;
        button.setComponentID (setup.id);
        button.setName ("Preset Buttons");
        button.setTooltip (setup.tooltip);
        button.setConnectedEdges (setup.edges);
        button.setLookAndFeel (&*style);
        button.setMouseCursor (juce::MouseCursor::PointingHandCursor);
        button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xffdddddd));
        button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffdddddd));
        button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffdddddd));
        button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff080808));
        addAndMakeVisible (button);
    }

    preset.onClick = [this]
    {
        // Outside an envelope page, the click opens nothing.
        if (auto* page = findParentComponentOfClass<OrvMod2_GrxPanel>())
            page->openPresetMenu (&preset);
    };

    // The listener calls valueChanged whenever the shared name changes.
    presetName.addListener (this);
}

OrvGRX_PresetPanel::~OrvGRX_PresetPanel()
{
    // The buttons drop the shared style in the destructor body, which runs before the style member
    // is released.
    presetName.removeListener (this);

    for (auto* button : { &previous, &preset, &nextButton })
        button->setLookAndFeel (nullptr);
}

// referTo makes this Value share the source's underlying value, so changes made through the source
// call valueChanged here.
void OrvGRX_PresetPanel::setPresetNameSource (juce::Value source) { presetName.referTo (source); }

void OrvGRX_PresetPanel::addButtonListener (juce::Button::Listener& listener)
{
    for (auto* button : { &previous, &preset, &nextButton })
        button->addListener (&listener);
}

void OrvGRX_PresetPanel::paint (juce::Graphics& g) { g.fillAll (colorTheme->backgroundColour); }

void OrvGRX_PresetPanel::resize_guiBounds()
{
    guiBounds = getLocalBounds();
    guiBoundsF = guiBounds.toFloat();
    // The layout is recomputed from the size before resized places the buttons with it.
    layout = OrvGRX_Layouts::presetBar (getWidth(), getHeight());
}

void OrvGRX_PresetPanel::resized()
{
    resize_guiBounds();
    previous.setBounds (layout.previous);
    preset.setBounds (layout.preset);
    nextButton.setBounds (layout.next);
}

void OrvGRX_PresetPanel::valueChanged (juce::Value&)
{
    const auto name = presetName.toString();

    // An empty name leaves the last text, which at first is "Preset".
    if (name.isNotEmpty())
        preset.setButtonText (name);
}
