/*
 * The call-out that asks whether to overwrite an existing preset file, with a title and two
 * buttons placed by OrvEditorLayout::overwriteWindowLayout. Either button becomes the plug-in
 * menu's save or save-as id. That id goes to the editor above the bar that opened the call-out,
 * and then the call-out box closes.
 */
#include "editor/OrvOverWritePresetWndw.h"

#include "editor/OrvMainMenuHandler.h"
#include "editor/OrvPluginMenuPanel.h"
#include "editor/PluginEditor.h"
#include "lookandfeel/OrvCLAF_Base.h"

OrvOverWritePresetWndw::OrvOverWritePresetWndw (OrvPluginMenuPanel& bar, const juce::String& titleText,
                                                juce::Colour backgroundColour, juce::Colour text)
    : owner (&bar)
    , title (titleText)
    , background (backgroundColour)
    , textColour (text)
{
    const auto darkText = theme->colour (15).darker (0.5f);

    for (auto* button : { &overwrite, &saveAsNew })
    {
        button->setColour (juce::TextButton::buttonColourId, juce::Colour (0xffeeeeee));
        button->setColour (juce::TextButton::buttonOnColourId, theme->colour (15));
        button->setColour (juce::TextButton::textColourOffId, darkText);
        button->setColour (juce::TextButton::textColourOnId, juce::Colour (0xffeeeeee));
        button->setLookAndFeel (&buttonStyle.get());
        button->onClick = [this, button] { exitWndw (button); };
        addAndMakeVisible (*button);
    }

    // The command ids only tag the two buttons so exitWndw can tell them apart; with no command
    // manager, a click triggers no command.
    overwrite.setCommandToTrigger (nullptr, overwriteTag, false);
    saveAsNew.setCommandToTrigger (nullptr, saveAsNewTag, false);
}

OrvOverWritePresetWndw::~OrvOverWritePresetWndw()
{
    // Detaches both buttons from buttonStyle's look-and-feel so neither still refers to it while
    // the window is torn down.
    overwrite.setLookAndFeel (nullptr);
    saveAsNew.setLookAndFeel (nullptr);
}

void OrvOverWritePresetWndw::exitWndw (juce::Button* button)
{
    // With no bar or editor found nothing is saved, but the call-out below is still dismissed.
    // overwriteTag maps to saveId and any other button to saveAsId.
    if (button != nullptr && owner != nullptr)
        if (auto* editor = owner->findParentComponentOfClass<Vuvedo2AudioProcessorEditor>())
            editor->menuItemSelected (button->getCommandID() == overwriteTag ? OrvMainMenuHandler::saveId
                                                                             : OrvMainMenuHandler::saveAsId);

    if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
        box->dismiss();
}

void OrvOverWritePresetWndw::paint (juce::Graphics& g)
{
    g.fillAll (background);
    g.setColour (textColour);
    // The title font is 90 % of the title row's height, and the title is fitted on a single line.
    g.setFont (OrvCLAF_Base::weightFont ("SemiBold", 1.0f).withPointHeight (0.9f * (float) layout.title.getHeight()));
    g.drawFittedText (title, layout.title, juce::Justification::centred, 1, 0.1f);
}

void OrvOverWritePresetWndw::resized()
{
    guiBounds = getLocalBounds();
    guiBoundsF = guiBounds.toFloat();
    layout = OrvEditorLayout::overwriteWindowLayout (getWidth(), getHeight());
    overwrite.setBounds (layout.overwrite);
    saveAsNew.setBounds (layout.saveAsNew);
}
