#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// The settings column's geometry and that of its sections, as pure functions of their sizes. A size times a
// fraction is formed in single precision and truncated; widths and heights never go below 0.
namespace SeqSettingsLayout
{
using Rect = juce::Rectangle<int>;

struct RecorderPanel
{
    Rect recButton, label, knob, dragIcon;
};

RecorderPanel recorderPanel (int width, int height) noexcept;

struct RecLengEntry
{
    Rect prompt, editor;
};

RecLengEntry recLengEntry (int width, int height) noexcept;

struct OctSwing
{
    std::array<Rect, 3> labels; // "Octave", "Swing", "Midi CH"
    Rect octaveRow, swing, channel;
    std::array<Rect, 2> locks; // octave, swing
};

OctSwing octSwing (int width, int height) noexcept;

struct Transposer
{
    Rect toggle, title, orderList, keyboard, scaleLabel;
    int keyWidth;
    std::array<Rect, 3> noteLabels;
};

Transposer transposer (int width, int height) noexcept;

struct TrigPanel
{
    Rect toggle, sectionLabel, modeLabel, modeButtons, keyLabel;
};

TrigPanel trigPanel (int width, int height) noexcept;

struct RndRange
{
    std::array<Rect, 7> knobCells, buttonCells;
    Rect allButtons;
};

// "Rnd/Clear All" (allButtons) is at least 0.07 of the width wide; the gaps between the cells narrow for it.
RndRange rndRange (int width, int height) noexcept;

// "R" above, "C" below, each 0.45 of the height.
std::array<Rect, 2> rcPair (int width, int height) noexcept;

struct SettingsColumn
{
    Rect title, midiMapButton, recPanelToggle;
    std::array<Rect, 5> frames;
};

SettingsColumn settingsColumn (int width, int height) noexcept;

struct ScaleSection
{
    Rect title, modeRow, lock, subPanel, customPanel;
};

ScaleSection scaleSection (int width, int height) noexcept;

struct NormalScale
{
    int keyWidth;
    Rect keyboard, rootList, shiftToggle, scaleList;
};

NormalScale normalScale (int width, int height) noexcept;

// Keys in chromatic order c, c#, d, ... b.
std::array<Rect, 12> customScaleKeys (int width, int height) noexcept;
} // namespace SeqSettingsLayout
