#include "modulation/ModMatrixDataHandler.h"

#include "modulation/BlkModTarget.h"

#include <cstring>

ModMatrixDataHandler::ModMatrixDataHandler (std::array<ModMatrixData, numRows>& matrixRows)
    : rows (matrixRows)
{
}

ModMatrixDataHandler::RowState ModMatrixDataHandler::stateOf (const ModMatrixData& row) noexcept
{
    // By their bits, so that a value that is not a number still equals itself.
    auto bitsOf = [] (float value)
    {
        juce::uint32 bits;
        std::memcpy (&bits, &value, sizeof (bits));
        return bits;
    };

    return { row.getRoutingWord(), bitsOf (row.min.load()), bitsOf (row.range.load()) };
}

void ModMatrixDataHandler::processBlock() noexcept
{
    // Taken before the lists are built from the rows, so that a change in between builds again
    // next time. The differing bits of all rows are gathered without a branch: most blocks see none.
    std::array<RowState, numRows> states;
    juce::uint64 differs = built ? 0 : 1;

    for (size_t r = 0; r < (size_t) numRows; ++r)
    {
        states[r] = stateOf (rows[r]);
        differs |= (states[r].routing ^ builtFrom[r].routing) | (states[r].min ^ builtFrom[r].min)
                 | (states[r].range ^ builtFrom[r].range);
    }

    if (differs == 0)
        return;

    builtFrom = states;
    built = true;
    rebuild();
}

void ModMatrixDataHandler::rebuild() noexcept
{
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
            r, routing.source, routing.targetType, routing.depth, row.min.load(), row.range.load()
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
                if (juce::isPositiveAndBelow (routing.destination, numBlocks))
                    add (blocks[(size_t) routing.destination], assignment);
                break;
        }
    }
}
