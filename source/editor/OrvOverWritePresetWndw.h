#pragma once

#include "editor/OrvEditorLayout.h"
#include "editor/VuvEDO2_GuiBase.h"
#include "lookandfeel/OrvCLAF_OwnButtons.h"

class OrvPluginMenuPanel;

// Content of the call-out that "Save" opens: "Overwrite" saves over the current preset, "Save as new" goes
// to Save As; either closes the call-out.
class OrvOverWritePresetWndw : public VuvEDO2_GuiBase
{
public:
    enum Tag
    {
        overwriteTag = 0,
        saveAsNewTag = 1
    };

    OrvOverWritePresetWndw (OrvPluginMenuPanel& owner, const juce::String& title, juce::Colour background,
                            juce::Colour text);
    ~OrvOverWritePresetWndw() override;

    void exitWndw (juce::Button* button);

    juce::TextButton& getOverwriteButton() noexcept { return overwrite; }
    juce::TextButton& getSaveAsNewButton() noexcept { return saveAsNew; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::Component::SafePointer<OrvPluginMenuPanel> owner;
    juce::String title;
    juce::Colour background, textColour;
    juce::SharedResourcePointer<OrvCLAF_FlatButton> buttonStyle;
    juce::TextButton overwrite { "Overwrite" }, saveAsNew { "Save as new" };
    OrvEditorLayout::OverwriteWindowLayout layout;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvOverWritePresetWndw)
};
