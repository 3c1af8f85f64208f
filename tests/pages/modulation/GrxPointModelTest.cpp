/*
 * Tests the pure point model. It covers popup edits, shifting, randomising, pointer positions and
 * clearing in OrvGRX_PointEdits, and conversions between point lists and value trees, text, preset
 * XML and clipboard text in OrvGRX_PointTree. Text reading is checked for refusing malformed or
 * entity-bearing XML, for a fallback point when a drawing is empty, for a cap of maxPoints points,
 * and for a bound on allocations when texts are long.
 */
#include "pages/modulation/OrvGRX_PointEdits.h"
#include "pages/modulation/OrvGRX_PointTree.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace
{
OrvGRX_EnvPoint point (float x, float y, bool breakFlag = true) { return { x, y, breakFlag }; }
}

TEST (GrxPointEdits, PopupPressTurnsBreakIntoCurveThenRemovesItButNeverTheLast)
{
    const OrvGRX_PointList two { point (0.1f, 0.5f), point (0.6f, 0.4f) };

    // A popup on a break point turns it into a curve point in place, with x unchanged.
    auto once = OrvGRX_PointEdits::afterPopupOnPoint (two, 1);
    ASSERT_EQ (once.size(), 2u);
    EXPECT_FALSE (once[1].breakFlag);
    EXPECT_EQ (once[1].xfactor, 0.6f);

    // A popup on a curve point removes it.
    const auto twice = OrvGRX_PointEdits::afterPopupOnPoint (once, 1);
    ASSERT_EQ (twice.size(), 1u);
    EXPECT_EQ (twice[0], two[0]);

    const OrvGRX_PointList lastCurve { point (0.3f, 0.3f, false) };
    // The only remaining point is never removed, whether it is a curve or a break point, and an
    // index past the end changes nothing.
    EXPECT_EQ (OrvGRX_PointEdits::afterPopupOnPoint (lastCurve, 0), lastCurve);
    EXPECT_EQ (OrvGRX_PointEdits::afterPopupOnPoint (twice, 0), twice);
    EXPECT_EQ (OrvGRX_PointEdits::afterPopupOnPoint (two, 5), two);
}

TEST (GrxPointEdits, ShiftWrapsAroundTheEdgesAndKeepsYInside)
{
    struct Case
    {
        float x, y;
        bool left;
        float expectedX, expectedY;
    };

    // Each shift moves x by 0.01 and wraps around: 0.995 + 0.01 = 1.005 becomes 0.005, and 0.004 −
    // 0.01 = −0.006 becomes 0.994. y is kept between 0.00001 and 0.9999, even when it started on
    // an edge.
    const Case cases[] = {
        { 0.995f, 0.5f, false, 0.005f, 0.5f }, { 0.004f, 0.5f, true, 1.0f - 0.006f, 0.5f },
        { 0.5f, 0.0f, true, 0.49f, 0.00001f }, { 0.5f, 1.0f, false, 0.51f, 0.9999f },
        { 0.0f, 0.2f, true, 0.99f, 0.2f },     { 1.0f, 0.2f, false, 0.01f, 0.2f },
    };

    for (const auto& c : cases)
    {
        const auto moved = OrvGRX_PointEdits::shifted ({ point (c.x, c.y, false) }, c.left);
        EXPECT_NEAR (moved[0].xfactor, c.expectedX, 1.0e-6f) << c.x;
        EXPECT_NEAR (moved[0].yfactor, c.expectedY, 1.0e-7f);
        // Shifting keeps the point's flag.
        EXPECT_FALSE (moved[0].breakFlag);
    }
}

TEST (GrxPointEdits, RandomiseGivesTwoToElevenBreakPointsThenOneToThatManyCurvePoints)
{
    juce::Random random;
    std::set<int> breakCounts;

    for (int round = 0; round < 300; ++round)
    {
        const auto points = OrvGRX_PointEdits::randomised (random);
        const auto breaks = (int) std::count_if (points.begin(), points.end(), [] (auto& p) { return p.breakFlag; });
        const auto curves = (int) points.size() - breaks;

        ASSERT_GE (breaks, 2);
        ASSERT_LE (breaks, 11);
        ASSERT_GE (curves, 1);
        ASSERT_LE (curves, breaks);
        // Break points come first, then the curve points.
        ASSERT_TRUE (std::is_partitioned (points.begin(), points.end(), [] (auto& p) { return p.breakFlag; }));

        for (const auto& p : points)
            ASSERT_TRUE (p.xfactor >= 0.0f && p.xfactor < 1.0f && p.yfactor >= 0.0f && p.yfactor < 1.0f);

        breakCounts.insert (breaks);
    }

    // Over 300 rounds more than five distinct break counts must appear, so the count varies rather
    // than sticking near one value.
    EXPECT_EQ (breakCounts.count (1), 0u);
    EXPECT_GT (breakCounts.size(), 5u);
}

