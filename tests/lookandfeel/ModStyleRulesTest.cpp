/*
 * Checks the pure text, span and layout rules of `ModStyleRules` through tables of cases, each
 * printed on failure. Value boxes turn a 0 to 1 parameter value into display text according to the
 * parameter name, and bars show the same value as a pixel span. The later tests cover icon-name
 * lookups, the tab, combo and popup geometry, the rate-mode halves, the unit plate and the wave
 * button stroke.
 */
#include "lookandfeel/ModStyleRules.h"

#include <gtest/gtest.h>

#include <limits>

TEST (ModStyleRules, RateAndPercentBoxTexts)
{
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    // Free rates rise exponentially from 0.01 Hz to 20 Hz, so 0.01 × 2000^0.5 ≈ 0.447 at the
    // middle. Synced rates run from 16/1 at 0 to 1/64 at 1. An empty suffix counts as synced, and
    // out-of-range or NaN values clamp to the ends.
    const std::tuple<const char*, const char*, double, const char*> cases[] = {
        { "LFO Rate", "nosync", 0.0, "0.01Hz" },
        { "LFO Rate", "nosync", 0.5, "0.447Hz" },
        { "LFO Rate", "nosync", 1.0, "20Hz" },
        { "LFO Rate", "sync", 1.0, "1/64" },
        { "LFO Rate", "sync", 0.0, "16/1" },
        { "LFO Rate", "sync", 0.5, "1/2T" },
        { "LFO Rate", "", 0.999, "1/64" },
        { "LFO Rate", "sync", 1.5, "1/64" },
        { "LFO Rate", "sync", -0.2, "16/1" },
        { "LFO Rate", "sync", nan, "16/1" },
        { "Percent", "", 0.375, "37%" },
        { "Percent", "", 1.0, "100%" },
        { "Percent", "", 0.0, "0%" },
        { "Offset", "", 0.5, "0%" },
        { "Offset", "", 0.0, "-100%" },
        { "Offset", "", 1.0, "100%" },
        { "Offset", "", 0.25, "-50%" },
        { "Offset", "", 0.4999, "-1%" },
        { "Depth", "", 0.3, "Depth" },
    };

    // Percent shows value × 100 rounded down, so 0.375 gives 37 %. Offset shows (2 × value − 1) ×
    // 100 rounded down, so 0.4999 gives −0.02 and reads −1 %. An unknown name such as Depth shows
    // the name itself.
    for (const auto& [name, suffix, value, text] : cases)
        EXPECT_EQ (ModStyleRules::numbBoxText (name, suffix, value), text) << name << " " << suffix << " " << value;
}

TEST (ModStyleRules, ValueBarSpans)
{
    using Span = juce::Range<int>;
    // Offset spans run from the middle (51 for width 102) toward the value and are empty at 0.5.
    // Percent spans start at 1, so Percent 0.01 at width 100 ends at 1 and is empty, while 0.02
    // spans 1 to 2.
    const std::tuple<const char*, int, double, Span> cases[] = {
        { "Offset", 102, 0.5, {} },          { "Offset", 102, 0.0, { 0, 51 } },   { "Offset", 102, 1.0, { 51, 100 } },
        { "Offset", 102, 0.75, { 51, 75 } }, { "Offset", 102, 0.49, { 49, 51 } }, { "Percent", 100, 0.01, {} },
        { "Percent", 100, 0.02, { 1, 2 } },  { "Percent", 100, 1.0, { 1, 100 } }, { "LFO Rate", 60, 0.5, { 1, 30 } },
        { "Offset", 1, 0.0, { 0, 1 } },
    };

    for (const auto& [name, width, value, span] : cases)
    {
        const auto bar = ModStyleRules::numbBoxBar (name, width, value);
        // Empty results are compared as a default range, because an empty range may sit at any
        // start.
        EXPECT_EQ (bar.isEmpty() ? Span() : bar, span) << name << " " << width << " " << value;
    }
}

