#include "editor/OrvPresetFile.h"

#include "processor/OrvStateXml.h"

namespace OrvPresetFile
{
namespace
{
// A deflated session is far smaller than its text; an archive beyond this is no preset of ours.
constexpr juce::int64 maxArchiveBytes = (juce::int64) OrvStateXml::maxTextBytes + 65536;
}

juce::MemoryBlock makeArchive (const juce::XmlElement& state, const juce::String& entryName,
                               juce::Time modificationTime)
{
    const auto document = state.toString();
    auto* content = new juce::MemoryInputStream (document.toRawUTF8(), document.getNumBytesAsUTF8(), true);

    juce::ZipFile::Builder builder;
    builder.addEntry (content, compressionLevel, entryName, modificationTime);

    juce::MemoryOutputStream out;
    builder.writeToStream (out, nullptr);
    return out.getMemoryBlock();
}

std::optional<OrvStateElement> readState (const juce::File& archive, const juce::String& rootTag)
{
    if (! archive.existsAsFile() || archive.getSize() > maxArchiveBytes)
        return {};

    juce::ZipFile zip (archive);
    const auto* entry = zip.getEntry (0);

    if (entry == nullptr || entry->uncompressedSize < 0 || entry->uncompressedSize > OrvStateXml::maxTextBytes)
        return {};

    const std::unique_ptr<juce::InputStream> content (zip.createStreamForEntry (0));

    if (content == nullptr)
        return {};

    return OrvStateXml::sessionFromStream (*content, rootTag);
}

bool replaceFileWith (const juce::File& target, const juce::MemoryBlock& data)
{
    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);

    {
        juce::FileOutputStream out (temporary.getFile());

        if (! out.openedOk() || ! out.write (data.getData(), data.getSize()))
            return false;

        out.flush();

        if (out.getStatus().failed())
            return false;
    }

    return temporary.overwriteTargetFileWithTemporary();
}

juce::File archiveForChosenFile (const juce::File& chosen)
{
    auto name = chosen.getFileName();

    if (chosen.getFileExtension() == archiveExtension)
        name = chosen.getFileNameWithoutExtension();

    const auto entry = chosen.getSiblingFile (name);

    if (! entry.hasFileExtension (entryExtension))
        return chosen.getSiblingFile (name + archiveExtension);

    return entry.withFileExtension (archiveExtension);
}

juce::String entryNameFor (const juce::File& archive)
{
    return archive.withFileExtension (entryExtension).getFileName();
}

juce::String presetNameFor (const juce::File& archive) { return archive.getFileNameWithoutExtension(); }

bool needsOverwriteQuestion (const juce::File& archive, const juce::File& confirmedByChooser)
{
    return archive.exists() && archive != confirmedByChooser;
}

juce::File droppedArchive (const juce::StringArray& droppedFiles)
{
    if (droppedFiles.isEmpty() || ! juce::File::isAbsolutePath (droppedFiles[0]))
        return {};

    const juce::File first (droppedFiles[0]);
    return first.getFileExtension() == archiveExtension ? first : juce::File();
}
}
