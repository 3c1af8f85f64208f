#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Writes a take as "file.mid" for the drag. The file lives in a folder of its own under the
// temporary folder, made for this writer alone and readable by this user only, so no other user
// or plug-in instance can hold, swap or read it. Message thread only.
class MidiRecFileWriter
{
public:
    static constexpr int ticksPerQuarterNote = 960;

    MidiRecFileWriter() = default;

    // Removes the folder with the file in it.
    ~MidiRecFileWriter();

    // Replaces the file with the take (times in ticks) plus the track name; returns the file, or
    // an invalid file when it could not be opened.
    juce::File write (const juce::MidiMessageSequence& take);

    // The folder last used; invalid before the first write.
    juce::File getFolder() const;

private:
    bool ensurePrivateFolder();

    juce::File folder;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiRecFileWriter)
};