TEST (ModStyleRules, BracketedBoxTextsAndHeights)
{
    // Loop speed rises as 0.01 × 1000^value, 0.316 Hz at 0.5. The step-rate factor is linear from
    // 0.1 to 1 over the lower half and from 1 to 20 over the upper, so 0.25 gives 0.55 and 0.75
    // gives 10.5. Swing shows (value − 0.5) × 200 as a signed three-digit percent, with 000
    // unsigned. Start and Size show the value plus 1. Each name has its own point height.
    const std::tuple<const char*, double, const char*, float> cases[] = {
        { "loopSpdHz", 0.0, "0.01 Hz", 15.0f },    { "loopSpdHz", 0.5, "0.316 Hz", 15.0f },
        { "loopSpdHz", 1.0, "10 Hz", 15.0f },      { "stepratemode2", 0.0, "x0.1", 12.0f },
        { "stepratemode2", 0.25, "x0.55", 12.0f }, { "stepratemode2", 0.5, "x1", 12.0f },
        { "stepratemode2", 0.75, "x10.5", 12.0f }, { "stepratemode2", 1.0, "x20", 12.0f },
        { "Swing", 0.5, "Swg   000%", 13.0f },     { "Swing", 0.625, "Swg   +025%", 13.0f },
        { "Swing", 0.0, "Swg   -100%", 13.0f },    { "Swing", 1.0, "Swg   +100%", 13.0f },
        { "Swing", 0.499, "Swg   -001%", 13.0f },  { "Start ", 0.0, "Start  1", 13.0f },
        { "Size ", 7.0, "Size  8", 13.0f },        { "Rate", 0.3, "Rate", 13.0f },
    };

    for (const auto& [name, value, text, pointHeight] : cases)
    {
        const auto result = ModStyleRules::numbBox2Text (name, value, 20);
        EXPECT_EQ (result.text, text) << name << " " << value;
        EXPECT_EQ (result.pointHeight, pointHeight) << name;
    }

    // Smooth shows value × 100 rounded down to three digits, so 0.057 gives 005.
    const std::pair<double, const char*> smooth[] = { { 0.5, "Smooth  :   050%" },
                                                      { 0.0, "Smooth  :   000%" },
                                                      { 1.0, "Smooth  :   100%" },
                                                      { 0.057, "Smooth  :   005%" } };

    for (const auto& [value, text] : smooth)
        EXPECT_EQ (ModStyleRules::smoothText (value), text) << value;
}

TEST (ModStyleRules, IconIndexesStayInTheirTables)
{
    // Names must match exactly, case included; any other name gives icon 0.
    const std::pair<const char*, int> lfo[] = { { "Sin", 0 },  { "Tri", 1 }, { "Rnd", 7 },
                                                { "nope", 0 }, { "", 0 },    { "sin", 0 } };

    for (const auto& [text, index] : lfo)
        EXPECT_EQ (ModStyleRules::lfoWaveIndex (text), index) << text;

    const std::pair<const char*, int> steps[] = { { "Sin", 0 },   { "SinRev", 1 }, { "RectDown", 11 },
                                                  { "Bias", 12 }, { "Lock", 0 },   { "x", 0 } };

    for (const auto& [text, index] : steps)
        EXPECT_EQ (ModStyleRules::stepWaveIndex (text), index) << text;

    // The declared count must equal the length of the sync name list.
    EXPECT_EQ (ModStyleRules::syncNames().size(), ModStyleRules::numSyncNames);
}

