/*
 * Records a drawing edit as an undo step. Each apply writes to the field while it is open, and
 * otherwise to the slot's tree and its sampled table. The size is refreshed at each apply, so that
 * a later apply without the field samples at the size last seen.
 */
#include "pages/modulation/OrvGRX_PointsUndoAction.h"

#include "modulation/GrxData.h"
#include "pages/modulation/OrvGRX_EnvPointsControlField.h"
#include "pages/modulation/OrvGRX_EnvShape.h"
#include "pages/modulation/OrvGRX_PointTree.h"

OrvGRX_PointsUndoAction::OrvGRX_PointsUndoAction (OrvGRX_EnvPointsControlField& f, GrxData& s, int number,
                                                  OrvGRX_PointList pointsBefore, OrvGRX_PointList pointsAfter)
    : field (&f)
    , slot (s)
    , slotNumber (number)
    , width (f.getWidth())
    , height (f.getHeight())
    , before (std::move (pointsBefore))
    , after (std::move (pointsAfter))
{
}

bool OrvGRX_PointsUndoAction::perform()
{
    // exchange returns false on the first call, which the undo manager makes when it records the
    // step, so the edit already on screen is not applied twice; later calls are redos.
    if (std::exchange (recorded, true))
        apply (after);

    return true;
}

bool OrvGRX_PointsUndoAction::undo()
{
    apply (before);
    return true;
}

void OrvGRX_PointsUndoAction::apply (const OrvGRX_PointList& points)
{
    if (field != nullptr)
    {
        // Refreshed so that an apply after the field is gone samples at its last size.
        width = field->getWidth();
        height = field->getHeight();
        field->setPoints (points, true);
        field->handOverNow();
        return;
    }

    // A field that was never laid out leaves no size to sample at, so the slot keeps its drawing.
    if (width < 2 || height < 2)
        return;

    const auto sampled = OrvGRX_EnvShape::sampleFromPoints (points, width, height);
    juce::Array<float> table (sampled.data(), (int) sampled.size());
    slot.replaceDrawing (OrvGRX_PointTree::toTree (points, slotNumber), table);
}
