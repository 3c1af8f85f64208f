#pragma once

#include "lookandfeel/OrvMod2_CLAF_PushButtons.h"
#include "pages/modulation/OrvGRX_Layouts.h"
#include "pages/modulation/OrvMod2_GuiBase.h"

// The envelope page's preset bar: "<", the preset name (opens the preset menu) and ">".
class OrvGRX_PresetPanel : public OrvMod2_GuiBase
{
public:
    OrvGRX_PresetPanel();
    ~OrvGRX_PresetPanel() override;

    // The bar shows the name the value holds, and its buttons tell the listener of their clicks.
    void setPresetNameSource (juce::Value source);
    void addButtonListener (juce::Button::Listener& listener);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void valueChanged (juce::Value& value) override;
    void resize_guiBounds() override;

    juce::TextButton& getPresetButton() noexcept { return preset; }
    juce::TextButton& getArrow (bool next) noexcept { return next ? nextButton : previous; }

private:
    juce::TextButton previous { "<" }, preset { "Preset" }, nextButton { ">" };
    juce::Value presetName;
    OrvGRX_Layouts::PresetBar layout;
    juce::SharedResourcePointer<OrvMod2_CLAF_PresetButton> style;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvGRX_PresetPanel)
};
