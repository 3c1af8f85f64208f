#pragma once

#include <juce_core/juce_core.h>

#include <array>

/** The two ways an LV2 host counts the beat within the bar (time:barBeat), which JUCE's wrapper, as patched here,
    passes on as quarter notes into the bar, reading it as beats of the meter's note:
    - the LV2 time vocabulary (jalv on a JACK transport): beats of the meter's note and the fraction of one, with a
      tempo that counts the meter's note;
    - Ardour 7: the meter's beat index plus the quarter notes into that beat, in 7/8 2.25 a sixteenth past the third
      eighth; in a meter whose beat is longer than a quarter, the index rounded to the nearest beat, in 2/2 1.5 a
      quarter and a half into the bar or a half quarter into its second beat. Its tempo counts the note its map names,
      whatever the meter.
    In meters of quarter-note beats both count alike.
*/
enum class Lv2BarCount
{
    vocabulary,
    ardour
};

namespace Lv2Bars
{
// The count the host whose program this is uses: Ardour's, where the program or the folder it lies in is
// named after Ardour, as its headless session tool's is; not where a folder further up happens to be.
Lv2BarCount countOf (const juce::File& program);

// Up to four places within the bar, in quarter notes, the first the one the count gives most plainly.
struct Places
{
    std::array<double, 4> intoBar {};
    int count = 0;
};

// Whether the beat within the bar, as the wrapper made it quarter notes, is one the count can give in its meter.
bool fits (Lv2BarCount count, double intoBar, int numerator, double quartersPerBeat) noexcept;

// Whether only the vocabulary gives it: a fraction of a beat shorter than a quarter that reaches past the quarter
// notes Ardour counts into such a beat.
bool onlyTheVocabularyCounts (double intoBar, double quartersPerBeat) noexcept;

Places placesOf (Lv2BarCount count, double intoBar, double quartersPerBeat) noexcept;
} // namespace Lv2Bars
