#pragma once

#include "editor/OrvComboBox.h"
#include "editor/VuvEDO2_GuiBase.h"
#include "lookandfeel/OrvCLAF_MenuStyles.h"
#include "lookandfeel/OrvCLAF_ModKnob.h"
#include "lookandfeel/OrvCLAF_NumberBoxes.h"
#include "pages/modulation/OrvModMatrixLayouts.h"
#include "pages/modulation/OrvModUndoOnPress.h"

#include <juce_audio_processors/juce_audio_processors.h>

// One row of the modulation matrix: source and target lists, a bipolar depth knob and the min and range
// knobs, all bound to the row's parameters.
class OrvKEL_ModMatrix_AssignUnit : public VuvEDO2_GuiBase
{
public:
    // Snaps a depth set from the mouse near the centre to exactly no modulation.
    struct SnapSlider_Center : juce::Slider
    {
        double snapValue (double value, DragMode) override;
    };

    explicit OrvKEL_ModMatrix_AssignUnit (int rowIndex);
    ~OrvKEL_ModMatrix_AssignUnit() override;

    void setAttachments (juce::AudioProcessorValueTreeState& state);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void resize_guiBounds() override;

    juce::ComboBox& getSourceBox() { return sourceBox; }
    juce::ComboBox& getTargetBox() { return targetBox; }
    juce::Slider& getDepthKnob() { return depthKnob; }
    juce::Slider& getMinKnob() { return minKnob; }
    juce::Slider& getRangeKnob() { return rangeKnob; }
    const OrvModMatrixLayouts::Row& getLayout() const noexcept { return layout; }

    // The target list's menu: "----", the nine block submenus, "SEQ Global", "Midi" and "CC".
    static void addTargetItems (juce::PopupMenu& menu);

private:
    void updateDrawable();

    juce::SharedResourcePointer<OrvCLAF_MinRngSlider> minRngStyle;
    juce::SharedResourcePointer<OrvCLAF_FlatMenu> menuStyle;
    juce::SharedResourcePointer<OrvCLAF_ModKnob> depthStyle;
    OrvModMatrixLayouts::Row layout {};
    juce::Path separatorPath;
    std::array<juce::DrawablePath, 4> frameDrawables;
    juce::DrawableComposite frameComposite;
    int rowIndex;
    OrvComboBox sourceBox, targetBox;
    juce::Slider minKnob, rangeKnob;
    SnapSlider_Center depthKnob;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> sliderAttachments;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment>> comboAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvKEL_ModMatrix_AssignUnit)
};

// The eight matrix rows, centred in a panel the strip scrolls.
class VuvEDO2_ModMatrix_ViewPanel : public VuvEDO2_GuiBase
{
public:
    VuvEDO2_ModMatrix_ViewPanel();
    ~VuvEDO2_ModMatrix_ViewPanel() override;

    void setAttachments (juce::AudioProcessorValueTreeState& state);
    void paint (juce::Graphics& g) override;
    void resized() override;
    void resize_guiBounds() override;

    OrvKEL_ModMatrix_AssignUnit& getRow (int index) { return *rows[(size_t) index]; }

private:
    std::array<juce::Rectangle<int>, 8> rowBounds;
    std::vector<std::unique_ptr<OrvKEL_ModMatrix_AssignUnit>> rows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VuvEDO2_ModMatrix_ViewPanel)
};

// The modulation page's matrix strip: the row panel, 1.4 times as tall as the strip, in a viewport.
class VuvEDO2_Mod_ModMatrixMainPanel : public VuvEDO2_GuiBase
{
public:
    VuvEDO2_Mod_ModMatrixMainPanel();
    ~VuvEDO2_Mod_ModMatrixMainPanel() override;

    void setAttachments (juce::AudioProcessorValueTreeState& state);
    void paint (juce::Graphics& g) override;
    void resized() override;
    void resize_guiBounds() override;

    juce::Viewport& getViewport() { return rowViewport; }
    VuvEDO2_ModMatrix_ViewPanel& getRowPanel() { return rowPanel; }

private:
    juce::Rectangle<int> rowPanelBounds;
    juce::Viewport rowViewport;
    VuvEDO2_ModMatrix_ViewPanel rowPanel;
    OrvModUndoOnPress undoOnPress;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VuvEDO2_Mod_ModMatrixMainPanel)
};
