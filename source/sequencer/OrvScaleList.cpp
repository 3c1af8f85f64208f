/*
 * Holds the built-in scales as one fixed table of names and twelve-entry offset rows, looked up by
 * index. Both lookups share one range guard: an index outside 0..numScales-1 gives the zero row or
 * an empty name. Every entry lies in 0..11, so the quantiser's "m - i + row[i]" stays in the
 * octave that starts at the root below the note. For example, Major with root C sends note 61 (i =
 * 1) to 61 - 1 + 0 = 60.
 */
#include "sequencer/OrvScaleList.h"

namespace
{
// Plain aggregate of a name and a row, so the whole table can be constexpr.
struct ScaleEntry
{
    const char* name;
    OrvScaleList::Row offsets;
};

// A row's position is its scale index; more rows than numScales fail to compile.
constexpr ScaleEntry scaleTable[OrvScaleList::numScales] = {
    { "Chromatic", { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 } },
    { "Major", { 0, 0, 2, 2, 4, 5, 5, 7, 7, 9, 9, 11 } },
    { "Double Major", { 0, 0, 1, 1, 4, 5, 5, 7, 7, 8, 8, 11 } },
    { "Double Minor", { 0, 0, 2, 2, 3, 6, 6, 7, 7, 8, 8, 11 } },
    { "Natural Minor", { 0, 0, 2, 3, 3, 5, 5, 7, 8, 8, 10, 10 } },
    { "Harmonic Minor", { 0, 0, 2, 3, 3, 5, 5, 7, 8, 8, 11, 11 } },
    { "Melodic Minor", { 0, 0, 2, 3, 3, 5, 5, 7, 7, 9, 11, 11 } },
    { "Dorian", { 0, 0, 2, 3, 3, 5, 5, 7, 7, 9, 10, 10 } },
    { "Phrygian", { 0, 1, 1, 3, 3, 5, 5, 7, 8, 8, 10, 10 } },
    { "Lydian", { 0, 0, 2, 2, 4, 4, 6, 7, 7, 9, 9, 11 } },
    { "Mixolydian", { 0, 0, 2, 2, 4, 5, 5, 7, 7, 9, 10, 10 } },
    { "Major Pentatonic", { 0, 0, 2, 2, 4, 4, 4, 7, 7, 9, 9, 9 } },
    { "Minor Pentatonic", { 0, 0, 0, 3, 3, 5, 5, 7, 7, 7, 10, 10 } },
    { "Overtone", { 0, 0, 2, 2, 4, 6, 6, 7, 7, 9, 9, 10 } },
    { "Tritone", { 0, 1, 1, 1, 4, 4, 6, 6, 7, 7, 10, 10 } },
    { "Wholetone", { 0, 0, 2, 2, 4, 4, 6, 6, 8, 8, 10, 10 } },
    { "Altered", { 0, 1, 1, 3, 3, 4, 6, 6, 8, 8, 10, 10 } },
    { "Blues", { 0, 0, 0, 3, 3, 5, 6, 7, 7, 7, 10, 10 } },
    { "Flamenco", { 0, 1, 1, 4, 4, 5, 5, 7, 8, 8, 11, 11 } },
    { "Gipsy", { 0, 0, 2, 3, 3, 6, 6, 7, 8, 8, 10, 10 } },
    { "Insen", { 0, 1, 1, 5, 5, 5, 7, 7, 8, 8, 10, 10 } },
    { "Iwato", { 0, 1, 1, 1, 5, 5, 6, 6, 6, 10, 10, 10 } },
    { "Ryukyu", { 0, 0, 4, 4, 4, 5, 5, 7, 7, 7, 11, 11 } },
    { "Ichikosucho", { 0, 0, 2, 2, 4, 5, 6, 7, 7, 9, 9, 11 } },
    { "Octatonic w-h", { 0, 0, 2, 3, 3, 5, 6, 6, 8, 9, 9, 11 } },
    { "Octatonic h-w", { 0, 1, 3, 3, 4, 6, 6, 7, 7, 9, 10, 10 } },
};

// The handler's noScale value 31 falls outside this range, so it gets the zero row.
bool isScaleIndex (int index) noexcept { return index >= 0 && index < OrvScaleList::numScales; }
} // namespace

const OrvScaleList::Row& OrvScaleList::getScaleRow (int index) const noexcept
{
    // Both rows live in static storage, so the returned reference stays valid.
    return isScaleIndex (index) ? scaleTable[index].offsets : zeroRow;
}

juce::String OrvScaleList::getScaleName (int index)
{
    return isScaleIndex (index) ? juce::String (scaleTable[index].name) : juce::String();
}
