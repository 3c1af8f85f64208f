/*
 * Tests the popup menus that copy a pattern to another pattern, and the mapping of their item ids
 * back to a target. describeMenu flattens each menu into indented lines, so whole structures are
 * compared as lists of strings.
 */
#include "editor/OrvPatternCopyMenus.h"

#include "editor/MenuItems.h"

#include <gtest/gtest.h>

namespace
{
TEST (PatternCopyMenus, BlockMenuListsEveryPatternOfEveryBlock)
{
    const auto lines = describeMenu (OrvPatternCopyMenus::blockMenu (3));

    // One header, then eight blocks, each one submenu line plus eight pattern items: 1 + 8·9 = 73
    // lines. The source index 3 appears as "pattern 4".
    ASSERT_EQ (lines.size(), 1u + 8u * 9u);
    EXPECT_EQ (lines[0], "> Copy pattern 4 & paste it to");
    EXPECT_EQ (lines[1], "  > Block1");
    EXPECT_EQ (lines[2], "    1 Pattern 1");
    EXPECT_EQ (lines[9], "    8 Pattern 8");
    EXPECT_EQ (lines[64], "  > Block8");
    // Block b and pattern p, both counted from zero, get id 10·b + p + 1, so block 7's first
    // pattern is 71.
    EXPECT_EQ (lines[65], "    71 Pattern 1");
    EXPECT_EQ (lines[72], "    78 Pattern 8");
}

TEST (PatternCopyMenus, BlockIdsOutsideTheMenuReachNoBlock)
{
    const auto target = OrvPatternCopyMenus::blockTarget (71);
    ASSERT_TRUE (target.has_value());
    EXPECT_EQ (target->block, 7);
    EXPECT_EQ (target->pattern, 0);

    const auto first = OrvPatternCopyMenus::blockTarget (1);
    ASSERT_TRUE (first.has_value());
    EXPECT_EQ (first->block, 0);
    EXPECT_EQ (first->pattern, 0);

    // The ids 9, 10, 19, 20, 79 and 80 fall in the gaps between blocks, and the other ids lie
    // outside the menu; none of them maps to a target.
    for (const auto id : { -11, -1, 0, 9, 10, 19, 20, 79, 80, 81, 100, 1000000 })
        EXPECT_FALSE (OrvPatternCopyMenus::blockTarget (id).has_value()) << id;
}

TEST (PatternCopyMenus, ChainerMenuListsTheOtherSevenPatterns)
{
    const std::vector<std::string> expected { "> Copy pattern 1 & paste it to",
                                              "  2 Pattern 2",
                                              "  3 Pattern 3",
                                              "  4 Pattern 4",
                                              "  5 Pattern 5",
                                              "  6 Pattern 6",
                                              "  7 Pattern 7",
                                              "  8 Pattern 8" };
    EXPECT_EQ (describeMenu (OrvPatternCopyMenus::chainerMenu (0)), expected);

    // A chainer id is the target pattern index plus one.
    EXPECT_EQ (OrvPatternCopyMenus::chainerTarget (0, 2), 1);
    EXPECT_EQ (OrvPatternCopyMenus::chainerTarget (7, 1), 0);

    // Ids 1 from source 0 and 6 from source 5 name the source itself; 0, 9 and −4 lie outside 1 to
    // 8.
    for (const auto& [source, id] :
         { std::pair { 0, 1 }, std::pair { 0, 0 }, std::pair { 0, 9 }, std::pair { 3, -4 }, std::pair { 5, 6 } })
        EXPECT_FALSE (OrvPatternCopyMenus::chainerTarget (source, id).has_value()) << source << " " << id;
}
}
