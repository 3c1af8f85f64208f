#pragma once

#include "modulation/ModAssignmentList.h"
#include "modulation/ModMatrixData.h"

#include <array>

// Turns the eight matrix rows into the per-destination assignment lists once per host block. No
// row is routed yet, so the lists the caller emptied stay empty.
class ModMatrixDataHandler
{
public:
    static constexpr int numRows = 8;
    static constexpr int numBlocks = 8;

    explicit ModMatrixDataHandler (std::array<ModMatrixData, numRows>& matrixRows);

    void processBlock (std::array<ModAssignmentList, numBlocks>& blockLists,
                       ModAssignmentList& globalList,
                       ModAssignmentList& pitchBendList,
                       ModAssignmentList& ccList);

private:
    std::array<ModMatrixData, numRows>& rows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModMatrixDataHandler)
};
