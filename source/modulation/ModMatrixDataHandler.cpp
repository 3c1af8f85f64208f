#include "modulation/ModMatrixDataHandler.h"

#include "modulation/BlkModTarget.h"

ModMatrixDataHandler::ModMatrixDataHandler (std::array<ModMatrixData, numRows>& matrixRows)
    : rows (matrixRows)
{
}

void ModMatrixDataHandler::processBlock (std::array<ModAssignmentList, numBlocks>& blockLists,
                                         ModAssignmentList& globalList, ModAssignmentList& pitchBendList,
                                         ModAssignmentList& ccList)
{
    slotsRead = 0;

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
                for (auto& list : blockLists)
                    add (list, assignment);
                break;

            case ModMatrixData::destGlobal: add (globalList, assignment); break;

            case ModMatrixData::destPitchBend:
                if (routing.targetType == (int) BlkModTarget::modWheel)
                {
                    assignment.target = 1;
                    add (ccList, assignment);
                }
                else
                {
                    add (pitchBendList, assignment);
                }
                break;

            case ModMatrixData::destControlChange:
                assignment.target = routing.controller;
                add (ccList, assignment);
                break;

            default:
                if (juce::isPositiveAndBelow (routing.destination, numBlocks))
                    add (blockLists[(size_t) routing.destination], assignment);
                break;
        }
    }
}