TEST (ModStyleRules, TabComboAndPopupLayout)
{
    // The expected width is the text width less 2, held between 4 and 30 depths, then plus the
    // extra. So 50 − 2 is raised to 80 and becomes 110 with 30 extra, and 1000 is capped at 600.
    const std::tuple<int, int, int, int> tabs[] = {
        { 5, 20, 0, 80 }, { 500, 20, 0, 498 }, { 1000, 20, 0, 600 }, { 50, 20, 30, 110 }, { 0, 10, 0, 40 }
    };

    for (const auto& [textWidth, depth, extra, width] : tabs)
        EXPECT_EQ (ModStyleRules::tabBestWidth (textWidth, depth, extra), width) << textWidth << " " << extra;

    // Text starts 1 px in from the left and top and takes four fifths of the width.
    EXPECT_EQ (ModStyleRules::comboTextBounds (100, 20), juce::Rectangle<int> (1, 1, 80, 19));
    EXPECT_EQ (ModStyleRules::comboTextBounds (200, 40), juce::Rectangle<int> (1, 1, 160, 39));

    const auto item = ModStyleRules::popupItem ({ 0, 0, 200, 20 });
    EXPECT_EQ (item.inner, juce::Rectangle<int> (6, 1, 188, 18));
    // The font is three quarters of the item height: 15 for 20, and 30 for 40.
    EXPECT_FLOAT_EQ (item.fontHeight, 15.0f);
    EXPECT_EQ (item.iconColumn, juce::Rectangle<int> (6, 1, 15, 18));

    const auto tall = ModStyleRules::popupItem ({ 0, 0, 60, 40 });
    EXPECT_EQ (tall.inner, juce::Rectangle<int> (4, 1, 52, 38));
    EXPECT_EQ (tall.fontHeight, 30.0f);
    EXPECT_EQ (tall.iconColumn.getWidth(), 32);

    const auto narrow = ModStyleRules::popupItem ({ 0, 0, 20, 40 });
    EXPECT_EQ (narrow.iconColumn.getWidth(), narrow.inner.getWidth()) << "the column never passes the item";
}

TEST (ModStyleRules, RateModeHalvesSlotPlateAndStroke)
{
    // A 60 by 20 button splits at x 30 into two plates 29 wide, inset half a pixel, with text
    // areas starting 1 px down.
    const auto halves = ModStyleRules::rateModeHalves (60, 20);
    EXPECT_EQ (halves.left.getBounds(), juce::Rectangle<float> (0.5f, 0.5f, 29.0f, 19.0f));
    EXPECT_EQ (halves.right.getBounds(), juce::Rectangle<float> (30.0f, 0.5f, 29.0f, 19.0f));
    EXPECT_EQ (halves.leftText, juce::Rectangle<int> (0, 1, 30, 19));
    EXPECT_EQ (halves.rightText, juce::Rectangle<int> (30, 1, 29, 19));
    EXPECT_FALSE (halves.left.contains (1.0f, 1.0f)) << "rounded on the left";
    EXPECT_TRUE (halves.left.contains (29.2f, 1.0f)) << "square in the middle";

    for (const auto& [w, h] : { std::pair { 2, 20 }, std::pair { 60, 1 } })
    {
        const auto none = ModStyleRules::rateModeHalves (w, h);
        // A button too narrow or too flat yields no plates and no text areas.
        EXPECT_TRUE (none.left.isEmpty() && none.right.isEmpty());
        EXPECT_TRUE (none.leftText.isEmpty() && none.rightText.isEmpty());
    }

    // 80 by 20: the corner is cut from half the height above it to 20 px right of it.
    const auto plate = ModStyleRules::unitPlate ({ 0.0f, 0.0f, 80.0f, 20.0f });
    EXPECT_EQ (plate.getBounds(), juce::Rectangle<float> (0.0f, 0.0f, 80.0f, 20.0f));
    EXPECT_TRUE (plate.contains (0.5f, 9.5f));
    EXPECT_FALSE (plate.contains (2.0f, 18.0f));
    EXPECT_TRUE (plate.contains (20.5f, 19.5f));
    EXPECT_TRUE (plate.contains (79.5f, 19.5f));
    // The text area starts 4 px in from the left and ends one pixel short of the bottom.
    EXPECT_EQ (ModStyleRules::unitTextArea ({ 0, 0, 80, 20 }), juce::Rectangle<int> (4, 0, 76, 19));

    // The stroke is 0.0765 times the smaller side, but at least 1: 20 gives 1.53, 100 gives 7.65,
    // and 10 would give 0.765, so it is raised to 1.
    EXPECT_FLOAT_EQ (ModStyleRules::waveButtonStroke (30, 20), 1.53f);
    EXPECT_FLOAT_EQ (ModStyleRules::waveButtonStroke (10, 10), 1.0f);
    EXPECT_FLOAT_EQ (ModStyleRules::waveButtonStroke (100, 100), 7.65f);
}
