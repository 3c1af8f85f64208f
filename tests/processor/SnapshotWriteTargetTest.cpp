/*
 * These tests check that a snapshot switch arriving in the middle of a load leaves every stored
 * snapshot record as it was, or writes only where the later choice says. The switch comes from
 * another thread, either as a chainer key played on the audio path or as host automation. The
 * fixture gives each snapshot its own values, saves the chainer records and block 1's pitch
 * records, and then plays 1024 samples. SwitchInTheMiddle listens to one step parameter and, on
 * its first change during a load, runs the switch on a new thread and waits for it. Each test then
 * pumps messages until the expected snapshot is shown and compares the records.
 */
#include "support/MessagePump.h"
#include "support/PlaybackRun.h"
#include "support/KeyMapAndSnapshots.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace
{
// Chainer snapshot k is chosen by MIDI note 36 + k.
constexpr int chainerKeyBase = 36;
constexpr int block1Snap = ParamLayout::blockSnapOffset;
constexpr int block1Pitch = ParamLayout::blockFirstStepOffset;

float paramValue (const Vuvedo2AudioProcessor& p, int index)
{
    float v = -1.0f;
    p.getValueFromValueTree (v, index);
    return v;
}

// The record is flattened into one vector: size, direction and speed, then each step's block and
// snapshot pair. This lets the whole record be compared with a single EXPECT_EQ.
std::vector<int> chainerRecord (const BcSnapshot& s)
{
    std::vector<int> values { s.seqSize.get(), s.seqDir.get(), s.seqSpd.get() };
    for (int i = 0; i < BcSnapshot::numSteps; ++i)
    {
        values.push_back (s.stpBlk[(size_t) i].get());
        values.push_back (s.stpSnap[(size_t) i].get());
    }
    return values;
}

std::vector<int> pitchRecord (const BlkSnapshot& s)
{
    std::vector<int> values;
    for (const auto& pitch : s.pitch)
        values.push_back (pitch.get());
    return values;
}

// Runs once, the first time the parameter changes: the switch made on another thread in the middle of
// the message thread's writes.
struct SwitchInTheMiddle : juce::AudioProcessorValueTreeState::Listener
{
    // The listener is registered by parameter id for its whole lifetime, and the destructor
    // removes it.
    SwitchInTheMiddle (Vuvedo2AudioProcessor& processor, int index, std::function<void()> switchNow)
        : p (processor)
        , id (processor.getParamIds()[index])
        , onSwitch (std::move (switchNow))
    {
        p.getValueTreeState()->addParameterListener (id, this);
    }

    ~SwitchInTheMiddle() override { p.getValueTreeState()->removeParameterListener (id, this); }

    void parameterChanged (const juce::String&, float) override
    {
        // std::exchange returns the old flag, so only the first change runs the switch and later
        // changes return at once.
        if (std::exchange (done, true))
            return;
        // join blocks the listener callback until the switch has finished, so the switch completes
        // between two of the load's writes.
        std::thread other (onSwitch);
        other.join();
    }

    Vuvedo2AudioProcessor& p;
    const juce::String id;
    std::function<void()> onSwitch;
    bool done = false;
};

// A running transport, chainer snapshot keys from 36 and every snapshot but the first with values of its own.
class SnapshotWriteTarget : public ::testing::Test
{
protected:
    SnapshotWriteTarget()
    {
        giveSnapshotsValuesOfTheirOwn (p);

        for (int k = 0; k < ParamLayout::numSnapshots; ++k)
        {
            chainerBefore.push_back (chainerRecord (p.getBcData().snaps[(size_t) k]));
            pitchesBefore.push_back (pitchRecord (p.getBlkData (0).snapshots[(size_t) k]));
        }

        // The transport runs for 1024 samples before any test body starts.
        run.run (1024);
    }

    // One host block with the chainer key, as the audio thread plays it.
    void playChainerKey (int snapshot)
    {
        juce::MidiBuffer key;
        // The note-on is placed at the playhead's current sample and played in the next host
        // block.
        key.addEvent (juce::MidiMessage::noteOn (1, chainerKeyBase + snapshot, (juce::uint8) 100),
                      (int) run.playHead.sample);
        run.run (run.blockSize, key);
    }

    // Snapshot k counts as shown only when the choice, the size and step 40 all match its stored
    // record.
    bool showsChainerSnapshot (int k)
    {
        return paramValue (p, ParamLayout::chainerSnap) == (float) k
            && paramValue (p, ParamLayout::chainerSize) == (float) p.getBcData().snaps[(size_t) k].seqSize.get()
            && paramValue (p, ParamLayout::firstChainerStepBlock + 40)
            == (float) p.getBcData().snaps[(size_t) k].stpBlk[40].get();
    }

    void expectNoRecordChanged()
    {
        for (int k = 0; k < ParamLayout::numSnapshots; ++k)
        {
            EXPECT_EQ (chainerRecord (p.getBcData().snaps[(size_t) k]), chainerBefore[(size_t) k]) << k;
            EXPECT_EQ (pitchRecord (p.getBlkData (0).snapshots[(size_t) k]), pitchesBefore[(size_t) k]) << k;
        }
    }

    // PlaybackRun is constructed with 512, the blockSize that playChainerKey later uses.
    PlaybackRun run { 512 };
    Vuvedo2AudioProcessor& p = run.processor;
    const ScopedKeyMap keys { p, chainerKeyBase };
    std::vector<std::vector<int>> chainerBefore, pitchesBefore;
};
} // namespace

