/*
 * Builds the popup menus that copy one pattern over another, either into any block's pattern or
 * into another chainer pattern, and turns the ids those menus return back into 0-based targets.
 * Each builder wraps its items in one titled submenu, and each decoder rejects ids outside the
 * ranges its builder made.
 */
#include "editor/OrvPatternCopyMenus.h"

#include "params/ParamLayout.h"

namespace OrvPatternCopyMenus
{
namespace
{
constexpr int numPatterns = 8;

juce::String titleFor (int sourcePattern)
{
    return "Copy pattern " + juce::String (sourcePattern + 1) + " & paste it to";
}

juce::PopupMenu withTitle (int sourcePattern, const juce::PopupMenu& targets)
{
    juce::PopupMenu menu;
    menu.addSubMenu (titleFor (sourcePattern), targets);
    return menu;
}
}

bool isPattern (int index) noexcept { return juce::isPositiveAndBelow (index, numPatterns); }

juce::PopupMenu blockMenu (int sourcePattern)
{
    juce::PopupMenu blocks;

    for (int block = 0; block < ParamLayout::numBlocks; ++block)
    {
        juce::PopupMenu patterns;

        for (int pattern = 0; pattern < numPatterns; ++pattern)
            patterns.addItem (10 * block + pattern + 1, "Pattern " + juce::String (pattern + 1));

        blocks.addSubMenu ("Block" + juce::String (block + 1), patterns);
    }

    return withTitle (sourcePattern, blocks);
}

std::optional<BlockTarget> blockTarget (int menuId)
{
    if (menuId <= 0)
        return {};

    // An id ending in 0 gives pattern -1, which the range check below rejects.
    const BlockTarget target { menuId / 10, menuId % 10 - 1 };

    if (! juce::isPositiveAndBelow (target.block, ParamLayout::numBlocks) || ! isPattern (target.pattern))
        return {};

    return target;
}

juce::PopupMenu chainerMenu (int sourcePattern)
{
    juce::PopupMenu patterns;

    for (int number = 1; number <= numPatterns; ++number)
        if (number != sourcePattern + 1)
            patterns.addItem (number, "Pattern " + juce::String (number));

    return withTitle (sourcePattern, patterns);
}

std::optional<int> chainerTarget (int sourcePattern, int menuId)
{
    // A dismissed menu's 0 gives index -1 and is rejected, as is the source's own number.
    if (! isPattern (menuId - 1) || menuId - 1 == sourcePattern)
        return {};

    return menuId - 1;
}
}
