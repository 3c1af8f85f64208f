/*
 * Checks that parameter values reach the models' atomics and snapshots, whether set directly, by
 * the host or from another thread. It also covers the work that is put off to the message thread.
 * A snapshot choice loads its values only after the parameter callback returns, or after a timer
 * for the chainer. An undo that comes before such a load must not touch the new snapshots. The
 * preset is marked tweaked 300 ms after the last change. Tests that wait on this work pump
 * messages until the expected value appears.
 */
#include "params/ParamLayout.h"
#include "processor/PluginProcessor.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <thread>

namespace
{
// Block 2's parameters start one paramsPerBlock stride after block 1's, so the stride plus an
// in-block offset gives block 2's index.
constexpr int blk2Snap = ParamLayout::paramsPerBlock + ParamLayout::blockSnapOffset;
constexpr int blk2PitchStep1 = ParamLayout::paramsPerBlock + ParamLayout::blockFirstStepOffset;
constexpr int bcSize = ParamLayout::chainerSize;
constexpr int bcSnap = ParamLayout::chainerSnap;

// Starts at -1 so that a read which writes nothing shows up as -1 rather than a likely value.
float paramValue (const Vuvedo2AudioProcessor& p, int index)
{
    float v = -1.0f;
    p.getValueFromValueTree (v, index);
    return v;
}

int indexOf (const Vuvedo2AudioProcessor& p, const juce::String& id) { return p.getParamIds().indexOf (id); }
} // namespace

TEST (ParameterRouting, GlobalValuesReachTheirAtomics)
{
    Vuvedo2AudioProcessor p;
    p.setValueToValueTree (indexOf (p, "global_swg"), 1.5f);
    p.setValueToValueTree (indexOf (p, "global_oct"), 3.0f);
    p.setValueToValueTree (indexOf (p, "transp_tp"), 19.0f);
    p.setValueToValueTree (indexOf (p, "transp_order"), 1.0f);

    // Octave, transpose and order are stored as ints, so 3.0 must arrive as 3.
    EXPECT_EQ (p.getOctSwgTranspData().swing.load(), 1.5f);
    EXPECT_EQ (p.getOctSwgTranspData().octave.load(), 3);
    EXPECT_EQ (p.getOctSwgTranspData().transpose.load(), 19);
    EXPECT_EQ (p.getOctSwgTranspData().order.load(), 1);
}

TEST (ParameterRouting, ScaleParametersReachTheQuantiser)
{
    Vuvedo2AudioProcessor p;
    p.setValueToValueTree (indexOf (p, "scaler_mode"), 1.0f);
    // With scale mode on, note 61 passes unchanged. Clearing scaler_c_b2 makes the quantiser move
    // it, and setting it again restores it, which shows the flag reaches processScale.
    EXPECT_EQ (p.getRootScaleHandler().processScale (61), 61);

    p.setValueToValueTree (indexOf (p, "scaler_c_b2"), 0.0f);
    EXPECT_NE (p.getRootScaleHandler().processScale (61), 61);

    p.setValueToValueTree (indexOf (p, "scaler_c_b2"), 1.0f);
    EXPECT_EQ (p.getRootScaleHandler().processScale (61), 61);
}

TEST (ParameterRouting, ModelsTakeTheirOwnParameters)
{
    Vuvedo2AudioProcessor p;
    p.setValueToValueTree (blk2PitchStep1, 9.0f);
    EXPECT_EQ ((int) p.getBlkData (1).getCurrentSnapshot().pitch[0], 9);
    // Block 1 keeps 0, so block 2's value did not leak into it.
    EXPECT_EQ ((int) p.getBlkData (0).getCurrentSnapshot().pitch[0], 0);

    p.setValueToValueTree (bcSize, 20.0f);
    EXPECT_EQ ((int) p.getBcData().getCurrentSnapshot().seqSize, 20);

    p.setValueToValueTree (indexOf (p, "mtrig_onoff"), 1.0f);
    EXPECT_TRUE (p.getMidiTrigData().triggerOn.load());

    p.setValueToValueTree (indexOf (p, "record_leng"), 4.0f);
    EXPECT_EQ (p.getMidiRecData().recordLength.load(), 4);

    p.setValueToValueTree (indexOf (p, "modmx3_src"), 2.0f);
    p.setValueToValueTree (indexOf (p, "mod4_lfo_wave"), 5.0f);
    // Parameter names count from 1 and accessors from 0: modmx3 is matrix row 2, and mod4 is LFO
    // 3.
    EXPECT_EQ (p.getModMatrixData (2).getRouting().source, 2);
    EXPECT_EQ (p.getLfoData (3).wave.load(), 5);
    EXPECT_EQ (p.getLfoData (0).wave.load(), 0);
}

