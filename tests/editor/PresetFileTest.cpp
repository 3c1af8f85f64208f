/*
 * Tests how presets are named, written and read: a chosen name becomes one .zip archive holding
 * one entry, a save replaces the archive only once the new one is fully written, and readers
 * accept only regular files within a byte limit whose data matches the archive. Each test works in
 * its own scoped temporary folder. It saves with OrvPresetActions::savePresetTo or
 * OrvPresetFile::replaceFileWith and loads into a fresh processor. It then compares the state
 * text, preset name, current preset path and load count. A refused load must leave state and path
 * as they were.
 */
#include "editor/OrvPresetActions.h"
#include "editor/OrvPresetFile.h"

#include "pages/modulation/OrvGRX_PointTree.h"
#include "pages/modulation/OrvStepLfo_StateTrees.h"
#include "processor/OrvStateXml.h"
#include "support/ScopedTempFolder.h"
#include "support/SessionFixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace
{
using namespace SessionFixtures;

// The text's bytes as UTF-8, with no terminating zero, for use as file or entry contents.
juce::MemoryBlock utf8 (const juce::String& text) { return { text.toRawUTF8(), text.getNumBytesAsUTF8() }; }

// The zip format counts years from 1980: an entry time before it is no time an archive can hold.
const juce::Time entryTime (2024, 0, 1, 12, 0);

// Lists names directly inside the folder, dot-named ones included since the wildcard is "*" and
// hidden files are not excluded; this is what lets the checks see leftover temporaries. Sorting
// makes the listing independent of the order the directory returns.
std::vector<juce::String> folderListing (const juce::File& folder)
{
    std::vector<juce::String> names;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
        names.push_back (entry.getFile().getFileName());

    std::sort (names.begin(), names.end());
    return names;
}

// Writes a zip whose only entry has the given name and content, deflated at the given level and
// stamped with entryTime. It returns the file so the call can sit in a list of archives. The
// builder takes ownership of the stream it is given.
juce::File archiveOf (const juce::File& where, const juce::String& entryName, const juce::MemoryBlock& content,
                      int level = 1)
{
    juce::ZipFile::Builder builder;
    builder.addEntry (new juce::MemoryInputStream (content, true), level, entryName, entryTime);
    juce::FileOutputStream out (where);
    builder.writeToStream (out, nullptr);
    return where;
}

TEST (PresetFile, SaveAsNamesGiveOneArchiveWithOneEntry)
{
    struct Case
    {
        const char *chosen, *archive, *entry, *name;
    };

    // Only a trailing .zip or .orvpreset (in either case shown) is treated as the extension and
    // replaced; any other suffix, such as .txt, stays part of the name, so "Lead.txt" gives
    // "Lead.txt.zip" and the preset name "Lead.txt".
    const Case cases[] = { { "Lead", "Lead.zip", "Lead.orvpreset", "Lead" },
                           { "Lead.zip", "Lead.zip", "Lead.orvpreset", "Lead" },
                           { "Lead.orvpreset", "Lead.zip", "Lead.orvpreset", "Lead" },
                           { "Lead.ORVPRESET", "Lead.zip", "Lead.orvpreset", "Lead" },
                           { "Lead.txt", "Lead.txt.zip", "Lead.txt.orvpreset", "Lead.txt" },
                           { "Bass 1", "Bass 1.zip", "Bass 1.orvpreset", "Bass 1" } };

    // Only paths are compared here, so the folder need not exist.
    const juce::File folder ("/presets");

    for (const auto& c : cases)
    {
        // The entry name and the shown preset name are both derived from the archive, so the three
        // results must agree for every chosen name.
        const auto archive = OrvPresetFile::archiveForChosenFile (folder.getChildFile (c.chosen));
        EXPECT_EQ (archive, folder.getChildFile (c.archive)) << c.chosen;
        EXPECT_EQ (OrvPresetFile::entryNameFor (archive), c.entry) << c.chosen;
        EXPECT_EQ (OrvPresetFile::presetNameFor (archive), c.name) << c.chosen;
    }
}

// A name starting with a dot would give a hidden file that no preset menu lists.
TEST (PresetFile, LeadingDotsOfAChosenNameAreStripped)
{
    const juce::File folder ("/presets");

    struct Case
    {
        const char *chosen, *archive, *envelope;
    };

    // Leading dots are stripped first and the extension is judged afterwards: "..Lead.zip" gives
    // the archive "Lead.zip" but the envelope "Lead.zip.orvgrx", since .zip is replaced only for
    // archives. ".zip" leaves "zip", which then takes the extension anew. An existing .ORVGRX
    // suffix is kept as it stands for the envelope.
    const Case cases[] = { { ".Lead", "Lead.zip", "Lead.orvgrx" },
                           { "..Lead.zip", "Lead.zip", "Lead.zip.orvgrx" },
                           { ".zip", "zip.zip", "zip.orvgrx" },
                           { "bass.ORVGRX", "bass.ORVGRX.zip", "bass.ORVGRX" },
                           { "bass.xml", "bass.xml.zip", "bass.xml.orvgrx" } };

    for (const auto& c : cases)
    {
        EXPECT_EQ (OrvPresetFile::archiveForChosenFile (folder.getChildFile (c.chosen)),
                   folder.getChildFile (c.archive))
            << c.chosen;
        EXPECT_EQ (OrvPresetFile::fileForChosenName (folder.getChildFile (c.chosen), ".orvgrx"),
                   folder.getChildFile (c.envelope))
            << c.chosen;
    }

    // A name of dots alone is empty once they are stripped, so no file is given.
    EXPECT_EQ (OrvPresetFile::archiveForChosenFile (folder.getChildFile ("...")), juce::File());
    EXPECT_EQ (OrvPresetFile::fileForChosenName (folder.getChildFile ("...."), ".orvwbnr3"), juce::File());
}

// The temporary's name does not grow with the preset's: any name whose archive name fits saves.
TEST (PresetFile, NamesUpToTheLongestFileNameSaveAndLoad)
{
    ScopedTempFolder temp ("kel2_presetfile");
    Vuvedo2AudioProcessor p;

    // With ".zip" appended these archive names are 242, 249 and 255 bytes long; the last reaches
    // the 255-byte file name limit of common Linux file systems.
    for (const auto length : { 238, 245, 251 })
    {
        const auto name = juce::String::repeatedString ("n", length);
        const auto archive = temp.get().getChildFile (name + ".zip");
        // A successful save also takes the preset name from the archive's name, which the next
        // line checks.
        ASSERT_TRUE (OrvPresetActions::savePresetTo (p, archive)) << length;
        EXPECT_EQ (p.getPresetNameValue().toString(), name);

        Vuvedo2AudioProcessor reader;
        EXPECT_TRUE (OrvPresetActions::loadPresetFile (reader, archive)) << length;
        EXPECT_EQ (reader.getPresetNameValue().toString(), name);
        // Each archive is deleted so that only leftover temporaries, if any, reach the final
        // listing.
        archive.deleteFile();
    }

    EXPECT_TRUE (folderListing (temp.get()).empty()) << "no temporary is left";
}

TEST (PresetFile, ASaveRemovesStaleTemporariesOfItsFolder)
{
    ScopedTempFolder temp ("kel2_presetfile");
    // A temporary left two hours ago. A replaceFileWith into the same folder must remove it and
    // leave only its own result.
    const auto stale = temp.file (".orvsave-0badf00d.tmp");
    ASSERT_TRUE (stale.setLastModificationTime (juce::Time::getCurrentTime() - juce::RelativeTime::hours (2)));

    EXPECT_TRUE (OrvPresetFile::replaceFileWith (temp.get().getChildFile ("x.orvgrx"), utf8 ("<x/>")));
    EXPECT_EQ (folderListing (temp.get()), std::vector<juce::String> { "x.orvgrx" });
}

TEST (PresetFile, OnlyRegularFilesAreRead)
{
    ScopedTempFolder temp ("kel2_presetfile");
    const auto pipe = temp.get().getChildFile ("pipe.zip");
    // A named pipe under a preset's name: opening it for reading would wait for a writer, so a
    // reader must find out that it is no regular file before opening it.
    ASSERT_EQ (mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);

    Vuvedo2AudioProcessor p;
    EXPECT_FALSE (OrvPresetActions::loadPresetFile (p, pipe)) << "and returns at once instead of blocking";
    EXPECT_FALSE (OrvPresetFile::readRegularFile (pipe, 100).has_value());
    EXPECT_FALSE (OrvPresetFile::readRegularFile (temp.get(), 100).has_value());
    // The second argument is a byte limit: a ten-byte file is refused against a limit of 9 and
    // read whole against a limit of 10.
    EXPECT_FALSE (OrvPresetFile::readRegularFile (temp.file ("big.orvgrx", "0123456789"), 9).has_value());
    EXPECT_EQ (OrvPresetFile::readRegularFile (temp.file ("fits.orvgrx", "0123456789"), 10)->getSize(), 10u);
}

// A name checked as a regular file and then opened may meanwhile name a pipe, whose open waits for a writer
// for ever. Here the preset and a pipe swap names without pause while each kind's reader reads the preset;
// once the readers have met the pipe at the open often enough, a reader still waiting is let go.
TEST (PresetFile, EveryKindsReaderRefusesAPipeThatTookThePresetsNameWithoutBlocking)
{
    const auto archive = OrvPresetFile::makeArchive (juce::XmlElement ("VUVEDO2"), "p.orvpreset", entryTime);
    const std::pair<const char*, std::function<bool (const juce::File&)>> readers[] = {
        { "session preset", [] (const juce::File& f) { return OrvPresetFile::readState (f, "VUVEDO2").has_value(); } },
        { "envelope preset", [] (const juce::File& f) { return OrvGRX_PointTree::fromFile (f).has_value(); } },
        { "step-LFO preset", [] (const juce::File& f) { return OrvStepLfoTrees::readDocument (f).has_value(); } },
    };
    // contents[k] is what readers[k] accepts, so any refusal can come only from meeting the pipe.
    const juce::MemoryBlock contents[] = { archive, utf8 ("<grx1/>"), utf8 ("<wobnar3/>") };

    for (size_t k = 0; k < std::size (readers); ++k)
    {
        ScopedTempFolder temp ("kel2_presetfile");
        const auto preset = temp.get().getChildFile ("preset");
        const auto pipe = temp.get().getChildFile ("pipe");
        ASSERT_TRUE (preset.replaceWithData (contents[k].getData(), contents[k].getSize()));
        ASSERT_EQ (mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);

        std::atomic<bool> stop { false }, readerDone { false };
        std::atomic<int> read { 0 }, refused { 0 };

        std::thread swapper (
            [&]
            {
                // RENAME_EXCHANGE swaps the two names in one step, so "preset" always names either
                // the real file or the pipe and never nothing.
                while (! stop)
                    renameat2 (AT_FDCWD, preset.getFullPathName().toRawUTF8(), AT_FDCWD,
                               pipe.getFullPathName().toRawUTF8(), RENAME_EXCHANGE);
            });

        std::thread reader (
            [&]
            {
                // Counts each call as read or refused. A call that blocks in open stops both
                // counts from growing.
                while (! stop)
                    ++(readers[k].second (preset) ? read : refused);

                readerDone = true;
            });

        // A hundred of each shows that the reader reached the pipe many times and came back each
        // time; ten seconds without that means a read got stuck.
        const auto metThePipe = [&] { return read >= 100 && refused >= 100; };
        const auto end = juce::Time::getMillisecondCounter() + 10000;

        while (! metThePipe() && juce::Time::getMillisecondCounter() < end)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));

        const auto finished = metThePipe();
        stop = true;
        swapper.join();

        // After stopping, the reader may still be blocked on a pipe it opened before the last
        // swap. A write-only open of a pipe without blocking succeeds only while a reader waits on
        // it, and doing so lets that reader's open return. Both names are tried until the reader
        // has left its loop.
        while (! readerDone)
            for (const auto& name : { preset, pipe })
                if (const auto writer = open (name.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK); writer >= 0)
                    close (writer);

        reader.join();
        // finished was taken before stopping, so a reader that only the writers above set free
        // still fails the case.
        EXPECT_TRUE (finished) << readers[k].first << ": a reader waited on the pipe";
    }
}

