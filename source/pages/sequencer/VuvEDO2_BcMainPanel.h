#pragma once

#include "editor/OrvCustomViewPort.h"
#include "lookandfeel/OrvCLAF_CellButtons.h"
#include "lookandfeel/OrvCLAF_OwnButtons.h"
#include "lookandfeel/OrvCLAF_TextLabels.h"
#include "lookandfeel/OrvCLAF_ViewPort.h"
#include "pages/sequencer/BcButtonPairs.h"
#include "pages/sequencer/BcSeqCtrlPanel.h"
#include "pages/sequencer/BcSnapButton.h"
#include "pages/sequencer/OrvBcSectionLayout.h"
#include "pages/sequencer/VuvEDO2_BcGridSeqPanel.h"

// The block chainer editor: its on/off switch, the scrolled 64-step grid with the row labels, the controls
// below it, the "Auto Scroll" and "Midi Snap Change" switches and the range of the chainer snapshot keys. It
// remembers in "uistate" whether auto scroll is on and how far the grid was scrolled.
class VuvEDO2_BcMainPanel : public VuvEDO2_GuiBase, public juce::ValueTree::Listener
{
public:
    static constexpr int readyForScrollSaveMs = 3000;
    static constexpr int scrollRestoreMs = 100;

    VuvEDO2_BcMainPanel (juce::AudioProcessorValueTreeState& state, juce::ValueTree keyMapTree,
                         juce::ValueTree midiBcTree);
    ~VuvEDO2_BcMainPanel() override;

    void setAttachments (juce::AudioProcessorValueTreeState& state);
    void tryToGetDispSrcValue();
    void updateMapLabelDisp();

    // "C2 to G2" for the first chainer snapshot key 48 where middle C is C3; "--------" with no keys.
    static juce::String keyRangeText (int firstKey, int octaveOffset);

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void resize_guiBounds() override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    VuvEDO2_BcGridSeqPanel& getGridPanel() noexcept { return *gridPanel; }
    OrvCustomViewPort& getViewport() noexcept { return viewport; }
    BcSeqCtrlPanel& getControls() noexcept { return controls; }
    BcSnapButton& getSnapshots() noexcept { return snapshots; }
    BcArrowButton& getRotatePair() noexcept { return rotate; }
    juce::ToggleButton& getAutoScrollSwitch() noexcept { return autoScroll; }
    juce::ToggleButton& getSnapChangeSwitch() noexcept { return snapChange; }
    juce::TextButton& getOnOffButton() noexcept { return onOff; }
    juce::Label& getKeyRangeLabel() noexcept { return keyRange; }
    juce::Label& getTitle() noexcept { return title; }
    juce::Label& getRowLabel (int k) { return rowLabels[(size_t) k]; }
    const OrvBcSectionLayout& getLayout() const noexcept { return layout; }
    bool isReadyToSaveScroll() const noexcept { return readyToSaveScroll; }

private:
    juce::SharedResourcePointer<OrvCLAF_SectionLabel> labelStyle;
    juce::SharedResourcePointer<OrvCLAF_TickButton> tickStyle;
    juce::SharedResourcePointer<OrvCLAF_PowerButton> powerStyle;
    juce::SharedResourcePointer<OrvCLAF_ViewPort> viewportStyle;

    OrvBcSectionLayout layout;
    juce::Rectangle<int> laidOutFor;
    juce::Label title;
    std::unique_ptr<VuvEDO2_BcGridSeqPanel> gridPanel;
    std::array<juce::Label, 10> rowLabels;
    OrvCustomViewPort viewport { 1 };
    BcSeqCtrlPanel controls;
    BcSnapButton snapshots;
    juce::ToggleButton autoScroll, snapChange;
    juce::TextButton onOff;
    BcArrowButton rotate;
    juce::Label keyRange;
    bool readyToSaveScroll = false;
    double savedScrollPosition = 0.0;
    juce::ValueTree keyMapTree, midiBcTree;
    const juce::Identifier midiBcProperty { "midibc" };
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> onOffAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VuvEDO2_BcMainPanel)
};