TEST (GrxPointEdits, PointerPositionsAreKeptToTheMouseLimits)
{
    // Positions are scaled by the field size and clamped: (−5, 250) in 400 by 200 gives (0, 1),
    // and (100, 50) gives (0.25, 0.25). At x 0 a curve point is kept at 0.005, while a break point
    // may reach 0.
    EXPECT_EQ (OrvGRX_PointEdits::pointAt (-5.0f, 250.0f, 400, 200, true), point (0.0f, 1.0f, true));
    EXPECT_EQ (OrvGRX_PointEdits::pointAt (0.0f, -3.0f, 400, 200, false), point (0.005f, 0.0f, false));
    EXPECT_EQ (OrvGRX_PointEdits::pointAt (100.0f, 50.0f, 400, 200, true), point (0.25f, 0.25f, true));
    EXPECT_EQ (OrvGRX_PointEdits::cleared(), OrvGRX_PointList { point (0.0f, 1.0f, true) });
}

TEST (GrxPointTree, TreeKeepsThePointsInOrderUnderTheSlotsName)
{
    const OrvGRX_PointList points { point (0.25f, 0.5f), point (0.75f, 0.125f, false) };
    // The slot number becomes the tree's name, grx3, and the children are named poinst1 and
    // poinst2 in order.
    const auto tree = OrvGRX_PointTree::toTree (points, 3);

    EXPECT_EQ (tree.getType().toString(), "grx3");
    ASSERT_EQ (tree.getNumChildren(), 2);
    EXPECT_EQ (tree.getChild (1).getType().toString(), "poinst2");
    EXPECT_EQ (OrvGRX_PointTree::fromTree (tree), points);
    // The tree survives a round trip through XML unchanged.
    EXPECT_EQ (OrvGRX_PointTree::fromTree (juce::ValueTree::fromXml (*tree.createXml())), points);
}

TEST (GrxPointTree, ReadingTakesChildrenByPositionAndRefusesWhatIsNotAPoint)
{
    // Neither the child tags nor the root's name matter, since children are read by position.
    const auto drawing = OrvGRX_PointTree::fromText (R"(<anything presetname="p">
        <a xfactor="0.5" yfactor="0.5" breakflag="1"/>
        <b xfactor="0.6" yfactor="0.5" breakflag="0"/>
        <c xfactor="0.7" yfactor="0.5"/>
        <d xfactor="0.8" yfactor="0.5" breakflag="true"/>
        <e xfactor="nan" yfactor="0.5" breakflag="1"/>
        <f xfactor="0.9" yfactor="inf" breakflag="1"/>
        <g xfactor="-2" yfactor="7" breakflag="2"/>
    </anything>)");

    ASSERT_TRUE (drawing.has_value());
    EXPECT_EQ (drawing->presetName, "p");
    // Seven children give five points. breakflag counts as set for "1" but not for "0", a missing
    // flag or "true", and the list ends in a bottom-left break point.
    const OrvGRX_PointList expected { point (0.5f, 0.5f, true), point (0.6f, 0.5f, false), point (0.7f, 0.5f, false),
                                      point (0.8f, 0.5f, false), point (0.0f, 1.0f, true) };
    EXPECT_EQ (drawing->points, expected);
}

TEST (GrxPointTree, BadTextIsRefusedAndAnEmptyDrawingFallsBackToTheBottomLeft)
{
    // Empty text, text that is not XML, unclosed XML and a document type that declares an entity
    // are all refused.
    for (const auto* text :
         { "", "not xml", "<grx1><poinst1 xfactor=\"0.5\"", "<!DOCTYPE x [<!ENTITY a \"b\">]><grx1/>" })
        EXPECT_FALSE (OrvGRX_PointTree::fromText (text).has_value()) << text;

    const auto empty = OrvGRX_PointTree::fromText ("<grx2/>");
    ASSERT_TRUE (empty.has_value());
    // A drawing with no points falls back to the single bottom-left break point.
    EXPECT_EQ (empty->points, OrvGRX_PointList { point (0.0f, 1.0f, true) });
    EXPECT_EQ (empty->presetName, "");
}

