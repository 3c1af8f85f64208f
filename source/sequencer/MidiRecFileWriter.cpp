#include "sequencer/MidiRecFileWriter.h"

#if ! JUCE_WINDOWS
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace
{
constexpr int streamBufferSize = 32 * 1024;

const juce::String folderPrefix { "ORV-KEL2-rec-" };

// Ours, a real folder (not a link to one) and closed to everyone else.
bool isPrivateFolder (const juce::File& dir)
{
    if (dir == juce::File())
        return false;

#if JUCE_WINDOWS
    return dir.isDirectory();
#else
    struct stat info;

    if (lstat (dir.getFullPathName().toRawUTF8(), &info) != 0)
        return false;

    return S_ISDIR (info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 0077) == 0;
#endif
}

juce::File createPrivateFolder()
{
    const auto temp = juce::File::getSpecialLocation (juce::File::tempDirectory);

#if JUCE_WINDOWS
    // The temporary folder is already the user's own here.
    const auto dir = temp.getNonexistentChildFile (folderPrefix + juce::Uuid().toString(), {}, false);
    return dir.createDirectory() ? dir : juce::File();
#else
    // mkdtemp makes a new folder with mode 0700 and never reuses an existing path.
    auto pattern = temp.getChildFile (folderPrefix + "XXXXXX").getFullPathName().toStdString();

    if (mkdtemp (pattern.data()) == nullptr)
        return {};

    return juce::File (juce::String (pattern.c_str()));
#endif
}
}

MidiRecFileWriter::~MidiRecFileWriter()
{
    if (isPrivateFolder (folder))
        folder.deleteRecursively();
}

juce::File MidiRecFileWriter::getFolder() const { return folder; }

bool MidiRecFileWriter::ensurePrivateFolder()
{
    if (isPrivateFolder (folder))
        return true;

    folder = createPrivateFolder();
    return isPrivateFolder (folder);
}

juce::File MidiRecFileWriter::write (const juce::MidiMessageSequence& take)
{
    if (! ensurePrivateFolder())
        return {};

    const auto file = folder.getChildFile ("file.mid");
    file.deleteFile();

    juce::MidiMessageSequence track (take);
    // Added last at tick 0, so it follows everything of the take at that tick.
    track.addEvent (juce::MidiMessage::textMetaEvent (3, "MidiRec"), 0.0);

    juce::MidiFile midiFile;
    midiFile.setTicksPerQuarterNote (ticksPerQuarterNote);
    midiFile.addTrack (track);

    juce::FileOutputStream stream (file, streamBufferSize);

    if (stream.failedToOpen())
        return {};

    midiFile.writeTo (stream, 1);
    stream.flush();
    return file;
}