TEST_F (SnapshotWriteTarget, AChainerKeyDuringAChainerLoadLeavesBothSnapshotsAsTheyWere)
{
    // Chainer snapshot 3 is loading when its step block 20 first changes, and at that moment the
    // key for snapshot 5 is played.
    SwitchInTheMiddle key (p, ParamLayout::firstChainerStepBlock + 20, [&] { playChainerKey (5); });

    p.setValueToValueTree (ParamLayout::chainerSnap, 3.0f);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return key.done && showsChainerSnapshot (5); }));

    expectNoRecordChanged();
}

TEST_F (SnapshotWriteTarget, HostAutomationOfABlockSnapshotDuringItsLoadLeavesBothSnapshotsAsTheyWere)
{
    // Block 1's snapshot 2 is loading when pitch step 4 first changes, and at that moment
    // automation selects snapshot 6.
    SwitchInTheMiddle automation (p, block1Pitch + 4, [&] { p.setValueToValueTree (block1Snap, 6.0f); });

    p.setValueToValueTree (block1Snap, 2.0f);
    ASSERT_TRUE (pumpMessagesUntil (
        [&]
        {
            return automation.done && p.getBlkData (0).currentSnapshot.get() == 6
                && paramValue (p, block1Pitch + 7) == (float) pitchesBefore[6][7];
        }));

    expectNoRecordChanged();
}

TEST_F (SnapshotWriteTarget, AChainerKeyDuringAnUndoLeavesTheNewSnapshotAndUndoesInTheOldOne)
{
    p.getUndoManager().beginNewTransaction();
    // The first ten step blocks are set to 9 in one transaction so that the undo has several
    // writes to make.
    for (int i = 0; i < 10; ++i)
        p.setValueToValueTree (ParamLayout::firstChainerStepBlock + i, 9.0f);
    p.getValueTreeState()->copyState();
    ASSERT_EQ (p.getBcData().snaps[0].stpBlk[0].get(), 9);

    // While the undo rewrites step block 5, the key for snapshot 4 is played.
    SwitchInTheMiddle key (p, ParamLayout::firstChainerStepBlock + 5, [&] { playChainerKey (4); });
    p.undo();
    // The listener must already have run inside undo, before any messages are pumped.
    EXPECT_TRUE (key.done);

    ASSERT_TRUE (pumpMessagesUntil ([&] { return showsChainerSnapshot (4); }));
    expectNoRecordChanged();
}

TEST_F (SnapshotWriteTarget, AHostStepWriteAfterItsOwnSwitchDuringALoadGoesIntoTheSnapshotTheHostChose)
{
    // The host switches from 3 to 7 while the message thread loads 3, then writes step 8: snapshot 7 takes it.
    struct Case
    {
        const char* group;
        int choice;
        int firstStep;
        std::function<int (int snapshot, int step)> stored;
    };

    const Case cases[] {
        { "block 1", block1Snap, block1Pitch,
          [&] (int k, int s) { return p.getBlkData (0).snapshots[(size_t) k].pitch[(size_t) s].get(); } },
        { "chainer", ParamLayout::chainerSnap, ParamLayout::firstChainerStepBlock,
          [&] (int k, int s) { return p.getBcData().snaps[(size_t) k].stpBlk[(size_t) s].get(); } },
    };

    for (const auto& c : cases)
    {
        // written becomes the smallest non-negative value that differs from the shown step 7 and
        // from step 7 in records 3 and 7. For example, with values 0, 1 and 5 it ends at 2.
        const auto shownBefore = (int) paramValue (p, c.firstStep + 7);
        auto written = 0;
        while (written == shownBefore || written == c.stored (3, 7) || written == c.stored (7, 7))
            ++written;
        const auto third = c.stored (3, 7);

        // On the first change of step 4 during the load of snapshot 3, the host selects 7 and then
        // writes step 7.
        SwitchInTheMiddle host (p, c.firstStep + 4,
                                [&]
                                {
                                    p.setValueToValueTree (c.choice, 7.0f);
                                    p.setValueToValueTree (c.firstStep + 7, (float) written);
                                });

        p.setValueToValueTree (c.choice, 3.0f);
        // The loop waits until snapshot 7's step 4 is shown, which means the load of 7 has reached
        // the parameters.
        ASSERT_TRUE (
            pumpMessagesUntil ([&] { return host.done && paramValue (p, c.firstStep + 4) == (float) c.stored (7, 4); }))
            << c.group;

        EXPECT_EQ (c.stored (7, 7), written) << c.group;
        EXPECT_EQ (c.stored (3, 7), third) << c.group;
        EXPECT_EQ (paramValue (p, c.firstStep + 7), (float) written) << c.group;
    }
}
