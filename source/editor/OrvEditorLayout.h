#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// The editor frame's geometry as pure functions of its size and options, so that the components only
// apply the rectangles. Products are single-precision and truncated, as the frame has always drawn.
namespace OrvEditorLayout
{
constexpr int baseWidth = 960;
constexpr int baseHeight = 605;
constexpr float wideFactor = 1.5f;

struct SizeLimits
{
    int minWidth, minHeight, maxWidth, maxHeight;
};

float widthFactor (bool wideMode) noexcept;

// The size at a scale chosen from the menu: 50 % gives 480 by 302, 150 % in wide mode 2160 by 907.
juce::Point<int> windowSize (float scale, bool wideMode) noexcept;

// The size at the stored scale (height / 605 after a resize), when the editor opens or changes its
// width mode: rounded, so that a window does not lose a pixel every time it opens again.
juce::Point<int> windowSizeForStoredScale (float storedScale, bool wideMode) noexcept;

SizeLimits sizeLimits (bool wideMode) noexcept;
double aspectRatio (bool wideMode) noexcept;

// What applying a width mode sets: the limits, the fixed aspect ratio and the size at the stored scale.
struct WidthMode
{
    SizeLimits limits;
    double aspectRatio;
    juce::Point<int> size;
};

WidthMode widthMode (float storedScale, bool wideMode) noexcept;

// The scale a stored height stands for; the scale the "Resize" item of the given 0-based index sets.
float scaleForHeight (int height) noexcept;
float scaleForResizeItem (int itemIndex) noexcept;

struct FrameLayout
{
    juce::Rectangle<int> mainArea, bottomBar, infoIcon, tooltipLine;
};

// The main panel above the status bar with its info icon and tooltip line.
FrameLayout frameLayout (int width, int height) noexcept;

struct TopStrip
{
    int tabBarDepth;
    juce::Rectangle<int> logo1, menuBar, wheelSwitch, logo2;
};

// The main panel's strip of tabs, logos, menu bar and mouse-wheel switch.
TopStrip topStrip (int width, int height, bool wideMode) noexcept;

enum MenuBarButton
{
    versionLabel,
    menuButton,
    presetButton,
    previousArrow,
    nextArrow,
    saveButton,
    saveAsButton,
    undoButton,
    redoButton,
    midiThruButton,
    numMenuBarButtons
};

struct MenuBarLayout
{
    juce::Rectangle<int> inner;
    std::array<juce::Rectangle<int>, numMenuBarButtons> buttons;
};

MenuBarLayout menuBarLayout (int width, int height) noexcept;

// The "Overwrite existing file?" call-out: its size for a bar of the given width, where it points
// (in the coordinates of the bar's parent) and its own layout.
juce::Point<int> overwriteWindowSize (int barWidth) noexcept;
juce::Rectangle<int> overwriteCallOutTarget (juce::Rectangle<int> barBoundsInParent,
                                             juce::Rectangle<int> saveButton) noexcept;

struct OverwriteWindowLayout
{
    juce::Rectangle<int> title, overwrite, saveAsNew;
};

OverwriteWindowLayout overwriteWindowLayout (int width, int height) noexcept;

// The MIDI map window inside an editor of the given size.
juce::Rectangle<int> midiMapWindowBounds (int editorWidth, int editorHeight) noexcept;

struct PopupSize
{
    int minimumWidth, itemHeight, maxColumns;
};

PopupSize pluginMenuSize (int editorHeight) noexcept;
PopupSize presetMenuSize (int editorWidth) noexcept;
PopupSize patternCopyMenuSize (int editorWidth) noexcept;
}
