#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// The modulator pages' palette, one instance per process.
struct OrvMod2_ColorTheme
{
    juce::Colour backgroundColour { 0xff202020 };
    std::array<juce::Colour, 4> slotColours { juce::Colour (0xff7ce8f4), juce::Colour (0xff27a865),
                                              juce::Colour (0xfffcf012), juce::Colour (0xfffa7c68) };
    juce::Colour textColour { 0xffcccccc };
};

// Base of every modulator widget: the listener interfaces with empty defaults, its own bounds for layout,
// the shared palette, a base colour and the slot it belongs to.
class OrvMod2_GuiBase : public juce::Component,
                        public juce::AsyncUpdater,
                        public juce::Timer,
                        public juce::Slider::Listener,
                        public juce::Button::Listener,
                        public juce::ComboBox::Listener,
                        public juce::Value::Listener
{
public:
    OrvMod2_GuiBase();
    ~OrvMod2_GuiBase() override;

    void timerCallback() override {}
    void sliderValueChanged (juce::Slider*) override {}
    void buttonClicked (juce::Button*) override {}
    void comboBoxChanged (juce::ComboBox*) override {}
    void valueChanged (juce::Value&) override {}

    // Keeps the colour and re-colours the widget.
    virtual void setBaseColor (juce::Colour& colour);
    virtual void tryToGetDispSrcValue() {}
    virtual void updateCompColor() {}
    virtual void resize_guiBounds() {}
    void handleAsyncUpdate() override {}

    juce::Colour getBaseColor() const noexcept { return baseColor; }

protected:
    juce::Rectangle<int> guiBounds;
    juce::Rectangle<float> guiBoundsF;
    juce::SharedResourcePointer<OrvMod2_ColorTheme> colorTheme;
    juce::Colour baseColor { 0xffffffff };
    int slotIndex = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvMod2_GuiBase)
};
