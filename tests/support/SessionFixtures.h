/*
 * Helpers for session tests on a Vuvedo2AudioProcessor. blkRecordValue and bcRecordValue map a
 * parameter to the snapshot record field it mirrors. showsCurrentSnapshots compares every block
 * and the chainer with their current records. varyEverything randomises a processor from a seed,
 * then pumps messages until those comparisons pass.
 */
#pragma once

#include "params/ParamLayout.h"
#include "processor/PluginProcessor.h"

#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <cmath>

// Reading a processor's parameters and models as the host and the engines see them, and giving
// one a session whose every value differs from a fresh instance's.
namespace SessionFixtures
{
constexpr int paramsPerBlock = ParamLayout::paramsPerBlock;
constexpr int bcFirstStep = ParamLayout::firstChainerStepBlock;
// The 131 chainer parameters run 64 step blocks, then 64 step snapshots, then direction, size and
// speed, in the order bcRecordValue reads them.
constexpr int bcSnapParams = 131;
constexpr int bcSnapChoice = ParamLayout::chainerSnap;

inline float paramValue (const Vuvedo2AudioProcessor& p, int index)
{
    auto value = -1.0f;
    p.getValueFromValueTree (value, index);
    return value;
}

inline int indexOf (const Vuvedo2AudioProcessor& p, const juce::String& id) { return p.getParamIds().indexOf (id); }

// The record field that block parameter offset 0..67 (not 3) shows.
inline float blkRecordValue (const BlkSnapshot& s, int offset)
{
    // Offsets 0, 1 and 2 are direction, divide and size. Offset 3 is the snapshot choice and has
    // no record field.
    if (offset < 3)
        return (float) (offset == 0 ? s.direction.get() : offset == 1 ? s.divide.get() : s.size.get());

    // From offset 4 there are eight fields of eight steps each. For example, offset 45 gives (45 -
    // 4) / 8 = 5, the gate, at step (45 - 4) % 8 = 1.
    const auto step = (size_t) ((offset - 4) % 8);

    switch ((offset - 4) / 8)
    {
        case 0: return (float) s.pitch[step].get();
        case 1: return s.onOff[step].get() ? 1.0f : 0.0f;
        case 2: return s.tie[step].get() ? 1.0f : 0.0f;
        case 3: return (float) s.octave[step].get();
        case 4: return s.velocity[step].get();
        case 5: return s.gate[step].get();
        case 6: return s.probability[step].get();
        // Group 7, offsets 60 to 67, is the shift.
        default: return s.shift[step].get();
    }
}

// The record field that chainer parameter 632 + i shows.
inline float bcRecordValue (const BcSnapshot& s, int i)
{
    if (i < 64)
        return (float) s.stpBlk[(size_t) i].get();
    if (i < 128)
        return (float) s.stpSnap[(size_t) (i - 64)].get();
    return (float) (i == 128 ? s.seqDir.get() : i == 129 ? s.seqSize.get() : s.seqSpd.get());
}

// Host and engines agree: every block's and the chainer's parameters show their current record.
inline testing::AssertionResult showsCurrentSnapshots (const Vuvedo2AudioProcessor& p)
{
    for (int block = 0; block < 8; ++block)
    {
        const auto& model = p.getBlkData (block);
        const auto first = paramsPerBlock * block;

        // Offset 3 of each block holds the index of the block's current snapshot.
        if ((int) paramValue (p, first + 3) != model.currentSnapshot.get())
            return testing::AssertionFailure() << "block " << block + 1 << " snapshot parameter";

        for (auto offset : OrvParamBase::blkCopyParamIndexes)
            if (paramValue (p, first + offset)
                != blkRecordValue (model.snapshots[(size_t) model.currentSnapshot.get()], offset))
                return testing::AssertionFailure() << "block " << block + 1 << " offset " << offset;
    }

    if ((int) paramValue (p, bcSnapChoice) != p.getBcData().curSnap.get())
        return testing::AssertionFailure() << "chainer snapshot parameter";

    for (int i = 0; i < bcSnapParams; ++i)
        if (paramValue (p, bcFirstStep + i)
            != bcRecordValue (p.getBcData().snaps[(size_t) p.getBcData().curSnap.get()], i))
            return testing::AssertionFailure() << "chainer parameter " << bcFirstStep + i;

    return testing::AssertionSuccess();
}

inline juce::String stateText (Vuvedo2AudioProcessor& p)
{
    juce::String text;
    p.getStateAsText (text);
    return text;
}

inline juce::MemoryBlock hostState (Vuvedo2AudioProcessor& p)
{
    juce::MemoryBlock data;
    p.getStateInformation (data);
    return data;
}

inline juce::String tableText (float first, float step)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);

    // fmod keeps each value below 1. For example, first 0.9 with step 0.002 gives 1.02 at i = 60,
    // which becomes 0.02.
    for (int i = 0; i < GrxData::tableSize; ++i)
        out.writeFloat (std::fmod (first + step * (float) i, 1.0f));

    out.flush();
    // The raw float bytes come back as base64 text, the form passed to
    // setGradixTableStateFromString.
    return block.toBase64Encoding();
}

