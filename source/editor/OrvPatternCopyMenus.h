#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// The menus that copy a block's or the chainer's pattern to another, and the decoding of their ids:
// an id that names no block or pattern never reaches the processor.
namespace OrvPatternCopyMenus
{
struct BlockTarget
{
    int block, pattern; // 0-based
};

// Submenus "Block1" .. "Block8" of the items "Pattern 1" .. "Pattern 8", id 10 * block + pattern + 1.
juce::PopupMenu blockMenu (int sourcePattern);
std::optional<BlockTarget> blockTarget (int menuId);

// The seven other patterns of the chainer, each with its 1-based number as id.
juce::PopupMenu chainerMenu (int sourcePattern);
std::optional<int> chainerTarget (int sourcePattern, int menuId);

bool isPattern (int index) noexcept;
}
