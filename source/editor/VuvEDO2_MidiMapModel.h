#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_graphics/juce_graphics.h>

#include <array>
#include <functional>
#include <optional>
#include <vector>

// What the MIDI map window shows and writes: the three key functions with their choices, the markers
// under the keyboard picture and the panel's geometry. The choices live in the settings' key-map tree
// "MidiMapState"; the window writes a choice as the key number, "----" as 128.
namespace VuvEDO2_MidiMapModel
{
enum Function
{
    transpose,
    chainerSnapshot,
    trigger,
    numFunctions
};

constexpr int noKeyId = 129;

struct FunctionInfo
{
    const char* label;
    const char* comboName;
    const char* property;
    const char* markerCaption;
    int valueWhenAbsent;
    int lastKey, keyStep; // the keys offered: 0, keyStep, ... up to lastKey
};

// Out-of-range functions count as the nearest one.
const FunctionInfo& info (int function);

const char* warningText();

struct Item
{
    juce::String text;
    int id;
};

// The keys' note names with the host's octave number (OrvNoteName), then "----".
std::vector<Item> items (int function, int octaveOffset);

// Key 0 is -C2 in most hosts, C-1 in Pro Tools and Reaper, C0 in FL Studio alone.
int hostOctaveOffset();

int storedValue (const juce::ValueTree& keyMap, int function);

// The item to show for the stored value, 0 (none, "----" shown, value kept) when no item has that key.
int idToSelect (const juce::ValueTree& keyMap, int function);

// Stores the chosen item's key (id - 1) without undo; ids of no item store nothing.
bool storeChoice (juce::ValueTree& keyMap, int function, int chosenId);

struct Markers
{
    std::optional<int> transposeKey, chainerKey, triggerKey;

    bool triggerPointsLeft() const noexcept { return triggerKey.has_value() && *triggerKey >= 64; }
    bool anyDrawn() const noexcept { return transposeKey || chainerKey || triggerKey; }
};

// A marker is drawn for a stored key 0..127.
Markers markers (const juce::ValueTree& keyMap);

struct PanelLayout
{
    int width, topHeight;
    float keyWidth;
    juce::Rectangle<int> keyboard;
    juce::Rectangle<float> noteLabelBand;
    std::array<juce::Rectangle<int>, numFunctions> labels, comboBoxes;
};

PanelLayout panelLayout (int width, int height);

struct MarkerShape
{
    juce::Path stroke;
    juce::Rectangle<float> captionBox;
    float fontHeight;
};

struct MarkerGeometry
{
    std::array<std::optional<MarkerShape>, numFunctions> shapes;
    juce::Rectangle<float> warning;
    float warningFontHeight;
};

// keyStart gives a key's start position from the keyboard's left edge, as the keyboard picture has it.
MarkerGeometry markerGeometry (const PanelLayout& layout, const Markers& markers,
                               const std::function<float (int)>& keyStart);
}
