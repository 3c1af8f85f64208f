/*
 * Checks how the handler turns eight matrix rows into the lists the engines read: one list per
 * block, plus global, pitch-bend and controller lists. The Matrix fixture gives each row its
 * parameter map, writes a row's five parameters by their modmx<N> ids and runs processBlock, after
 * which the lists it holds by reference show the new routing. Several tests compare against a
 * handler built afresh on the same rows, so the lists kept between blocks must match a full
 * rebuild. A writer thread also changes a row while the audio side reads, and ModAssignmentList's
 * own acceptance rules are checked case by case.
 */
#include "modulation/ModMatrixDataHandler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
// Eight rows with their ids, and the eleven lists the engines read.
struct Matrix
{
    std::array<ModMatrixData, 8> rows;
    // Declared after rows, which it is built on, so the rows already exist when the handler is
    // constructed.
    ModMatrixDataHandler handler { rows };
    // These references are bound once, so they show whatever the latest processBlock left in the
    // handler's lists.
    const std::array<ModAssignmentList, 8>& blockLists { handler.getBlockLists() };
    const ModAssignmentList& globalList { handler.getGlobalList() };
    const ModAssignmentList& pitchBendList { handler.getPitchBendList() };
    const ModAssignmentList& ccList { handler.getControllerList() };

    Matrix()
    {
        for (int r = 0; r < 8; ++r)
            rows[(size_t) r].createParamMap (r);
    }

    // min and range default to 0 and 1; depthKnob is the raw knob value, which the handler maps to
    // a signed depth.
    void setRow (int row, float source, float target, float depthKnob, float min = 0.0f, float range = 1.0f)
    {
        const auto prefix = "modmx" + juce::String (row + 1);
        auto& data = rows[(size_t) row];
        data.isContain (prefix + "_src", source);
        data.isContain (prefix + "_trg", target);
        data.isContain (prefix + "_dep", depthKnob);
        data.isContain (prefix + "_min", min);
        data.isContain (prefix + "_rng", range);
    }

    void run() { handler.processBlock(); }
};

std::vector<int> rowsOf (const ModAssignmentList& list)
{
    std::vector<int> rows;
    for (const auto& a : list)
        rows.push_back (a.row);
    return rows;
}

std::vector<int> targetsOf (const ModAssignmentList& list)
{
    std::vector<int> targets;
    for (const auto& a : list)
        targets.push_back (a.target);
    return targets;
}
}

TEST (ModMatrixHandler, RowsGoToTheListOfTheirDestinationInRowOrder)
{
    Matrix m;
    // Target 12 + 2 * 11 + 4 = 38 is expected in block list index 2 as target type 5, with min
    // 0.25 and range 0.5 carried unchanged.
    m.setRow (0, 2, 12 + 2 * 11 + 4, 1.0f, 0.25f, 0.5f); // block 3, velocity
    // Target 1 is expected in all eight block lists, after row 0's entry in list 2 because lists
    // keep row order.
    m.setRow (1, 1, 1, 0.75f); // all blocks, pitch
    m.setRow (2, 3, 101, 0.0f); // transpose, depth -1
    m.setRow (3, 4, 102, 1.0f); // pitch bend
    m.setRow (4, 1, 103, 1.0f); // mod wheel: controller 1
    m.setRow (5, 1, 104 + 7, 1.0f); // controller 7
    m.setRow (6, 1, 104 + 1, 1.0f); // controller 1
    m.setRow (7, 1, 100, 0.5f); // global octave at depth 0: inactive
    m.run();

    EXPECT_EQ (rowsOf (m.blockLists[2]), (std::vector<int> { 0, 1 }));

    for (size_t b = 0; b < 8; ++b)
    {
        if (b != 2)
        {
            EXPECT_EQ (rowsOf (m.blockLists[b]), (std::vector<int> { 1 })) << b;
        }
    }

    const auto& first = m.blockLists[2][0];
    EXPECT_EQ (first.source, 2);
    EXPECT_EQ (first.target, 5);
    EXPECT_EQ (first.depth, 1.0f);
    EXPECT_EQ (first.min, 0.25f);
    EXPECT_EQ (first.range, 0.5f);
    // Knob 0.75 is expected to give about 0.3299 rather than 0.5, so the mapping is not linear;
    // knob 0 gives -1, 0.5 gives 0 and 1 gives 1.
    EXPECT_NEAR (m.blockLists[2][1].depth, 0.3299f, 1.0e-4f);

    EXPECT_EQ (rowsOf (m.globalList), (std::vector<int> { 2 }));
    // Target 101 becomes global target 13, and target 102 below becomes pitch-bend target 14.
    EXPECT_EQ (m.globalList[0].target, 13);
    EXPECT_EQ (m.globalList[0].depth, -1.0f);

    EXPECT_EQ (rowsOf (m.pitchBendList), (std::vector<int> { 3 }));
    EXPECT_EQ (m.pitchBendList[0].target, 14);

    EXPECT_EQ (rowsOf (m.ccList), (std::vector<int> { 4, 5, 6 }));
    // Targets 103 and 104 + 1 both land on controller 1, yet the rows stay separate entries in row
    // order.
    EXPECT_EQ (targetsOf (m.ccList), (std::vector<int> { 1, 7, 1 }));

    // The lists are refilled, not appended to, block after block.
    m.run();
    EXPECT_EQ (m.ccList.size(), 3);
}

