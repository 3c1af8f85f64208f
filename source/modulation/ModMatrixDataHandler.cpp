/*
 * Rebuilds the per-destination assignment lists from the matrix rows, at most once per block and
 * only when some row's change count differs from the counts the lists were built from.
 * processBlock compares the counts and calls rebuild. rebuild clears every list and slotsRead,
 * then passes each active row to add in row order.
 */
#include "modulation/ModMatrixDataHandler.h"

#include "modulation/BlkModTarget.h"

ModMatrixDataHandler::ModMatrixDataHandler (std::array<ModMatrixData, numRows>& matrixRows)
    : rows (matrixRows)
{
}

void ModMatrixDataHandler::processBlock() noexcept
{
    // Taken before the lists are built from the rows, so that a change in between builds again
    // next time. The differing counts of all rows are gathered without a branch: most blocks see none.
    std::array<juce::uint32, numRows> counts;
    // Before the first build, differs starts at 1, so the first block always builds, even though
    // the zero-filled builtFrom may equal every count.
    juce::uint32 differs = built ? 0 : 1;

    for (size_t r = 0; r < (size_t) numRows; ++r)
    {
        counts[r] = rows[r].getChangeCount();
        // XOR is zero only for equal counts, and OR keeps any set bit, so one differing row is
        // enough to rebuild.
        differs |= counts[r] ^ builtFrom[r];
    }

    if (differs == 0)
        return;

    builtFrom = counts;
    built = true;
    rebuild();
}

void ModMatrixDataHandler::rebuild() noexcept
{
    // Cleared with the lists, so a slot that only a removed row read loses its bit.
    slotsRead = 0;

    for (auto& list : blocks)
        list.clear();
    global.clear();
    pitchBend.clear();
    controllers.clear();

    for (int r = 0; r < numRows; ++r)
    {
        const auto& row = rows[(size_t) r];
        const auto routing = row.getRouting();

        if (routing.destination == ModMatrixData::destInactive)
            continue;

        ModAssignment assignment {
            r, routing.source, routing.targetType, routing.depth, row.getMin(), row.getRange()
        };

        switch (routing.destination)
        {
            case ModMatrixData::destAllBlocks:
                for (auto& list : blocks)
                    add (list, assignment);
                break;

            case ModMatrixData::destGlobal: add (global, assignment); break;

            case ModMatrixData::destPitchBend:
                if (routing.targetType == (int) BlkModTarget::modWheel)
                {
                    assignment.target = 1;
                    add (controllers, assignment);
                }
                else
                {
                    add (pitchBend, assignment);
                }
                break;

            case ModMatrixData::destControlChange:
                assignment.target = routing.controller;
                add (controllers, assignment);
                break;

            default:
                // Any other destination below 0 or at numBlocks and above adds the row to no list.
                if (juce::isPositiveAndBelow (routing.destination, numBlocks))
                    add (blocks[(size_t) routing.destination], assignment);
                break;
        }
    }
}
