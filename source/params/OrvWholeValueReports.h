#pragma once

#include "params/ParamLayout.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

// A host may set a whole-valued parameter between two of its steps; the parameter then holds the
// nearest step, and the host, which keeps showing what it sent, is told the value in use.
class OrvWholeValueReports : public juce::AudioProcessorListener
{
public:
    explicit OrvWholeValueReports (const std::array<juce::RangedAudioParameter*, ParamLayout::numParams>& parameters);

    // Any thread; takes no lock and allocates nothing.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float newValue) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    // Message thread: reports the value of every parameter set between steps since the last call.
    // Answers whether there was any.
    bool reportPending();

    // Drops every report not made yet: a state load has set the values anew. Any thread.
    void forgetPending() noexcept;

private:
    const std::array<juce::RangedAudioParameter*, ParamLayout::numParams>& params;
    std::array<std::atomic<juce::uint64>, (ParamLayout::numParams + 63) / 64> pending {};
    std::atomic<bool> anyPending { false };
};
