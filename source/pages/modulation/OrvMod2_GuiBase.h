#pragma once

#include "pages/modulation/OrvMod2_ColorTheme.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// Base of every widget of the modulator pages: the listener interfaces with empty defaults, the bounds a
// widget lays itself out from, the shared modulator palette, a base colour, the widget's slot and the
// names of the sync divisions. The base registers itself nowhere and starts no timer.
class OrvMod2_GuiBase : public juce::Component,
                        public juce::AsyncUpdater,
                        public juce::Timer,
                        public juce::Slider::Listener,
                        public juce::Button::Listener,
                        public juce::ComboBox::Listener,
                        public juce::Value::Listener
{
public:
    static constexpr int numSyncDivisions = 27;

    OrvMod2_GuiBase();
    ~OrvMod2_GuiBase() override;

    void timerCallback() override {}
    void sliderValueChanged (juce::Slider*) override {}
    void buttonClicked (juce::Button*) override {}
    void comboBoxChanged (juce::ComboBox*) override {}
    void valueChanged (juce::Value&) override {}

    // Keeps the colour and re-colours the children from it.
    virtual void setBaseColor (juce::Colour& colour);
    // Binds the widget's display to its slot's display value.
    virtual void tryToGetDispSrcValue() {}
    virtual void updateCompColor() {}
    virtual void resize_guiBounds() {}
    void handleAsyncUpdate() override {}

    // A rotary 0..1 knob as child of this panel, with no text box, whatever the slider held before.
    void makePanelKnob (juce::Slider& knob, juce::LookAndFeel_V4& style, const juce::String& name,
                        const juce::String& tooltip);

    juce::Colour getBaseColor() const noexcept { return baseColor; }
    int getSlotIndex() const noexcept { return slotIndex; }
    const juce::String& getSyncDivName (int index) const { return syncDivNames[(size_t) juce::jlimit (0, numSyncDivisions - 1, index)]; }

    static const std::array<juce::String, numSyncDivisions>& syncDivisionNames();

protected:
    juce::Rectangle<int> guiBounds;
    juce::Rectangle<float> guiBoundsF;
    juce::SharedResourcePointer<OrvMod2_ColorTheme> colorTheme;
    juce::Colour baseColor { 0xffffffff };
    std::array<juce::String, numSyncDivisions> syncDivNames;
    int slotIndex = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvMod2_GuiBase)
};
