#pragma once

#include "processor/OrvStateElement.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>

// A preset file is a zip archive named after the preset, holding one deflated entry with the session
// state as an XML document; readers take the first entry whatever its name.
namespace OrvPresetFile
{
constexpr const char* archiveExtension = ".zip";
constexpr const char* entryExtension = ".orvpreset";
constexpr int compressionLevel = 1;

// The archive's bytes, made in memory: one entry of the given name holding the state as a document.
juce::MemoryBlock makeArchive (const juce::XmlElement& state, const juce::String& entryName,
                               juce::Time modificationTime);

// The session element in the archive's first entry, or nothing for a missing, foreign, oversized or
// refused file. The entry goes through the session reader, capped while it inflates.
std::optional<OrvStateElement> readState (const juce::File& archive, const juce::String& rootTag);

// Writes the data to a hidden file beside the target and moves it over the target only once it is
// complete; on failure the target is left as it was and false comes back.
bool replaceFileWith (const juce::File& target, const juce::MemoryBlock& data);

// The name rules of Save As: "Lead", "Lead.zip" and "Lead.orvpreset" all give Lead.zip holding
// Lead.orvpreset; any other extension stays part of the name ("Lead.txt" gives Lead.txt.zip).
juce::File archiveForChosenFile (const juce::File& chosen);
juce::String entryNameFor (const juce::File& archive);
juce::String presetNameFor (const juce::File& archive);

// The chooser confirmed overwriting only the file it returned: an archive of another name that
// already exists still needs the question.
bool needsOverwriteQuestion (const juce::File& archive, const juce::File& confirmedByChooser);

// The archive among dropped files: the first file, when its extension is ".zip" exactly.
juce::File droppedArchive (const juce::StringArray& droppedFiles);
}
