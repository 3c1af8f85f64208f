/*
 * Turns slider values and component sizes into the modulator styles' texts, bar ranges, rectangles
 * and outlines, without drawing anything. Every value passes through valueOf first, so a NaN or
 * infinite value reads as 0 and any other value stays within ±1e6 before a cast to int. The name
 * lists are function-local statics built on first use. The text rules pick their case by exact
 * slider name, trailing spaces included.
 */
#include "lookandfeel/ModStyleRules.h"

#include <cmath>

namespace
{
// The slider's value as the float the controls compute with; a value that is no number counts as 0.
float valueOf (double value)
{
    const auto v = static_cast<float> (value);
    return std::isfinite (v) ? juce::jlimit (-1.0e6f, 1.0e6f, v) : 0.0f;
}

// A floored whole number, never "-0".
float wholeFloor (float x) { return std::floor (x) + 0.0f; }

// Pads the magnitude with zeros to three digits: -25 gives "025" and 7 gives "007". Longer numbers
// are kept whole, and the caller adds any sign.
juce::String threeDigits (float whole)
{
    return juce::String (std::abs (static_cast<int> (whole))).paddedLeft ('0', 3);
}

float truncated (float x) { return std::trunc (x); }

// A missing text (indexOf gives -1) becomes 0, and the result is kept below limit.
int indexOrZero (const juce::StringArray& names, const juce::String& text, int limit)
{
    return juce::jlimit (0, limit - 1, juce::jmax (0, names.indexOf (text)));
}
} // namespace

const juce::StringArray& ModStyleRules::syncNames()
{
    static const juce::StringArray names {
        "16/1",  "8/1",  "4/1",  "2/1D",  "4/1T",  "2/1",  "1/1D",  "2/1T",  "1/1",
        "1/2D",  "1/1T", "1/2",  "1/4D",  "1/2T",  "1/4",  "1/8D",  "1/4T",  "1/8",
        "1/16D", "1/8T", "1/16", "1/32D", "1/16T", "1/32", "1/64D", "1/32T", "1/64"
    };
    return names;
}

const juce::StringArray& ModStyleRules::lfoWaveNames()
{
    static const juce::StringArray names { "Sin", "Tri", "ExpLog", "Up", "UpC1", "UpDown", "RectUp", "Rnd" };
    return names;
}

const juce::StringArray& ModStyleRules::stepWaveNames()
{
    static const juce::StringArray names { "Sin",    "SinRev", "Tri",    "TriRev", "Up",       "Down", "UpC1",
                                           "DownC1", "UpC2",   "DownC2", "RectUp", "RectDown", "Bias", "Lock" };
    return names;
}

int ModStyleRules::lfoWaveIndex (const juce::String& text)
{
    return indexOrZero (lfoWaveNames(), text, lfoWaveNames().size());
}

int ModStyleRules::stepWaveIndex (const juce::String& text)
{
    // "Lock" is written as text; only the 13 wave names have icons.
    const auto index = stepWaveNames().indexOf (text);
    // Only indexes 0..12 pass; the last name (index 13) and unknown texts give 0.
    return index >= 0 && index < stepWaveNames().size() - 1 ? index : 0;
}

juce::String ModStyleRules::numbBoxText (const juce::String& name, const juce::String& suffix, double value)
{
    const auto v = valueOf (value);

    if (name == "LFO Rate")
    {
        if (suffix == "nosync")
        {
            // An exponential scale: v 0 gives about 0.01 Hz, v 0.5 about 0.447 Hz and v 1 about 20
            // Hz. The value is cut, not rounded, to three decimals before it becomes text.
            const auto hz = std::exp (v * 7.600902459542082f - 4.605170185988091f);
            return juce::String (truncated (hz * 1000.0f) * 0.001f) + "Hz";
        }

        // The factor just under 27 keeps v 1 on index 26 ("1/64") rather than 27; v 0.5 gives
        // 13.49 and "1/2T". jlimit catches values outside 0..1.
        return syncNames()[juce::jlimit (0, numSyncNames - 1, static_cast<int> (v * 26.9999f))];
    }

    // Floors the percentage, so v 0.456 shows as 45.
    if (name == "Percent")
        return juce::String (wholeFloor (v * 100.0f)) + "%";

    // Centres the percentage on v 0.5: v 0.25 gives -50 and v 0.75 gives 50.
    if (name == "Offset")
        return juce::String (wholeFloor ((v - 0.5f) * 200.0f)) + "%";

    return name;
}

