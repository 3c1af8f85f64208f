/*
 * Keeps one child EnvControlPoint per envelope point and turns presses and drags on the field and
 * its points into edits of that list. A gesture snapshots the points at the press in pressBefore;
 * on release, the difference becomes one undo action on the hub's undo manager. loadPoints records
 * whole-list replacements in the same way, at once. Each paint sorts the children left to right,
 * rebuilds the curve through OrvGRX_EnvShape and restarts the hand-over timer. When that timer
 * fires, an edited drawing is sampled into a table for the slot, and the page refreshes its tree.
 * setValueTreeMaster loads without flagging an edit, so showing a slot never writes back into it.
 */
#include "pages/modulation/OrvGRX_EnvPointsControlField.h"

#include "editor/OrvEditorHub.h"
#include "modulation/GrxData.h"
#include "params/OrvParamBase.h"
#include "pages/modulation/OrvGRX_PointEdits.h"
#include "pages/modulation/OrvGRX_PointTree.h"
#include "pages/modulation/OrvGRX_PointsUndoAction.h"
#include "pages/modulation/OrvMod2_GrxPanel.h"

namespace
{
const juce::Colour gridColour (0xff353535);
const juce::Colour outlineColour (0xff656565);

struct ControlPointXComparator
{
    static int compareElements (const EnvControlPoint* a, const EnvControlPoint* b)
    {
        // Points are compared by the integer centre of their bounds; equal centres give 0, and the
        // sort call keeps such points in their current order.
        const auto ax = a->getX() + a->getWidth() / 2, bx = b->getX() + b->getWidth() / 2;
        return ax < bx ? -1 : (bx < ax ? 1 : 0);
    }
};
}

OrvGRX_EnvPointsControlField::OrvGRX_EnvPointsControlField()
{
    drawnPath.preallocateSpace (2000);
    samplingPath.preallocateSpace (2000);
    // The field starts with one default point (left edge, bottom, break), so the list is never
    // empty before the first load, as setPoints requires.
    addPointComponent (OrvGRX_EnvPoint {});
    // The tree exists before any load; with no parent page yet, it carries slot number 1.
    updateValueTreeState();
}

OrvGRX_EnvPointsControlField::~OrvGRX_EnvPointsControlField()
{
    stopTimer();

    // The field listens to every point's moves, so it detaches before the owned array deletes
    // them.
    for (auto* point : points)
        point->removeComponentListener (this);
}

int OrvGRX_EnvPointsControlField::slotNumber() const
{
    // The page's slot index starts at 0, so index 2 gives slot number 3.
    if (const auto* page = findParentComponentOfClass<OrvMod2_GrxPanel>())
        return page->getSlotIndex() + 1;

    return 1;
}

OrvGRX_PointList OrvGRX_EnvPointsControlField::getPoints() const
{
    OrvGRX_PointList list;
    list.reserve ((size_t) points.size());

    for (const auto* point : points)
        list.push_back (point->point);

    return list;
}

void OrvGRX_EnvPointsControlField::addPointComponent (const OrvGRX_EnvPoint& point)
{
    auto* component = points.add (std::make_unique<EnvControlPoint> (*this, point));
    component->colour = baseColor;
    component->addComponentListener (this);
    addAndMakeVisible (component);
}

void OrvGRX_EnvPointsControlField::setPoints (const OrvGRX_PointList& newPoints, bool asEdit)
{
    jassert (! newPoints.empty());

    // An empty list is refused in release builds too, so the field never loses its last point. An
    // equal list returns before anything is flagged or relaid.
    if (newPoints.empty() || newPoints == getPoints())
        return;

    {
        // Components are reused: surplus ones are trimmed from the end, and the rest are
        // overwritten in order. For example, 5 shown and 3 new: the last two go and the first
        // three take the new values.
        const juce::ScopedLock sl (lock);

        while (points.size() > (int) newPoints.size())
        {
            points.getLast()->removeComponentListener (this);
            points.removeLast();
        }

        for (size_t i = 0; i < newPoints.size(); ++i)
        {
            if ((int) i < points.size())
                points[(int) i]->point = newPoints[i];
            else
                addPointComponent (newPoints[i]);
        }
    }

    if (asEdit)
        edited = true;

    // resized places every point from its fractions, which moves overwritten and appended
    // components to their new spots.
    resized();
    repaint();
}