TEST (ModMatrixHandler, EveryKindOfRowChangeReachesTheNextBlock)
{
    // The lists are kept between blocks while no row changes; each field of a row, written between
    // two blocks, must show in the next one, slots read included, as a handler built afresh on the
    // same rows gives it.
    struct Change
    {
        const char* id;
        float value;
    };

    // Each change alters one field of row 1, or sets row 6's source to 0, which must drop its
    // controller entry.
    const Change changes[] { { "modmx1_src", 3.0f }, { "modmx1_trg", 102.0f }, { "modmx1_trg", 1.0f },
                             { "modmx1_dep", 0.2f }, { "modmx1_dep", 0.5f },   { "modmx1_dep", 0.8f },
                             { "modmx1_min", 0.4f }, { "modmx1_rng", 0.3f },   { "modmx6_src", 0.0f } };

    // Serialises every list and the slots-read mask into one string so two handlers compare in a
    // single check; the non-block lists leave out min and range.
    auto describe = [] (const std::array<ModAssignmentList, 8>& blockLists,
                        std::initializer_list<const ModAssignmentList*> others, int slotsRead)
    {
        juce::String text;

        for (const auto& list : blockLists)
            for (const auto& a : list)
                text << a.row << ":" << a.source << "," << a.target << "," << a.depth << "," << a.min << "," << a.range
                     << " ";

        for (const auto* list : others)
            for (const auto& a : *list)
                text << a.row << ":" << a.source << "," << a.target << "," << a.depth << " ";

        return text + juce::String (slotsRead);
    };

    auto describeMatrix = [&describe] (const Matrix& matrix)
    {
        return describe (matrix.blockLists, { &matrix.globalList, &matrix.pitchBendList, &matrix.ccList },
                         matrix.handler.getSlotsRead());
    };

    Matrix m;
    m.setRow (0, 2, 12 + 4, 1.0f);
    m.setRow (5, 1, 104 + 7, 0.9f);
    m.run();

    for (const auto& change : changes)
    {
        const auto before = describeMatrix (m);
        // The row index is the sixth character of the id, the digit in modmx<N>, so ids here must
        // name a single-digit row.
        m.rows[(size_t) (change.id[5] - '1')].isContain (change.id, change.value);
        m.run();

        // A handler constructed now on the same rows has no state from earlier blocks, so it gives
        // the reference routing.
        ModMatrixDataHandler fresh { m.rows };
        fresh.processBlock();

        // Every change in the table must be visible in the next block, so no field may be missed
        // by what the handler watches.
        EXPECT_NE (describeMatrix (m), before) << change.id << " " << change.value;
        EXPECT_EQ (describeMatrix (m), describe (fresh.getBlockLists(),
                                                 { &fresh.getGlobalList(), &fresh.getPitchBendList(),
                                                   &fresh.getControllerList() },
                                                 fresh.getSlotsRead()))
            << change.id;

        // Unchanged, the next block gives the same lists again.
        const auto after = describeMatrix (m);
        m.run();
        EXPECT_EQ (describeMatrix (m), after) << change.id;
    }
}

