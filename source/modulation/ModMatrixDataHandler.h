#pragma once

#include "modulation/ModAssignmentList.h"
#include "modulation/ModMatrixData.h"
#include "params/ParamLayout.h"

#include <array>

// Turns the eight matrix rows into the per-destination assignment lists once per host block: each
// active row, in row order, goes to the list of its destination (a row aimed at all blocks to each
// of the eight block lists). Audio thread; reads each row's routing once and allocates nothing. The
// lists are worked out again only when a row changed; the engines read them here, in place.
class ModMatrixDataHandler
{
public:
    static constexpr int numRows = ParamLayout::numMatrixRows;
    static constexpr int numBlocks = ParamLayout::numBlocks;

    explicit ModMatrixDataHandler (std::array<ModMatrixData, numRows>& matrixRows);

    // Brings the lists up to the rows as they are now.
    void processBlock() noexcept;

    // The lists of the last processBlock; empty before the first.
    const std::array<ModAssignmentList, numBlocks>& getBlockLists() const noexcept { return blocks; }
    const ModAssignmentList& getGlobalList() const noexcept { return global; }
    const ModAssignmentList& getPitchBendList() const noexcept { return pitchBend; }
    const ModAssignmentList& getControllerList() const noexcept { return controllers; }

    // The slots that the lists of the last processBlock read: bit s for slot s + 1.
    int getSlotsRead() const noexcept { return slotsRead; }

private:
    void rebuild() noexcept;

    void add (ModAssignmentList& list, const ModAssignment& assignment) noexcept
    {
        // Without a branch; add refuses any source outside 1..4, and the mask keeps the shift defined.
        slotsRead |= (int) list.add (assignment) << ((assignment.source - 1) & 3);
    }

    std::array<ModMatrixData, numRows>& rows;
    int slotsRead = 0;

    // The rows' change counts as the lists below were built from them; none until the first block.
    std::array<juce::uint32, numRows> builtFrom {};
    bool built = false;
    std::array<ModAssignmentList, numBlocks> blocks;
    ModAssignmentList global { ModAssignmentList::Kind::globalValues };
    ModAssignmentList pitchBend { ModAssignmentList::Kind::pitchBend };
    ModAssignmentList controllers { ModAssignmentList::Kind::controlChange };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModMatrixDataHandler)
};
