#include "processor/OrvStateXml.h"

#include <cstring>

namespace OrvStateXml
{
namespace
{
constexpr int binaryHeaderBytes = 8;

bool isSpace (char c) noexcept { return c == ' ' || (c >= 9 && c <= 13); }

bool isAsciiNameChar (char c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
        || c == ':' || c == '.';
}

/** Reads a document along the same path as JUCE's XmlDocument, straight into the session element,
        and refuses every form a session does not use, so that nothing it accepts nests, allocates
        or expands beyond the limits.
    */
class Reader
{
public:
    // The text ends at its first zero byte, as a string made of it would.
    Reader (const char* text, size_t numBytes, const NameTable* knownNames, int keptChildren)
        : p (text)
        , end (text + numBytes)
        , known (knownNames)
        , maxKeptChildren (keptChildren)
    {
        if (known != nullptr)
            knownLastElement.resize ((size_t) known->size());

        if (const auto* zero = std::memchr (text, 0, numBytes))
            end = static_cast<const char*> (zero);
    }

    std::optional<OrvStateElement> readDocument()
    {
        if (! skipMarkup() || peek() != '<')
            return {};

        return readElement (1);
    }

private:
    // Each distinct name is made an Identifier once: a session repeats its names many times.
    struct Name
    {
        juce::Identifier identifier;
        int lastElement = 0;
    };

    // A name's identifier, and the last element that held it, which tells a repeated attribute.
    struct NameRef
    {
        const juce::Identifier& identifier;
        int& lastElement;
    };

    char peek (size_t offset = 0) const noexcept { return offset < (size_t) (end - p) ? p[offset] : 0; }

    bool startsWith (std::string_view text) const noexcept
    {
        return text.size() <= (size_t) (end - p) && std::memcmp (p, text.data(), text.size()) == 0;
    }

    bool skipPast (std::string_view terminator)
    {
        const auto index = std::string_view (p, (size_t) (end - p)).find (terminator);

        if (index == std::string_view::npos)
            return false;

        p += index + terminator.size();
        return true;
    }

    void skipSpace() noexcept
    {
        while (p != end && isSpace (*p))
            ++p;
    }

    // Whitespace, comments and processing instructions (the XML declaration among them), which
    // the parser skips alike, looking for the end only past the opening.
    bool skipMarkup()
    {
        for (;;)
        {
            skipSpace();

            if (startsWith ("<!--"))
            {
                p += 4;

                if (! skipPast ("-->"))
                    return false;
            }
            else if (startsWith ("<?"))
            {
                p += 2;

                if (! skipPast ("?>"))
                    return false;
            }
            else
            {
                return true;
            }
        }
    }

    // Names are ASCII almost always; the wide-character test costs a library call each.
    const char* endOfName() const noexcept
    {
        auto* q = p;

        while (q != end)
        {
            if (isAsciiNameChar (*q))
            {
                ++q;
                continue;
            }

            if ((unsigned char) *q < 128)
                break;

            juce::CharPointer_UTF8 character (q);
            const auto c = character.getAndAdvance();

            if (c < 160 || ! juce::CharacterFunctions::isLetterOrDigit (c))
                break;

            q = character.getAddress();
        }

        return q;
    }

    NameRef nameOf (const char* start, const char* stop)
    {
        const std::string_view text (start, (size_t) (stop - start));

        if (known != nullptr)
            if (const auto index = known->indexOf (text); index >= 0)
                return { (*known)[index], knownLastElement[(size_t) index] };

        auto [entry, isNew] = names.try_emplace (text);

        if (isNew)
            entry->second.identifier =
                juce::Identifier (juce::String (juce::CharPointer_UTF8 (start), juce::CharPointer_UTF8 (stop)));

        return { entry->second.identifier, entry->second.lastElement };
    }

    // A character reference to a Unicode code point; anything beyond would become invalid text.
    bool readCodePoint (bool hex, juce::String& value)
    {
        juce::int64 codePoint = 0;
        int digits = 0;

        for (; p != end; ++p)
        {
            const auto c = (juce::juce_wchar) (unsigned char) *p;
            const auto digit =
                hex ? juce::CharacterFunctions::getHexDigitValue (c) : (c >= '0' && c <= '9' ? (int) (c - '0') : -1);

            if (digit < 0)
                break;

            codePoint = codePoint * (hex ? 16 : 10) + digit;

            if (++digits > 8 || codePoint > 0x10ffff)
                return false;
        }

        if (digits == 0 || peek() != ';')
            return false;

        ++p;

        if (! skipping)
            value << (juce::juce_wchar) codePoint;

        return true;
    }

