#pragma once

#include "processor/OrvStateElement.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>

// Preset files of every kind, and the session preset's archive.
//
// For all preset kinds:
// - isRegularFile (file): true for a regular file (links followed); a pipe or device would block its reader.
// - readRegularFile (file, maxBytes): a regular file's bytes, nothing when it is not one or is larger.
// - replaceFileWith (target, data): atomic save through a hidden temporary beside the target, in a folder
//   made when missing.
// - isStaleTemporary (file): a temporary of a save that never finished; the menu scans remove them.
// - fileForChosenName (chosen, extension): Save As's name rule for the envelope and step-LFO presets.
// - needsOverwriteQuestion (file, confirmedByChooser): whether to ask before writing over the final file.
// - saveFailedMessage, loadFailedMessage: the message window's texts.
//
// A session preset is a zip archive named after the preset, holding one deflated entry with the session
// state as an XML document; readers take the first entry whatever its name.
namespace OrvPresetFile
{
constexpr const char* archiveExtension = ".zip";
constexpr const char* entryExtension = ".orvpreset";
constexpr int compressionLevel = 1;

constexpr const char* saveFailedMessage = "The preset could not be saved.";
constexpr const char* loadFailedMessage = "The preset could not be loaded.";

// A save's temporary: hidden, short whatever the target's name (a name of 251 bytes still saves), and
// left behind only by a save that was killed.
constexpr const char* temporaryPrefix = ".orvsave-";
constexpr const char* temporarySuffix = ".tmp";
constexpr int staleTemporaryMinutes = 10;

bool isRegularFile (const juce::File& file);

// Opens without blocking and reads only when what was opened is a regular file, so a name that turns into
// a pipe or a device on the way never blocks the reader.
std::optional<juce::MemoryBlock> readRegularFile (const juce::File& file, juce::int64 maxBytes);

// Writes the data to a hidden file beside the target and moves it over the target only once it is
// complete; on failure the target is left as it was, no temporary stays and false comes back. The target's
// folder is made when missing (false when it cannot be); its stale temporaries are removed first.
bool replaceFileWith (const juce::File& target, const juce::MemoryBlock& data);

bool isStaleTemporary (const juce::File& file);

// The file a name chosen in a Save As chooser saves to: leading dots are stripped (a hidden file would
// never be listed), and the extension is appended unless the name already ends in it, ignoring case.
// An empty file when no name is left.
juce::File fileForChosenName (const juce::File& chosen, const juce::String& extension);

// The chooser confirmed overwriting only the file it returned: a final file of another name that
// already exists still needs the question.
bool needsOverwriteQuestion (const juce::File& file, const juce::File& confirmedByChooser);

// The archive's bytes, made in memory: one entry of the given name holding the state as a document.
juce::MemoryBlock makeArchive (const juce::XmlElement& state, const juce::String& entryName,
                               juce::Time modificationTime);

// The session element in the archive's first entry, or nothing for a missing, foreign, oversized,
// corrupt (its CRC-32 differs from the archive's record) or refused file.
std::optional<OrvStateElement> readState (const juce::File& archive, const juce::String& rootTag);

// The name rules of Save As: "Lead", "Lead.zip" and "Lead.orvpreset" all give Lead.zip holding
// Lead.orvpreset; any other extension stays part of the name ("Lead.txt" gives Lead.txt.zip); leading
// dots are stripped. An empty file when no name is left.
juce::File archiveForChosenFile (const juce::File& chosen);
juce::String entryNameFor (const juce::File& archive);
juce::String presetNameFor (const juce::File& archive);

// The archive among dropped files: the first file, when its extension is ".zip" exactly.
juce::File droppedArchive (const juce::StringArray& droppedFiles);
}
