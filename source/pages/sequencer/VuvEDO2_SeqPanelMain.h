#pragma once

#include "editor/OrvCustomViewPort.h"
#include "editor/VuvEDO2_GuiBase.h"
#include "lookandfeel/OrvCLAF_ViewPort.h"
#include "pages/sequencer/PageButton.h"
#include "pages/sequencer/SeqBlockViewPanel.h"
#include "pages/sequencer/VuvEDO2_SeqCtrlBcPanel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

class MidiRecData;

// The sequencer page under the "SEQ" tab: the settings and chainer column at the left, the eight block editors
// in a view that shows four at a time (all eight in wide mode). It remembers where the view was scrolled.
class VuvEDO2_SeqPanelMain : public VuvEDO2_GuiBase
{
public:
    VuvEDO2_SeqPanelMain (juce::AudioProcessorValueTreeState& state, juce::Value& transposerNote,
                          juce::ValueTree keyMapTree, juce::ValueTree midiBcTree, MidiRecData& recorder);
    ~VuvEDO2_SeqPanelMain() override;

    void setAttachments (juce::AudioProcessorValueTreeState& state);

    // Wires the block and chainer playheads to the editor's, when the page sits inside one.
    void tryToGetDispSrcValue();

    void setPitchDisp (std::vector<juce::String>& names);
    void updateMwToSlider (bool on);
    void setMidiTriggerTrigNote (int note);

    // Index 0 shows blocks 1 to 4, 1 blocks 5 to 8; the position is stored inside an editor.
    void jumpToPage (int index);

    // The view's horizontal position as a share of its width: 0 for blocks 1 to 4, 1 for blocks 5 to 8.
    double getScrollFraction() const;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void resize_guiBounds() override;

    static constexpr int restoreDelayMs = 100, readyDelayMs = 3000;

    SeqBlockViewPanel& getBlockPanel() noexcept { return blockPanel; }
    VuvEDO2_SeqCtrlBcPanel& getColumn() noexcept { return column; }
    OrvCustomViewPort& getViewport() noexcept { return viewport; }
    PageButton& getPageStrip (int index) noexcept { return index == 0 ? leftStrip : rightStrip; }
    bool isReady() const noexcept { return ready; }
    const std::vector<juce::String>& getPitchNames() const noexcept { return pitchNames; }
    bool isMwToSlider() const noexcept { return mwToSlider; }

private:
    bool isWideMode() const;
    void storeScrollFraction();

    juce::SharedResourcePointer<OrvCLAF_ViewPort> viewPortStyle;
    juce::Rectangle<int> columnArea, viewArea, blockPanelArea;
    OrvCustomViewPort viewport { 0 };
    SeqBlockViewPanel blockPanel;
    VuvEDO2_SeqCtrlBcPanel column;
    PageButton leftStrip, rightStrip;
    bool ready = false;
    double rememberedFraction = 0.0;
    juce::DrawablePath columnBackground;
    std::vector<juce::String> pitchNames;
    bool mwToSlider = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VuvEDO2_SeqPanelMain)
};
