/*
 * Runs the built plug-in through scripted host sessions and checks what comes out. With the
 * transport stopped or only located there must be silence and no MIDI. When bypassed, incoming
 * MIDI must pass through unchanged. The host must read the parameter values of a block's chosen
 * snapshot, and a NaN write must leave the last good value. The first two tests run for both VST3
 * and LV2 through a fixture that loads the format in SetUp; the rest load VST3 only. Each session
 * is built once and replayed at every block-size pattern, so results must not depend on how the
 * host cuts blocks.
 */
#include "HostSession.h"
#include "HostedParameters.h"
#include "HostedPlugin.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
// Stopped, then a count-in, the song, a loop that wraps several times, and a stop.
HostSession stoppedThenRunning()
{
    HostSession session (48000.0, 120.0);
    // Starts located at -1.0, before the song's start, so the play at sample 20000 opens with a
    // count-in.
    session.transportAt (0, [] (auto& t) { t.locate (-1.0); });
    session.transportAt (20000, [] (auto& t) { t.play(); });
    session.transportAt (60000,
                         [] (auto& t)
                         {
                             // At 120 BPM and 48 kHz the two-beat loop lasts 48000 samples, so the
                             // 190000 samples before the stop hold several passes.
                             t.setLoop (1.0, 3.0);
                             t.setLooping (true);
                         });
    session.transportAt (250000, [] (auto& t) { t.stop(); });
    return session;
}

std::unique_ptr<juce::AudioPluginInstance> load (const std::string& format)
{
    // Any name other than "VST3" loads the LV2 build.
    return format == "VST3" ? HostedPlugin::loadVst3() : HostedPlugin::loadLv2();
}

class HostedPluginSession : public ::testing::TestWithParam<std::string>
{
protected:
    void SetUp() override
    {
        plugin = load (GetParam());
        // A fatal failure in SetUp keeps the test body from running with a null plugin.
        ASSERT_NE (plugin, nullptr) << "the built " << GetParam() << " did not load";
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
};

// The plug-in's own state, as the VST3 component's part of the host's state holds it.
std::unique_ptr<juce::XmlElement> ownVst3State (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    const auto hostState = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    // A missing host state or component yields an empty pointer instead of a failure; the NaN test
    // then reads it as -1.
    auto* component = hostState != nullptr ? hostState->getChildByName ("IComponent") : nullptr;

    if (component == nullptr)
        return {};

    juce::MemoryBlock componentData;
    componentData.fromBase64Encoding (component->getAllSubText());
    return juce::AudioProcessor::getXmlFromBinary (componentData.getData(), (int) componentData.getSize());
}
} // namespace

TEST_P (HostedPluginSession, AudioIsSilentWhileStoppedAndWhileRunningAtEveryBlockSize)
{
    const auto session = stoppedThenRunning();

    for (const auto& blockSizes : sessionBlockSizes())
        EXPECT_EQ (session.run (*plugin, 270000, blockSizes).peak, 0.0f) << describeBlockSizes (blockSizes);
}

TEST_P (HostedPluginSession, NoMidiComesOutWhileTheTransportNeverRuns)
{
    HostSession session;
    // The transport is only located, first at 3.0 and then at -2.0, and never played, so the
    // expected list is empty.
    session.transportAt (0, [] (auto& t) { t.locate (3.0); });
    session.transportAt (30000, [] (auto& t) { t.locate (-2.0); });

    for (const auto& blockSizes : sessionBlockSizes())
        EXPECT_TRUE (sameEvents ({}, session.run (*plugin, 60000, blockSizes).midiOut))
            << describeBlockSizes (blockSizes);
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedPluginSession, ::testing::Values ("VST3", "LV2"));

TEST (Vst3PluginSession, BypassedPluginPassesIncomingMidiUnchangedAndIsSilent)
{
    auto plugin = HostedPlugin::loadVst3();
    ASSERT_NE (plugin, nullptr);
    ASSERT_NE (plugin->getBypassParameter(), nullptr);

    // The phrase plays once while the transport is stopped and once while it runs.
    const auto phrase = NoteListText::readFile (juce::File (KEL2_GOLDEN_DIR).getChildFile ("thru_phrase.notes"));
    auto session = stoppedThenRunning();
    NoteList expected;
    // Offset 0 plays the phrase while stopped, before the play at 20000; offset 100000 plays it
    // inside the looping part.
    for (const auto offset : { 0, 100000 })
    {
        for (auto event : phrase)
        {
            event.sample += offset;
            session.midiInAt (event.sample, event.message);
            expected.push_back (event);
        }
    }

    for (const auto& blockSizes : sessionBlockSizes())
    {
        const auto result = session.run (*plugin, 270000, blockSizes, true);
        EXPECT_TRUE (sameEvents (expected, result.midiOut)) << describeBlockSizes (blockSizes);
        EXPECT_EQ (result.peak, 0.0f) << describeBlockSizes (blockSizes);
    }
}

TEST (Vst3PluginSession, TheHostSeesTheValuesOfABlockSnapshotItChose)
{
    auto plugin = HostedPlugin::loadVst3();
    ASSERT_NE (plugin, nullptr);

    // Block 8: its snapshot choice (0..7) and step 1's pitch (0..11).
    auto* snapshot = plugin->getParameters()[7 * 76 + 3];
    auto* pitch = plugin->getParameters()[7 * 76 + 4];
    const auto pitchShows = [pitch] (float value)
    { return pumpMessagesUntil ([=] { return std::abs (pitch->getValue() - value) < 1.0e-6f; }); };

    // Values are normalised: pitch 5 of 0..11 is 5/11, and snapshot 3 of 0..7 is 3/7.
    pitch->setValueNotifyingHost (5.0f / 11.0f);
    ASSERT_TRUE (pitchShows (5.0f / 11.0f));
    snapshot->setValueNotifyingHost (3.0f / 7.0f);
    EXPECT_TRUE (pitchShows (0.0f)) << "the host still shows snapshot 1's pitch";

    snapshot->setValueNotifyingHost (0.0f);
    EXPECT_TRUE (pitchShows (5.0f / 11.0f)) << "the host does not show snapshot 1's pitch again";
}

TEST (Vst3PluginSession, ANaNTheHostWritesLeavesTheParameterAtItsLastGoodValue)
{
    auto plugin = HostedPlugin::loadVst3();
    ASSERT_NE (plugin, nullptr);

    // The host hands its writes over with the next block it plays.
    const auto swingAfterABlock = [&plugin]
    {
        // A one-block, 512-sample session delivers the pending write. The swing is then read back
        // from the saved state, or -1 if the state or attribute is missing.
        HostSession().run (*plugin, 512, { 512 });
        const auto own = ownVst3State (*plugin);
        return own != nullptr ? own->getDoubleAttribute ("global_swg", -1.0) : -1.0;
    };

    setParameter (*plugin, "global_swg", 1.5f);
    ASSERT_EQ (swingAfterABlock(), 1.5);

    // Dividing by the row's range keeps the NaN a NaN when it reaches the plug-in.
    setParameter (*plugin, "global_swg", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (swingAfterABlock(), 1.5);
}
