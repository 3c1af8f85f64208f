/*
 * Pure geometry for the sequencer's settings column and its panels. Each function turns a width
 * and height into a struct of rectangles, with no state kept between calls. Fractions are
 * truncated through portion, and keyboard and key sizes are rounded through nearest. rect clamps
 * widths and heights at zero but leaves positions as computed, so a cramped size gives empty
 * rectangles rather than inverted ones.
 */
#include "pages/sequencer/SeqSettingsLayout.h"

#include "pages/OrvLayoutMath.h"

namespace SeqSettingsLayout
{
namespace
{
using OrvLayoutMath::atLeastZero;
using OrvLayoutMath::portion;

int nearest (float value) noexcept { return juce::roundToInt (value); }

// Only sizes are clamped; x and y may still be negative or lie past the area.
Rect rect (int x, int y, int w, int h) noexcept { return { x, y, atLeastZero (w), atLeastZero (h) }; }
} // namespace

RecorderPanel recorderPanel (int width, int height) noexcept
{
    // Three columns share one row: the record button in the first third, inset 15 % at each side;
    // the label over the knob in half of the rest; and the drag icon, inset 10 %, in what remains.
    // The row is the inner area less an eighth at top and bottom.
    const auto mx = portion (width, 0.03f), my = portion (height, 0.033f);
    const auto iw = atLeastZero (width - 2 * mx), ih = atLeastZero (height - 2 * my);
    const auto vp = portion (ih, 0.125f);
    const auto rowY = my + vp, rh = atLeastZero (ih - 2 * vp);

    RecorderPanel l;
    const auto c1 = juce::jmin (iw, portion (iw, 0.33f));
    const auto b = portion (c1, 0.15f);
    l.recButton = rect (mx + b, rowY, c1 - 2 * b, rh);

    const auto x2 = mx + c1, r = atLeastZero (iw - c1);
    const auto c2 = juce::jmin (r, portion (r, 0.5f));
    const auto lh = juce::jmin (rh, portion (rh, 0.45f));
    l.label = rect (x2, rowY, c2, lh - portion (lh, 0.25f));
    // The gap between label and knob is at most 2 pixels, and it falls to 0 when the label takes
    // the whole row.
    const auto g = juce::jmin (2, atLeastZero (rh - lh));
    const auto k = portion (c2, 0.15f);
    const auto h0 = atLeastZero (rh - lh - g);
    l.knob = rect (x2 + k, rowY + lh + g, c2 - 2 * k, h0 - portion (h0, 0.15f));

    const auto c3 = atLeastZero (r - c2);
    const auto ix = portion (c3, 0.1f), iy = portion (rh, 0.1f);
    l.dragIcon = rect (x2 + c2 + ix, rowY + iy, c3 - 2 * ix, rh - 2 * iy);
    return l;
}

RecLengEntry recLengEntry (int width, int height) noexcept
{
    // The prompt takes the top 38 % of the inner area, less a fifth. The editor band sits in the
    // lower 95 % of the rest, less a 15 % top trim, and is inset 20 % at each side and 9 % at top
    // and bottom.
    const auto mx = portion (width, 0.03f), my = portion (height, 0.11f);
    const auto iw = atLeastZero (width - 2 * mx), ih = atLeastZero (height - 2 * my);
    const auto th = juce::jmin (ih, portion (ih, 0.38f));
    const auto e = atLeastZero (ih - th);
    const auto e1 = juce::jmin (e, portion (e, 0.95f));
    const auto top = juce::jmin (e1, portion (e1, 0.15f));
    const auto e2 = atLeastZero (e1 - top);
    // The band's bottom lands on the inner area's bottom edge, my + ih, before the ey inset.
    const auto bandY = my + ih - e1 + top;
    const auto ex = portion (iw, 0.2f), ey = portion (e2, 0.09f);
    return { rect (mx, my, iw, th - portion (th, 0.2f)), rect (mx + ex, bandY + ey, iw - 2 * ex, e2 - 2 * ey) };
}

OctSwing octSwing (int width, int height) noexcept
{
    // From left to right: the octave lock and label over the octave row, in 55 % of the area; the
    // swing lock and label over the swing, in 60 % of what remains; then the channel label over
    // the channel box, ending at 97 % and 96 % of the width.
    const auto x = portion (width, 0.11f), y = portion (height, 0.06f);
    const auto aw = atLeastZero (width - 2 * x), ah = atLeastZero (height - 2 * portion (height, 0.11f));

    OctSwing l;
    const auto g = portion (width, 0.021f);
    const auto octW = portion (aw, 0.55f), rest = atLeastZero (aw - octW);
    const auto hl = portion (ah, 0.4f);
    // The lock is 60 % as wide as the label row is high, but never wider than the octave column.
    // The swing lock reuses that width, capped at the swing column.
    const auto lw = juce::jmin (portion (hl, 0.6f), octW);
    l.locks[0] = rect (x, y, lw, hl);
    l.labels[0] = rect (g + lw, y, octW - lw, hl);
    const auto rowH = atLeastZero (ah - hl);
    const auto rowCut = portion (rowH, 0.18f);
    l.octaveRow = rect (g, y + hl + rowCut, octW, rowH - rowCut);

    const auto sx = g + octW + juce::jmax (1, portion (octW, 0.07f));
    const auto sw = portion (rest, 0.6f);
    const auto hs = portion (ah, 0.43f);
    const auto lws = juce::jmin (lw, sw);
    const auto gs = portion (atLeastZero (sw - lws), 0.1f);
    l.locks[1] = rect (sx, y, lws, hs);
    l.labels[1] = rect (sx + lws + gs, y, sw - lws - gs, hs);
    const auto swingH = atLeastZero (ah - hs);
    const auto swingCut = portion (swingH, 0.18f);
    l.swing = rect (sx, y + hs + swingCut, sw, swingH - swingCut);

    // The channel column starts past the swing label by 15 % of its width, plus a gap of at least
    // one pixel.
    const auto cx = l.labels[1].getRight() + portion (l.labels[1].getWidth(), 0.15f) + juce::jmax (1, portion (octW, 0.1f));
    l.labels[2] = rect (cx, y, portion (width, 0.97f) - cx, hs);
    l.channel = rect (cx, l.swing.getY(), portion (width, 0.96f) - cx, l.swing.getHeight());
    return l;
}

Transposer transposer (int width, int height) noexcept
{
    Transposer l;
    // The top 38 % holds the title, order list and toggle. The toggle hugs the right edge, and the
    // order list fills the space between title and toggle, one gap g from each.
    const auto t = portion (height, 0.38f);
    const auto ix = portion (width, 0.06f), iy = portion (t, 0.25f);
    const auto iw = atLeastZero (width - 2 * ix), ih = atLeastZero (t - 2 * iy);

    const auto toggleW = portion (iw, 0.25f);
    l.toggle = rect (width - portion (iw, 0.02f) - toggleW, iy, toggleW, ih);
    const auto tw = portion (iw, 0.3f);
    l.title = rect (portion (width, 0.03f), iy, tw, ih);
    const auto g = juce::jmax (1, portion (tw, 0.3f));
    l.orderList = rect (l.title.getRight() + g, iy, l.toggle.getX() - g - (l.title.getRight() + g), ih);

    const auto b = atLeastZero (height - t);
    const auto kh = atLeastZero (b - portion (b, 0.38f));
    // Fifteen keys, each kw wide (6.11 % of the width, rounded, and 2 when that is below 3), make
    // a keyboard 15·kw + 1 wide, centred on the panel. Width 200 gives kw = 12 and a keyboard 181
    // wide at x 10.
    auto kw = nearest (0.0611f * (float) width);
    if (kw < 3)
        kw = 2;
    l.keyWidth = kw;
    const auto kbw = 15 * kw + 1;
    l.keyboard = rect (nearest (0.5f * (float) width) - kbw / 2, t + portion (b, 0.05f), kbw, kh);

    // Three note labels, each a fifteenth of the keyboard wide, sit at its left end, centre and
    // right end, just inside its bottom edge.
    const auto lw = portion (kbw, 0.0666666f), lh = portion (kh, 0.39f);
    const auto ly = l.keyboard.getBottom() - 1 - lh;
    l.noteLabels = { rect (l.keyboard.getX(), ly, lw, lh),
                     rect (l.keyboard.getX() + kbw / 2 - lw / 2, ly, lw, lh),
                     rect (l.keyboard.getRight() - lw - 1, ly, lw, lh) };

    // The gap under the keyboard is a tenth of its height, or 2 pixels when that tenth is below 3.
    const auto gap = portion (kh, 0.1f) >= 3 ? portion (kh, 0.1f) : 2;
    const auto s = portion (b, 0.38f);
    l.scaleLabel = rect (l.keyboard.getX(), l.keyboard.getBottom() + gap, kbw, s - 2 * portion (s, 0.2f));
    return l;
}

TrigPanel trigPanel (int width, int height) noexcept
{
    // A square toggle, as tall as the inner area unless the width runs short, comes first. After
    // it come the section label, mode label, mode buttons and key label. The key label starts no
    // further right than 97 % of the width and ends there.
    const auto mx = portion (width, 0.08f), my = portion (height, 0.23f);
    const auto iw = atLeastZero (width - 2 * mx), ih = atLeastZero (height - 2 * my);
    const auto s = juce::jmin (iw, ih);
    const auto x0 = portion (width, 0.02f);

    TrigPanel l;
    l.toggle = rect (x0, my, s, ih);
    const auto labelW = juce::jmin (iw - s, portion (width, 0.19f));
    l.sectionLabel = rect (x0 + s + juce::jmax (1, portion (s, 0.3f)), my + portion (ih, 0.1f), labelW,
                           ih - 2 * portion (ih, 0.1f));
    const auto rowY = my + portion (height, 0.05f), rowH = ih - 2 * portion (height, 0.05f);
    l.modeLabel = rect (mx + s + labelW, rowY, portion (width, 0.105f), rowH);
    l.modeButtons = rect (l.modeLabel.getRight() + juce::jmax (1, portion (s, 0.35f)), my, portion (width, 0.141f), ih);
    const auto kx = juce::jmin (portion (width, 0.97f), l.modeButtons.getRight() + juce::jmax (1, portion (s, 0.7f)));
    l.keyLabel = rect (kx, rowY, portion (width, 0.97f) - kx, rowH);
    return l;
}

RndRange rndRange (int width, int height) noexcept
{
    const auto mx = portion (width, 0.08f), my = portion (height, 0.11f);
    const auto iw = atLeastZero (width - 2 * mx), ih = atLeastZero (height - 2 * my);
    const auto bottom = my + ih;
    const auto t = juce::jmin (ih, portion (ih, 0.38f));
    const auto kh = juce::jmin (ih - t, portion (ih - t, 0.72f));
    const auto rowY = bottom - kh;

    RndRange l;
    const auto kw = atLeastZero (portion (iw, 0.133f));
    const auto x0 = juce::jmax (1, portion (width, 0.025f));

    // What the truncations leave "Rnd/Clear All" swings between a sliver and twice its letters' width as the
    // width changes by a pixel, so it keeps at least the share it has at 212 wide, taken from the cells' gaps.
    const auto allShare = portion (width, 0.07f);
    // Example, width 310: kw = 34, x0 = 7 and allShare = 21, so g = min(6, 44 / 8) = 5. Cells
    // start every 39 pixels from 7, cell 6 ends at 275, and the all-buttons column runs from 280
    // for 25.
    const auto g = juce::jmin (portion (kw, 0.2f), atLeastZero (width - x0 - 7 * kw - allShare) / 8);
    const auto buttonsY = portion (height, 0.15f);

    for (int i = 0; i < 7; ++i)
    {
        const auto x = x0 + i * (kw + g);
        l.knobCells[(size_t) i] = rect (x, rowY, kw, kh);
        // Buttons sit above the knobs in the same columns, ending a tenth of the height above the
        // knob row.
        l.buttonCells[(size_t) i] = rect (x, buttonsY, kw, rowY - portion (height, 0.1f) - buttonsY);
    }

    const auto ax = l.buttonCells[6].getRight() + g;
    l.allButtons = rect (ax, buttonsY, width - g - ax, bottom - buttonsY);
    return l;
}

std::array<Rect, 2> rcPair (int width, int height) noexcept
{
    // "R" is on top and "C" at the bottom, each 45 % of the height. Height 110 gives 49-pixel
    // buttons at y 0 and 61.
    const auto h = portion (height, 0.45f);
    return { rect (0, 0, width, h), rect (0, height - h, width, h) };
}

SettingsColumn settingsColumn (int width, int height) noexcept
{
    SettingsColumn l;
    // The top row holds the title, the panel toggle 2 pixels after it, and the MIDI map button
    // near the right edge.
    const auto top = portion (height, 0.018f);
    const auto t = atLeastZero (portion (height, 0.043f));
    l.title = rect (portion (width, 0.025f), top, width - 2 * portion (width, 0.36f), t);
    const auto bw = atLeastZero (portion (width, 0.34f));
    l.midiMapButton = rect (width - portion (bw, 1.15f), top, bw, t);
    l.recPanelToggle = rect (l.title.getRight() + 2, top, portion (bw, 0.8f), t);

    const auto a = portion (width, 0.018f);
    const auto fw = width - 2 * a;
    const auto firstTop = l.title.getY() + t + juce::jmax (1, portion (t, 0.5f));
    const auto h1 = atLeastZero (portion (atLeastZero (height - firstTop), 0.25f));
    const auto g = juce::jmax (1, portion (h1, 0.06f));
    l.frames[0] = rect (a, juce::jmin (height, firstTop), fw, h1);

    // Frames 1 to 3 are 63 %, 97 % and 40 % of frame 0's height, and each follows the one before
    // after a gap g. Frame 0 is a quarter of the height left under the top row. Frame 4 takes what
    // remains, stopping 2g above the bottom.
    const std::array<float, 3> shares { 0.63f, 0.97f, 0.40f };

    for (size_t i = 0; i < shares.size(); ++i)
        l.frames[i + 1] = rect (a, l.frames[i].getBottom() + g, fw, portion (h1, shares[i]));

    const auto lastY = l.frames[3].getBottom() + g;
    l.frames[4] = rect (a, lastY, fw, height - 2 * g - lastY);
    return l;
}

ScaleSection scaleSection (int width, int height) noexcept
{
    ScaleSection l;
    // The right 70 % holds the sub-panel; the custom panel sits inside it, trimmed by a tenth of
    // its height at top and bottom. The left part stacks the title, mode row and lock, with the
    // lock ending at 92.5 % of the height.
    const auto rightW = portion (width, 0.7f);
    const auto rightX = width - rightW;
    const auto cutRight = portion (rightW, 0.04f);
    const auto vy = portion (height, 0.1f);
    l.subPanel = rect (rightX + 1, vy, rightW - cutRight - 2, height - 2 * vy);
    const auto narrow = portion (l.subPanel.getHeight(), 0.1f);
    l.customPanel = rect (l.subPanel.getX(), l.subPanel.getY() + narrow, l.subPanel.getWidth(),
                          l.subPanel.getHeight() - 2 * narrow);

    const auto colCut = portion (rightX, 0.038f);
    const auto cx = colCut + vy, cw = atLeastZero (rightX - colCut - 2 * vy);
    l.title = rect (cx, portion (height, 0.06f), cw, portion (height, 0.17f));
    l.modeRow = rect (cx, l.title.getBottom() + juce::jmax (1, portion (height, 0.08f)), cw, portion (height, 0.39f));
    const auto lockY = l.modeRow.getBottom() + juce::jmax (1, portion (height, 0.07f));
    l.lock = rect (cx, lockY, cw, portion (height, 0.925f) - lockY);
    return l;
}

NormalScale normalScale (int width, int height) noexcept
{
    NormalScale l;
    // Seven keys of k (13.3 % of the width, rounded, at least 1) make a keyboard 7k + 1 wide,
    // centred and 60 % of the height. Width 100 gives k = 13 and a keyboard 92 wide at x 4.
    const auto k = juce::jmax (1, nearest (0.133f * (float) width));
    const auto kbw = 7 * k + 1;
    l.keyWidth = k;
    l.keyboard = rect ((int) (0.5f * (float) (width - kbw)), 1, kbw, portion (height, 0.6f));

    const auto g0 = nearest (0.08f * (float) height);
    // Below the keyboard, after a gap of 8 % of the height (2 when that rounds below 3), one row
    // ends at 98 % of the height. It holds the root list, the shift toggle and the scale list,
    // which reaches the keyboard's right edge.
    const auto rowY = l.keyboard.getBottom() + (g0 >= 3 ? g0 : 2);
    const auto rowH = nearest (0.98f * (float) height) - rowY;
    const auto gap = juce::jmax (1, nearest (0.02f * (float) width));
    l.rootList = rect (l.keyboard.getX(), rowY, portion (kbw, 0.26f), rowH);
    l.shiftToggle = rect (l.rootList.getRight() + gap, rowY, portion (kbw, 0.093f), rowH);
    const auto sx = l.shiftToggle.getRight() + gap;
    l.scaleList = rect (sx, rowY, l.keyboard.getRight() - sx, rowH);
    return l;
}

std::array<Rect, 12> customScaleKeys (int width, int height) noexcept
{
    const auto m = juce::jmax (1, nearest (0.05f * (float) width));
    // Twelve keys in chromatic order from C, each k = width / 7 wide. White keys fill the lower
    // half and black keys the upper half, each black key starting half a key into the white key
    // before it.
    const auto k = width / 7;
    const auto half = height / 2;
    const auto whiteY = height - half, keyH = half - 1;
    const auto x0 = m + (int) (0.5f * (float) (width - 2 * m - 7 * k));
    const auto p = juce::jmax (1, nearest (0.013f * (float) width));

    const auto white = [&] (int i) { return rect (x0 + i * k, whiteY, k, keyH); };
    const auto black = [&] (int x) { return rect (x, 0, k, keyH); };
    const auto cSharp = x0 + k / 2, fSharp = x0 + 3 * k + k / 2;

    std::array<Rect, 12> keys { white (0), black (cSharp),         white (1), black (cSharp + k),
                                white (2), white (3),              black (fSharp), white (4),
                                black (fSharp + k), white (5), black (fSharp + 2 * k), white (6) };

    // Every key is then shrunk by p on each side. Example, 146 by 60: k = 20, x0 = 3 and p = 2, so
    // C spans x 5 to 21 and y 32 to 57.
    for (auto& key : keys)
        key = rect (key.getX() + p, key.getY() + p, key.getWidth() - 2 * p, key.getHeight() - 2 * p);

    return keys;
}
} // namespace SeqSettingsLayout
