#include "pages/sequencer/SeqSettingsLayout.h"

namespace SeqSettingsLayout
{
namespace
{
int nz (int value) noexcept { return juce::jmax (0, value); }

// A size times a fraction in single precision, truncated.
int part (int size, float fraction) noexcept { return (int) ((float) size * fraction); }

int nearest (float value) noexcept { return juce::roundToInt (value); }

Rect rect (int x, int y, int w, int h) noexcept { return { x, y, nz (w), nz (h) }; }
} // namespace

RecorderPanel recorderPanel (int width, int height) noexcept
{
    const auto mx = part (width, 0.03f), my = part (height, 0.033f);
    const auto iw = nz (width - 2 * mx), ih = nz (height - 2 * my);
    const auto vp = part (ih, 0.125f);
    const auto rowY = my + vp, rh = nz (ih - 2 * vp);

    RecorderPanel l;
    const auto c1 = juce::jmin (iw, part (iw, 0.33f));
    const auto b = part (c1, 0.15f);
    l.recButton = rect (mx + b, rowY, c1 - 2 * b, rh);

    const auto x2 = mx + c1, r = nz (iw - c1);
    const auto c2 = juce::jmin (r, part (r, 0.5f));
    const auto lh = juce::jmin (rh, part (rh, 0.45f));
    l.label = rect (x2, rowY, c2, lh - part (lh, 0.25f));
    const auto g = juce::jmin (2, nz (rh - lh));
    const auto k = part (c2, 0.15f);
    const auto h0 = nz (rh - lh - g);
    l.knob = rect (x2 + k, rowY + lh + g, c2 - 2 * k, h0 - part (h0, 0.15f));

    const auto c3 = nz (r - c2);
    const auto ix = part (c3, 0.1f), iy = part (rh, 0.1f);
    l.dragIcon = rect (x2 + c2 + ix, rowY + iy, c3 - 2 * ix, rh - 2 * iy);
    return l;
}

RecLengEntry recLengEntry (int width, int height) noexcept
{
    const auto mx = part (width, 0.03f), my = part (height, 0.11f);
    const auto iw = nz (width - 2 * mx), ih = nz (height - 2 * my);
    const auto th = juce::jmin (ih, part (ih, 0.38f));
    const auto e = nz (ih - th);
    const auto e1 = juce::jmin (e, part (e, 0.95f));
    const auto top = juce::jmin (e1, part (e1, 0.15f));
    const auto e2 = nz (e1 - top);
    const auto bandY = my + ih - e1 + top;
    const auto ex = part (iw, 0.2f), ey = part (e2, 0.09f);
    return { rect (mx, my, iw, th - part (th, 0.2f)), rect (mx + ex, bandY + ey, iw - 2 * ex, e2 - 2 * ey) };
}

OctSwing octSwing (int width, int height) noexcept
{
    const auto x = part (width, 0.11f), y = part (height, 0.06f);
    const auto aw = nz (width - 2 * x), ah = nz (height - 2 * part (height, 0.11f));

    OctSwing l;
    const auto g = part (width, 0.021f);
    const auto octW = part (aw, 0.55f), rest = nz (aw - octW);
    const auto hl = part (ah, 0.4f);
    const auto lw = juce::jmin (part (hl, 0.6f), octW);
    l.locks[0] = rect (x, y, lw, hl);
    l.labels[0] = rect (g + lw, y, octW - lw, hl);
    const auto rowH = nz (ah - hl);
    const auto rowCut = part (rowH, 0.18f);
    l.octaveRow = rect (g, y + hl + rowCut, octW, rowH - rowCut);

    const auto sx = g + octW + juce::jmax (1, part (octW, 0.07f));
    const auto sw = part (rest, 0.6f);
    const auto hs = part (ah, 0.43f);
    const auto lws = juce::jmin (lw, sw);
    const auto gs = part (nz (sw - lws), 0.1f);
    l.locks[1] = rect (sx, y, lws, hs);
    l.labels[1] = rect (sx + lws + gs, y, sw - lws - gs, hs);
    const auto swingH = nz (ah - hs);
    const auto swingCut = part (swingH, 0.18f);
    l.swing = rect (sx, y + hs + swingCut, sw, swingH - swingCut);

    const auto cx = l.labels[1].getRight() + part (l.labels[1].getWidth(), 0.15f) + juce::jmax (1, part (octW, 0.1f));
    l.labels[2] = rect (cx, y, part (width, 0.97f) - cx, hs);
    l.channel = rect (cx, l.swing.getY(), part (width, 0.96f) - cx, l.swing.getHeight());
    return l;
}

Transposer transposer (int width, int height) noexcept
{
    Transposer l;
    const auto t = part (height, 0.38f);
    const auto ix = part (width, 0.06f), iy = part (t, 0.25f);
    const auto iw = nz (width - 2 * ix), ih = nz (t - 2 * iy);

    const auto toggleW = part (iw, 0.25f);
    l.toggle = rect (width - part (iw, 0.02f) - toggleW, iy, toggleW, ih);
    const auto tw = part (iw, 0.3f);
    l.title = rect (part (width, 0.03f), iy, tw, ih);
    const auto g = juce::jmax (1, part (tw, 0.3f));
    l.orderList = rect (l.title.getRight() + g, iy, l.toggle.getX() - g - (l.title.getRight() + g), ih);

    const auto b = nz (height - t);
    const auto kh = nz (b - part (b, 0.38f));
    auto kw = nearest (0.0611f * (float) width);
    if (kw < 3)
        kw = 2;
    l.keyWidth = kw;
    const auto kbw = 15 * kw + 1;
    l.keyboard = rect (nearest (0.5f * (float) width) - kbw / 2, t + part (b, 0.05f), kbw, kh);

    const auto lw = part (kbw, 0.0666666f), lh = part (kh, 0.39f);
    const auto ly = l.keyboard.getBottom() - 1 - lh;
    l.noteLabels = { rect (l.keyboard.getX(), ly, lw, lh),
                     rect (l.keyboard.getX() + kbw / 2 - lw / 2, ly, lw, lh),
                     rect (l.keyboard.getRight() - lw - 1, ly, lw, lh) };

    const auto gap = part (kh, 0.1f) >= 3 ? part (kh, 0.1f) : 2;
    const auto s = part (b, 0.38f);
    l.scaleLabel = rect (l.keyboard.getX(), l.keyboard.getBottom() + gap, kbw, s - 2 * part (s, 0.2f));
    return l;
}

TrigPanel trigPanel (int width, int height) noexcept
{
    const auto mx = part (width, 0.08f), my = part (height, 0.23f);
    const auto iw = nz (width - 2 * mx), ih = nz (height - 2 * my);
    const auto s = juce::jmin (iw, ih);
    const auto x0 = part (width, 0.02f);

    TrigPanel l;
    l.toggle = rect (x0, my, s, ih);
    const auto labelW = juce::jmin (iw - s, part (width, 0.19f));
    l.sectionLabel = rect (x0 + s + juce::jmax (1, part (s, 0.3f)), my + part (ih, 0.1f), labelW,
                           ih - 2 * part (ih, 0.1f));
    const auto rowY = my + part (height, 0.05f), rowH = ih - 2 * part (height, 0.05f);
    l.modeLabel = rect (mx + s + labelW, rowY, part (width, 0.105f), rowH);
    l.modeButtons = rect (l.modeLabel.getRight() + juce::jmax (1, part (s, 0.35f)), my, part (width, 0.141f), ih);
    const auto kx = juce::jmin (part (width, 0.97f), l.modeButtons.getRight() + juce::jmax (1, part (s, 0.7f)));
    l.keyLabel = rect (kx, rowY, part (width, 0.97f) - kx, rowH);
    return l;
}

RndRange rndRange (int width, int height) noexcept
{
    const auto mx = part (width, 0.08f), my = part (height, 0.11f);
    const auto iw = nz (width - 2 * mx), ih = nz (height - 2 * my);
    const auto bottom = my + ih;
    const auto t = juce::jmin (ih, part (ih, 0.38f));
    const auto kh = juce::jmin (ih - t, part (ih - t, 0.72f));
    const auto rowY = bottom - kh;

    RndRange l;
    const auto kw = nz (part (iw, 0.133f));
    const auto g = part (kw, 0.2f);
    const auto x0 = juce::jmax (1, part (width, 0.025f));
    const auto buttonsY = part (height, 0.15f);

    for (int i = 0; i < 7; ++i)
    {
        const auto x = x0 + i * (kw + g);
        l.knobCells[(size_t) i] = rect (x, rowY, kw, kh);
        l.buttonCells[(size_t) i] = rect (x, buttonsY, kw, rowY - part (height, 0.1f) - buttonsY);
    }

    const auto ax = l.buttonCells[6].getRight() + g;
    l.allButtons = rect (ax, buttonsY, width - g - ax, bottom - buttonsY);
    return l;
}

std::array<Rect, 2> rcPair (int width, int height) noexcept
{
    const auto h = part (height, 0.45f);
    return { rect (0, 0, width, h), rect (0, height - h, width, h) };
}

SettingsColumn settingsColumn (int width, int height) noexcept
{
    SettingsColumn l;
    const auto top = part (height, 0.018f);
    const auto t = nz (part (height, 0.043f));
    l.title = rect (part (width, 0.025f), top, width - 2 * part (width, 0.36f), t);
    const auto bw = nz (part (width, 0.34f));
    l.midiMapButton = rect (width - part (bw, 1.15f), top, bw, t);
    l.recPanelToggle = rect (l.title.getRight() + 2, top, part (bw, 0.8f), t);

    const auto a = part (width, 0.018f);
    const auto fw = width - 2 * a;
    const auto firstTop = l.title.getY() + t + juce::jmax (1, part (t, 0.5f));
    const auto h1 = nz (part (nz (height - firstTop), 0.25f));
    const auto g = juce::jmax (1, part (h1, 0.06f));
    l.frames[0] = rect (a, juce::jmin (height, firstTop), fw, h1);

    const std::array<float, 3> shares { 0.63f, 0.97f, 0.40f };

    for (size_t i = 0; i < shares.size(); ++i)
        l.frames[i + 1] = rect (a, l.frames[i].getBottom() + g, fw, part (h1, shares[i]));

    const auto lastY = l.frames[3].getBottom() + g;
    l.frames[4] = rect (a, lastY, fw, height - 2 * g - lastY);
    return l;
}

ScaleSection scaleSection (int width, int height) noexcept
{
    ScaleSection l;
    const auto rightW = part (width, 0.7f);
    const auto rightX = width - rightW;
    const auto cutRight = part (rightW, 0.04f);
    const auto vy = part (height, 0.1f);
    l.subPanel = rect (rightX + 1, vy, rightW - cutRight - 2, height - 2 * vy);
    const auto narrow = part (l.subPanel.getHeight(), 0.1f);
    l.customPanel = rect (l.subPanel.getX(), l.subPanel.getY() + narrow, l.subPanel.getWidth(),
                          l.subPanel.getHeight() - 2 * narrow);

    const auto colCut = part (rightX, 0.038f);
    const auto cx = colCut + vy, cw = nz (rightX - colCut - 2 * vy);
    l.title = rect (cx, part (height, 0.06f), cw, part (height, 0.17f));
    l.modeRow = rect (cx, l.title.getBottom() + juce::jmax (1, part (height, 0.08f)), cw, part (height, 0.39f));
    const auto lockY = l.modeRow.getBottom() + juce::jmax (1, part (height, 0.07f));
    l.lock = rect (cx, lockY, cw, part (height, 0.925f) - lockY);
    return l;
}

NormalScale normalScale (int width, int height) noexcept
{
    NormalScale l;
    const auto k = juce::jmax (1, nearest (0.133f * (float) width));
    const auto kbw = 7 * k + 1;
    l.keyWidth = k;
    l.keyboard = rect ((int) (0.5f * (float) (width - kbw)), 1, kbw, part (height, 0.6f));

    const auto g0 = nearest (0.08f * (float) height);
    const auto rowY = l.keyboard.getBottom() + (g0 >= 3 ? g0 : 2);
    const auto rowH = nearest (0.98f * (float) height) - rowY;
    const auto gap = juce::jmax (1, nearest (0.02f * (float) width));
    l.rootList = rect (l.keyboard.getX(), rowY, part (kbw, 0.26f), rowH);
    l.shiftToggle = rect (l.rootList.getRight() + gap, rowY, part (kbw, 0.093f), rowH);
    const auto sx = l.shiftToggle.getRight() + gap;
    l.scaleList = rect (sx, rowY, l.keyboard.getRight() - sx, rowH);
    return l;
}

std::array<Rect, 12> customScaleKeys (int width, int height) noexcept
{
    const auto m = juce::jmax (1, nearest (0.05f * (float) width));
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

    for (auto& key : keys)
        key = rect (key.getX() + p, key.getY() + p, key.getWidth() - 2 * p, key.getHeight() - 2 * p);

    return keys;
}
} // namespace SeqSettingsLayout
