#include "modulation/ModMatrixDataHandler.h"

ModMatrixDataHandler::ModMatrixDataHandler (std::array<ModMatrixData, numRows>& matrixRows)
    : rows (matrixRows)
{
}

void ModMatrixDataHandler::processBlock (std::array<ModAssignmentList, numBlocks>&,
                                         ModAssignmentList&,
                                         ModAssignmentList&,
                                         ModAssignmentList&)
{
}
