#pragma once

#include "lookandfeel/OrvMod2_CLAF_StepButtons.h"
#include "pages/modulation/OrvMod2_GuiBase.h"
#include "pages/modulation/OrvStepLfo_Layout.h"

#include <juce_audio_processors/juce_audio_processors.h>

// Sixteen step toggles under the step sliders, painted by dragging: a press toggles the step under the
// pointer and every further step the drag reaches takes the same state. Steps outside the window are faded
// but still paint. The lock row and the on/off row differ only in what the derived classes set.
class OrvStepLfo_StepToggleRow : public OrvMod2_GuiBase, public juce::SettableTooltipClient
{
public:
    struct Kind
    {
        juce::Identifier treeType;
        juce::String attributeBase;
        bool defaultOn;
        float onBrighter, offAlpha;
        bool lockIcons;
    };

    ~OrvStepLfo_StepToggleRow() override;

    void setAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& prefix);
    void setStepStartAndSize (juce::Point<int> startAndSize);
    juce::TextButton* getButtonAtLocation (const juce::Point<int>& position);

    juce::ValueTree getValueTreeState();
    void updateValueTreeState();
    void initializeVtState();
    void setValueTreeState (juce::ValueTree tree);

    juce::TextButton& getButton (int step) { return buttons[(size_t) step]; }

    void mouseMove (const juce::MouseEvent&) override {}
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void updateCompColor() override;
    void resize_guiBounds() override {}

protected:
    explicit OrvStepLfo_StepToggleRow (const Kind& kind);

    // Gives the button the painted state; a button already holding it is left alone.
    void paintButton (juce::TextButton* button);

    juce::SharedResourcePointer<OrvMod2_CLAF_StepOnOffButton> onOffStyle;
    juce::SharedResourcePointer<OrvMod2_CLAF_StepLockButton> lockStyle;
    juce::Colour rowBackground;
    bool paintState = false;
    juce::TextButton* lastButton = nullptr;
    OrvStepLfoLayout::StepRects buttonRects {};
    juce::ValueTree vtState;
    const Kind kind;
    std::array<juce::TextButton, OrvStepLfoLayout::numSteps> buttons;
    std::vector<std::unique_ptr<juce::ButtonParameterAttachment>> attachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvStepLfo_StepToggleRow)
};

// The step locks. A locked step ignores drawing and the randomise and clear buttons; the page hands the
// locks to the step row 100 ms after the last change of a burst.
class OrvStepLfo_LockButtonPanel : public OrvStepLfo_StepToggleRow
{
public:
    OrvStepLfo_LockButtonPanel();
    ~OrvStepLfo_LockButtonPanel() override;

    void getStepLockList (std::array<bool, OrvStepLfoLayout::numSteps>& locks) const;
    void addListener (juce::Button::Listener* listener);

    void mouseDrag (const juce::MouseEvent& e) override;
    void timerCallback() override;
};

// The steps' on/off states. While dragging only the pointer's x counts, clamped to the row.
class OrvStepLfo_StepOnOffPanel : public OrvStepLfo_StepToggleRow
{
public:
    OrvStepLfo_StepOnOffPanel();

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
};