void OrvGRX_EnvPointsControlField::setValueTreeMaster (const juce::ValueTree& tree)
{
    // The deep copy keeps the field's later tree changes away from the caller's tree.
    auto copy = tree.createCopy();

    edited = false;
    // A pending gesture snapshot is dropped, so a release after the load cannot record an undo
    // step against the old points.
    pressBefore.reset();

    // A tree without points keeps the points shown and only rebuilds the field's tree from them.
    if (copy.getNumChildren() == 0)
    {
        updateValueTreeState();
        return;
    }

    setPoints (OrvGRX_PointTree::fromTree (copy), false);
    pointTree = copy;
}

void OrvGRX_EnvPointsControlField::setStateFromString (const juce::String& text)
{
    // Unreadable text yields nothing, so the points and the undo history stay untouched.
    if (const auto drawing = OrvGRX_PointTree::fromText (text))
        loadPoints (drawing->points);
}

void OrvGRX_EnvPointsControlField::updateValueTreeState()
{
    // The tree is rebuilt from the points in list order, stamped with the current slot number.
    pointTree = OrvGRX_PointTree::toTree (getPoints(), slotNumber());
}

void OrvGRX_EnvPointsControlField::addPresetNameSource (juce::Value source) { presetName.referTo (source); }

void OrvGRX_EnvPointsControlField::getStateAsString (juce::String& text, const juce::String& name)
{
    text = OrvGRX_PointTree::toClipboardText (getPoints(), slotNumber(), name);
}

void OrvGRX_EnvPointsControlField::clearAllPoints()
{
    loadPoints (OrvGRX_PointEdits::cleared());
    // This writes through to whatever value was shared by addPresetNameSource, if any.
    presetName = "init*";
}

// The generator is a member, so successive randomisations continue one sequence.
void OrvGRX_EnvPointsControlField::randomizeBreakCurvePoints() { loadPoints (OrvGRX_PointEdits::randomised (random)); }

void OrvGRX_EnvPointsControlField::shiftBreakCurvePoints (bool toTheLeft)
{
    loadPoints (OrvGRX_PointEdits::shifted (getPoints(), toTheLeft));
}

void OrvGRX_EnvPointsControlField::loadPoints (const OrvGRX_PointList& newPoints)
{
    // The snapshot is taken before the replacement so the undo action can hold both states.
    const auto before = getPoints();
    setPoints (newPoints, true);
    recordEdit (before);
}

void OrvGRX_EnvPointsControlField::recordEdit (OrvGRX_PointList before)
{
    // The snapshot is cleared even when nothing changed, so each gesture is recorded at most once.
    pressBefore.reset();
    auto after = getPoints();

    // An unchanged list records no step and does not itself flag an edit.
    if (after == before)
        return;

    edited = true;
    repaint();
    const auto* page = findParentComponentOfClass<OrvMod2_GrxPanel>();

    // Without a page or hub the edit stays flagged but gets no undo step.
    if (page == nullptr || page->getHub() == nullptr)
        return;

    auto& undoManager = page->getHub()->getParamBase().getUndoManager();
    // A fresh transaction makes every recorded edit its own undo step; the undo manager takes
    // ownership of the action.
    undoManager.beginNewTransaction();
    undoManager.perform (
        new OrvGRX_PointsUndoAction (*this, *page->getSlotData(), slotNumber(), std::move (before), std::move (after)));
}

EnvControlPoint* OrvGRX_EnvPointsControlField::pointAtPosition (juce::Point<int> position) const
{
    // The first child in list order whose square contains the position wins; after a paint, that
    // is the leftmost of any overlapping points.
    for (auto* point : points)
        if (point->getBounds().contains (position))
            return point;

    return nullptr;
}

void OrvGRX_EnvPointsControlField::pressStarted() { pressBefore = getPoints(); }

void OrvGRX_EnvPointsControlField::popupPress (const juce::MouseEvent& inField)
{
    // The snapshot is taken even when the press adds a point, so the field's later mouseUp records
    // the addition as one step.
    pressStarted();
    auto* point = pointAtPosition (inField.getPosition());

    if (point == nullptr)
    {
        // A popup press on empty space adds a break point there; the release on the field then
        // records it.
        addingControlCurvePoint (inField, true);
        return;
    }

    const auto before = *pressBefore;
    const auto index = points.indexOf (point);
    // A curve point is treated as removed only while other points exist; removal also shortens the
    // list, so the index may fall past its end.
    const auto removes = ! point->point.breakFlag && points.size() > 1;
    setPoints (OrvGRX_PointEdits::afterPopupOnPoint (before, index), true);

    // A removed point gets no release: the edit is complete now.
    if (removes)
        recordEdit (before);
    else if (index >= 0 && index < points.size())
        points[index]->repaint();
}