juce::Range<int> ModStyleRules::numbBoxBar (const juce::String& name, int width, double value)
{
    const auto v = valueOf (value);

    // For example, width 42 gives inner 40 and centre column 21. Then v 0.25 gives end 10 and
    // columns 10..21, and v 0.75 gives 21..30. v 0.5, or an end on the wrong side of the centre,
    // gives no bar.
    if (name == "Offset")
    {
        const auto inner = juce::jmax (0, width - 2);
        const auto centre = 1 + inner / 2;
        const auto end = static_cast<int> (static_cast<float> (inner) * v);

        if (v < 0.5f && end < centre)
            return { end, centre };

        if (v > 0.5f && end > centre)
            return { centre, end };

        return {};
    }

    // Other names fill from column 1 to width * v; width 40 and v 0.5 give 1..20. An end below 2
    // shows no bar.
    const auto end = static_cast<int> (static_cast<float> (width) * v);
    return end < 2 ? juce::Range<int>() : juce::Range<int> (1, end);
}

ModStyleRules::Text ModStyleRules::numbBox2Text (const juce::String& name, double value, int height)
{
    const auto v = valueOf (value);
    const auto h = static_cast<float> (height);
    // Point heights are cut to whole numbers: height 20 and share 0.68 give 13.
    auto share = [h] (float s) { return truncated (s * h); };

    // These values count from 0 but show from 1, so 3.7 shows as 4. The number follows two spaces:
    // the name's own and the added one.
    if (name == "Start " || name == "Size ")
        return { name + " " + juce::String (truncated (v) + 1.0f), share (0.68f) };

    if (name == "loopSpdHz")
    {
        // v 0 gives about 0.01 Hz and v 1 about 10 Hz, floored to three decimals.
        const auto hz = std::exp (v * 6.9077554f - 4.6051702f);
        return { juce::String (std::floor (hz * 1000.0f) * 0.001f) + " Hz", share (0.75f) };
    }

    if (name == "stepratemode2")
    {
        auto multiplier = 1.0f;

        // Two linear halves that meet at x1 at v 0.5. Above it the multiplier rises to x20 at v 1,
        // and below it falls to x0.1 at v 0; v 0.75 gives 10.5.
        if (v > 0.5f)
            multiplier = 1.0f + 19.0f * 2.0f * (v - 0.5f);
        else if (v < 0.5f)
            multiplier = 0.1f + 0.9f * 2.0f * v;

        return { "x" + juce::String (std::floor (multiplier * 100.0f) * 0.01f), share (0.6f) };
    }

    if (name == "Swing")
    {
        // threeDigits drops the sign, so the sign is chosen here, and 0 gets none: v 0.75 gives
        // "+050" and v 0.25 gives "-050".
        const auto d = wholeFloor ((v - 0.5f) * 200.0f);
        const auto sign = d > 0.0f ? "+" : (d < 0.0f ? "-" : "");
        return { "Swg   " + juce::String (sign) + threeDigits (d) + "%", share (0.68f) };
    }

    return { name, share (0.65f) };
}

juce::String ModStyleRules::smoothText (double value)
{
    // For example, v 0.5 gives "Smooth  :   050%".
    return "Smooth  :   " + threeDigits (wholeFloor (valueOf (value) * 100.0f)) + "%";
}

int ModStyleRules::tabBestWidth (int textWidth, int depth, int extraLength)
{
    // At least 4 depths wide, or the text width less 2 if that is larger, plus the extra, then
    // kept within 2 to 30 depths. Depth 20, text 60 and no extra give 80.
    return juce::jlimit (2 * depth, 30 * depth, juce::jmax (4 * depth, textWidth - 2) + extraLength);
}