// Of single-bit flips in the deflated data many still inflate, to a different state; the CRC-32 of the
// archive's record tells them apart.
TEST (PresetFile, AnArchiveWhoseDataDoesNotMatchItsCrcIsRefused)
{
    ScopedTempFolder temp ("kel2_presetfile");
    const auto archive = temp.get().getChildFile ("Lead.zip");

    // The source is varied and saved once; its state text is what any accepted load must
    // reproduce.
    Vuvedo2AudioProcessor source;
    varyEverything (source, 5);
    ASSERT_TRUE (OrvPresetActions::savePresetTo (source, archive));
    const auto original = stateText (source);

    juce::MemoryBlock bytes;
    archive.loadFileAsData (bytes);
    const auto* data = static_cast<const char*> (bytes.getData());
    // The data begins after the 30-byte local header of the first entry plus its file name and
    // extra field, whose lengths are at bytes 26 and 28. The compressed size is at byte 18.
    const auto dataStart = 30 + (int) juce::ByteOrder::littleEndianShort (data + 26)
        + (int) juce::ByteOrder::littleEndianShort (data + 28);
    const auto dataSize = (int) juce::ByteOrder::littleEndianInt (data + 18);
    ASSERT_GT (dataSize, 100);

    Vuvedo2AudioProcessor target;
    // target starts at its defaults, so until some flipped archive loads, every refusal must keep
    // that state.
    auto expected = stateText (target);
    const auto flipped = temp.get().getChildFile ("flipped.zip");
    int refused = 0;

    for (int i = 0; i < 300; ++i)
    {
        // Spreads 300 flips evenly over the data's bits: with 1000 bytes of data, i = 150 gives
        // bit 4000, the lowest bit of byte 500.
        const auto bit = (juce::int64) i * dataSize * 8 / 300;
        auto copy = bytes;
        static_cast<char*> (copy.getData())[dataStart + bit / 8] ^= (char) (1 << (bit % 8));
        ASSERT_TRUE (flipped.replaceWithData (copy.getData(), copy.getSize()));

        // Reset before each load, so that a refusal shows as the path staying and an accepted load
        // as the path moving to the flipped archive.
        target.setCurrentPresetPath ("/presets/Current.zip");

        // An accepted load must give the source's state exactly, and every later refusal must keep
        // that state.
        if (OrvPresetActions::loadPresetFile (target, flipped))
            expected = original; // a flip in bits that inflating never reads changes nothing
        else
            EXPECT_EQ (target.getCurrentPresetPath(), "/presets/Current.zip") << "bit " << bit;

        refused += target.getCurrentPresetPath() == "/presets/Current.zip" ? 1 : 0;
        ASSERT_EQ (stateText (target), expected) << "bit " << bit;
    }

    // Nearly all of the 300 flips must be caught.
    EXPECT_GT (refused, 290);
}

