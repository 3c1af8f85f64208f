#pragma once

#include "editor/Mslider_utils.h"
#include "editor/VuvEDO2_Theme.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Base of the editor's panels: the listener interfaces with empty defaults, the bounds a panel lays itself
// out from, and the shared palette and step-row map. A panel computes its child rectangles in
// resize_guiBounds and only applies them in resized.
class VuvEDO2_GuiBase : public juce::Component,
                        public juce::AsyncUpdater,
                        public juce::Timer,
                        public juce::Slider::Listener,
                        public juce::Button::Listener,
                        public juce::ComboBox::Listener,
                        public juce::Value::Listener
{
public:
    VuvEDO2_GuiBase();
    ~VuvEDO2_GuiBase() override;

    void timerCallback() override {}
    void sliderValueChanged (juce::Slider*) override {}
    void buttonClicked (juce::Button*) override {}
    void comboBoxChanged (juce::ComboBox*) override {}
    void valueChanged (juce::Value&) override {}

    // Re-colours the panel; the colour itself is not kept.
    virtual void setBaseColor (juce::Colour& colour);
    virtual void updateCompColor() {}
    virtual void resize_guiBounds() {}
    void handleAsyncUpdate() override {}

protected:
    juce::SharedResourcePointer<Mslider_utils> msliderUtils;
    juce::Rectangle<int> guiBounds;
    juce::Rectangle<float> guiBoundsF;
    juce::SharedResourcePointer<VuvEDO2_Theme> theme;
    juce::Colour baseColour { 0x00000000 };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VuvEDO2_GuiBase)
};
