/*
 * Checks that a processor built as an LV2 plugin keeps playing through blocks for which the play
 * head gives no position, but only while the last position it got said playing. Built as VST3, the
 * same processor treats a missing position as a stop. OnceTellingPlayHead answers only while
 * tellNow is set, and noteOnsOver clears that flag after the first block and counts the note-ons
 * of every block.
 */
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

namespace
{
// An LV2 host tells the position only when it changes: once at the start, then nothing.
class OnceTellingPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        // An empty optional stands for a block the host says nothing about.
        if (! tellNow)
            return {};

        PositionInfo info;
        info.setBpm (120.0);
        info.setIsPlaying (playing);
        // Without the beat only the frame and the tempo are given.
        if (withBeat)
            info.setPpqPosition (0.0);
        info.setTimeInSamples (0);
        return info;
    }

    bool tellNow = true, playing = true, withBeat = true;
};

int noteOnsOver (Vuvedo2AudioProcessor& processor, OnceTellingPlayHead& playHead, int blocks, bool tellOnlyFirst)
{
    juce::AudioBuffer<float> audio (2, 512);
    int count = 0;
    for (int b = 0; b < blocks; ++b)
    {
        playHead.tellNow = ! tellOnlyFirst || b == 0;
        juce::MidiBuffer midi;
        processor.processBlock (audio, midi);
        for (const auto m : midi)
            count += m.getMessage().isNoteOn();
    }
    return count;
}

std::unique_ptr<Vuvedo2AudioProcessor> makeProcessor (juce::AudioProcessor::WrapperType type)
{
    // The wrapper type is taken when the processor is constructed, so it is set just before and
    // reset at once after, leaving later processors undefined.
    juce::AudioProcessor::setTypeOfNextNewPlugin (type);
    auto processor = std::make_unique<Vuvedo2AudioProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    processor->prepareToPlay (48000.0, 512);
    return processor;
}
} // namespace

TEST (Lv2PositionCarry, ThePositionRunsOnOnlyInLv2AndOnlyWhileTheHostLastSaidItWasPlaying)
{
    struct Case
    {
        const char* name;
        juce::AudioProcessor::WrapperType format;
        bool playing, withBeat;
        int expectedNoteOns;
    };

    // Just under a second holds eight sixteenths of the default pattern.
    const Case cases[] {
        { "playing", juce::AudioProcessor::wrapperType_LV2, true, true, 8 },
        { "frame and tempo but no beat", juce::AudioProcessor::wrapperType_LV2, true, false, 8 },
        { "stopped", juce::AudioProcessor::wrapperType_LV2, false, true, 0 },
        { "another format: a missing position is a stop", juce::AudioProcessor::wrapperType_VST3, true, true, 1 },
    };

    for (const auto& c : cases)
    {
        auto processor = makeProcessor (c.format);
        OnceTellingPlayHead playHead;
        playHead.playing = c.playing;
        playHead.withBeat = c.withBeat;
        processor->setPlayHead (&playHead);

        // 93 blocks of 512 are 47616 samples, and a sixteenth at 120 BPM is 6000 samples, so
        // sixteenths start at 0, 6000 … 42000: eight of them. VST3 plays only the first, from the
        // one block it was told about.
        EXPECT_EQ (noteOnsOver (*processor, playHead, 93, true), c.expectedNoteOns) << c.name;
    }
}