TEST (PresetFile, OverwriteIsAskedForAnExistingArchiveTheChooserDidNotConfirm)
{
    ScopedTempFolder temp ("kel2_presetfile");
    const auto existing = temp.file ("Lead.zip");

    // The question is asked when the archive to be written exists and is not the file the chooser
    // returned, since the chooser confirmed only its own name. A new archive needs no question.
    EXPECT_TRUE (OrvPresetFile::needsOverwriteQuestion (existing, temp.get().getChildFile ("Lead")));
    EXPECT_TRUE (OrvPresetFile::needsOverwriteQuestion (existing, temp.get().getChildFile ("Lead.orvpreset")));
    EXPECT_FALSE (OrvPresetFile::needsOverwriteQuestion (existing, existing));
    EXPECT_FALSE (
        OrvPresetFile::needsOverwriteQuestion (temp.get().getChildFile ("New.zip"), temp.get().getChildFile ("New")));
}

TEST (PresetFile, DroppedFilesLoadOnlyWhenTheFirstIsAZip)
{
    // Only the first dropped path counts, and it must be absolute and end in lowercase ".zip"; an
    // empty list gives no file.
    EXPECT_EQ (OrvPresetFile::droppedArchive ({ "/p/preset.zip" }), juce::File ("/p/preset.zip"));
    EXPECT_EQ (OrvPresetFile::droppedArchive ({ "/p/preset.zip", "/p/other.txt" }), juce::File ("/p/preset.zip"));

    for (const auto& files : { juce::StringArray {}, juce::StringArray { "/p/preset.ZIP" },
                               juce::StringArray { "/p/a.txt", "/p/b.zip" }, juce::StringArray { "preset.zip" } })
        EXPECT_EQ (OrvPresetFile::droppedArchive (files), juce::File()) << files.joinIntoString (",");
}

