/*
 * Tests MidiRecFileWriter, which writes a take as file.mid inside a folder of its own directly
 * under the system temp folder. That folder must be a real directory with mode 0700, owned by the
 * effective user, and it is removed when the writer goes. If the folder is deleted, swapped for a
 * link or opened to other users between writes, the next write goes into a fresh private folder.
 */
#include "sequencer/MidiRecFileWriter.h"

#include "support/UniqueTempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Tempo of 500000 microseconds per quarter and one note from tick 0 to tick 480, so files are told
// apart by the key.
juce::MidiMessageSequence takeWithNote (int key)
{
    juce::MidiMessageSequence take;
    take.addEvent (juce::MidiMessage::tempoMetaEvent (500000), 0.0);
    take.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8) 100), 0.0);
    take.addEvent (juce::MidiMessage::noteOff (1, key), 480.0);
    return take;
}

// Returns the key of the first note-on in track 0, or -1 when the file cannot be read or holds
// none.
int firstNoteIn (const juce::File& file)
{
    juce::FileInputStream stream (file);
    juce::MidiFile midiFile;

    if (! midiFile.readFrom (stream))
        return -1;

    for (const auto* e : *midiFile.getTrack (0))
        if (e->message.isNoteOn())
            return e->message.getNoteNumber();

    return -1;
}

void expectPrivateFolderOfThisUser (const juce::File& dir)
{
    struct stat info;
    // lstat does not follow links, so a link to a folder fails the S_ISDIR check.
    ASSERT_EQ (lstat (dir.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_TRUE (S_ISDIR (info.st_mode)) << "a real folder, not a link";
    // Only the permission bits are compared.
    EXPECT_EQ (info.st_mode & 0777, 0700u);
    EXPECT_EQ (info.st_uid, geteuid());
    EXPECT_EQ (dir.getParentDirectory(), juce::File::getSpecialLocation (juce::File::tempDirectory));
}
}

TEST (MidiRecFile, EachInstanceWritesIntoAPrivateFolderOfItsOwn)
{
    juce::File firstFolder;

    {
        MidiRecFileWriter first, second;
        const auto a = first.write (takeWithNote (60));
        const auto b = second.write (takeWithNote (62));

        ASSERT_TRUE (a.existsAsFile());
        ASSERT_TRUE (b.existsAsFile());
        EXPECT_EQ (a.getFileName(), "file.mid");
        EXPECT_EQ (b.getFileName(), "file.mid");
        EXPECT_NE (a.getParentDirectory(), b.getParentDirectory());
        // The writer does not use the shared temp folder's own file.mid.
        EXPECT_NE (a, juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("file.mid"));
        expectPrivateFolderOfThisUser (a.getParentDirectory());
        expectPrivateFolderOfThisUser (b.getParentDirectory());
        EXPECT_EQ (firstNoteIn (a), 60);
        EXPECT_EQ (firstNoteIn (b), 62);
        firstFolder = first.getFolder();
    }

    EXPECT_FALSE (firstFolder.exists()) << "the folder goes with its instance";
}

TEST (MidiRecFile, ASecondWriteReplacesTheFile)
{
    MidiRecFileWriter writer;
    const auto first = writer.write (takeWithNote (60));
    const auto second = writer.write (takeWithNote (67));

    EXPECT_EQ (first, second);
    EXPECT_EQ (firstNoteIn (second), 67);
    // A single entry remains in the folder, so the file was replaced rather than added beside the
    // first.
    EXPECT_EQ (second.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST (MidiRecFile, AFolderThatIsNoLongerPrivateIsNeverWrittenInto)
{
    struct Tampering
    {
        const char* name;
        std::function<void (const juce::File& folder, const juce::File& decoy)> apply;
    };

    // Each change is applied to the writer's folder after a first write and before the second.
    const std::vector<Tampering> tamperings {
        { "deleted", [] (const juce::File& folder, const juce::File&) { folder.deleteRecursively(); } },
        { "replaced by a link to another folder",
          [] (const juce::File& folder, const juce::File& decoy)
          {
              folder.deleteRecursively();
              ASSERT_EQ (symlink (decoy.getFullPathName().toRawUTF8(), folder.getFullPathName().toRawUTF8()), 0);
          } },
        { "opened to other users",
          [] (const juce::File& folder, const juce::File&)
          { ASSERT_EQ (chmod (folder.getFullPathName().toRawUTF8(), 0777), 0); } },
    };

    for (const auto& t : tamperings)
    {
        SCOPED_TRACE (t.name);
        const UniqueTempFolder decoyFolder ("kel2-decoy");
        const auto& decoy = decoyFolder.get();

        MidiRecFileWriter writer;
        const auto folder = writer.write (takeWithNote (60)).getParentDirectory();
        t.apply (folder, decoy);

        const auto file = writer.write (takeWithNote (64));
        ASSERT_TRUE (file.existsAsFile());
        EXPECT_NE (file.getParentDirectory(), folder);
        expectPrivateFolderOfThisUser (file.getParentDirectory());
        EXPECT_EQ (firstNoteIn (file), 64);
        // The decoy stays empty, so nothing was written through the link.
        EXPECT_EQ (decoy.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);

        folder.deleteRecursively(); // a link goes without its target
    }
}
