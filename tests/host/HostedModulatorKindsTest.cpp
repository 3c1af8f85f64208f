#include "HostSession.h"
#include "HostedParameters.h"
#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <cmath>

// Each slot in turn plays a step LFO or a multi-point envelope, routed by matrix row 1 to pitch bend
// or controller 7; the MIDI that comes out is worked out here from the kinds' rules, sample by
// sample on the output's 135-sample grid, at every block size.
namespace
{
constexpr int lead = 1000;
constexpr int grid = 135;
constexpr float pitchBendTarget = 102.0f;
constexpr float controller7Target = 104.0f + 7.0f;

int bendOf (double value) { return (int) std::floor ((float) value * 8191.99f) + 8192; }
int controllerOf (double value) { return juce::jlimit (0, 127, (int) std::floor ((float) value * 127.99f)); }

// The changes of a signal at the grid points of the started samples, as the output sends them. The
// grid runs on from one run to the next, so each run plays a whole number of grid steps.
NoteList expectedOutput (juce::int64 length, std::function<double (juce::int64)> signal, bool pitchBend)
{
    NoteList expected;
    auto last = -1;

    for (juce::int64 t = 0; lead + t < length; t += grid)
    {
        const auto value = pitchBend ? bendOf (signal (t)) : controllerOf (signal (t));

        if (value != last)
            expected.push_back ({ lead + t,
                                  pitchBend ? juce::MidiMessage::pitchWheel (1, value)
                                            : juce::MidiMessage::controllerEvent (1, 7, value) });
        last = value;
    }

    return expected;
}

// A table of 0.25 for its first half and 0.75 for its second, as the session stores it.
juce::String halfAndHalfTableText()
{
    juce::MemoryBlock block;

    {
        juce::MemoryOutputStream out (block, false);
        for (int k = 0; k < 1024; ++k)
            out.writeFloat (k < 512 ? 0.25f : 0.75f);
    }

    return block.toBase64Encoding();
}
} // namespace

TEST (HostedModulatorKinds, EachSlotsStepLfoBendsThePitchStepByStep)
{
    auto plugin = HostedPlugin::loadVst3();
    ASSERT_NE (plugin, nullptr);

    // "1/8": a step every 12000 samples at 120 BPM; each step the constant wave at its own level.
    // No grid point lies within 30 samples before a step change, so the early start of a step never
    // moves an event whatever the block size.
    auto levelOf = [] (int step) { return 0.05f + 0.15f * (float) step; };

    for (int slot = 1; slot <= 4; ++slot)
    {
        const auto prefix = "mod" + juce::String (slot);
        setParameter (*plugin, prefix + "_activeeng", 2.0f);
        setParameter (*plugin, prefix + "_slfo_spd", 6.0f);

        for (int k = 1; k <= 16; ++k)
        {
            setParameter (*plugin, prefix + "_slfo_w" + juce::String (k), 12.0f);
            setParameter (*plugin, prefix + "_slfo_vl" + juce::String (k), levelOf ((k - 1 + slot) % 6));
        }
    }

    HostSession session;
    session.transportAt (lead, [] (auto& t) { t.play(); });
    constexpr juce::int64 length = lead + 533 * grid; // six steps, to a whole grid step

    for (int slot = 1; slot <= 4; ++slot)
    {
        setRow (*plugin, 1, (float) slot, pitchBendTarget, 1.0f, 0.0f);
        const auto expected = expectedOutput (
            length, [&] (juce::int64 t) { return levelOf ((int) (t / 12000 + slot) % 6); }, true);
        ASSERT_EQ (expected.size(), 6u);

        for (const auto& sizes : sessionBlockSizes())
            EXPECT_TRUE (sameEvents (expected, modulationEventsOf (session.run (*plugin, length, sizes).midiOut)))
                << "slot " << slot << ", " << describeBlockSizes (sizes);
    }
}

TEST (HostedModulatorKinds, EachSlotsEnvelopePlaysItsStoredTableAtTheSyncedSpeed)
{
    auto plugin = HostedPlugin::loadVst3();
    ASSERT_NE (plugin, nullptr);

    // The tables arrive with a session, as a host restores it: the plug-in's own state sits in the
    // VST3 component's part of the host's state.
    juce::MemoryBlock state;
    plugin->getStateInformation (state);
    auto hostState = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    ASSERT_NE (hostState, nullptr);
    auto* component = hostState->getChildByName ("IComponent");
    ASSERT_NE (component, nullptr);

    juce::MemoryBlock componentData;
    componentData.fromBase64Encoding (component->getAllSubText());
    auto own = juce::AudioProcessor::getXmlFromBinary (componentData.getData(), (int) componentData.getSize());
    ASSERT_NE (own, nullptr);
    ASSERT_TRUE (own->hasTagName ("VUVEDO2"));

    for (int slot = 1; slot <= 4; ++slot)
        own->setAttribute ("grxtblstr" + juce::String (slot), halfAndHalfTableText());

    juce::AudioProcessor::copyXmlToBinary (*own, componentData);
    component->deleteAllTextElements();
    component->addTextElement (componentData.toBase64Encoding());
    juce::AudioProcessor::copyXmlToBinary (*hostState, state);
    plugin->setStateInformation (state.getData(), (int) state.getSize());

    // Synced to the default "1/4": 2 Hz at 120 BPM, and the phase follows the song position.
    for (int slot = 1; slot <= 4; ++slot)
    {
        setParameter (*plugin, "mod" + juce::String (slot) + "_activeeng", 3.0f);
        setParameter (*plugin, "mod" + juce::String (slot) + "_gradix_sync", 1.0f);
    }

    const auto rate = 2.0;
    auto envelope = [rate] (juce::int64 t)
    {
        const auto cycles = rate * (double) t / 48000.0;
        const auto phase = (double) (float) (cycles - std::floor (cycles));
        const auto pos = phase * 1023.0;
        const auto k = (int) pos;
        auto table = [] (int i) { return i < 512 || i == 1024 ? 0.25 : 0.75; };
        return table (k) + (table (k + 1) - table (k)) * (pos - k);
    };

    HostSession session;
    session.transportAt (lead, [] (auto& t) { t.play(); });
    constexpr juce::int64 length = lead + 444 * grid; // two and a half cycles

    for (int slot = 1; slot <= 4; ++slot)
    {
        setRow (*plugin, 1, (float) slot, controller7Target, 1.0f, 0.0f);
        const auto expected = expectedOutput (length, envelope, false);
        ASSERT_GE (expected.size(), 5u);

        for (const auto& sizes : sessionBlockSizes())
            EXPECT_TRUE (sameEvents (expected, modulationEventsOf (session.run (*plugin, length, sizes).midiOut)))
                << "slot " << slot << ", " << describeBlockSizes (sizes);
    }
}
