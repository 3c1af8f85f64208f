/*
 * Declares the settings column, which owns its title, two buttons, five section panels, the
 * recorder panel and the frame drawing by value and exposes each through a getter. Private helpers
 * separate the switch of the last frame, showLastFrame, from the two ways to reach it: a click on
 * the toggle and the delayed restore of the stored choice.
 */
#pragma once

#include "editor/VuvEDO2_GuiBase.h"
#include "lookandfeel/OrvCLAF_FramedButtons.h"
#include "lookandfeel/OrvCLAF_TextLabels.h"
#include "pages/sequencer/MidiTrigPanel.h"
#include "pages/sequencer/OrvScalePanelMain.h"
#include "pages/sequencer/OrvSeqCol2_RecorderPanel.h"
#include "pages/sequencer/OrvTransposer.h"
#include "pages/sequencer/RndRangePanel.h"
#include "pages/sequencer/VuvEDO2_OctSwingPanel.h"

#include <vector>

// A forward declaration is enough here, since the header only names it in a reference parameter.
class MidiRecData;

// The settings column under "SETTING": scaler, octave and swing, transposer, MIDI trigger, and in the last
// frame the randomise ranges or the recorder, as the "Rec Panel" toggle chooses.
class VuvEDO2_SeqCtrlPanel : public VuvEDO2_GuiBase
{
public:
    // The tree goes to both the transposer and the trigger panel, the note value to the transposer
    // and the recorder data to the recorder panel.
    VuvEDO2_SeqCtrlPanel (juce::Value& transposerNote, juce::ValueTree settings, MidiRecData& recData);
    ~VuvEDO2_SeqCtrlPanel() override;

    void setAttachments (juce::AudioProcessorValueTreeState& state);
    void setPitchDisp (std::vector<juce::String>& names);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void resize_guiBounds() override;

    // How long after it is built the column takes over the last frame's choice of the editor before.
    static constexpr int recorderRestoreDelayMs = 1000;

    OrvScalePanelMain& getScalePanel() noexcept { return scalePanel; }
    VuvEDO2_OctSwingPanel& getOctSwingPanel() noexcept { return octSwingPanel; }
    OrvTransposer& getTransposer() noexcept { return transposer; }
    MidiTrigPanel& getTrigPanel() noexcept { return trigPanel; }
    RndRangePanel& getRndRangePanel() noexcept { return rndRangePanel; }
    OrvSeqCol2_RecorderPanel& getRecorderPanel() noexcept { return recorderPanel; }
    juce::TextButton& getMidiMapButton() noexcept { return midiMapButton; }
    juce::TextButton& getRecPanelToggle() noexcept { return recPanelToggle; }
    juce::Label& getTitle() noexcept { return title; }
    const juce::DrawablePath& getFrames() const noexcept { return frames; }

private:
    void showLastFrame (bool recorder);
    void recPanelToggled();
    void restoreRecorderChoice();
    void updateDrawable();

    juce::SharedResourcePointer<OrvCLAF_SectionLabel> labelStyle;
    juce::SharedResourcePointer<OrvCLAF_MidiMapButton> buttonStyle;
    juce::Rectangle<int> titleArea;
    // Five frames in order: scaler, octave and swing, transposer, trigger, and the shared last
    // frame; resize_guiBounds fills them and resized reads them.
    std::array<juce::Rectangle<int>, 5> frameAreas;
    juce::Label title;
    juce::TextButton midiMapButton, recPanelToggle;
    OrvScalePanelMain scalePanel;
    VuvEDO2_OctSwingPanel octSwingPanel;
    OrvTransposer transposer;
    MidiTrigPanel trigPanel;
    RndRangePanel rndRangePanel;
    OrvSeqCol2_RecorderPanel recorderPanel;
    // The frame drawing is declared last but is sent to the back in the constructor, so the
    // sections draw over it.
    juce::DrawablePath frames;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VuvEDO2_SeqCtrlPanel)
};
