/*
 * Converts between the key-map tree and what the MIDI map panel shows: per-function choice lists,
 * the item to select, the value to store, the markers, and the panel's pixel geometry. Every step
 * reads the same function table. Its lastKey and keyStep decide both the items offered and the
 * stored values accepted, so lists, selection and storing stay in step. Item ids are key + 1;
 * noKeyId 129 stands for "----", which is stored as 128 and draws no marker. The geometry
 * functions are pure: the panel calls panelLayout on resize and markerGeometry on each paint,
 * passing its keyboard's key positions.
 */
#include "editor/VuvEDO2_MidiMapModel.h"

#include "sequencer/OrvNoteName.h"

namespace VuvEDO2_MidiMapModel
{
namespace
{
// Fields in order are label, list name, tree property, marker caption, value used when the
// property is absent, last key and step. Transpose offers 0, 12, ... 96 (nine items); the other
// two offer every key up to 120 and 127.
const FunctionInfo functions[numFunctions] = {
    { "Midi Transpose (Uses 25 keys)", "Midi Transp", "midimap_tp", "Midi Transpose", 60, 96, 12 },
    { "Midi BC Pattern Change (Uses 8 keys)", "Midi BC", "midimap_bc", "BC Pattern", 129, 120, 1 },
    { "Midi Trigger(Uses 1 key)", "Midi Trig", "midimap_trig", "Midi Trigger", 48, 127, 1 }
};

// True for keys 0..lastKey on the step grid: for transpose 48 passes, 50 fails (50 % 12 = 2) and
// 108 fails (above 96).
bool isOfferedKey (const FunctionInfo& function, int key) noexcept
{
    return key >= 0 && key <= function.lastKey && key % function.keyStep == 0;
}

// Only stored keys 0..127 get a marker, so a stored 128 ("----") and the chainer's absent value
// 129 draw nothing.
std::optional<int> markedKey (const juce::ValueTree& keyMap, int function)
{
    const auto key = storedValue (keyMap, function);
    return juce::isPositiveAndBelow (key, 128) ? std::optional<int> (key) : std::nullopt;
}

int trunc (float value) noexcept { return (int) value; }

// An open box: down the left side, along the bottom, up the right side, with the top left open
// against the keys.
juce::Path bracket (float x, float y, float w, float h)
{
    juce::Path path;
    path.startNewSubPath (x, y);
    path.lineTo (x, y + h);
    path.lineTo (x + w, y + h);
    path.lineTo (x + w, y);
    return path;
}
}

const FunctionInfo& info (int function) { return functions[juce::jlimit (0, numFunctions - 1, function)]; }

const char* warningText() { return "*Please don't assign multiple functions to the keys.  It won't work."; }

// Ids are key + 1 because combo box item ids must not be 0; idToSelect and storeChoice undo the
// same offset.
std::vector<Item> items (int function, int octaveOffset)
{
    const auto& f = info (function);
    std::vector<Item> list;

    for (int key = 0; key <= f.lastKey; key += f.keyStep)
        list.push_back ({ OrvNoteName::keyName (key, octaveOffset), key + 1 });

    list.push_back ({ "----", noKeyId });
    return list;
}

int hostOctaveOffset() { return OrvNoteName::hostOctaveOffset (false); }

int storedValue (const juce::ValueTree& keyMap, int function)
{
    const auto& f = info (function);
    // When the property is missing, valueWhenAbsent stands in, e.g. 60 for transpose.
    return keyMap.getProperty (f.property, f.valueWhenAbsent).toString().getIntValue();
}

int idToSelect (const juce::ValueTree& keyMap, int function)
{
    const auto value = storedValue (keyMap, function);

    if (value + 1 == noKeyId)
        return noKeyId;

    // Trace: a chainer with no property reads 129, which is neither 128 nor offered (it is above
    // 120). The result is 0, so the box shows its nothing-selected text and the tree is left
    // alone.
    return isOfferedKey (info (function), value) ? value + 1 : 0;
}

bool storeChoice (juce::ValueTree& keyMap, int function, int chosenId)
{
    const auto& f = info (function);

    // Id 0 (nothing selected) maps to key -1 and is refused, as is any id whose key is off the
    // grid; noKeyId passes and stores 128.
    if (chosenId != noKeyId && ! isOfferedKey (f, chosenId - 1))
        return false;

    keyMap.setProperty (f.property, chosenId - 1, nullptr);
    return true;
}

Markers markers (const juce::ValueTree& keyMap)
{
    return { markedKey (keyMap, transpose), markedKey (keyMap, chainerSnapshot), markedKey (keyMap, trigger) };
}

PanelLayout panelLayout (int width, int height)
{
    PanelLayout layout;
    const auto w = (float) width;
    const auto h = (float) height;

    layout.width = width;
    // Worked example for 1000 by 400: topHeight 260 and keyWidth 0.013 * 980 = 12.74. The keyboard
    // is 956.5 wide and 81.9 high, placed at x 21.75, y 39 before rounding.
    layout.topHeight = juce::jmin (height, trunc (0.65f * h));
    const auto top = (float) layout.topHeight;

    layout.keyWidth = juce::jmax (1.0f, 0.013f * juce::jmax (0.0f, 0.98f * w));
    // Keys 0..127 hold 75 white keys and keyWidth is a white key's width, so this spans the full
    // range plus one pixel for the last edge.
    const auto keyboardWidth = 75.0f * layout.keyWidth + 1.0f;
    const auto keyboardHeight = 0.315f * top;
    layout.keyboard =
        juce::Rectangle<float> (w / 2.0f - keyboardWidth / 2.0f, 0.15f * top, keyboardWidth, keyboardHeight)
            .toNearestInt();

    const auto bandBottom = (float) layout.keyboard.getY() - 0.07f * (float) layout.keyboard.getHeight();
    // The band ends 7% of the keyboard height above it and starts at 2% of the panel height,
    // clamped so its height is never negative. Its x is set per label at paint time.
    const auto bandTop = juce::jmin (bandBottom, (float) trunc (0.02f * h));
    layout.noteLabelBand = { 0.0f, bandTop, layout.keyWidth, bandBottom - bandTop };

    const auto bottomHeight = height - layout.topHeight;
    const auto mx = trunc (0.01f * w);
    // The bottom area has 1% side margins and 20% top and bottom margins, then three 30% columns
    // with two 4% gaps, centred in the inner width.
    const auto my = trunc (0.2f * (float) bottomHeight);
    const auto innerWidth = juce::jmax (0, width - 2 * mx);
    const auto innerHeight = juce::jmax (0, bottomHeight - 2 * my);
    const auto gap = trunc (0.04f * (float) innerWidth);
    const auto column = trunc (0.3f * (float) innerWidth);
    // With width 1000: mx 10, inner 980, gap 39 and column 294, so the columns start at 10 + trunc
    // (0.5 * 20) = 20.
    const auto firstColumn = mx + trunc (0.5f * (float) (innerWidth - 2 * gap - 3 * column));
    const auto labelHeight = juce::jmin (innerHeight, trunc (0.4f * (float) innerHeight));
    // The box is the column minus 27% on each side, bottom-aligned in the inner area, and 65% as
    // high as the space left under the label.
    const auto boxWidth = juce::jmax (0, column - 2 * trunc (0.27f * (float) column));
    const auto boxHeight =
        juce::jmax (0, juce::jmin (innerHeight - labelHeight, trunc (0.65f * (float) (innerHeight - labelHeight))));

    for (int i = 0; i < numFunctions; ++i)
    {
        const juce::Rectangle<int> label { firstColumn + i * (gap + column), layout.topHeight + my, column,
                                           labelHeight };
        layout.labels[(size_t) i] = label;
        layout.comboBoxes[(size_t) i] = { label.getX() + label.getWidth() / 2 - boxWidth / 2,
                                          layout.topHeight + my + innerHeight - boxHeight, boxWidth, boxHeight };
    }

    return layout;
}

MarkerGeometry markerGeometry (const PanelLayout& layout, const Markers& markers,
                               const std::function<float (int)>& keyStart)
{
    MarkerGeometry geometry;
    // Markers hang 3 pixels below the keyboard. keyStart gives offsets from the keyboard's left
    // edge, so left is added to reach panel coordinates.
    const auto left = (float) layout.keyboard.getX();
    const auto kh = (float) layout.keyboard.getHeight();
    const auto y0 = (float) layout.keyboard.getBottom() + 3.0f;
    const auto bracketHeight = juce::jmax (0.0f, 0.45f * kh - 4.0f);
    const auto triggerHeight = juce::jmax (0.0f, 1.1f * kh - 4.0f);

    if (markers.transposeKey)
    {
        const auto x = left + keyStart (*markers.transposeKey) + 2.0f;
        // The keyboard starts at key 0, so keyStart (25) is the span of keys 0..24. The bracket is
        // therefore as wide as 25 keys from its first key, inset 2 pixels at each side.
        const auto w = juce::jmax (0.0f, keyStart (25) - 4.0f);
        geometry.shapes[transpose] = MarkerShape { bracket (x, y0, w, bracketHeight),
                                                   { x, y0, w, 0.85f * bracketHeight },
                                                   0.55f * bracketHeight };
    }

    if (markers.chainerKey)
    {
        const auto x = left + keyStart (*markers.chainerKey) + 1.0f;
        const auto w = juce::jmax (0.0f, keyStart (8) - 2.0f);
        geometry.shapes[chainerSnapshot] = MarkerShape { bracket (x, y0, w, bracketHeight),
                                                         { x, y0, w, 0.85f * bracketHeight },
                                                         0.43f * bracketHeight };
    }

    if (markers.triggerKey)
    {
        // The trigger marker is a leg down from half a key width into the key, then an arm as long
        // as keys 0..17. From key 64 up the arm points left, so it stays within the keyboard.
        const auto x = left + keyStart (*markers.triggerKey) + layout.keyWidth / 2.0f;
        const auto w = juce::jmax (0.0f, keyStart (18));
        const auto end = markers.triggerPointsLeft() ? x - w : x + w;

        juce::Path line;
        line.startNewSubPath (x, y0);
        line.lineTo (x, y0 + triggerHeight);
        line.lineTo (end, y0 + triggerHeight);
        geometry.shapes[trigger] = MarkerShape {
            line, { juce::jmin (x, end), y0 + 0.6f * triggerHeight, w, 0.4f * triggerHeight }, 0.19f * triggerHeight
        };
    }

    // The warning starts half a label band below the trigger line's foot, but never below
    // topHeight - 1, so its height is never negative.
    const auto bottomTop = (float) (layout.topHeight - 1);
    const auto warningTop =
        juce::jmin ((float) trunc (y0 + triggerHeight + 0.5f * layout.noteLabelBand.getHeight()), bottomTop);
    geometry.warning = { 0.0f, warningTop, (float) layout.width, bottomTop - warningTop };
    geometry.warningFontHeight = 0.59f * geometry.warning.getHeight();
    return geometry;
}
}
