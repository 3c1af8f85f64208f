/*
 * Declares the step-LFO control strip: the controls it owns, the shared styles that draw them, and
 * the attachments that tie five of them to host parameters. It also holds the public vtState tree,
 * which the three tree methods fill and read. The getters hand out the controls themselves, so
 * callers can read or drive them directly.
 */
#pragma once

#include "editor/OrvComboBox.h"
#include "lookandfeel/OrvMod2_CLAF_FlatMenu.h"
#include "lookandfeel/OrvMod2_CLAF_Labels.h"
#include "lookandfeel/OrvMod2_CLAF_NumberBoxes.h"
#include "lookandfeel/OrvMod2_CLAF_PushButtons.h"
#include "lookandfeel/OrvMod2_CLAF_StepButtons.h"
#include "pages/modulation/OrvMod2_GuiBase.h"
#include "pages/modulation/OrvStepLfo_Layout.h"
#include "pages/modulation/OrvStepLfo_RndRstButton.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The strip under the step rows: the window's start and size, swing, speed and rate mode, the preset button,
// the rotate arrows and a randomise/clear pair for each of the wave, on/off and rate rows. It keeps the
// "numbsliders" tree of a step-LFO preset.
class OrvStepLfo_ControlPanel : public OrvMod2_GuiBase
{
public:
    // The speed menu's item texts, in item order.
    static const juce::StringArray& speedItemNames();

    OrvStepLfo_ControlPanel();
    ~OrvStepLfo_ControlPanel() override;

    void setAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& startId,
                        const juce::String& sizeId, const juce::String& speedId, const juce::String& modeId,
                        const juce::String& swingId);

    void initializeVtState();
    void updateValueTreeState();
    void setValueTreeState (juce::ValueTree tree);

    juce::Slider& getStartKnob() { return startKnob; }
    juce::Slider& getSizeKnob() { return sizeKnob; }
    juce::Slider& getSwingKnob() { return swingKnob; }
    OrvComboBox& getSpeedMenu() { return speedMenu; }
    juce::TextButton& getRateModeButton() { return rateModeButton; }
    // Direction 0 gives the left arrow; any other value gives the right.
    juce::TextButton& getArrow (int direction) { return direction == 0 ? leftButton : rightButton; }
    juce::TextButton& getPresetButton() { return presetButton; }
    // Rows 0 to 2 exist.
    OrvMod_RndRstButton& getPair (int row) { return pairs[(size_t) row]; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    // Both are empty because the controls act through their onClick handlers and the constructor
    // sets the colours once.
    void buttonClicked (juce::Button*) override {}
    void updateCompColor() override {}
    void resize_guiBounds() override;

    // Public, so its owner can read or replace the tree directly; its properties are spd, start,
    // size, stepratemode and swing.
    juce::ValueTree vtState;

private:
    void setUpKnob (juce::Slider& knob, const juce::String& name, const juce::String& id, const juce::String& tooltip);
    void setUpLabel (juce::Label& label, const juce::String& text);
    void rotate (int direction);

    // Styles shared through SharedResourcePointer, so one instance lives while any holder exists;
    // the destructor detaches every control from them.
    juce::SharedResourcePointer<OrvMod2_CLAF_FlatPushButton> arrowStyle;
    juce::SharedResourcePointer<OrvMod2_CLAF_FlatMenu> menuStyle;
    juce::SharedResourcePointer<OrvMod2_CLAF_MenuButton> presetStyle;
    juce::SharedResourcePointer<OrvMod2_CLAF_NumbBoxSlider2> knobStyle;
    juce::SharedResourcePointer<OrvMod2_CLAF_StepRateModeButton> modeStyle;
    juce::SharedResourcePointer<OrvMod2_CLAF_ParamLabel> labelStyle;
    // Rectangles from the last resize_guiBounds call.
    OrvStepLfoLayout::ControlRow rects;
    juce::Slider startKnob, sizeKnob, swingKnob;
    OrvComboBox speedMenu;
    juce::TextButton leftButton { "<" }, rightButton { ">" }, rateModeButton, presetButton;
    juce::Label speedLabel, modeLabel;
    std::array<juce::Label, 3> captions;
    std::array<OrvMod_RndRstButton, 3> pairs;
    // Start, size and swing attachments, in that order. Declared after the controls, so they would
    // be destroyed before them even without the destructor's resets.
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> sliderAttachments;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> menuAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> buttonAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvStepLfo_ControlPanel)
};
