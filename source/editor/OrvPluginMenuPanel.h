#pragma once

#include "editor/OrvEditorLayout.h"
#include "editor/VuvEDO2_GuiBase.h"
#include "lookandfeel/OrvCLAF_FramedButtons.h"

#include <array>

// The strip of buttons along the top of the editor: version, Menu, Preset with the current preset's name,
// the two preset arrows, Save, Save As, Undo, Redo and Midi Thru. Each click goes to the editor it sits in.
class OrvPluginMenuPanel : public VuvEDO2_GuiBase
{
public:
    static constexpr const char* versionText = "ver 1.6.5";

    OrvPluginMenuPanel();
    ~OrvPluginMenuPanel() override;

    // Shows the preset name of the given value from now on; an empty name leaves the button's text.
    void setPresetNameSrc (juce::Value presetName);
    void valueChanged (juce::Value& value) override;

    // Asks, in a call-out under the bar, whether Save overwrites the current preset or saves a new one.
    void openOverWritePresetWndw();

    void setMidiThruState (bool on);

    juce::TextButton& getButton (OrvEditorLayout::MenuBarButton which) { return buttons[(size_t) which]; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void calcGuiBaseStuff();
    void wireClicks();

    juce::SharedResourcePointer<OrvCLAF_PresetButton> presetStyle;
    juce::SharedResourcePointer<OrvCLAF_SeqDirButton> switchStyle;
    juce::Value presetName;
    std::array<juce::TextButton, OrvEditorLayout::numMenuBarButtons> buttons;
    OrvEditorLayout::MenuBarLayout layout;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvPluginMenuPanel)
};