    // The parser looks for an entity's semicolon wherever it is, past the closing quote too, and
    // expands unknown names through the DTD: only the predefined and numeric forms pass.
    bool readEntity (juce::String& value)
    {
        static constexpr std::pair<std::string_view, char> predefined[] = {
            { "&amp;", '&' }, { "&quot;", '"' }, { "&apos;", '\'' }, { "&lt;", '<' }, { "&gt;", '>' }
        };

        for (const auto& [entity, character] : predefined)
        {
            if (startsWith (entity))
            {
                p += entity.size();

                if (! skipping)
                    value += character;

                return true;
            }
        }

        const auto hex = startsWith ("&#x");

        if (! hex && ! startsWith ("&#"))
            return false;

        p += hex ? 3 : 2;
        return readCodePoint (hex, value);
    }

    bool readQuotedValue (juce::String& value)
    {
        const auto quote = peek();

        if (quote != '"' && quote != '\'')
            return false;

        // Byte by byte: no byte of a multi-byte UTF-8 character is a quote or '&'.
        auto* run = ++p;

        for (;;)
        {
            if (p == end)
                return false;

            if (*p == quote || *p == '&')
            {
                const juce::CharPointer_UTF8 start (run), stop (p);

                // A value without references is copied whole; the appending form decodes each character.
                if (! skipping)
                {
                    if (value.isEmpty())
                        value = juce::String (start, stop);
                    else
                        value.appendCharPointer (start, stop);
                }

                if (*p == quote)
                {
                    ++p;
                    return true;
                }

                if (! readEntity (value))
                    return false;

                run = p;
            }
            else
            {
                ++p;
            }
        }
    }

    // At a '<' that opens an element at the given depth (the document element is at depth 1).
    std::optional<OrvStateElement> readElement (int depth)
    {
        ++p;

        if (depth > maxDepth || ++elements > maxElements)
            return {};

        const auto* tagStart = p;
        p = endOfName();

        if (p == tagStart)
            return {};

        const auto thisElement = elements;
        OrvStateElement element (skipping ? juce::Identifier() : nameOf (tagStart, p).identifier);

        for (int attributes = 0;;)
        {
            skipSpace();

            if (peek() == '/')
            {
                if (peek (1) != '>')
                    return {};

                p += 2;
                return element;
            }

            if (peek() == '>')
            {
                ++p;

                if (! readContent (element, depth))
                    return {};

                return element;
            }

            const auto* nameStart = p;
            p = endOfName();

            if (p == nameStart || ++attributes > maxAttributesPerElement || ++attributesInDocument > maxAttributes)
                return {};

            const auto* nameEnd = p;
            skipSpace();

            if (peek() != '=')
                return {};

            ++p;
            skipSpace();
            juce::String value;

            if (! readQuotedValue (value))
                return {};

            if (skipping)
                continue;

            const auto name = nameOf (nameStart, nameEnd);

            if (name.lastElement != thisElement)
            {
                name.lastElement = thisElement;
                element.setAttribute (name.identifier, std::move (value));
            }
        }
    }

    // Child elements up to the closing tag; no text, no CDATA, no declarations.
    bool readContent (OrvStateElement& parent, int depth)
    {
        for (int children = 0;; ++children)
        {
            if (! skipMarkup() || peek() != '<')
                return false;

            if (peek (1) == '/')
                return skipPast (">");

            const auto keep = ! skipping && (depth > 1 || children < maxKeptChildren);
            std::optional<OrvStateElement> child;

            {
                const juce::ScopedValueSetter<bool> checkOnly (skipping, ! keep);
                child = readElement (depth + 1);
            }

            if (! child)
                return false;

            if (keep)
                parent.addChild (std::move (*child));
        }
    }