TEST (ParameterRouting, BlockSnapshotChangeLoadsTheSnapshotAfterTheParameterCallback)
{
    // Like a VST3 wrapper, the host hears nothing of the changes made inside its own parameter callback.
    struct HostView : juce::AudioProcessorListener
    {
        bool inHostCallback = false;
        std::map<int, float> shown;

        // Changes made while inHostCallback is set are dropped, as a host would drop them. The
        // snapshot's values can only be recorded if they are set after the callback returns.
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
        {
            if (! inHostCallback)
                shown[index] = value;
        }

        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    };

    Vuvedo2AudioProcessor p;
    p.getBlkData (1).snapshots[2].pitch[0] = 7;
    HostView host;
    p.addListener (&host);

    auto* snap = dynamic_cast<juce::RangedAudioParameter*> (p.getParameters()[blk2Snap]);
    auto* pitch = dynamic_cast<juce::RangedAudioParameter*> (p.getParameters()[blk2PitchStep1]);
    host.inHostCallback = true;
    // The snapshot is chosen inside the host callback, and right after it block 2's step still
    // shows 0.
    snap->setValueNotifyingHost (snap->convertTo0to1 (2.0f));
    host.inHostCallback = false;
    EXPECT_EQ (paramValue (p, blk2PitchStep1), 0.0f);

    pumpMessagesUntil ([&] { return paramValue (p, blk2PitchStep1) == 7.0f; });
    EXPECT_EQ (paramValue (p, blk2PitchStep1), 7.0f);
    ASSERT_EQ (host.shown.count (blk2PitchStep1), 1u) << "the host never heard of the new snapshot's values";
    // The host must have seen the loaded pitch 7 in its normalised 0 to 1 form.
    EXPECT_EQ (host.shown[blk2PitchStep1], pitch->convertTo0to1 (7.0f));
    p.removeListener (&host);
}

TEST (ParameterRouting, BlockSnapshotChangeFromAnotherThreadLoadsOnTheMessageThread)
{
    Vuvedo2AudioProcessor p;
    p.getBlkData (1).snapshots[2].pitch[0] = 7;

    // A change from another thread only queues the load, so right after the join the step is still
    // 0.
    std::thread automation ([&] { p.setValueToValueTree (blk2Snap, 2.0f); });
    automation.join();
    EXPECT_EQ (paramValue (p, blk2PitchStep1), 0.0f);

    EXPECT_TRUE (pumpMessagesUntil ([&p] { return paramValue (p, blk2PitchStep1) == 7.0f; }));
}

TEST (ParameterRouting, AnUndoBeforeAPendingSnapshotLoadNeverWritesIntoTheNewSnapshot)
{
    Vuvedo2AudioProcessor p;
    p.getBlkData (1).snapshots[2].pitch[0] = 7;
    p.getBcData().snaps[4].seqSize = 20;

    // Edits the user could undo, in the snapshots shown now.
    p.getUndoManager().beginNewTransaction();
    p.setValueToValueTree (blk2PitchStep1, 3.0f);
    p.setValueToValueTree (bcSize, 12.0f);
    p.getValueTreeState()->copyState();
    ASSERT_TRUE (p.getUndoManager().canUndo());

    // Host automation chooses block 2's snapshot 2, and a chainer key snapshot 4 as the main engine
    // hands it over: the models switch now, their parameters follow later on the message thread.
    std::thread automation ([&] { p.setValueToValueTree (blk2Snap, 2.0f); });
    automation.join();
    // Stands in for the main engine taking chainer snapshot 4 and queueing its key.
    p.getBcData().curSnap = 4;
    p.getBcKeyQueue().push (4);

    p.undo();

    // After the undo, the new snapshots are untouched, the old snapshots keep the edits, and the
    // parameters show the new snapshots' values.
    EXPECT_EQ (p.getBlkData (1).snapshots[2].pitch[0].get(), 7);
    EXPECT_EQ (p.getBlkData (1).snapshots[0].pitch[0].get(), 3);
    EXPECT_EQ (p.getBcData().snaps[4].seqSize.get(), 20);
    EXPECT_EQ (p.getBcData().snaps[0].seqSize.get(), 12);
    EXPECT_EQ (paramValue (p, blk2PitchStep1), 7.0f);
    EXPECT_EQ (paramValue (p, bcSize), 20.0f);
    EXPECT_FALSE (p.getUndoManager().canUndo()) << "the history of the snapshots left behind is gone";
}

