/*
 * Checks two pieces the engines build on: the default state of OrvAudioProcBase, and the
 * fixed-size ModAssignmentList. The base is reached through a subclass that re-exposes its
 * protected members, so the test can read each default, set the tempo, and confirm the base
 * reports no name, MIDI, editor, tail, programs or buses. The list is filled to capacity, and a
 * further add must be refused. Iteration must keep insertion order, and swap and clear must leave
 * usable lists.
 */
#include "modulation/ModAssignmentList.h"
#include "orv_dsp/OrvAudioProcBase.h"

#include <gtest/gtest.h>

namespace
{
// Exposes the state that only derived engines see.
struct ProbedProcBase : OrvAudioProcBase
{
    using OrvAudioProcBase::bpm;
    using OrvAudioProcBase::cubaseFlag;
    using OrvAudioProcBase::loopHold;
    using OrvAudioProcBase::midiCh;
    using OrvAudioProcBase::rePhaseCountdown;
    using OrvAudioProcBase::resetPending;
    using OrvAudioProcBase::spec;
    using OrvAudioProcBase::waitForBeat;
};

// Only the row varies, so entries can be told apart and their order checked by row alone.
ModAssignment assignment (int row) { return { row, 1, 1, 0.5f, 0.0f, 1.0f }; }
}

TEST (OrvAudioProcBase, StartsWithPlaceholderStateAndStoresTempo)
{
    ProbedProcBase base;
    EXPECT_EQ (base.spec.sampleRate, 10000.0);
    EXPECT_EQ (base.spec.maximumBlockSize, 10u);
    EXPECT_EQ (base.spec.numChannels, 2u);
    EXPECT_EQ (base.bpm, 10.0);
    EXPECT_FALSE (base.cubaseFlag);
    EXPECT_TRUE (base.waitForBeat);
    EXPECT_EQ (base.midiCh.load(), 1);
    EXPECT_FALSE (base.loopHold);
    EXPECT_FALSE (base.resetPending);
    EXPECT_EQ (base.rePhaseCountdown, 0);

    // 133.5 is exact in float, so the stored double can be compared with ==.
    base.setBpm (133.5f);
    EXPECT_EQ (base.bpm, 133.5);

    EXPECT_TRUE (base.getName().isEmpty());
    EXPECT_FALSE (base.acceptsMidi());
    EXPECT_FALSE (base.producesMidi());
    EXPECT_FALSE (base.hasEditor());
    EXPECT_EQ (base.createEditor(), nullptr);
    EXPECT_EQ (base.getTailLengthSeconds(), 0.0);
    EXPECT_EQ (base.getNumPrograms(), 0);
    EXPECT_EQ (base.getBusCount (true) + base.getBusCount (false), 0);
}

TEST (ModAssignmentList, KeepsRowOrderUpToEightAndNeverGrows)
{
    ModAssignmentList list;
    EXPECT_TRUE (list.isEmpty());

    // Every row from 0 to capacity-1 must be accepted; the size check below pins capacity at 8.
    for (int row = 0; row < ModAssignmentList::capacity; ++row)
        EXPECT_TRUE (list.add (assignment (row)));

    // A full list refuses with false. Row 99 would stand out in the order check had it slipped in.
    EXPECT_FALSE (list.add (assignment (99)));
    ASSERT_EQ (list.size(), 8);

    int expectedRow = 0;
    for (auto& a : list)
        EXPECT_EQ (a.row, expectedRow++);
    EXPECT_EQ (list[7].row, 7);

    ModAssignmentList other;
    other.add (assignment (5));
    // Sizes of 1 and 8 afterwards show the contents went both ways whole.
    std::swap (list, other);
    EXPECT_EQ (list.size(), 1);
    EXPECT_EQ (other.size(), 8);

    // After clear, the next add lands at index 0 again.
    list.clear();
    EXPECT_TRUE (list.isEmpty());
    EXPECT_TRUE (list.add (assignment (3)));
    EXPECT_EQ (list[0].row, 3);
}
