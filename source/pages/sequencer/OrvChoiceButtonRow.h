#pragma once

#include "editor/VuvEDO2_GuiBase.h"
#include "lookandfeel/OrvCLAF_FramedButtons.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <vector>

// A stepped parameter shown as radio buttons, button k for value k. The buttons are not bound themselves:
// a hidden slider carries the binding, a click writes the button's index into it, and every change of it
// (a click, automation, a preset or snapshot load) relights the matching button asynchronously.
class OrvChoiceButtonRow : public VuvEDO2_GuiBase
{
public:
    ~OrvChoiceButtonRow() override;

    // Binds the hidden slider and lights the button of the current value, clamped into the row.
    void setAttachment (juce::AudioProcessorValueTreeState& state, juce::String paramId);

    juce::Slider& getHiddenSlider() noexcept { return hiddenSlider; }
    int getCurrentIndex() const noexcept { return currentIndex; }
    int getNumButtons() const noexcept { return (int) buttons.size(); }
    juce::TextButton& getButton (int index) { return *buttons[(size_t) index]; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void sliderValueChanged (juce::Slider* slider) override;
    void buttonClicked (juce::Button* button) override;
    void resize_guiBounds() override;
    void handleAsyncUpdate() override;

protected:
    enum class Edges
    {
        sideBySide, // the outer buttons joined on their inner side only
        allJoined,
        stacked
    };

    using ButtonFactory = std::function<std::unique_ptr<juce::TextButton> (int index)>;

    OrvChoiceButtonRow (const juce::StringArray& texts, const juce::String& tooltip, const juce::String& sliderName,
                        Edges edges, ButtonFactory makeButton = {});

    void bind (juce::AudioProcessorValueTreeState& state, const juce::String& paramId, bool buttonsCarryId);
    void setButtonStyle (juce::LookAndFeel& buttonStyle);
    juce::LookAndFeel* baseStyle() const noexcept { return style; }

    virtual std::vector<juce::Rectangle<int>> buttonRects (int width, int height) const = 0;

    // A click chose button index (also the lit one): by default a new choice is written as one undo step.
    virtual void choose (int index);
    // Writes the choice through the hidden slider as one gesture, within whatever undo step is open.
    void writeChoice (int index);
    void setColours (juce::Colour button, juce::Colour on, juce::Colour textOff, juce::Colour textOn);
    juce::AudioProcessorValueTreeState* getBoundState() const noexcept { return boundState; }

private:
    juce::SharedResourcePointer<OrvCLAF_SeqDirButton> style;
    std::vector<std::unique_ptr<juce::TextButton>> buttons;
    juce::StringArray texts;
    int currentIndex = 0;
    juce::Slider hiddenSlider;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
    juce::AudioProcessorValueTreeState* boundState = nullptr;
    juce::RangedAudioParameter* boundParameter = nullptr;
    std::vector<juce::Rectangle<int>> rects;
    juce::Rectangle<int> laidOutFor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvChoiceButtonRow)
};
