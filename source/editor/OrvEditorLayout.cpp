/*
 * Turns the editor's size and width mode into every size and rectangle the frame needs, without
 * touching a component. Window sizes, limits and the aspect ratio start from the 960 by 605 base,
 * and wide mode makes the width 1.5 times as large. The frame, top strip, menu bar, overwrite
 * call-out, MIDI map window and popup sizes each come only from the sizes the caller passes in.
 */
#include "editor/OrvEditorLayout.h"

namespace OrvEditorLayout
{
namespace
{
// Truncates toward zero, so 27.9 gives 27; most products here go through it, so a size never
// rounds up.
int trunc (float value) noexcept { return (int) value; }

int atLeastZero (int value) noexcept { return juce::jmax (0, value); }

// JUCE's proportion of a width: to the nearest whole pixel.
int proportion (int width, float fraction) noexcept
{
    return atLeastZero (juce::roundToInt ((float) width * fraction));
}
}

float widthFactor (bool wideMode) noexcept { return wideMode ? wideFactor : 1.0f; }

juce::Point<int> windowSize (float scale, bool wideMode) noexcept
{
    return { trunc ((float) baseWidth * scale * widthFactor (wideMode)), trunc ((float) baseHeight * scale) };
}

juce::Point<int> windowSizeForStoredScale (float storedScale, bool wideMode) noexcept
{
    return { juce::roundToInt ((float) baseWidth * storedScale * widthFactor (wideMode)),
             juce::roundToInt ((float) baseHeight * storedScale) };
}

SizeLimits sizeLimits (bool wideMode) noexcept
{
    // Limits run from 0.4 to 8 times the base. That is 384 by 242 up to 7680 by 4840, and in wide
    // mode 576 up to 11520 across; the height range is the same in both modes.
    const auto w = widthFactor (wideMode);
    return { trunc ((float) baseWidth * 0.4f * w), trunc (0.4f * (float) baseHeight),
             trunc ((float) baseWidth * 8.0f * w), baseHeight * 8 };
}

double aspectRatio (bool wideMode) noexcept
{
    // 960 / 605 is about 1.587, and wide mode gives 1440 / 605, about 2.380, the same proportions
    // windowSize produces.
    return (double) ((float) baseWidth * widthFactor (wideMode) / (float) baseHeight);
}

WidthMode widthMode (float storedScale, bool wideMode) noexcept
{
    return { sizeLimits (wideMode), aspectRatio (wideMode), windowSizeForStoredScale (storedScale, wideMode) };
}

// The inverse of windowSize's height: 605 px gives 1.0 and 907 px about 1.499.
float scaleForHeight (int height) noexcept { return (float) height / (float) baseHeight; }

// Index 0 gives 0.5 and each step adds 0.1. The menu's sixteen items therefore map to 0.5 through
// 2.0, which matches their labels of 50 % to 200 %.
float scaleForResizeItem (int itemIndex) noexcept { return (float) itemIndex * 0.1f + 0.5f; }

FrameLayout frameLayout (int width, int height) noexcept
{
    const auto w = (float) width;
    const auto h = (float) height;
    // The status bar is 3 % of the height and never taller than the window. At 605 it is 18 px
    // with a 3 px margin, so the info icon is 12 px square at (9, 590) and the main area is 587
    // tall.
    const auto bar = juce::jmin (height, trunc (h * 0.03f));
    const auto margin = trunc ((float) bar * 0.2f);
    const auto inner = atLeastZero (bar - 2 * margin);
    const auto iconX = trunc (w * 0.01f);
    const auto top = height - bar + margin;

    // The tooltip line starts half an icon width, at least 1 px, after the icon: at 27 for a 960
    // window, 672 wide.
    return { { 0, 0, width, height - bar },
             { 0, height - bar, width, bar },
             { iconX, top, inner, inner },
             { iconX + inner + juce::jmax (1, trunc ((float) inner * 0.5f)), top, atLeastZero (trunc (w * 0.7f)),
               inner } };
}

TopStrip topStrip (int width, int height, bool wideMode) noexcept
{
    const auto w = (float) width;
    // The tab bar is 4.5 % of the height, or 5 % in wide mode. The logos and menu bar use a strip
    // 2 px shallower, which becomes 0 below 3 px instead of going negative.
    const auto tabBarDepth = trunc ((float) height * (wideMode ? 0.05f : 0.045f));
    const auto t0 = atLeastZero (trunc (w * 0.08f));
    const auto t1 = atLeastZero (trunc (w * 0.15f));
    const auto strip = tabBarDepth < 3 ? 0 : tabBarDepth - 2;

    // At 960 by 605 in normal mode: depth 27, strip 25, logo1 at x 125 and 76 wide, menu bar from
    // 212 to 703 and 17 tall at y 5, wheel switch at 717 and 144 by 13, logo2 from 876 to 949.
    const juce::Rectangle<int> logo1 { trunc (w * (wideMode ? 0.09f : 0.131f)), 1, t0, strip };
    const auto barRight = trunc (w * (wideMode ? 0.72f : 0.733f));
    const auto gap = juce::jmax (1, trunc ((float) t0 * (wideMode ? 0.29f : 0.145f)));
    const auto barInset = trunc ((float) strip * 0.19f);
    // If logo1 plus its gap already passes barRight, the bar starts at barRight with zero width
    // rather than a negative one.
    const juce::Rectangle<int> menuBar { juce::jmin (barRight, logo1.getRight() + gap), barInset + 1,
                                         atLeastZero (barRight - (logo1.getRight() + gap)),
                                         atLeastZero (strip - 2 * barInset) };

    const auto switchInset = trunc ((float) atLeastZero (tabBarDepth) * 0.28f);
    const juce::Rectangle<int> wheelSwitch { menuBar.getRight() + juce::jmax (1, trunc ((float) t1 * 0.1f)),
                                             switchInset, t1,
                                             atLeastZero (atLeastZero (tabBarDepth) - 2 * switchInset) };

    const auto logo2Inset = trunc ((float) strip * 0.1f);
    juce::Rectangle<int> logo2 { 0, logo2Inset + 1, 0, atLeastZero (strip - 2 * logo2Inset) };

    // In wide mode logo2 sits at the right edge, 90 % of logo1's width with a tenth of that as its
    // margin. Otherwise it fills the space between the wheel switch and the right edge, at zero
    // width when the switch already reaches past that space.
    if (wideMode)
    {
        const auto logo2Width = atLeastZero (trunc ((float) t0 * 0.9f));
        logo2.setX (width - (logo2Width + trunc ((float) logo2Width * 0.1f)));
        logo2.setWidth (logo2Width);
    }
    else
    {
        const auto start = wheelSwitch.getRight() + juce::jmax (2, trunc ((float) t0 * 0.2f));
        const auto end = width - trunc ((float) t0 * 0.15f);
        logo2.setX (juce::jmin (start, end));
        logo2.setWidth (atLeastZero (end - start));
    }

    return { tabBarDepth, logo1, menuBar, wheelSwitch, logo2 };
}

MenuBarLayout menuBarLayout (int width, int height) noexcept
{
    MenuBarLayout layout;
    // A 1 px border all round; a side under 3 px gives an empty inner area.
    layout.inner = { 1, 1, width < 3 ? 0 : width - 2, height < 3 ? 0 : height - 2 };

    const auto gap = juce::jmax (1, proportion (width, 0.006f));
    const auto undoWidth = proportion (width, 0.05f);
    const auto tallHeight = atLeastZero (height - 2);
    const auto shortHeight = atLeastZero (height - 3);

    struct Slot
    {
        float fraction;
        int gapBefore, top;
    };

    // One entry per button, versionLabel through saveAsButton in enum order. The loop writes
    // buttons[i] by index, so reordering either list swaps rectangles. Each button starts at the
    // previous one's right edge; only the preset button has a gap, three gaps wide.
    static constexpr Slot slots[] = { { 0.105f, 0, 1 }, { 0.055f, 0, 1 }, { 0.26f, 3, 1 }, { 0.026f, 0, 1 },
                                      { 0.026f, 0, 1 }, { 0.067f, 0, 1 }, { 0.089f, 0, 1 } };

    auto x = 2;

    for (size_t i = 0; i < std::size (slots); ++i)
    {
        x += slots[i].gapBefore * gap;
        // At width 1000, gap is 6: version runs 2–107, menu 107–162, preset 180–440, the arrows
        // 440–466 and 466–492, save 492–559 and save-as 559–648.
        layout.buttons[i] = { x, slots[i].top, proportion (width, slots[i].fraction), tallHeight };
        x = layout.buttons[i].getRight();
    }

    // Undo and Redo sit three gaps further on, one pixel lower and one pixel shorter than the row.
    // At width 1000 they span 666–716 and 716–766.
    layout.buttons[undoButton] = { x + 3 * gap, 2, undoWidth, shortHeight };
    layout.buttons[redoButton] = { layout.buttons[undoButton].getRight(), 2, undoWidth, shortHeight };

    const auto thruRight = layout.inner.getRight() - 1;
    const auto thruX = layout.buttons[redoButton].getRight() + trunc (0.4f * (float) undoWidth);

    // MIDI Thru starts 40 % of an undo width after Redo and runs to one pixel inside the inner
    // edge, 786–998 at width 1000. A start already past the edge collapses it to zero width at
    // thruRight.
    layout.buttons[midiThruButton] = thruX >= layout.inner.getRight()
        ? juce::Rectangle<int> { thruRight, 2, 0, shortHeight }
        : juce::Rectangle<int> { thruX, 2, atLeastZero (thruRight - thruX), shortHeight };
    return layout;
}

juce::Point<int> overwriteWindowSize (int barWidth) noexcept
{
    // A bar 1000 wide has 998 inner pixels, which gives a 389 by 189 call-out.
    const auto inner = (float) (barWidth - 2);
    return { atLeastZero (trunc (0.39f * inner)), atLeastZero (trunc (0.19f * inner)) };
}

juce::Rectangle<int> overwriteCallOutTarget (juce::Rectangle<int> barBoundsInParent,
                                             juce::Rectangle<int> saveButton) noexcept
{
    const auto inner = (float) (barBoundsInParent.getWidth() - 2);
    // The target has the Save button's size. Its top is the bar's top plus the button's bottom, so
    // the call-out points just under the button, and x is 95 % of the inner width (948 for a 1000
    // bar).
    return { trunc (0.95f * inner), barBoundsInParent.getY() + saveButton.getBottom(), saveButton.getWidth(),
             saveButton.getHeight() };
}

OverwriteWindowLayout overwriteWindowLayout (int width, int height) noexcept
{
    const auto w = (float) width;
    const auto h = (float) height;
    const auto margin = trunc (0.15f * h);
    const auto titleTop = trunc (0.21f * h);
    const auto titleHeight = trunc (0.155f * h);

    // Keeps the button band starting no lower than the last row, so band is never negative. For
    // 389 by 189 the title is {28, 39, 333, 29} and the band starts at 69, 119 tall.
    const auto bandTop = juce::jmin (titleTop + titleHeight + 1, height - 1);
    const auto band = atLeastZero (height - 1 - bandTop);
    const auto side = trunc (0.1f * w);
    const auto innerWidth = atLeastZero (width - 2 * side);
    const auto vertical = trunc (0.3f * (float) band);
    const auto buttonBand = atLeastZero (band - 2 * vertical);
    const auto lift = juce::jmin (trunc (0.1f * (float) buttonBand), buttonBand);
    const auto buttonWidth = atLeastZero (trunc (0.41f * (float) innerWidth));
    // Continuing 389 by 189: 35 px padding above and below leaves 49, lifted by 4. Both buttons
    // are 128 by 45 at y 108, Overwrite at x 38 and Save As New right-aligned at 223.
    const auto buttonY = bandTop + vertical + lift;

    return { { margin, titleTop, atLeastZero (width - 2 * margin), atLeastZero (titleHeight) },
             { side, buttonY, buttonWidth, buttonBand - lift },
             { side + innerWidth - buttonWidth, buttonY, buttonWidth, buttonBand - lift } };
}

juce::Rectangle<int> midiMapWindowBounds (int editorWidth, int editorHeight) noexcept
{
    const auto h = (float) editorHeight;
    // Both margins come from the height: 5 % at the sides and 21 % above and below. A 960 by 605
    // editor gives {30, 127, 900, 351}.
    const auto mx = trunc (h * 0.05f);
    const auto my = trunc (h * 0.21f);
    return { mx, my, atLeastZero (editorWidth - 2 * mx), atLeastZero (editorHeight - 2 * my) };
}

PopupSize pluginMenuSize (int editorHeight) noexcept
{
    // The plug-in menu scales with the editor's height, the other two with its width. At height
    // 605 it is at least 54 wide with 24 px items.
    return { trunc ((float) editorHeight * 0.09f), trunc ((float) editorHeight * 0.041f), 16 };
}

PopupSize presetMenuSize (int editorWidth) noexcept
{
    return { trunc ((float) editorWidth * 0.18f), trunc ((float) editorWidth * 0.024f), 8 };
}

PopupSize patternCopyMenuSize (int editorWidth) noexcept
{
    return { trunc ((float) editorWidth * 0.1f), trunc ((float) editorWidth * 0.02f), 8 };
}
}
