/*
 * Converts point lists to and from the slot's tree, the clipboard text and a preset file's XML.
 * Both writers put the children in list order with names numbered from 1. fromTree is the only
 * reader, so trees, pasted text and preset files all pass through its checks and limits. Text and
 * files are first turned into an element by the session's reader and then into a value tree.
 */
#include "pages/modulation/OrvGRX_PointTree.h"

#include "editor/OrvPresetFile.h"
#include "processor/OrvStateXml.h"

#include <cmath>

namespace
{
const juce::Identifier xfactorId ("xfactor"), yfactorId ("yfactor"), breakflagId ("breakflag");

// The XML twin of toTree, shared by the clipboard and the preset file; breakflag is written as 1
// or 0, which fromTree's integer reading takes back.
std::unique_ptr<juce::XmlElement> pointsXml (const OrvGRX_PointList& points, int slotNumber)
{
    auto xml = std::make_unique<juce::XmlElement> ("grx" + juce::String (slotNumber));

    for (size_t i = 0; i < points.size(); ++i)
    {
        auto* child = xml->createNewChildElement ("poinst" + juce::String ((int) i + 1));
        child->setAttribute (xfactorId, (double) points[i].xfactor);
        child->setAttribute (yfactorId, (double) points[i].yfactor);
        child->setAttribute (breakflagId, points[i].breakFlag ? 1 : 0);
    }

    return xml;
}
}

namespace OrvGRX_PointTree
{
juce::ValueTree toTree (const OrvGRX_PointList& points, int slotNumber)
{
    // The type carries the slot number, for example "grx2" for slot 2, and the children are
    // "poinst1", "poinst2" and so on.
    juce::ValueTree tree ("grx" + juce::String (slotNumber));

    for (size_t i = 0; i < points.size(); ++i)
    {
        juce::ValueTree child ("poinst" + juce::String ((int) i + 1));
        child.setProperty (xfactorId, (double) points[i].xfactor, nullptr);
        child.setProperty (yfactorId, (double) points[i].yfactor, nullptr);
        child.setProperty (breakflagId, points[i].breakFlag, nullptr);
        tree.appendChild (child, nullptr);
    }

    return tree;
}

OrvGRX_PointList fromTree (const juce::ValueTree& tree)
{
    OrvGRX_PointList points;

    for (const auto& child : tree)
    {
        // The limit counts kept points only, so children that are skipped do not use it up.
        if ((int) points.size() >= maxPoints)
            break;

        // Read through their text, so string attributes from XML and numbers stored in a tree are
        // read the same way.
        const auto x = child[xfactorId].toString().getFloatValue();
        const auto y = child[yfactorId].toString().getFloatValue();

        if (! (std::isfinite (x) && std::isfinite (y)))
            continue;

        OrvGRX_EnvPoint point;
        point.xfactor = juce::jlimit (0.0f, 1.0f, x);
        point.yfactor = juce::jlimit (0.0f, 1.0f, y);
        point.breakFlag = child[breakflagId].toString().getIntValue() != 0;
        points.push_back (point);
    }

    // An empty tree, or one whose every child is refused, gives the cleared drawing, so the field
    // always has a point.
    if (points.empty())
        points.push_back (OrvGRX_EnvPoint {});

    return points;
}

std::optional<Drawing> fromText (const juce::String& text)
{
    // A long text costs what its kept points cost.
    const auto element = OrvStateXml::elementFromText (text, nullptr, maxPoints);

    if (! element.has_value())
        return std::nullopt;

    // Cut as the session's preset name is: a name of megabytes would be drawn and saved with every session.
    const auto* name = element->findAttribute ("presetname");
    return Drawing { fromTree (element->toValueTree()),
                     name != nullptr ? name->substring (0, OrvStateXml::maxPresetNameLength) : juce::String() };
}

std::optional<Drawing> fromFile (const juce::File& file)
{
    // A file that is not regular, or is larger than the text limit, is refused before any byte
    // becomes text.
    const auto bytes = OrvPresetFile::readRegularFile (file, OrvStateXml::maxTextBytes);

    if (! bytes.has_value())
        return std::nullopt;

    return fromText (bytes->toString());
}

juce::String toClipboardText (const OrvGRX_PointList& points, int slotNumber, const juce::String& presetName)
{
    // Unlike toPresetXml, the clipboard form carries no loop speed.
    auto xml = pointsXml (points, slotNumber);
    xml->setAttribute ("presetname", presetName);
    return xml->toString();
}

std::unique_ptr<juce::XmlElement> toPresetXml (const OrvGRX_PointList& points, int slotNumber,
                                               const juce::String& presetName, const LoopSpeed& loopSpeed)
{
    auto xml = pointsXml (points, slotNumber);
    xml->setAttribute ("presetname", presetName);
    xml->setAttribute ("loopspd_free", loopSpeed.free);
    xml->setAttribute ("loopspd_sync", loopSpeed.syncItemId);
    xml->setAttribute ("syncstate", loopSpeed.sync ? 1 : 0);
    return xml;
}
}
