#include "support/MessagePump.h"
#include "support/PlaybackRun.h"
#include "support/KeyMapAndSnapshots.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
std::vector<int> records (Vuvedo2AudioProcessor& p)
{
    std::vector<int> values;
    for (const auto& s : p.getBcData().snaps)
    {
        values.push_back (s.seqSize.get());
        for (const auto& block : s.stpBlk)
            values.push_back (block.get());
    }

    for (const auto& s : p.getBlkData (0).snapshots)
        for (const auto& pitch : s.pitch)
            values.push_back (pitch.get());

    return values;
}

// In a session the editor's controls and the host listen to every parameter too, which makes a snapshot
// load take milliseconds: so it does here.
struct SlowListener : juce::AudioProcessorValueTreeState::Listener
{
    void parameterChanged (const juce::String&, float) override
    {
        const auto end = juce::Time::getHighResolutionTicks() + juce::Time::secondsToHighResolutionTicks (20.0e-6);
        while (juce::Time::getHighResolutionTicks() < end)
        {
        }
    }
};
} // namespace

// Chainer keys and a block's snapshot automation on the audio thread, while the message thread loads the
// snapshots they choose and the editor chooses others: no snapshot's values ever land in another.
TEST (SnapshotSwitchStress, SwitchesOnTheAudioThreadNeverMoveValuesBetweenSnapshots)
{
    constexpr int keyBase = 36;
    PlaybackRun run (256);
    auto& p = run.processor;
    const ScopedKeyMap keys (p, keyBase);
    giveSnapshotsValuesOfTheirOwn (p);

    SlowListener editorLike;
    for (int i = ParamLayout::firstChainerStepBlock; i <= ParamLayout::chainerSpeed; ++i)
        p.getValueTreeState()->addParameterListener (p.getParamIds()[i], &editorLike);

    const auto before = records (p);
    run.run (1024);

    std::atomic<bool> stop { false };
    std::atomic<int> switches { 0 };
    std::thread audio (
        [&]
        {
            // Keys 8 to 20 ms apart, each landing about when the one before is loaded; automation in every block.
            juce::Random r (7);
            auto nextKey = juce::Time::getMillisecondCounter();
            while (! stop)
            {
                const auto now = juce::Time::getMillisecondCounter();
                juce::MidiBuffer input;
                if (now >= nextKey)
                {
                    input.addEvent (juce::MidiMessage::noteOn (1, keyBase + r.nextInt (8), (juce::uint8) 100),
                                    (int) run.playHead.sample + r.nextInt (run.blockSize));
                    nextKey = now + 8 + (juce::uint32) r.nextInt (13);
                    ++switches;
                }

                p.setValueToValueTree (ParamLayout::blockSnapOffset, (float) r.nextInt (8));

                run.run (run.blockSize, input);
                run.events.clear();
                std::this_thread::sleep_for (std::chrono::microseconds (200));
            }
        });

    juce::Random r (11);
    const auto start = juce::Time::getMillisecondCounter();
    while (juce::Time::getMillisecondCounter() - start < 2000 || switches < 100)
    {
        if (r.nextInt (200) == 0)
            p.setValueToValueTree (ParamLayout::chainerSnap, (float) r.nextInt (8));
        pumpMessages (1);
    }

    stop = true;
    audio.join();
    pumpMessages (100);

    EXPECT_EQ (records (p), before);

    for (int i = ParamLayout::firstChainerStepBlock; i <= ParamLayout::chainerSpeed; ++i)
        p.getValueTreeState()->removeParameterListener (p.getParamIds()[i], &editorLike);}