TEST (ModMatrixHandler, ControllerTargetsMapOntoControllerNumbers)
{
    struct Case
    {
        float target;
        int controller;
    };

    // 104 maps to controller 0 and 231 to 127; 232 lies past that and is expected to clamp to 127,
    // and 103, the mod wheel, to controller 1.
    for (auto c :
         { Case { 104.0f, 0 }, Case { 105.0f, 1 }, Case { 231.0f, 127 }, Case { 232.0f, 127 }, Case { 103.0f, 1 } })
    {
        Matrix m;
        m.setRow (3, 1, c.target, 1.0f);
        m.run();
        ASSERT_EQ (m.ccList.size(), 1) << c.target;
        EXPECT_EQ (m.ccList[0].target, c.controller) << c.target;
        // None of these controller targets may also reach the pitch-bend list.
        EXPECT_TRUE (m.pitchBendList.isEmpty());
    }
}

TEST (ModMatrixHandler, RowsThatCannotRouteAddNothing)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();

    struct Case
    {
        float source, target, depth;
    };

    // No source, no target, depth 0, a block type "none" the engines ignore but carry, and values
    // from a damaged session.
    for (auto c : { Case { 0, 12, 1 }, Case { 1, 0, 1 }, Case { 1, 12, 0.5f }, Case { nan, 12, 1 }, Case { 1, nan, 1 },
                    Case { 1, 12, nan }, Case { 1, -5, 1 }, Case { -1, 102, 1 } })
    {
        Matrix m;
        m.setRow (0, c.source, c.target, c.depth);
        m.run();

        // Every list is summed, so a row leaking into any destination fails its case.
        auto total = m.globalList.size() + m.pitchBendList.size() + m.ccList.size();
        for (auto& list : m.blockLists)
            total += list.size();

        EXPECT_EQ (total, 0) << c.source << " " << c.target << " " << c.depth;
    }

    Matrix m;
    // Source 1 to target 8 does route, to block list 0 only, showing each rejected case above
    // fails for its own field.
    m.setRow (0, 1, 8, 1.0f);
    m.run();
    EXPECT_EQ (targetsOf (m.blockLists[0]), (std::vector<int> { 8 }));
}

TEST (ModMatrixHandler, ARowChangingOnAnotherThreadIsAlwaysSeenWhole)
{
    // The writer moves one row between a controller, a block and pitch bend; every routing the audio
    // side reads must be one that a complete set of writes gives.
    Matrix m;
    m.setRow (0, 1, 231, 1.0f);
    std::atomic<bool> done { false };

    std::thread writer (
        [&]
        {
            // Targets cycle through controllers, a block target, pitch bend, no target and two
            // further values while sources cycle 0 to 4, so the row passes through inactive states
            // too.
            const float targets[] { 231.0f, 104.0f, 12.0f, 102.0f, 0.0f, 150.0f, 99.0f };

            for (int i = 0; i < 200000; ++i)
            {
                m.rows[0].isContain ("modmx1_trg", targets[i % 7]);
                m.rows[0].isContain ("modmx1_src", (float) (i % 5));
            }

            done = true;
        });

    int reads = 0;

    // Reads go on until the writer finishes and at least 1000 have been made, so checks still run
    // if the writer ends first.
    while (! done || reads < 1000)
    {
        // getRouting returns one snapshot; each field is checked against its destination, so a
        // snapshot mixing two writes fails.
        const auto r = m.rows[0].getRouting();
        ++reads;

        switch (r.destination)
        {
            case ModMatrixData::destInactive: break;
            case ModMatrixData::destControlChange:
                // A controller routing carries target type 16, a controller from 0 to 127 and no
                // block group.
                ASSERT_EQ (r.targetType, 16);
                ASSERT_TRUE (r.controller >= 0 && r.controller <= 127);
                ASSERT_EQ (r.blockGroup, -1);
                break;
            case ModMatrixData::destPitchBend:
                // Pitch bend carries target type 14 and no controller.
                ASSERT_EQ (r.targetType, 14);
                ASSERT_EQ (r.controller, -1);
                break;
            default:
                // Block destinations run from 0 to 8, with a target type from 1 to 11 and a block
                // group equal to the destination.
                ASSERT_TRUE (r.destination >= 0 && r.destination <= 8) << r.destination;
                ASSERT_TRUE (r.targetType >= 1 && r.targetType <= 11);
                ASSERT_EQ (r.blockGroup, r.destination);
                ASSERT_EQ (r.controller, -1);
                break;
        }

        if (r.destination != ModMatrixData::destInactive)
        {
            // An active routing needs a source from 1 to 4, so the writer's source 0 must leave
            // the row inactive.
            ASSERT_TRUE (r.source >= 1 && r.source <= 4);
        }

        // processBlock runs while the writer is still writing, and every controller entry it
        // produces must stay within 0 to 127.
        m.run();

        for (const auto& a : m.ccList)
            ASSERT_TRUE (a.target >= 0 && a.target <= 127);
    }

    writer.join();

    // No write is lost: the next block's lists are those a handler starting now builds.
    m.run();
    ModMatrixDataHandler fresh { m.rows };
    fresh.processBlock();

    for (size_t b = 0; b < 8; ++b)
        EXPECT_TRUE (m.blockLists[b].hasSameEntriesAs (fresh.getBlockLists()[b])) << b;

    EXPECT_TRUE (m.pitchBendList.hasSameEntriesAs (fresh.getPitchBendList()));
    EXPECT_TRUE (m.ccList.hasSameEntriesAs (fresh.getControllerList()));
    EXPECT_EQ (m.handler.getSlotsRead(), fresh.getSlotsRead());
}

