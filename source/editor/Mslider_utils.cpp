/*
 * The constructor fills the kind-to-row table once, and rowKind only looks kinds up in it.
 */
#include "editor/Mslider_utils.h"

Mslider_utils::Mslider_utils()
{
    rowKinds.max_load_factor (1.0f);
    rowKinds = { { MsliderParam::pitch, 0 },    { MsliderParam::stepOnOff, 1 }, { MsliderParam::octave, 2 },
                 { MsliderParam::velocity, 3 }, { MsliderParam::gate, 4 },      { MsliderParam::probability, 5 },
                 { MsliderParam::shift, 6 } };
}

int Mslider_utils::rowKind (int msliderParam) const
{
    const auto found = rowKinds.find (msliderParam);
    // For example stepOnOff, 6, gives row 1. Any value outside the table gives -1.
    return found == rowKinds.end() ? -1 : found->second;
}
