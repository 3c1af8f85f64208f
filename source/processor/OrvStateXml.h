#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** Turns host data and clipboard text into the session element, and tells whether an element is
    one that a state load can read in bounded time.

    JUCE's XML parser reads no external entity, but it expands the internal entities of a DTD
    without limit (an entity may even name itself) and descends one stack frame per nesting
    level. A session never holds a DTD, CDATA, text between elements or deep nesting, so text
    that holds any of them, or that is larger than any session could be, is refused before it
    reaches the parser.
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

// The number that opens JUCE's binary form of an element.
constexpr juce::uint32 binaryMagic = 0x21324356;

/** True when the text is a document within the limits that the parser reads without
        expanding any entity beyond the predefined and numeric ones.
    */
bool isSafeToParse (const juce::String& text);

/** The document element of the text, or nothing when the text is refused or not well formed. */
std::unique_ptr<juce::XmlElement> fromText (const juce::String& text);

/** Reads JUCE's binary form of an element (magic number, byte count, UTF-8 text), as
        AudioProcessor::getXmlFromBinary does, but through fromText.
    */
std::unique_ptr<juce::XmlElement> fromBinary (const void* data, int sizeInBytes);

/** True when the element and its descendants keep to the element, attribute and depth limits. */
bool isWithinLimits (const juce::XmlElement& element);

/** The session element of the text: refused unless fromText accepts the text, the root carries
        the session's tag and the element keeps to the limits. Host data, clipboard text and preset
        files all come through here.
    */
std::unique_ptr<juce::XmlElement> sessionFromText (const juce::String& text, const juce::String& rootTag);

/** Reads at most maxTextBytes of UTF-8 from the stream (a preset archive's entry, inflated as it
        is read), refusing a stream that holds more or that is not UTF-8, then as sessionFromText.
    */
std::unique_ptr<juce::XmlElement> sessionFromStream (juce::InputStream& stream, const juce::String& rootTag);
}
