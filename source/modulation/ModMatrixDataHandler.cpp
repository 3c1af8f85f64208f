#include "modulation/ModMatrixDataHandler.h"

#include "modulation/BlkModTarget.h"

ModMatrixDataHandler::ModMatrixDataHandler (std::array<ModMatrixData, numRows>& matrixRows)
    : rows (matrixRows)
{
}

void ModMatrixDataHandler::processBlock (std::array<ModAssignmentList, numBlocks>& blockLists,
                                         ModAssignmentList& globalList,
                                         ModAssignmentList& pitchBendList,
                                         ModAssignmentList& ccList)
{
    for (int r = 0; r < numRows; ++r)
    {
        const auto& row = rows[(size_t) r];
        const auto routing = row.getRouting();

        if (routing.destination == ModMatrixData::destInactive)
            continue;

        ModAssignment assignment { r, routing.source, routing.targetType, routing.depth, row.min.load(), row.range.load() };

        switch (routing.destination)
        {
            case ModMatrixData::destAllBlocks:
                for (auto& list : blockLists)
                    list.add (assignment);
                break;

            case ModMatrixData::destGlobal:
                globalList.add (assignment);
                break;

            case ModMatrixData::destPitchBend:
                if (routing.targetType == (int) BlkModTarget::modWheel)
                {
                    assignment.target = 1;
                    ccList.add (assignment);
                }
                else
                {
                    pitchBendList.add (assignment);
                }
                break;

            case ModMatrixData::destControlChange:
                assignment.target = routing.controller;
                ccList.add (assignment);
                break;

            default:
                if (juce::isPositiveAndBelow (routing.destination, numBlocks))
                    blockLists[(size_t) routing.destination].add (assignment);
                break;
        }
    }
}
