#pragma once

#include "pages/modulation/OrvGRX_EnvPoint.h"

#include <juce_gui_basics/juce_gui_basics.h>

class GrxData;
class OrvGRX_EnvPointsControlField;

// One edit of a drawing as an undo step: the points before and after it. Undo and redo show them in the
// field and store them in the slot at once; once the field is gone (the editor closed), they go to the slot's
// tree and table directly, sampled at the field's last size, and a page opened since shows them.
class OrvGRX_PointsUndoAction : public juce::UndoableAction
{
public:
    OrvGRX_PointsUndoAction (OrvGRX_EnvPointsControlField& field, GrxData& slot, int slotNumber,
                             OrvGRX_PointList before, OrvGRX_PointList after);

    // The edit is already shown when the step is recorded: only a redo applies it.
    bool perform() override;
    bool undo() override;

private:
    juce::Component::SafePointer<OrvGRX_EnvPointsControlField> field;
    GrxData& slot;
    int slotNumber, width, height;
    OrvGRX_PointList before, after;
    bool recorded = false;

    void apply (const OrvGRX_PointList& points);
};
