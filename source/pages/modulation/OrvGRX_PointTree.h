#pragma once

#include "pages/modulation/OrvGRX_EnvPoint.h"

#include <juce_data_structures/juce_data_structures.h>

#include <optional>

// A drawing as the session, the preset files and the clipboard carry it: a tree "grx"+N with one child
// "poinst"+k per point ("xfactor", "yfactor", "breakflag"). Readers take the children by position and
// ignore every name.
namespace OrvGRX_PointTree
{
// More points than the table has samples draw nothing more.
constexpr int maxPoints = 1024;

struct Drawing
{
    OrvGRX_PointList points;
    juce::String presetName;
};

juce::ValueTree toTree (const OrvGRX_PointList& points, int slotNumber);

// Points of the children, by position: a point with a factor that is not a finite number is left out,
// factors are limited to 0..1, "breakflag" counts as an integer (not 0: a break point), and at most
// maxPoints are read. No point at all gives the bottom-left break point.
OrvGRX_PointList fromTree (const juce::ValueTree& tree);

// The drawing in a text from outside (a preset file, the clipboard), through the session's own safe
// reader; nothing when the text is refused or is not XML. Only the first maxPoints children are read, and
// the preset name is cut as the session's is.
std::optional<Drawing> fromText (const juce::String& text);

// The preset file's content, read only from a regular file of a size a preset could have.
std::optional<Drawing> fromFile (const juce::File& file);

// The clipboard's text: the tree with the single attribute "presetname".
juce::String toClipboardText (const OrvGRX_PointList& points, int slotNumber, const juce::String& presetName);

struct LoopSpeed
{
    double free = 0.5;
    int syncItemId = 13;
    bool sync = false;
};

// A preset file's element: "presetname", "loopspd_free", "loopspd_sync", "syncstate", then the points.
std::unique_ptr<juce::XmlElement> toPresetXml (const OrvGRX_PointList& points, int slotNumber,
                                               const juce::String& presetName, const LoopSpeed& loopSpeed);
}
