/*
 * Pure layout arithmetic for the envelope page: each function takes pixel sizes and returns
 * rectangles. Fractions are truncated by part, and jmax keeps widths and heights from going
 * negative at tiny sizes. envPanel places the field, the help labels and the phase-bar strip, and
 * phaseBar sizes the bar inside that strip. presetBar splits a bar into three parts, and page
 * splits the whole page into the panel, control row, four buttons and preset bar.
 */
#include "pages/modulation/OrvGRX_Layouts.h"

namespace
{
// part truncates toward zero: part(200, 0.25) is 50, and part(7, 0.5) is 3.
int part (int size, float fraction) { return (int) ((float) size * fraction); }
}

namespace OrvGRX_Layouts
{
EnvPanel envPanel (int width, int height)
{
    const auto w = (float) width, h = (float) height;
    // Take 600 by 200: the margin is 10.2, the inner height 179.6, the top gap 5 and the rest
    // 174.6. The field comes out as (10, 15, 580, 159), with its bottom at 174.
    const auto m = 0.051f * h;
    const auto innerHeight = juce::jmax (0.0f, h - 2.0f * m);
    const auto topGap = juce::jmin (innerHeight, juce::jmax (1.0f, 0.025f * h));
    const auto rest = innerHeight - topGap;

    EnvPanel layout;
    layout.field = { juce::roundToInt (m), juce::roundToInt (m + topGap),
                     juce::roundToInt (juce::jmax (0.0f, w - 2.0f * m)),
                     juce::roundToInt (rest - juce::jmin (rest, 0.08f * h)) };

    const auto fieldBottom = layout.field.getBottom();
    // The label row starts 1 px under the field (175 in the example), or on the last row when the
    // field reaches the bottom.
    const auto rowTop = fieldBottom + 1 < height ? fieldBottom + 1 : height - 1;
    // In the example, the label row is 200 - 174 - 2 = 24 high.
    layout.labelRow = { 0, rowTop, width, juce::jmax (0, height - fieldBottom - 2) };

    const auto fx = layout.field.getX();
    const auto firstWidth = juce::jmax (0, part (layout.field.getWidth(), 0.34f));
    layout.firstLabel = { fx, rowTop, firstWidth, layout.labelRow.getHeight() };

    // In the example, the first label is 197 wide and the right edge is 558, so the second label
    // starts at 208 and is 350 wide.
    const auto rightEdge = part (width, 0.93f);
    const auto secondX = fx + firstWidth < rightEdge ? fx + firstWidth + 1 : rightEdge;
    layout.secondLabel = { secondX, rowTop, juce::jmax (0, rightEdge - (fx + firstWidth + 1)),
                           layout.labelRow.getHeight() };

    // In the example, g is 4, so the span above the field is 15 - 8 = 7. With q 1, the strip sits
    // at y 5 and is 5 high.
    const auto g = juce::jmax (1, part (height, 0.022f));
    const auto span = (layout.field.getY() - g) - g;
    const auto s = juce::jmax (0, span);
    // When the field sits too high for two gaps, the strip starts one gap above the field instead.
    const auto top = span < 0 ? layout.field.getY() - g : g;
    const auto q = part (s, 0.25f);
    layout.barStrip = { fx, top + q, juce::jmax (0, layout.field.getWidth()), juce::jmax (0, s - 2 * q) };
    return layout;
}

juce::Rectangle<float> phaseBar (double phase, int fieldWidth, juce::Rectangle<int> strip)
{
    // The bar's end is measured from x 0 of the field's width, while its start is the strip's left
    // edge; an end left of the start gives width 0.
    const auto end = (float) fieldWidth * (float) phase;
    const auto start = (float) strip.getX();
    return { juce::jmin (end, start), (float) strip.getY(), juce::jmax (0.0f, end - start), (float) strip.getHeight() };
}

PresetBar presetBar (int width, int height)
{
    // For width 300 and height 40: mx 9, my 4, aw 36 and bh 32. That gives (9, 4, 36, 32), then
    // (45, 4, 210, 32), then (255, 4, 36, 32).
    const auto mx = juce::jmax (1, part (width, 0.03f));
    const auto my = juce::jmax (1, part (height, 0.1f));
    const auto aw = juce::jmax (0, part (width, 0.12f));
    const auto bh = juce::jmax (0, height - 2 * my);
    return { { mx, my, aw, bh },
             { mx + aw, my, juce::jmax (0, width - 2 * mx - 2 * aw), bh },
             { width - mx - aw, my, aw, bh } };
}

Page page (int width, int height)
{
    Page layout;
    // For height 400: the panel takes 340, and the band below runs to 393, starting at yB 340 with
    // hB 53.
    const auto h1 = juce::jmax (0, height - part (height, 0.15f));
    const auto bandBottom = part (height, 0.983f);
    layout.envPanel = { 0, 0, width, h1 };

    const auto yB = juce::jmin (bandBottom, h1);
    const auto hB = juce::jmax (0, bandBottom - h1);

    const auto rowHeight = juce::jmax (0, bandBottom - h1 - 1);
    const auto m = part (width, 0.02f);
    const auto g = juce::jmax (1, part (height, 0.03f));
    const auto rowWidth = juce::jmax (0, width - 2 * m);
    // In that example the row height is 52 and g is 12, so the control row starts at 353 and is 28
    // high.
    layout.controlRow = { m, h1 + 1 + g, rowWidth, juce::jmax (0, rowHeight - 2 * g) };

    const auto rowY = layout.controlRow.getY(), rowH = layout.controlRow.getHeight();
    const auto c = part (rowH, 0.1f);
    // The label takes what remains of the row width after 86% of the page width.
    layout.label = { m, rowY + c, juce::jmax (0, rowWidth - part (width, 0.86f)), juce::jmax (0, rowH - 2 * c) };

    const auto rateX = m + layout.label.getWidth() + juce::jmax (1, part (width, 0.016f));
    layout.rate = { rateX, rowY, juce::jmax (0, part (width, 0.12f)), rowH };

    const auto syncX = layout.rate.getRight() + juce::jmax (1, part (width, 0.015f));
    layout.sync = { syncX, rowY, juce::jmax (0, part (layout.rate.getWidth(), 0.6f)), rowH };

    const auto n = part (height, 0.02f);
    const auto groupWidth = juce::jmax (0, part (width, 0.23f));
    const auto b = juce::jmax (0, part (groupWidth, 0.248f));
    // The four buttons, each b wide, are centred within a group that starts at 75% of the width.
    // For width 800: group 184, b 45, first x 602.
    const auto firstX = part (width, 0.75f) + (int) (0.5f * (float) (groupWidth - 4 * b));

    // The buttons sit in the band under the panel, inset by n top and bottom.
    for (int i = 0; i < 4; ++i)
        layout.buttons[i] = { firstX + i * b, yB + n, b, juce::jmax (0, hB - 2 * n) };

    const auto gap = juce::jmax (1.0f, 0.016f * (float) width);
    const auto x1 = (float) layout.sync.getRight() + gap;
    const auto x2 = (float) firstX - gap;
    // The preset bar fills the space between the sync control and the first button, with a gap on
    // each side, then is inset by small fractions of its own size.
    auto bar = juce::Rectangle<float> (x1, (float) yB, juce::jmax (0.0f, x2 - x1), (float) hB).toNearestInt();
    const auto sx = juce::jmax (1, part (bar.getWidth(), 0.018f));
    const auto sy = juce::jmax (1, part (bar.getHeight(), 0.12f));
    layout.presetBar = { bar.getX() + sx, bar.getY() + sy, juce::jmax (0, bar.getWidth() - 2 * sx),
                         juce::jmax (0, bar.getHeight() - 2 * sy) };
    return layout;
}
}