// Random records in every snapshot, random values in every parameter (so the current snapshots
// hold those), the editor's settings, the switches and the envelopes of all four slots.
inline void varyEverything (Vuvedo2AudioProcessor& p, juce::int64 seed)
{
    // One seed gives the same session every time, so two runs with that seed can be compared.
    juce::Random r (seed);

    for (int b = 0; b < ParamLayout::numBlocks; ++b)
    {
        auto& block = p.getBlkData (b);
        for (auto& s : block.snapshots)
        {
            s.direction = r.nextInt (4);
            s.divide = r.nextInt (4);
            s.size = r.nextInt (8);

            for (size_t k = 0; k < 8; ++k)
            {
                s.pitch[k] = r.nextInt (12);
                s.onOff[k] = r.nextBool();
                s.tie[k] = r.nextBool();
                s.octave[k] = r.nextInt (5);
                s.velocity[k] = r.nextFloat();
                s.gate[k] = r.nextFloat();
                s.probability[k] = r.nextFloat();
                s.shift[k] = r.nextFloat();
            }
        }
    }

    for (auto& s : p.getBcData().snaps)
    {
        s.seqDir = r.nextInt (6);
        s.seqSize = r.nextInt (64);
        s.seqSpd = r.nextInt (7);

        for (size_t k = 0; k < 64; ++k)
        {
            s.stpBlk[k] = r.nextInt (11);
            s.stpSnap[k] = r.nextInt (9);
        }
    }

    // Each parameter takes a value drawn across its own range. For example, a range of 0 to 127
    // with nextFloat 0.5 gives 63.5.
    for (int index = 0; index < OrvValueTreeHandler::numParams; ++index)
    {
        const auto range = p.getParamProfile().getValRange (index);
        p.setValueToValueTree (index, range.start + r.nextFloat() * (range.end - range.start));
    }

    // 1 + nextInt (3) picks 1, 2 or 3.
    p.mainTabIndexIsChanged (1 + r.nextInt (3));
    p.modTabIndexIsChanged (1 + r.nextInt (3));
    p.setViewPortVisibleXFactor (0, r.nextFloat());
    p.setViewPortVisibleXFactor (1, r.nextFloat());
    p.setBcAutoScrollState (true);
    p.setMwToMslider (true);

    for (int row = 0; row < 6; ++row)
        p.setRndRange (row, r.nextFloat());

    // 2 + nextInt (15) gives a channel from 2 to 16.
    p.setMidiCh (2 + r.nextInt (15));
    p.getPresetNameValue().setValue ("Varied " + juce::String (seed));
    p.setMidiThru (true);
    p.getMidiBcTree().setProperty ("midibc", 1, nullptr);

    for (int slot = 0; slot < 4; ++slot)
    {
        // The step grows with the slot number, so no two slots hold the same table.
        auto text = tableText (r.nextFloat(), 0.001f * (float) (slot + 1));
        p.getGrxData (slot).setGradixTableStateFromString (text);

        juce::ValueTree point ("point");
        point.setProperty ("x", r.nextFloat(), nullptr);
        point.setProperty ("y", r.nextFloat(), nullptr);
        p.getGrxData (slot).pointTree.appendChild (point, nullptr);
    }

    // The snapshot choices load on the message thread a moment later; the tweak mark is not wanted here.
    pumpMessages (10);
    // Waits, up to the default ten seconds, until every block and the chainer shows its current
    // record.
    pumpMessagesUntil ([&p] { return (bool) showsCurrentSnapshots (p); });

    p.stopTimer (Vuvedo2AudioProcessor::presetTweakedTimer);
}
}
