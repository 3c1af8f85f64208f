#pragma once

#include "processor/OrvStateElement.h"

#include <juce_core/juce_core.h>

#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

/** Turns host data, clipboard text and preset files into the session element, and tells whether
    an element is one that a state load can read in bounded time.

    The reader takes only the forms a session uses: elements, attributes in single or double
    quotes with the predefined and numeric character references, comments and processing
    instructions between elements. On those it reads what JUCE's XmlDocument reads. A DTD, CDATA,
    text between elements, deep nesting or text larger than any session could be refuses the
    document: JUCE's parser would expand a DTD's entities without limit (an entity may even name
    itself) and descend one stack frame per nesting level.
*/
namespace OrvStateXml
{
// A session is about 220 KB of text with about 90 elements and 11000 attributes; the limits
// leave room for drawn envelope points and still bound memory and time.
constexpr int maxTextBytes = 16 * 1024 * 1024;
constexpr int maxDepth = 16;
constexpr int maxElements = 16384;
constexpr int maxAttributesPerElement = 4096;
constexpr int maxAttributes = 131072;

// A preset name is a file's name: longer ones are cut where a state is read.
constexpr int maxPresetNameLength = 255;

// The number that opens JUCE's binary form of an element.
constexpr juce::uint32 binaryMagic = 0x21324356;

/** Names the reader meets in most documents, made identifiers once: the string pool's look-up is
        the dearest part of reading a session. Read-only once made, so readers on any thread share one.
    */
class NameTable
{
public:
    explicit NameTable (std::vector<juce::Identifier> names);

    /** The name's position, or -1 when the table does not hold it. */
    int indexOf (std::string_view name) const;

    const juce::Identifier& operator[] (int index) const { return identifiers[(size_t) index]; }
    int size() const noexcept { return (int) identifiers.size(); }

private:
    std::vector<juce::Identifier> identifiers;
    std::unordered_map<std::string_view, int> indexes;
};

/** True when the text is a document within the limits, in the forms the reader takes. */
bool isSafeToParse (const juce::String& text);

/** The document element of the text, or nothing when the text is refused or not well formed.
        Of two attributes of one name in an element only the first is kept. The document element keeps
        its first maxChildren children: the rest of the text is checked alike, but costs no memory.
    */
std::optional<OrvStateElement> elementFromText (const juce::String& text, const NameTable* knownNames = nullptr,
                                                int maxChildren = std::numeric_limits<int>::max());

/** Reads JUCE's binary form of an element (magic number, byte count, UTF-8 text), as
        AudioProcessor::getXmlFromBinary does, but through the same reader.
    */
std::optional<OrvStateElement> elementFromBinary (const void* data, int sizeInBytes,
                                                  const NameTable* knownNames = nullptr);

/** As elementFromText and elementFromBinary, as XmlElements. */
std::unique_ptr<juce::XmlElement> fromText (const juce::String& text);
std::unique_ptr<juce::XmlElement> fromBinary (const void* data, int sizeInBytes);

/** True when the element and its descendants keep to the element, attribute and depth limits. */
bool isWithinLimits (const juce::XmlElement& element);

/** Reads at most maxTextBytes of UTF-8 from the stream (a preset archive's entry, inflated as it
        is read), refusing a stream that holds more, that is not UTF-8, that the reader refuses or
        whose root does not carry the session's tag.
    */
std::optional<OrvStateElement> sessionFromStream (juce::InputStream& stream, const juce::String& rootTag);
}