TEST (PresetFile, SavedPresetLoadsIntoAnotherInstanceWithTheSameState)
{
    ScopedTempFolder temp ("kel2_presetfile");
    const auto archive = temp.get().getChildFile ("Lead.zip");

    Vuvedo2AudioProcessor source;
    varyEverything (source, 16);
    ASSERT_TRUE (OrvPresetActions::savePresetTo (source, archive));
    EXPECT_EQ (source.getPresetNameValue().toString(), "Lead");
    EXPECT_EQ (source.getCurrentPresetPath(), archive.getFullPathName());

    // The archive holds exactly one entry, named after the archive.
    juce::ZipFile zip (archive);
    ASSERT_EQ (zip.getNumEntries(), 1);
    EXPECT_EQ (zip.getEntry (0)->filename, "Lead.orvpreset");

    // Local header: compression method 8 (deflate) at byte 8.
    juce::MemoryBlock bytes;
    archive.loadFileAsData (bytes);
    EXPECT_EQ (juce::ByteOrder::littleEndianShort (juce::addBytesToPointer (bytes.getData(), 8)), 8);

    const std::unique_ptr<juce::InputStream> entry (zip.createStreamForEntry (0));
    const auto document = entry->readEntireStreamAsString();
    // The entry is an XML document whose UTF-8 declaration ends in CRLF.
    EXPECT_TRUE (document.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));

    Vuvedo2AudioProcessor target;
    const auto loadsBefore = target.getStateLoadCount();
    ASSERT_TRUE (OrvPresetActions::loadPresetFile (target, archive));
    EXPECT_EQ (stateText (target), stateText (source));
    EXPECT_EQ (target.getPresetNameValue().toString(), "Lead");
    EXPECT_EQ (target.getCurrentPresetPath(), archive.getFullPathName());
    // The load applies the state exactly once.
    EXPECT_EQ (target.getStateLoadCount(), loadsBefore + 1);
    EXPECT_TRUE (showsCurrentSnapshots (target));
}