// Dragging flags the edit at once, so a repaint during the drag can already hand the drawing over.
void OrvGRX_EnvPointsControlField::pointDragged() { edited = true; }

void OrvGRX_EnvPointsControlField::pointerReleased (juce::Point<int> inField, EnvControlPoint* dropped)
{
    // A dropped point takes its fractions from where its square now sits. A plain release
    // refreshes whichever point lies under the pointer.
    if (dropped != nullptr)
        takePlaceFromBounds (*dropped);
    else
        updateControlPointAtLocation (inField);

    // Only a gesture with a live snapshot is recorded; a load in between clears it.
    if (pressBefore.has_value())
        recordEdit (std::move (*pressBefore));
}

void OrvGRX_EnvPointsControlField::mouseDown (const juce::MouseEvent& e)
{
    // A popup press on the field adds or edits a point; a plain press only starts a gesture.
    if (EnvControlPoint::isPopupPress (e))
        popupPress (e);
    else
        pressStarted();
}

void OrvGRX_EnvPointsControlField::mouseUp (const juce::MouseEvent& e) { pointerReleased (e.getPosition()); }

void OrvGRX_EnvPointsControlField::addingControlCurvePoint (const juce::MouseEvent& e, bool breakFlag)
{
    const auto w = getWidth(), h = getHeight();
    // The point is appended as a default first, then given its place and bounds directly, without
    // a full relayout.
    addPointComponent (OrvGRX_EnvPoint {});
    auto* point = points.getLast();
    point->point = OrvGRX_PointEdits::pointAt ((float) e.x, (float) e.y, w, h, breakFlag);

    // For example, with a field 400 by 200, point size 18 and fractions 0.5 and 0.25, the centre
    // is (200, 50) and the bounds are (191, 41, 18, 18).
    const auto cx = juce::roundToInt ((float) w * point->point.xfactor);
    const auto cy = juce::roundToInt ((float) h * point->point.yfactor);
    point->setBounds (cx - pointSize / 2, cy - pointSize / 2, pointSize, pointSize);
    edited = true;
    repaint();
}

void OrvGRX_EnvPointsControlField::updateControlPointAtLocation (juce::Point<int> position)
{
    // The position is clamped into the field, so a release outside it still finds a point on the
    // edge.
    position = { juce::jlimit (0, getWidth(), position.x), juce::jlimit (0, getHeight(), position.y) };

    if (auto* point = pointAtPosition (position))
        takePlaceFromBounds (*point);
}

void OrvGRX_EnvPointsControlField::takePlaceFromBounds (EnvControlPoint& point)
{
    const auto bounds = point.getBounds().toFloat();
    // pointAt rebuilds the point from its square's centre, keeping its break or curve kind.
    point.point = OrvGRX_PointEdits::pointAt (bounds.getCentreX(), bounds.getCentreY(), getWidth(), getHeight(),
                                              point.point.breakFlag);
}

void OrvGRX_EnvPointsControlField::updateCompColor()
{
    for (auto* point : points)
    {
        point->colour = baseColor;
        point->repaint();
    }

    repaint();
}

void OrvGRX_EnvPointsControlField::resize_guiBounds()
{
    guiBounds = getLocalBounds();
    guiBoundsF = guiBounds.toFloat();
    const auto h = (float) getHeight();
    // The curve is 1.1% of the height thick, and at least 1 px: a height of 200 gives 2.2.
    curveThickness = juce::jmax (1.0f, 0.011f * h);
    pointSize = OrvGRX_EnvShape::pointSize (getHeight());

    gridPath.clear();
    gridPath.addRectangle (guiBoundsF);

    // Seven inner rows and fifteen inner columns divide the outlined field into 8 by 16 cells.
    for (int k = 1; k < 8; ++k)
    {
        const auto y = guiBoundsF.getHeight() * (float) k / 8.0f;
        gridPath.startNewSubPath (0.0f, y);
        gridPath.lineTo (guiBoundsF.getWidth(), y);
    }

    for (int k = 1; k < 16; ++k)
    {
        const auto x = guiBoundsF.getWidth() * (float) k / 16.0f;
        gridPath.startNewSubPath (x, 0.0f);
        gridPath.lineTo (x, guiBoundsF.getHeight());
    }

    createBgImg();
}

