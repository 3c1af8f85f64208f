/*
 * Builds the top bar's buttons from a table of texts, ids, tooltips and joined edges, and forwards
 * each click to the enclosing editor, which is found at click time. The preset button mirrors a
 * juce::Value given through setPresetNameSrc, so whoever owns that value renames the button by
 * setting it. resized recomputes the layout before it places the buttons, and the Save button's
 * call-out is placed from that same layout.
 */
#include "editor/OrvPluginMenuPanel.h"

#include "editor/OrvOverWritePresetWndw.h"
#include "editor/PluginEditor.h"
#include "processor/OrvStateXml.h"

namespace
{
using Bar = OrvEditorLayout::MenuBarButton;

struct ButtonText
{
    const char* text;
    const char* componentId;
    const char* tooltip;
    int connectedEdges;
};

constexpr auto left = juce::Button::ConnectedOnLeft;
constexpr auto right = juce::Button::ConnectedOnRight;

// The rows must follow the MenuBarButton order because the constructor pairs row i with
// buttons[i]. Both arrow rows show "<", and resized mirrors the next arrow.
const std::array<ButtonText, OrvEditorLayout::numMenuBarButtons> buttonTexts { {
    { OrvPluginMenuPanel::versionText, "", "", right },
    { "Menu", "menu", "Menu  :  opens the plugin menu", left },
    { "Preset", "preset", "Preset  :  ", right },
    { "<", "preset_left", "Preset Select Arrow  :  ", left | right },
    { "<", "preset_right", "Preset Select Arrow  :  ", left | right },
    { "Save", "save", "Save  :  overwrites current active preset", left | right },
    { "Save As", "saveas", "Save as  :  creats a preset with a new name", left },
    { "Undo", "undo", "Undo  :  negates the last edit", right },
    { "Redo", "redo", "Redo  :  negates the last redo", left },
    { "Midi Thru", "",
      "Midi Thru  :  turn on this, input midi message will be passed to the output, when you want to use modulator units only, "
      "this will be useful",
      0 },
} };
}

OrvPluginMenuPanel::OrvPluginMenuPanel()
{
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        auto& button = buttons[i];
        const auto& texts = buttonTexts[i];
        button.setButtonText (texts.text);
        button.setComponentID (texts.componentId);
        button.setTooltip (texts.tooltip);
        button.setConnectedEdges (texts.connectedEdges);
        button.setColour (juce::TextButton::buttonColourId, theme->colour (1));
        button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffcccccc));
        button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffa9a9a9));
        button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff202020));
        // Only Midi Thru gets the switch style; every other button shares the preset style.
        button.setLookAndFeel (i == Bar::midiThruButton ? static_cast<juce::LookAndFeel*> (&switchStyle.get())
                                                        : &presetStyle.get());
        addAndMakeVisible (button);
    }

    // The version label is a button only for its look; it lets clicks pass through to the panel.
    buttons[Bar::versionLabel].setInterceptsMouseClicks (false, false);
    buttons[Bar::midiThruButton].setClickingTogglesState (true);
    wireClicks();
}

OrvPluginMenuPanel::~OrvPluginMenuPanel()
{
    // The listener is removed and the looks are detached first, so no value or look-and-feel still
    // points at this panel or its buttons once they are destroyed.
    presetName.removeListener (this);

    for (auto& button : buttons)
        button.setLookAndFeel (nullptr);
}