TEST (PresetFile, SavingTouchesNoOtherFileBesideTheArchive)
{
    ScopedTempFolder temp ("kel2_presetfile");
    // These files share the archive's base name, and one even has the entry's name. Both must
    // survive the first save and the save over the archive.
    const auto own = temp.file ("Lead.orvpreset", "the user's own file");
    temp.file ("Lead.txt", "another");
    const auto archive = temp.get().getChildFile ("Lead.zip");

    Vuvedo2AudioProcessor p;
    ASSERT_TRUE (OrvPresetActions::savePresetTo (p, archive));
    // A changed parameter makes the second save's content differ, so the reload shows that the
    // overwrite took effect.
    p.setValueToValueTree (0, 2.0f);
    ASSERT_TRUE (OrvPresetActions::savePresetTo (p, archive)) << "saving over the archive";

    const std::vector<juce::String> expected { "Lead.orvpreset", "Lead.txt", "Lead.zip" };
    EXPECT_EQ (folderListing (temp.get()), expected);
    EXPECT_EQ (own.loadFileAsString(), "the user's own file");

    Vuvedo2AudioProcessor reloaded;
    ASSERT_TRUE (OrvPresetActions::loadPresetFile (reloaded, archive));
    EXPECT_EQ (paramValue (reloaded, 0), 2.0f);
}

