#include "processor/OrvStateXml.h"

#include <cstring>
#include <vector>

namespace OrvStateXml
{
namespace
{
constexpr int binaryHeaderBytes = 8;

bool isNameChar (juce::juce_wchar c) noexcept
{
    // Names are ASCII almost always; the wide-character test costs a library call each.
    if (c < 128)
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
            || c == ':' || c == '.';

    return juce::CharacterFunctions::isLetterOrDigit (c);
}

/** Walks the text along the same path as JUCE's parser, but accepts only the forms that a
        session uses, so that on every text it accepts the parser nests and allocates no more
        than counted here. Anything else, a DTD or CDATA above all, refuses the text.
    */
class Scanner
{
public:
    explicit Scanner (const juce::String& text)
        : p (text.getCharPointer())
    {
    }

    bool scanDocument() { return skipMarkup() && *p == '<' && scanElement (1); }

private:
    bool startsWith (const char* text) const
    {
        return juce::CharacterFunctions::compareUpTo (p, juce::CharPointer_ASCII (text), (int) std::strlen (text)) == 0;
    }

    bool skipPast (const char* terminator)
    {
        const auto index = p.indexOf (juce::CharPointer_ASCII (terminator));

        if (index < 0)
            return false;

        p += index + (int) std::strlen (terminator);
        return true;
    }

    // Whitespace, comments and processing instructions (the XML declaration among them),
    // which the parser skips alike.
    bool skipMarkup()
    {
        for (;;)
        {
            p.incrementToEndOfWhitespace();

            if (startsWith ("<!--"))
            {
                if (! skipPast ("-->"))
                    return false;
            }
            else if (startsWith ("<?"))
            {
                if (! skipPast ("?>"))
                    return false;
            }
            else
            {
                return true;
            }
        }
    }

    void skipName()
    {
        while (isNameChar (*p))
            ++p;
    }

    // A character reference to a Unicode code point; anything beyond would become invalid text.
    bool skipCodePoint (bool hex)
    {
        juce::int64 codePoint = 0;
        int digits = 0;

        for (;; ++p)
        {
            const auto digit =
                hex ? juce::CharacterFunctions::getHexDigitValue (*p) : (p.isDigit() ? (int) (*p - '0') : -1);

            if (digit < 0)
                break;

            codePoint = codePoint * (hex ? 16 : 10) + digit;

            if (++digits > 8 || codePoint > 0x10ffff)
                return false;
        }

        return digits > 0;
    }

    // The parser looks for the entity's semicolon wherever it is, past the closing quote too,
    // and expands unknown names through the DTD: only the predefined and numeric forms pass.
    bool skipEntity()
    {
        for (auto* predefined : { "&amp;", "&quot;", "&apos;", "&lt;", "&gt;" })
        {
            if (startsWith (predefined))
            {
                p += (int) std::strlen (predefined);
                return true;
            }
        }

        const auto hex = startsWith ("&#x");

        if (! hex && ! startsWith ("&#"))
            return false;

        p += hex ? 3 : 2;

        if (! skipCodePoint (hex) || *p != ';')
            return false;

        ++p;
        return true;
    }

    bool skipQuotedValue()
    {
        const auto quote = *p;

        if (quote != '"' && quote != '\'')
            return false;

        // Byte by byte: no byte of a multi-byte UTF-8 character is a quote, '&' or 0.
        auto* c = p.getAddress() + 1;

        for (;;)
        {
            const auto byte = (juce::juce_wchar) (unsigned char) *c;

            if (byte == 0)
                return false;

            if (byte == quote)
            {
                p = juce::String::CharPointerType (c + 1);
                return true;
            }

            if (byte == '&')
            {
                p = juce::String::CharPointerType (c);

                if (! skipEntity())
                    return false;

                c = p.getAddress();
            }
            else
            {
                ++c;
            }
        }
    }

    bool scanAttribute()
    {
        skipName();
        p.incrementToEndOfWhitespace();

        if (*p != '=')
            return false;

        ++p;
        p.incrementToEndOfWhitespace();

        if (! skipQuotedValue())
            return false;

        ++attributesInDocument;
        return attributesInDocument <= maxAttributes;
    }

    // At a '<' that opens an element at the given depth (the document element is at depth 1).
    bool scanElement (int depth)
    {
        ++p;

        if (depth > maxDepth || ++elements > maxElements || ! isNameChar (*p))
            return false;

        skipName();

        for (int attributes = 0;;)
        {
            p.incrementToEndOfWhitespace();

            if (*p == '/')
            {
                ++p;

                if (*p != '>')
                    return false;

                ++p;
                return true;
            }

            if (*p == '>')
            {
                ++p;
                return scanContent (depth);
            }

            if (! isNameChar (*p) || ++attributes > maxAttributesPerElement || ! scanAttribute())
                return false;
        }
    }

    // Child elements up to the closing tag; no text, no CDATA, no declarations.
    bool scanContent (int depth)
    {
        for (;;)
        {
            if (! skipMarkup() || *p != '<')
                return false;

            if (p[1] == '/')
                return skipPast (">");

            if (! scanElement (depth + 1))
                return false;
        }
    }

    juce::String::CharPointerType p;
    int elements = 0;
    int attributesInDocument = 0;
};

std::unique_ptr<juce::XmlElement> fromUtf8 (const char* text, int numBytes)
{
    if (numBytes <= 0 || numBytes > maxTextBytes || ! juce::CharPointer_UTF8::isValidString (text, numBytes))
        return {};

    return fromText (juce::String::fromUTF8 (text, numBytes));
}

std::unique_ptr<juce::XmlElement> asSession (std::unique_ptr<juce::XmlElement> element, const juce::String& rootTag)
{
    if (element == nullptr || element->getTagName() != rootTag || ! isWithinLimits (*element))
        return {};

    return element;
}
}

bool isSafeToParse (const juce::String& text)
{
    if (text.getNumBytesAsUTF8() > (size_t) maxTextBytes)
        return false;

    return Scanner (text).scanDocument();
}

std::unique_ptr<juce::XmlElement> fromText (const juce::String& text)
{
    if (! isSafeToParse (text))
        return {};

    return juce::parseXML (text);
}

std::unique_ptr<juce::XmlElement> fromBinary (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= binaryHeaderBytes || juce::ByteOrder::littleEndianInt (data) != binaryMagic)
        return {};

    const auto declaredBytes = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));

    if (declaredBytes <= 0)
        return {};

    const auto textBytes = juce::jmin (sizeInBytes - binaryHeaderBytes, declaredBytes);
    return fromUtf8 (static_cast<const char*> (data) + binaryHeaderBytes, textBytes);
}

std::unique_ptr<juce::XmlElement> sessionFromText (const juce::String& text, const juce::String& rootTag)
{
    return asSession (fromText (text), rootTag);
}

std::unique_ptr<juce::XmlElement> sessionFromStream (juce::InputStream& stream, const juce::String& rootTag)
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

    return asSession (fromUtf8 (text, numBytes), rootTag);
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
