#pragma once

#include "lookandfeel/OrvMod2_CLAF_Labels.h"
#include "pages/modulation/OrvGRX_EnvPointsControlField.h"
#include "pages/modulation/OrvGRX_Layouts.h"

// The upper part of the envelope page: the drawing field, its two help lines and the phase bar above it,
// which follows the running envelope's phase (the slot's display value [1]) while the panel is enabled.
class OrvGRX_EnvPanel : public OrvMod2_GuiBase
{
public:
    static constexpr int displayHookUpDelayMs = 1000;

    OrvGRX_EnvPanel();
    ~OrvGRX_EnvPanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void valueChanged (juce::Value& value) override;
    void tryToGetDispSrcValue() override;
    void updateCompColor() override;
    void resize_guiBounds() override;

    void drawPosBar();
    void setValueTreeMaster (const juce::ValueTree& tree);
    const juce::ValueTree& getValueTreeState();

    OrvGRX_EnvPointsControlField& getField() noexcept { return field; }
    const juce::DrawablePath& getPhaseBar() const noexcept { return bar; }
    juce::Label& getLabel (int index) noexcept { return index == 0 ? firstLabel : secondLabel; }

private:
    juce::DrawablePath bar;
    OrvGRX_EnvPointsControlField field;
    juce::Label firstLabel { {}, "add break point = right click" };
    juce::Label secondLabel { {}, "break point -> curve point -> delete point = right click on it" };
    juce::Value phaseSource;
    bool phaseBound = false;
    OrvGRX_Layouts::EnvPanel layout;
    juce::SharedResourcePointer<OrvMod2_CLAF_DescriptLabel> labelStyle;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvGRX_EnvPanel)
};