TEST (PresetFile, AFailedWriteKeepsTheOldArchiveTheNameAndThePath)
{
    ScopedTempFolder temp ("kel2_presetfile");
    const auto archive = temp.get().getChildFile ("Lead.zip");

    Vuvedo2AudioProcessor p;
    ASSERT_TRUE (OrvPresetActions::savePresetTo (p, archive));
    juce::MemoryBlock before;
    archive.loadFileAsData (before);

    // Name, path and state all differ from the saved archive, so anything the failed save changed
    // would show. The name is set again after varyEverything so that it is certainly "Other*" when
    // the save starts.
    p.getPresetNameValue().setValue ("Other*");
    p.setCurrentPresetPath ("/somewhere/Other.zip");
    varyEverything (p, 3);
    p.getPresetNameValue().setValue ("Other*");

    // A file size limit below the archive's makes every write of it fail, as a full disk would.
    const auto previousHandler = std::signal (SIGXFSZ, SIG_IGN);
    // SIGXFSZ is ignored so that writing past the limit makes the write fail with an error instead
    // of ending the test process. The handler and the limit are restored right after the save,
    // before any check can end the test.
    rlimit previousLimit {};
    ASSERT_EQ (getrlimit (RLIMIT_FSIZE, &previousLimit), 0);
    rlimit small = previousLimit;
    // Only the soft limit is lowered; the unchanged hard limit lets it be raised back.
    small.rlim_cur = 512;
    ASSERT_EQ (setrlimit (RLIMIT_FSIZE, &small), 0);

    const auto saved = OrvPresetActions::savePresetTo (p, archive);

    setrlimit (RLIMIT_FSIZE, &previousLimit);
    std::signal (SIGXFSZ, previousHandler);

    EXPECT_FALSE (saved);
    juce::MemoryBlock after;
    archive.loadFileAsData (after);
    EXPECT_EQ (after, before);
    // A failed save leaves the name and path exactly as they were set before it.
    EXPECT_EQ (p.getPresetNameValue().toString(), "Other*");
    EXPECT_EQ (p.getCurrentPresetPath(), "/somewhere/Other.zip");
    EXPECT_EQ (folderListing (temp.get()), std::vector<juce::String> { "Lead.zip" }) << "no temporary file is left";
}

TEST (PresetFile, RefusedArchivesChangeNeitherStateNorPresetPath)
{
    ScopedTempFolder temp ("kel2_presetfile");
    const auto& folder = temp.get();

    // More than OrvStateXml::maxTextBytes of text, mostly spaces, deflated at level 9 so that the
    // archive itself stays small.
    juce::String bomb;
    bomb << "<VUVEDO2 presetName=\"big\">";
    bomb = bomb.paddedRight (' ', OrvStateXml::maxTextBytes + 100) + "</VUVEDO2>";
    const auto bombArchive = archiveOf (folder.getChildFile ("bomb.zip"), "bomb.orvpreset", utf8 (bomb), 9);

    // The same archive claiming a tiny entry in its central directory.
    const auto lying = folder.getChildFile ("lying.zip");
    {
        juce::MemoryBlock bytes;
        bombArchive.loadFileAsData (bytes);
        auto* data = static_cast<char*> (bytes.getData());
        const auto size = (int) bytes.getSize();

        // Scans backwards for the central directory record's signature and overwrites its
        // uncompressed size, 24 bytes in, with 100. The entry then inflates to far more than the
        // size the archive claims.
        for (int i = size - 4; --i >= 0;)
        {
            if (juce::ByteOrder::littleEndianInt (data + i) == 0x02014b50)
            {
                const juce::uint32 tiny = 100;
                std::memcpy (data + i + 24, &tiny, 4);
                break;
            }
        }

        lying.replaceWithData (bytes.getData(), bytes.getSize());
    }

    // Each must be refused: a missing file, a non-archive, a document with another root, one with
    // a DTD, an unfinished one, one whose lone 0xE9 byte is not valid UTF-8, the oversized one and
    // the one with the false size.
    const juce::File refused[] = {
        folder.getChildFile ("missing.zip"),
        temp.file ("text.zip", "this is no archive"),
        archiveOf (folder.getChildFile ("other-root.zip"), "x.orvpreset", utf8 ("<OTHER presetName=\"x\"/>")),
        archiveOf (folder.getChildFile ("dtd.zip"), "x.orvpreset",
                   utf8 ("<!DOCTYPE VUVEDO2 [<!ENTITY e \"x\">]><VUVEDO2 presetName=\"&e;\"/>")),
        archiveOf (folder.getChildFile ("broken.zip"), "x.orvpreset", utf8 ("<VUVEDO2 presetName=\"x\"")),
        archiveOf (folder.getChildFile ("latin1.zip"), "x.orvpreset",
                   juce::MemoryBlock ("<VUVEDO2 presetName=\"\xe9\"/>", 25)),
        bombArchive,
        lying,
    };

    {
        // An archive with no entry at all, which is refused like the others.
        juce::ZipFile::Builder empty;
        juce::FileOutputStream out (folder.getChildFile ("empty.zip"));
        empty.writeToStream (out, nullptr);
    }

    Vuvedo2AudioProcessor p;
    varyEverything (p, 9);
    p.setCurrentPresetPath ("/presets/Current.zip");
    const auto before = stateText (p);
    const auto loadsBefore = p.getStateLoadCount();

    for (const auto& archive : refused)
    {
        EXPECT_FALSE (OrvPresetActions::loadPresetFile (p, archive)) << archive.getFileName();
        EXPECT_EQ (p.getCurrentPresetPath(), "/presets/Current.zip") << archive.getFileName();
    }

    EXPECT_FALSE (OrvPresetActions::loadPresetFile (p, folder.getChildFile ("empty.zip")));
    // After all nine attempts the state and the load count are unchanged, so no refused archive
    // applied even part of a state.
    EXPECT_EQ (stateText (p), before);
    EXPECT_EQ (p.getStateLoadCount(), loadsBefore);
}