    const char* p;
    const char* end;
    int elements = 0;
    int attributesInDocument = 0;
    const NameTable* known;
    // The document element keeps this many children; past them (skipping) the text is checked as strictly,
    // but nothing is named, decoded or stored.
    int maxKeptChildren;
    bool skipping = false;
    std::vector<int> knownLastElement;
    std::unordered_map<std::string_view, Name> names;
};

std::optional<OrvStateElement> elementFromUtf8 (const char* text, int numBytes, const NameTable* knownNames)
{
    if (numBytes <= 0 || numBytes > maxTextBytes || ! juce::CharPointer_UTF8::isValidString (text, numBytes))
        return {};

    return Reader (text, (size_t) numBytes, knownNames, std::numeric_limits<int>::max()).readDocument();
}

std::unique_ptr<juce::XmlElement> toXml (const std::optional<OrvStateElement>& element)
{
    return element ? element->toXml() : nullptr;
}
}

NameTable::NameTable (std::vector<juce::Identifier> names)
    : identifiers (std::move (names))
{
    for (int i = 0; i < size(); ++i)
    {
        const auto& text = identifiers[(size_t) i].toString();
        indexes.try_emplace (std::string_view (text.toRawUTF8(), text.getNumBytesAsUTF8()), i);
    }
}

int NameTable::indexOf (std::string_view name) const
{
    const auto found = indexes.find (name);
    return found != indexes.end() ? found->second : -1;
}

bool isSafeToParse (const juce::String& text) { return elementFromText (text).has_value(); }

std::optional<OrvStateElement> elementFromText (const juce::String& text, const NameTable* knownNames, int maxChildren)
{
    const auto numBytes = text.getNumBytesAsUTF8();

    if (numBytes > (size_t) maxTextBytes)
        return {};

    return Reader (text.toRawUTF8(), numBytes, knownNames, maxChildren).readDocument();
}

std::optional<OrvStateElement> elementFromBinary (const void* data, int sizeInBytes, const NameTable* knownNames)
{
    if (data == nullptr || sizeInBytes <= binaryHeaderBytes || juce::ByteOrder::littleEndianInt (data) != binaryMagic)
        return {};

    const auto declaredBytes = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));

    if (declaredBytes <= 0)
        return {};

    const auto textBytes = juce::jmin (sizeInBytes - binaryHeaderBytes, declaredBytes);
    return elementFromUtf8 (static_cast<const char*> (data) + binaryHeaderBytes, textBytes, knownNames);
}

std::unique_ptr<juce::XmlElement> fromText (const juce::String& text) { return toXml (elementFromText (text)); }

std::unique_ptr<juce::XmlElement> fromBinary (const void* data, int sizeInBytes)
{
    return toXml (elementFromBinary (data, sizeInBytes));
}

std::optional<OrvStateElement> sessionFromStream (juce::InputStream& stream, const juce::String& rootTag)
{
    juce::MemoryBlock bytes;

    // One byte past the limit tells a stream that holds more, without inflating the rest of it.
    if (stream.readIntoMemoryBlock (bytes, (ssize_t) maxTextBytes + 1) > (size_t) maxTextBytes)
        return {};

    const auto* text = static_cast<const char*> (bytes.getData());
    auto numBytes = (int) bytes.getSize();

    if (numBytes >= 3 && juce::CharPointer_UTF8::isByteOrderMark (text))
    {
        text += 3;
        numBytes -= 3;
    }

    auto element = elementFromUtf8 (text, numBytes, nullptr);

    if (! element || element->getTagName().toString() != rootTag)
        return {};

    return element;
}

bool isWithinLimits (const juce::XmlElement& element)
{
    struct Entry
    {
        const juce::XmlElement* element;
        int depth;
    };

    std::vector<Entry> pending { { &element, 1 } };
    int elements = 0;
    int attributes = 0;

    while (! pending.empty())
    {
        const auto entry = pending.back();
        pending.pop_back();

        const auto ownAttributes = entry.element->getNumAttributes();
        attributes += ownAttributes;

        if (entry.depth > maxDepth || ++elements > maxElements || ownAttributes > maxAttributesPerElement
            || attributes > maxAttributes)
            return false;

        for (auto* child : entry.element->getChildIterator())
        {
            if (elements + (int) pending.size() >= maxElements)
                return false;

            pending.push_back ({ child, entry.depth + 1 });
        }
    }

    return true;
}
}
