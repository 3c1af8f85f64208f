#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// Binds a two-thumb slider to two parameters, the minimum thumb to one and the maximum thumb to the
// other. A drag is one change gesture on both parameters; the attachment opens no undo transaction of
// its own. The slider must be a two-value slider and outlive the attachment.
class TwoValueSliderAttachment
{
public:
    TwoValueSliderAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& minParamID,
                              const juce::String& maxParamID, juce::Slider& slider);
    ~TwoValueSliderAttachment();

private:
    class Pimpl;
    std::unique_ptr<Pimpl> pimpl;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TwoValueSliderAttachment)
};
