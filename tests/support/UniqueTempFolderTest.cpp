/*
 * Checks UniqueTempFolder: two folders made at once with one prefix differ, sit in the temporary
 * folder, carry the prefix, are mode 0700 as mkdtemp makes them, and are removed with their
 * contents when their owner goes.
 */
#include "support/UniqueTempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

TEST (UniqueTempFolder, EveryFolderIsNewPrivateAndGoesWithItsOwner)
{
    juce::File first;

    {
        const UniqueTempFolder a ("kel2-unique"), b ("kel2-unique");
        first = a.get();

        ASSERT_TRUE (a.get().isDirectory());
        ASSERT_TRUE (b.get().isDirectory());
        EXPECT_NE (a.get(), b.get());
        EXPECT_EQ (a.get().getParentDirectory(), juce::File::getSpecialLocation (juce::File::tempDirectory));
        EXPECT_TRUE (a.get().getFileName().startsWith ("kel2-unique-"));

        struct stat info;
        ASSERT_EQ (stat (a.get().getFullPathName().toRawUTF8(), &info), 0);
        EXPECT_EQ (info.st_mode & 0777, 0700u);

        // create makes the missing inner folder too, so removal must be recursive.
        ASSERT_TRUE (a.get().getChildFile ("inner/file.txt").create());
    }

    EXPECT_FALSE (first.exists());
}
