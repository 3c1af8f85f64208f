/*
 * Reads and writes preset archives, which are zip files holding one XML state entry. Reading goes
 * from the file into a size-bounded memory block and then to the first zip entry. That entry's
 * inflated bytes must match the size and CRC-32 recorded in the central directory before the XML
 * is parsed. Writing builds the archive in memory and replaces the target through a temporary file
 * in the same folder, clearing old temporaries first. The name helpers map a chosen or dropped
 * file to the archive and entry names.
 */
#include "editor/OrvPresetFile.h"

#include "processor/OrvStateXml.h"

#include <array>
#include <filesystem>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace OrvPresetFile
{
namespace
{
// A deflated session is far smaller than its text; an archive beyond this is no preset of ours.
constexpr juce::int64 maxArchiveBytes = (juce::int64) OrvStateXml::maxTextBytes + 65536;

// These are the signatures and fixed sizes of the zip end-of-central-directory record and of a
// central directory record.
constexpr juce::uint32 endOfDirectorySignature = 0x06054b50;
constexpr juce::uint32 directoryRecordSignature = 0x02014b50;
constexpr int endOfDirectorySize = 22;
constexpr int directoryRecordSize = 46;

// Standard CRC-32; the table is built once, on the first call.
juce::uint32 crc32 (const void* data, size_t size)
{
    static const auto table = []
    {
        std::array<juce::uint32, 256> t {};

        for (juce::uint32 i = 0; i < 256; ++i)
        {
            auto c = i;

            for (int k = 0; k < 8; ++k)
                c = (c & 1) != 0 ? 0xedb88320u ^ (c >> 1) : c >> 1;

            t[i] = c;
        }

        return t;
    }();

    juce::uint32 crc = 0xffffffffu;

    for (size_t i = 0; i < size; ++i)
        crc = table[(crc ^ static_cast<const juce::uint8*> (data)[i]) & 0xff] ^ (crc >> 8);

    return crc ^ 0xffffffffu;
}

// The CRC-32 that the central directory records for the first entry, provided the record is the one the
// zip reader took as entry 0 (same name and size).
std::optional<juce::uint32> recordedCrcOfFirstEntry (const juce::MemoryBlock& bytes,
                                                     const juce::ZipFile::ZipEntry& entry)
{
    const auto* data = static_cast<const char*> (bytes.getData());
    const auto size = (juce::int64) bytes.getSize();

    // Searches backwards so the last signature in the file counts; a file shorter than one end
    // record skips the loop and gives nothing. Offset 16 of the end record holds where the central
    // directory starts.
    for (auto end = size - endOfDirectorySize; end >= 0; --end)
    {
        if (juce::ByteOrder::littleEndianInt (data + end) != endOfDirectorySignature)
            continue;

        auto offset = (juce::int64) juce::ByteOrder::littleEndianInt (data + end + 16);

        // Some writers point just past the record's signature; the zip reader allows for it too.
        if (offset >= 4 && offset + 4 <= size
            && juce::ByteOrder::littleEndianInt (data + offset) != directoryRecordSignature
            && juce::ByteOrder::littleEndianInt (data + offset - 4) == directoryRecordSignature)
            offset -= 4;

        if (offset < 0 || offset + directoryRecordSize > size)
            return {};

        const auto* record = data + offset;
        // In a directory record, offset 16 holds the CRC, 24 the uncompressed size and 28 the name
        // length; the name follows the fixed 46 bytes.
        const auto nameLength = (int) juce::ByteOrder::littleEndianShort (record + 28);

        if (offset + directoryRecordSize + nameLength > size
            || (juce::int64) juce::ByteOrder::littleEndianInt (record + 24) != entry.uncompressedSize
            || juce::String::fromUTF8 (record + directoryRecordSize, nameLength) != entry.filename)
            return {};

        return juce::ByteOrder::littleEndianInt (record + 16);
    }

    return {};
}

// A descriptor closed when it goes.
class ScopedDescriptor
{
public:
    explicit ScopedDescriptor (int d)
        : descriptor (d)
    {
    }

    ~ScopedDescriptor()
    {
        // A failed open gives -1, which is never closed.
        if (descriptor >= 0)
            ::close (descriptor);
    }

    int get() const noexcept { return descriptor; }

private:
    const int descriptor;

    JUCE_DECLARE_NON_COPYABLE (ScopedDescriptor)
};

juce::File withoutLeadingDots (const juce::File& chosen)
{
    // Stripping the dots keeps a typed name from becoming a hidden file; a name made only of dots
    // gives no file.
    const auto name = chosen.getFileName().trimCharactersAtStart (".");
    return name.isEmpty() ? juce::File() : chosen.getSiblingFile (name);
}
}

bool isRegularFile (const juce::File& file)
{
    std::error_code error;
    return file != juce::File() && std::filesystem::is_regular_file (file.getFullPathName().toStdString(), error);
}

std::optional<juce::MemoryBlock> readRegularFile (const juce::File& file, juce::int64 maxBytes)
{
    if (file == juce::File())
        return {};

    // The type is checked on what was opened, not on the name: a name may turn into a pipe between a check
    // and the open, and opening or reading a pipe would wait for a writer for ever.
    const ScopedDescriptor in (
        ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info = {};

    // A file over the limit is refused on fstat's size before any byte is read.
    if (in.get() < 0 || ::fstat (in.get(), &info) != 0 || ! S_ISREG (info.st_mode) || info.st_size > maxBytes)
        return {};

    juce::MemoryBlock bytes;
    std::array<char, 65536> chunk;

    for (;;)
    {
        const auto got = ::read (in.get(), chunk.data(), chunk.size());

        if (got == 0)
            return bytes;

        if (got < 0 && errno == EINTR)
            continue;

        // The file may have grown since fstat.
        if (got < 0 || (juce::int64) bytes.getSize() + got > maxBytes)
            return {};

        bytes.append (chunk.data(), (size_t) got);
    }
}

bool isStaleTemporary (const juce::File& file)
{
    const auto name = file.getFileName();

    // Only temporaries older than staleTemporaryMinutes count, so a recently written one is kept.
    return name.startsWith (temporaryPrefix) && name.endsWith (temporarySuffix)
        && file.getLastModificationTime()
        < juce::Time::getCurrentTime() - juce::RelativeTime::minutes (staleTemporaryMinutes);
}

bool replaceFileWith (const juce::File& target, const juce::MemoryBlock& data)
{
    const auto folder = target.getParentDirectory();

    // A first save on a fresh install goes to a folder nothing has made yet.
    if (! folder.isDirectory() && folder.createDirectory().failed())
        return false;

    // Leftovers from saves that never finished are cleared before a new temporary is made.
    for (const auto& entry :
         juce::RangedDirectoryIterator (folder, false, juce::String (temporaryPrefix) + "*", juce::File::findFiles))
        if (isStaleTemporary (entry.getFile()))
            entry.getFile().deleteFile();

    const auto temporaryName =
        juce::String (temporaryPrefix) + juce::String::toHexString (juce::Random::getSystemRandom().nextInt());
    // juce::TemporaryFile deletes its file when it goes unless the file has replaced the target,
    // so each early return leaves no temporary behind.
    juce::TemporaryFile temporary (target, folder.getNonexistentChildFile (temporaryName, temporarySuffix, false));

    {
        juce::FileOutputStream out (temporary.getFile());

        if (! out.openedOk() || ! out.write (data.getData(), data.getSize()))
            return false;

        // Flushing before the status check brings buffered write errors to light.
        out.flush();

        if (out.getStatus().failed())
            return false;
    }

    // The target is swapped only after the whole archive is on disk; any failure above leaves the
    // target as it was.
    return temporary.overwriteTargetFileWithTemporary();
}

juce::File fileForChosenName (const juce::File& chosen, const juce::String& extension)
{
    const auto file = withoutLeadingDots (chosen);

    // A matching extension is kept whatever its case; otherwise the extension is appended, so
    // "bass.old" keeps ".old" and gets the extension after it.
    if (file == juce::File() || file.getFileExtension().equalsIgnoreCase (extension))
        return file;

    return file.getSiblingFile (file.getFileName() + extension);
}

bool needsOverwriteQuestion (const juce::File& file, const juce::File& confirmedByChooser)
{
    // A file that the chooser's own overwrite prompt already confirmed is not asked about again.
    return file.exists() && file != confirmedByChooser;
}

juce::MemoryBlock makeArchive (const juce::XmlElement& state, const juce::String& entryName,
                               juce::Time modificationTime)
{
    const auto document = state.toString();
    // The stream keeps its own copy of the text, and the builder takes ownership of the stream.
    auto* content = new juce::MemoryInputStream (document.toRawUTF8(), document.getNumBytesAsUTF8(), true);

    juce::ZipFile::Builder builder;
    builder.addEntry (content, compressionLevel, entryName, modificationTime);

    juce::MemoryOutputStream out;
    builder.writeToStream (out, nullptr);
    return out.getMemoryBlock();
}

std::optional<OrvStateElement> readState (const juce::File& archive, const juce::String& rootTag)
{
    const auto bytes = readRegularFile (archive, maxArchiveBytes);

    if (! bytes)
        return {};

    juce::ZipFile zip (new juce::MemoryInputStream (*bytes, false), true);
    const auto* entry = zip.getEntry (0);

    // Sizes are checked before anything is inflated, so an entry that claims more than the text
    // limit is refused.
    if (entry == nullptr || entry->uncompressedSize < 0 || entry->uncompressedSize > OrvStateXml::maxTextBytes)
        return {};

    const auto recordedCrc = recordedCrcOfFirstEntry (*bytes, *entry);
    const std::unique_ptr<juce::InputStream> content (zip.createStreamForEntry (0));

    if (! recordedCrc || content == nullptr)
        return {};

    juce::MemoryBlock document;
    // Reading one byte past the recorded size makes an entry that inflates to more show up as a
    // size mismatch.
    content->readIntoMemoryBlock (document, (ssize_t) entry->uncompressedSize + 1);

    if ((juce::int64) document.getSize() != entry->uncompressedSize
        || crc32 (document.getData(), document.getSize()) != *recordedCrc)
        return {};

    juce::MemoryInputStream documentStream (document, false);
    return OrvStateXml::sessionFromStream (documentStream, rootTag);
}

juce::File archiveForChosenFile (const juce::File& chosen)
{
    const auto named = withoutLeadingDots (chosen);

    if (named == juce::File())
        return {};

    auto name = named.getFileName();

    // A name ending in the archive extension loses it, one ending in the entry extension has that
    // extension replaced, and one ending in both keeps only the archive extension; any other name
    // gets the archive extension appended.
    if (named.getFileExtension() == archiveExtension)
        name = named.getFileNameWithoutExtension();

    const auto entry = named.getSiblingFile (name);

    if (! entry.hasFileExtension (entryExtension))
        return named.getSiblingFile (name + archiveExtension);

    return entry.withFileExtension (archiveExtension);
}

juce::String entryNameFor (const juce::File& archive)
{
    // The entry inside an archive is named like the archive, with the entry extension.
    return archive.withFileExtension (entryExtension).getFileName();
}

juce::String presetNameFor (const juce::File& archive) { return archive.getFileNameWithoutExtension(); }

juce::File droppedArchive (const juce::StringArray& droppedFiles)
{
    // Only the first dropped file is looked at, and it is taken only if it is an absolute path
    // with the archive extension.
    if (droppedFiles.isEmpty() || ! juce::File::isAbsolutePath (droppedFiles[0]))
        return {};

    const juce::File first (droppedFiles[0]);
    return first.getFileExtension() == archiveExtension ? first : juce::File();
}
}
