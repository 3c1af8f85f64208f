#pragma once

#include "modulation/ModAssignmentList.h"
#include "modulation/ModMatrixData.h"
#include "params/ParamLayout.h"

#include <array>

// Turns the eight matrix rows into the per-destination assignment lists once per host block: each
// active row, in row order, goes to the list of its destination (a row aimed at all blocks to each
// of the eight block lists). Audio thread; reads each row's routing once and allocates nothing.
class ModMatrixDataHandler
{
public:
    static constexpr int numRows = ParamLayout::numMatrixRows;
    static constexpr int numBlocks = ParamLayout::numBlocks;

    explicit ModMatrixDataHandler (std::array<ModMatrixData, numRows>& matrixRows);

    // The caller empties the lists first.
    void processBlock (std::array<ModAssignmentList, numBlocks>& blockLists, ModAssignmentList& globalList,
                       ModAssignmentList& pitchBendList, ModAssignmentList& ccList);

    // The slots that the lists of the last processBlock read: bit s for slot s + 1.
    int getSlotsRead() const noexcept { return slotsRead; }

private:
    void add (ModAssignmentList& list, const ModAssignment& assignment) noexcept
    {
        // Without a branch; add refuses any source outside 1..4, and the mask keeps the shift defined.
        slotsRead |= (int) list.add (assignment) << ((assignment.source - 1) & 3);
    }

    std::array<ModMatrixData, numRows>& rows;
    int slotsRead = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModMatrixDataHandler)
};