juce::Rectangle<int> ModStyleRules::comboTextBounds (int width, int height)
{
    // Starts one pixel in and drops a fifth of the width and 3% of the height, each rounded: 100
    // by 30 gives 80 by 29 at (1, 1).
    return { 1, 1, width - juce::roundToInt (0.2f * static_cast<float> (width)),
             height - juce::roundToInt (0.03f * static_cast<float> (height)) };
}

ModStyleRules::PopupItem ModStyleRules::popupItem (juce::Rectangle<int> area)
{
    // For an area of 200 by 24, one pixel off all sides gives 198 by 22, then min(5, 200 / 20)
    // more off each side gives 188 by 22. The limit 22 / 1.2 = 18.3 then caps the font at min(18,
    // 18.3) = 18, and the icon column is 18 wide.
    auto r = area.reduced (1);
    r.reduce (juce::jmin (5, area.getWidth() / 20), 0);

    const auto limit = static_cast<float> (r.getHeight()) / 1.2f;
    const auto fontHeight = juce::jmin (truncated (0.75f * static_cast<float> (area.getHeight())), limit);
    const auto column = r.withWidth (juce::jmin (r.getWidth(), juce::roundToInt (limit)));
    return { r, fontHeight, column };
}

ModStyleRules::RateModeHalves ModStyleRules::rateModeHalves (int width, int height)
{
    const auto a = 0.5f * static_cast<float> (width);
    const auto h = static_cast<float> (height) - 1.0f;
    RateModeHalves halves;

    // A width of 2 or less, or a height of 1 or less, leaves the default empty paths and zero
    // rectangles.
    if (a - 1.0f <= 0.0f || h <= 0.0f)
        return halves;

    // The left half rounds only its left corners and the right half only its right ones. Width 60
    // and height 20 give x 0.5..29.5 and 30..59, each 19 high.
    halves.left.addRoundedRectangle (0.5f, 0.5f, a - 1.0f, h, 4.0f, 4.0f, true, false, true, false);
    halves.right.addRoundedRectangle (a, 0.5f, a - 1.0f, h, 4.0f, 4.0f, false, true, false, true);

    auto textArea = [] (const juce::Path& path)
    {
        // The text rectangle is the half's pixel cover, moved down one and made one shorter; the
        // left half above gives 0, 1, 30, 19.
        const auto r = path.getBounds().getSmallestIntegerContainer();
        return r.withY (r.getY() + 1).withHeight (juce::jmax (0, r.getHeight() - 1));
    };

    halves.leftText = textArea (halves.left);
    halves.rightText = textArea (halves.right);
    return halves;
}

juce::Path ModStyleRules::unitPlate (juce::Rectangle<float> b)
{
    juce::Path corner;
    corner.startNewSubPath (b.getTopLeft());
    corner.lineTo (b.getBottomLeft());
    corner.lineTo (b.getBottomRight());

    // Only the bottom-left corner is an inner point of this open path, so only that corner is
    // rounded. The top and right edges are added afterwards as a second, unrounded subpath.
    auto plate = corner.createPathWithRoundedCorners (20.0f);
    plate.startNewSubPath (b.getBottomRight());
    plate.lineTo (b.getTopRight());
    plate.lineTo (b.getTopLeft());
    return plate;
}

juce::Rectangle<int> ModStyleRules::unitTextArea (juce::Rectangle<int> b)
{
    // For example, width 200 gives a 12-pixel left margin; the bottom row is dropped.
    const auto left = static_cast<int> (0.06f * static_cast<float> (b.getWidth()));
    return { b.getX() + left, b.getY(), juce::jmax (0, b.getWidth() - left), juce::jmax (0, b.getHeight() - 1) };
}

float ModStyleRules::waveButtonStroke (int width, int height)
{
    // 0.09 of 85% of the shorter side, at least 1: 40 by 30 gives 2.295, and any side under about
    // 13 gives 1.
    const auto side = 0.85f * static_cast<float> (juce::jmin (width, height));
    return juce::jmax (0.09f * side, 1.0f);
}