TEST (ModAssignmentList, TakesOnlyAssignmentsItsConsumerCanApply)
{
    using Kind = ModAssignmentList::Kind;
    const auto nan = std::numeric_limits<float>::quiet_NaN();

    struct Case
    {
        Kind kind;
        ModAssignment assignment;
        bool taken;
    };

    // Going by the cases, block values take sources 1 to 4 and targets 1 to 11, global values 12
    // and 13, pitch bend only 14, and controllers 0 to 127.
    const Case cases[] {
        { Kind::blockValues, { 0, 1, 1, 1.0f, 0.0f, 1.0f }, true },
        { Kind::blockValues, { 0, 4, 11, 1.0f, 0.0f, 1.0f }, true },
        { Kind::blockValues, { 0, 1, 12, 1.0f, 0.0f, 1.0f }, false },
        { Kind::blockValues, { 0, 1, 0, 1.0f, 0.0f, 1.0f }, false },
        { Kind::blockValues, { 0, 0, 1, 1.0f, 0.0f, 1.0f }, false },
        { Kind::blockValues, { 0, 5, 1, 1.0f, 0.0f, 1.0f }, false },
        { Kind::blockValues, { 0, 1, 1, nan, 0.0f, 1.0f }, false },
        { Kind::blockValues, { 0, 1, 1, 1.0f, nan, 1.0f }, false },
        { Kind::globalValues, { 0, 1, 12, 1.0f, 0.0f, 1.0f }, true },
        { Kind::globalValues, { 0, 1, 13, 1.0f, 0.0f, 1.0f }, true },
        { Kind::globalValues, { 0, 1, 1, 1.0f, 0.0f, 1.0f }, false },
        { Kind::pitchBend, { 0, 1, 14, 1.0f, 0.0f, 1.0f }, true },
        { Kind::pitchBend, { 0, 1, 15, 1.0f, 0.0f, 1.0f }, false },
        { Kind::controlChange, { 0, 1, 0, 1.0f, 0.0f, 1.0f }, true },
        { Kind::controlChange, { 0, 1, 127, 1.0f, 0.0f, 1.0f }, true },
        { Kind::controlChange, { 0, 1, -1, 1.0f, 0.0f, 1.0f }, false },
        { Kind::controlChange, { 0, 1, 128, 1.0f, 0.0f, 1.0f }, false },
        { Kind::controlChange, { 0, 1, 7, 1.0f, 0.0f, std::numeric_limits<float>::infinity() }, false },
    };

    for (const auto& c : cases)
    {
        ModAssignmentList list (c.kind);
        // add reports whether the entry was taken, and a refused entry must leave the list empty;
        // NaN depth or min and an infinite range are all refused.
        EXPECT_EQ (list.add (c.assignment), c.taken) << (int) c.kind << " target " << c.assignment.target;
        EXPECT_EQ (list.size(), c.taken ? 1 : 0);
    }
}