void OrvPluginMenuPanel::wireClicks()
{
    // Wraps a call so that it looks for the editor when the button is clicked; outside an editor
    // the click does nothing.
    const auto onEditor = [this] (auto call)
    {
        return [this, call]
        {
            if (auto* editor = findParentComponentOfClass<Vuvedo2AudioProcessorEditor>())
                call (*editor);
        };
    };

    buttons[Bar::menuButton].onClick =
        onEditor ([this] (auto& editor) { editor.openPluginMenu (&buttons[Bar::menuButton]); });
    buttons[Bar::presetButton].onClick =
        onEditor ([this] (auto& editor) { editor.openPresetMenu (&buttons[Bar::presetButton]); });
    buttons[Bar::previousArrow].onClick = onEditor ([] (auto& editor) { editor.presetArrow (0); });
    buttons[Bar::nextArrow].onClick = onEditor ([] (auto& editor) { editor.presetArrow (1); });
    // Save opens the overwrite question here rather than in the editor; Save As takes the same
    // path as the menu's Save As item.
    buttons[Bar::saveButton].onClick = [this] { openOverWritePresetWndw(); };
    buttons[Bar::saveAsButton].onClick =
        onEditor ([] (auto& editor) { editor.menuItemSelected (OrvMainMenuHandler::saveAsId); });
    buttons[Bar::undoButton].onClick = onEditor ([] (auto& editor) { editor.triggerUndoRedo (0); });
    buttons[Bar::redoButton].onClick = onEditor ([] (auto& editor) { editor.triggerUndoRedo (1); });
    buttons[Bar::midiThruButton].onClick =
        onEditor ([this] (auto& editor) { editor.setMidiThru (buttons[Bar::midiThruButton].getToggleState()); });
}

void OrvPluginMenuPanel::setPresetNameSrc (juce::Value source)
{
    // Removing the listener first keeps the panel from listening twice when a source is set again;
    // the direct call shows the current name at once.
    presetName.removeListener (this);
    presetName.referTo (source);
    presetName.addListener (this);
    valueChanged (presetName);
}

void OrvPluginMenuPanel::valueChanged (juce::Value& value)
{
    // However long a name came, the button lays out at most a file name's worth and elides the rest.
    if (value.refersToSameSourceAs (presetName) && value.toString().isNotEmpty())
        buttons[Bar::presetButton].setButtonText (value.toString().substring (0, OrvStateXml::maxPresetNameLength));
}

void OrvPluginMenuPanel::setMidiThruState (bool on)
{
    // Follows the processor's state without firing onClick, so no change is sent back.
    buttons[Bar::midiThruButton].setToggleState (on, juce::dontSendNotification);
}

void OrvPluginMenuPanel::openOverWritePresetWndw()
{
    auto* parent = getParentComponent();

    // The call-out needs a parent to sit in; a panel not yet added to one opens nothing.
    if (parent == nullptr)
        return;

    auto window = std::make_unique<OrvOverWritePresetWndw> (*this, "Overwrite existing file?", theme->colour (15),
                                                            theme->colour (16));
    const auto size = OrvEditorLayout::overwriteWindowSize (getWidth());
    window->setSize (size.x, size.y);

    // The box takes ownership of the window and points at the Save button's area, offset by the
    // panel's bounds within the parent.
    auto& box = juce::CallOutBox::launchAsynchronously (
        std::move (window), OrvEditorLayout::overwriteCallOutTarget (getBounds(), layout.buttons[Bar::saveButton]),
        parent);
    box.setColour (juce::BubbleComponent::backgroundColourId, theme->colour (15));
    box.setColour (juce::BubbleComponent::outlineColourId, theme->colour (16).darker (0.1f));
}

void OrvPluginMenuPanel::paint (juce::Graphics& g) { g.fillAll (theme->colour (1)); }

void OrvPluginMenuPanel::resized()
{
    // The layout must be recomputed before the loop reads its button areas.
    calcGuiBaseStuff();

    for (size_t i = 0; i < buttons.size(); ++i)
    {
        const auto area = layout.buttons[i];

        // The next arrow shares the "<" text and is mirrored about the centre of its area so that
        // it points right.
        if (i == Bar::nextArrow)
            buttons[i].setTransform (juce::AffineTransform::scale (-1.0f, 1.0f,
                                                                   (float) (area.getX() + area.getWidth() / 2),
                                                                   (float) (area.getY() + area.getHeight() / 2)));

        buttons[i].setBounds (area);
    }
}

void OrvPluginMenuPanel::calcGuiBaseStuff()
{
    guiBounds = getLocalBounds();
    guiBoundsF = guiBounds.toFloat();
    layout = OrvEditorLayout::menuBarLayout (getWidth(), getHeight());
}
