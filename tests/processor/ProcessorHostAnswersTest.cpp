/*
 * Checks the fixed answers the processor gives a host: its name, MIDI in and out, an infinite
 * tail, a single program, no input channels and a stereo output bus named "Output". It also checks
 * which bus layouts it accepts. A second test builds one processor per wrapper type and expects
 * the program name to be empty only under the Audio Unit wrapper.
 */
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <memory>

TEST (ProcessorHostAnswers, FixedAnswers)
{
    Vuvedo2AudioProcessor p;
    EXPECT_EQ (p.getName(), "ORV-KEL2");
    EXPECT_TRUE (p.acceptsMidi());
    EXPECT_TRUE (p.producesMidi());
    EXPECT_FALSE (p.isMidiEffect());
    // The tail length is expected to be infinite rather than a large finite number.
    EXPECT_TRUE (std::isinf (p.getTailLengthSeconds()));
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.getTotalNumInputChannels(), 0);
    EXPECT_EQ (p.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
}

TEST (ProcessorHostAnswers, TheSingleProgramIsNamedExceptInAnAudioUnit)
{
    using P = juce::AudioProcessor;

    for (const auto type :
         { P::wrapperType_VST3, P::wrapperType_LV2, P::wrapperType_Standalone, P::wrapperType_AudioUnit })
    {
        // The wrapper type is a global setting read at construction, so it is set just before each
        // processor is made and reset right after; otherwise processors built later in the test
        // run would carry the last type from this loop.
        P::setTypeOfNextNewPlugin (type);
        const auto p = std::make_unique<Vuvedo2AudioProcessor>();
        P::setTypeOfNextNewPlugin (P::wrapperType_Undefined);

        EXPECT_EQ (p->getProgramName (0).isEmpty(), type == P::wrapperType_AudioUnit)
            << P::getWrapperTypeDescription (type);
    }
}

TEST (ProcessorHostAnswers, BusLayoutsNeedAStereoOutputAndNoInputChannels)
{
    using Set = juce::AudioChannelSet;

    struct Case
    {
        const char* name;
        juce::Array<Set> inputs, outputs;
        bool supported;
    };

    // Going by these cases, only the first output bus must be stereo, and an input bus passes as
    // long as it carries no channels, so a disabled input is accepted while a stereo one is not.
    const std::vector<Case> cases {
        { "no input, stereo output", {}, { Set::stereo() }, true },
        { "no input, mono output", {}, { Set::mono() }, false },
        { "stereo input, stereo output", { Set::stereo() }, { Set::stereo() }, false },
        { "input bus without channels, stereo output", { Set::disabled() }, { Set::stereo() }, true },
        { "no output bus", {}, {}, false },
        { "a second output bus is not looked at", {}, { Set::stereo(), Set::mono() }, true },
    };

    Vuvedo2AudioProcessor p;

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses = c.inputs;
        layout.outputBuses = c.outputs;
        EXPECT_EQ (p.isBusesLayoutSupported (layout), c.supported) << c.name;
    }
}