void OrvGRX_EnvPointsControlField::createBgImg()
{
    // The image is at least 1 by 1, so a field with no size still gets a valid image to draw.
    gridImage = juce::Image (juce::Image::RGB, juce::jmax (1, getWidth()), juce::jmax (1, getHeight()), false);
    juce::Graphics g (gridImage);
    g.fillAll (colorTheme->backgroundColour.darker (0.35f));
    g.setColour (gridColour);
    g.strokePath (gridPath, juce::PathStrokeType (1.0f));
}

void OrvGRX_EnvPointsControlField::resized()
{
    resize_guiBounds();

    // Every point's square is rebuilt from its stored fractions at the new size.
    for (auto* point : points)
        point->setBounds (OrvGRX_EnvShape::pointBounds (point->point, getWidth(), getHeight()));
}

void OrvGRX_EnvPointsControlField::paint (juce::Graphics& g)
{
    g.fillAll (colorTheme->backgroundColour.darker (0.35f));
    g.drawImageAt (gridImage, 0, 0);

    // Sorting here keeps the list left to right, which getPoints, the tree and pointAtPosition
    // then follow.
    if (points.size() > 1)
    {
        ControlPointXComparator comparator;
        points.sort (comparator, true);
    }

    drawEnvLine (g);
    g.setColour (outlineColour);
    g.drawRect (guiBoundsF, 1.0f);
}

void OrvGRX_EnvPointsControlField::updateLineDrawList()
{
    std::vector<std::pair<bool, juce::Rectangle<int>>> squares;
    squares.reserve ((size_t) points.size());

    // The pairs are built in list order; linesFromBounds sorts them by centre itself.
    for (const auto* point : points)
        squares.emplace_back (point->point.breakFlag, point->getBounds());

    lineList = OrvGRX_EnvShape::linesFromBounds (squares);
}

void OrvGRX_EnvPointsControlField::drawEnvLine (juce::Graphics& g)
{
    updateLineDrawList();
    OrvGRX_EnvShape::buildPath (lineList, getWidth(), getHeight(), drawnPath);

    g.setColour (baseColor.brighter (0.5f).withAlpha (0.8f));
    g.strokePath (drawnPath, juce::PathStrokeType (curveThickness));
    g.setColour (baseColor.brighter (0.1f).withAlpha (0.09f));
    g.fillPath (drawnPath);

    // Every paint restarts the timer, so a hand-over waits until 50 ms pass without a repaint
    // rather than firing on each frame of a drag.
    startTimer (handOverDelayMs);
}

void OrvGRX_EnvPointsControlField::sampleInto (juce::Array<float>& table)
{
    updateLineDrawList();
    // The sampling uses its own path, so the drawn path is untouched; it is closed so the bottom
    // edge ends the outline.
    OrvGRX_EnvShape::buildPath (lineList, getWidth(), getHeight(), samplingPath);
    samplingPath.closeSubPath();
    table.resize (OrvGRX_EnvShape::tableSize);
    OrvGRX_EnvShape::sample (samplingPath, getWidth(), getHeight(), table.getRawDataPointer());
}

void OrvGRX_EnvPointsControlField::timerCallback()
{
    stopTimer();
    handOverNow();
}

void OrvGRX_EnvPointsControlField::handOverNow()
{
    stopTimer();

    // The edited flag stays set when the field is too small or no slot is found, so a later paint
    // retries.
    if (! edited || getWidth() < 2 || getHeight() < 2)
        return;

    auto* page = findParentComponentOfClass<OrvMod2_GrxPanel>();
    auto* slot = page != nullptr ? page->getSlotData() : nullptr;

    if (slot == nullptr)
        return;

    juce::Array<float> table;
    sampleInto (table);
    // The slot takes the 1024-value table first; the page then refreshes its tree.
    slot->setEnvValList (table);
    page->updateValueTree();
    edited = false;
    ++handOvers;
}

void OrvGRX_EnvPointsControlField::componentMovedOrResized (juce::Component&, bool wasMoved, bool)
{
    // Only a moved point repaints the curve, and that paint restarts the hand-over timer.
    if (wasMoved)
        repaint();
}