TEST (PresetFile, TheEntrysNameDoesNotMatter)
{
    ScopedTempFolder temp ("kel2_presetfile");

    Vuvedo2AudioProcessor source;
    source.setValueToValueTree (0, 1.0f);
    // The entry is named x.orvpreset inside y.zip; the load takes its content anyway and records
    // the archive's path.
    const auto archive = archiveOf (temp.get().getChildFile ("y.zip"), "x.orvpreset", utf8 (stateText (source)));

    Vuvedo2AudioProcessor target;
    ASSERT_TRUE (OrvPresetActions::loadPresetFile (target, archive));
    EXPECT_EQ (paramValue (target, 0), 1.0f);
    EXPECT_EQ (target.getCurrentPresetPath(), archive.getFullPathName());
}

TEST (PresetFile, SaveGoesToTheCurrentArchiveAndSaveAsStartsAtTheLastFolder)
{
    Vuvedo2AudioProcessor p;
    p.setCurrentPresetPath ({});
    EXPECT_EQ (OrvPresetActions::saveTarget (p), juce::File()) << "Save becomes Save As";

    p.setCurrentPresetPath ("/presets/Lead.zip");
    EXPECT_EQ (OrvPresetActions::saveTarget (p), juce::File ("/presets/Lead.zip"));

    p.getPresetFolderValue().setValue ("/presets");
    // Save As starts in the last Save As folder when one is set, and otherwise in the preset
    // folder.
    p.setLastSaveAsFolder ({});
    EXPECT_EQ (OrvPresetActions::saveAsStartFolder (p), juce::File ("/presets"));
    p.setLastSaveAsFolder ("/saved");
    EXPECT_EQ (OrvPresetActions::saveAsStartFolder (p), juce::File ("/saved"));
}
}

namespace
{
// A name of megabytes made every paint of the Preset button lay out all of it.
TEST (PresetFile, APresetNameIsCutToAFileNamesLengthWhereverAStateIsRead)
{
    ScopedTempFolder temp ("kel2_presetfile");
    Vuvedo2AudioProcessor source;
    source.getPresetNameValue().setValue (juce::String::repeatedString ("long ", 200000));
    source.setCurrentPresetPath ("/home/someone/private/presets/Lead.zip");

    juce::String text;
    source.getStateAsText (text);
    EXPECT_FALSE (text.contains ("/home/someone")) << "the folder path stays with the user";
    const auto session = hostState (source);
    const auto archive = temp.get().getChildFile ("Long.zip");
    // The archive is written from the preset XML directly with replaceFileWith, without going
    // through savePresetTo.
    const auto element = source.getXmlStateForSaveingPreset();
    ASSERT_TRUE (
        OrvPresetFile::replaceFileWith (archive, OrvPresetFile::makeArchive (element, "Long.orvpreset", entryTime)));

    // The name is cut to 255 characters: 51 repetitions of the five-character "long ".
    const auto expected = juce::String::repeatedString ("long ", 51);

    // The same cut must hold for all three ways a state comes in: state text, host session data
    // and a preset archive.
    Vuvedo2AudioProcessor fromText, fromSession, fromPreset;
    ASSERT_TRUE (fromText.setStateFromText (text));
    fromSession.setStateInformation (session.getData(), (int) session.getSize());
    ASSERT_TRUE (OrvPresetActions::loadPresetFile (fromPreset, archive));

    for (auto* p : { &fromText, &fromSession, &fromPreset })
        EXPECT_EQ (p->getPresetNameValue().toString(), expected);
}
}