TEST (ParameterRouting, ChainerSnapshotLoadsAfterItsTimerAndOnlyWhenItChanged)
{
    Vuvedo2AudioProcessor p;
    p.getBcData().snaps[3].seqSize = 10;

    p.setValueToValueTree (bcSnap, 3.0f);
    // Right after the choice the size still reads 7, and it turns 10 only when the timer has run.
    EXPECT_EQ (paramValue (p, bcSize), 7.0f);
    EXPECT_TRUE (pumpMessagesUntil ([&p] { return paramValue (p, bcSize) == 10.0f; }));

    // Snapshot 3 is the one loaded last: choosing 5 and, before its timer, 3 again loads nothing.
    p.setValueToValueTree (bcSize, 30.0f);
    // Choosing 5 and then 3 before the timer ends on the snapshot loaded last, so nothing loads
    // and the edited 30 stays.
    p.setValueToValueTree (bcSnap, 5.0f);
    p.setValueToValueTree (bcSnap, 3.0f);
    pumpMessages (50);
    EXPECT_EQ (paramValue (p, bcSize), 30.0f);
}

TEST (ParameterRouting, ChangesMarkThePresetTweakedOnceAfterTheLast)
{
    Vuvedo2AudioProcessor p;
    for (int i = 0; i < 10; ++i)
        p.setValueToValueTree (blk2PitchStep1, (float) i);

    // Ten quick changes leave the name alone at first; the asterisk is added later from the
    // message thread.
    EXPECT_EQ (p.getPresetNameValue().toString(), "Preset");
    EXPECT_TRUE (pumpMessagesUntil ([&p] { return p.getPresetNameValue().toString() == "Preset*"; }));
}

TEST (ParameterRouting, AChangeBeforeALoadDoesNotMarkTheLoadedPreset)
{
    Vuvedo2AudioProcessor source;
    source.getPresetNameValue().setValue ("Loaded");
    const auto xml = source.getXmlStateForSaveingPreset();

    Vuvedo2AudioProcessor p;
    p.setValueToValueTree (blk2PitchStep1, 4.0f);
    p.loadStateFromXML (&xml);
    // 400 ms is longer than the 300 ms tweak delay, so a mark left over from the earlier change
    // would have shown by now.
    pumpMessages (400);
    EXPECT_EQ (p.getPresetNameValue().toString(), "Loaded");

    p.setValueToValueTree (blk2PitchStep1, 5.0f);
    EXPECT_TRUE (pumpMessagesUntil ([&p] { return p.getPresetNameValue().toString() == "Loaded*"; }));
}

TEST (ParameterRouting, TheTweakMarkComes300MillisecondsAfterTheLastChangeNotTheFirst)
{
    Vuvedo2AudioProcessor p;
    pumpMessages (50);

    // Changes 100 ms apart for half a second: a timer counted from the first would have fired long ago.
    for (int i = 0; i < 6; ++i)
    {
        p.setValueToValueTree (blk2PitchStep1, (float) i);
        pumpMessages (100);
    }

    const auto lastChange = juce::Time::getMillisecondCounter();
    p.setValueToValueTree (blk2PitchStep1, 9.0f);
    pumpMessages (150);

    // This check runs only if under 300 ms has really passed, so a slow machine cannot fail it.
    if (juce::Time::getMillisecondCounter() - lastChange < 300)
    {
        EXPECT_EQ (p.getPresetNameValue().toString(), "Preset");
    }

    EXPECT_TRUE (pumpMessagesUntil ([&p] { return p.getPresetNameValue().toString() == "Preset*"; }));
}

TEST (ParameterRouting, MidiChannelIsRememberedInUiState)
{
    Vuvedo2AudioProcessor p;
    p.setMidiCh (10);
    // Channel 10 is kept as 9 in the UI state, counted from 0.
    EXPECT_EQ ((int) p.getUiStateTree()["midich"], 9);
}

TEST (ParameterRouting, AValueThatIsNoNumberReachesNoModel)
{
    Vuvedo2AudioProcessor p;
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    p.parameterChanged ("global_oct", nan);
    p.parameterChanged ("bc_seqsnap", std::numeric_limits<float>::infinity());
    p.parameterChanged ("blk1_pitch_stp1", nan);

    // Each model keeps its default: octave 2, pending chainer snapshot -1, and step pitch 0.
    EXPECT_EQ (p.getOctSwgTranspData().octave.load(), 2);
    EXPECT_EQ (p.getPendingBcSnap(), -1);
    EXPECT_EQ ((int) p.getBlkData (0).getCurrentSnapshot().pitch[0], 0);
}