TEST (GrxPointTree, AtMostOneTableOfPointsIsRead)
{
    juce::String text ("<grx1>");

    for (int i = 0; i < 1500; ++i)
        text << "<p xfactor=\"0.5\" yfactor=\"0.5\" breakflag=\"1\"/>";

    const auto drawing = OrvGRX_PointTree::fromText (text + "</grx1>");
    ASSERT_TRUE (drawing.has_value());
    // All 1500 children are in the text, but only maxPoints of them are kept.
    EXPECT_EQ (drawing->points.size(), (size_t) OrvGRX_PointTree::maxPoints);
}

// A pasted or loaded text costs what its kept points cost: the children past them are checked as strictly,
// so a text damaged there is still refused, but nothing is built of them.
TEST (GrxPointTree, ALongTextBuildsNoMoreThanItsKeptPoints)
{
    if (! ScopedAllocationCounter::isAvailable())
        GTEST_SKIP() << "allocations cannot be counted here";

    // Builds a grx1 text with the given number of points, xfactor cycling every 1000 and breakflag
    // alternating, plus optional damage before the closing tag.
    const auto text = [] (int points, const char* damage = "")
    {
        juce::MemoryOutputStream xml;
        xml << "<grx1 presetname=\"long\">";

        for (int i = 0; i < points; ++i)
            xml << "<poinst" << (i + 1) << " xfactor=\"" << (float) (i % 1000) / 1000.0f
                << "\" yfactor=\"0.25\" breakflag=\"" << (i % 2) << "\"/>";

        xml << damage << "</grx1>";
        return xml.toString();
    };

    const auto allocationsReading = [] (const juce::String& xml)
    {
        ScopedAllocationCounter counter;
        const auto drawing = OrvGRX_PointTree::fromText (xml);
        return std::make_pair (counter.getCount(), drawing);
    };

    // Reading exactly maxPoints points sets the allocation cost that a longer text may not exceed.
    const auto [keptCost, kept] = allocationsReading (text (OrvGRX_PointTree::maxPoints));
    ASSERT_TRUE (kept.has_value());
    ASSERT_EQ (kept->points.size(), (size_t) OrvGRX_PointTree::maxPoints);

    const auto [longCost, longDrawing] = allocationsReading (text (16000));
    ASSERT_TRUE (longDrawing.has_value());
    EXPECT_EQ (longDrawing->points, kept->points);
    EXPECT_EQ (longDrawing->presetName, "long");
    // 16000 points allocate no more than maxPoints points do, and the kept points and preset name
    // match.
    EXPECT_LE (longCost, keptCost);

    // Damage after the 2000th child, well past the kept points, still makes the whole text
    // refused.
    for (const auto* damage : { "<p xfactor=\"0.5\"", "<p a=\"&undefined;\"/>", "text", "<p><![CDATA[x]]></p>" })
        EXPECT_FALSE (OrvGRX_PointTree::fromText (text (2000, damage)).has_value()) << damage;
}

TEST (GrxPointTree, PresetAndClipboardTextsCarryTheirAttributesInOrder)
{
    const OrvGRX_PointList points { point (0.5f, 0.25f), point (0.75f, 1.0f, false) };
    // The settings { 0.25, 7, true } become the attributes loopspd_free, loopspd_sync and
    // syncstate, written as 0.25, 7 and 1.
    const auto preset = OrvGRX_PointTree::toPresetXml (points, 2, "bass", { 0.25, 7, true });

    EXPECT_EQ (preset->getTagName(), "grx2");
    ASSERT_EQ (preset->getNumAttributes(), 4);
    const juce::StringArray names { "presetname", "loopspd_free", "loopspd_sync", "syncstate" };
    const juce::StringArray values { "bass", "0.25", "7", "1" };

    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (preset->getAttributeName (i), names[i]);
        EXPECT_EQ (preset->getAttributeValue (i), values[i]);
    }

    const auto* second = preset->getChildElement (1);
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (second->getTagName(), "poinst2");
    EXPECT_EQ (second->getAttributeName (0), "xfactor");
    EXPECT_EQ (second->getAttributeName (1), "yfactor");
    EXPECT_EQ (second->getStringAttribute ("breakflag"), "0");

    const auto clip = OrvGRX_PointTree::toClipboardText (points, 4, "lead");
    // Clipboard text carries an XML declaration and reads back to the same points and preset name.
    EXPECT_TRUE (clip.startsWith ("<?xml"));
    const auto back = OrvGRX_PointTree::fromText (clip);
    ASSERT_TRUE (back.has_value());
    EXPECT_EQ (back->points, points);
    EXPECT_EQ (back->presetName, "lead");
}
