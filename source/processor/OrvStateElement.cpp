#include "processor/OrvStateElement.h"

#include "processor/OrvStateXml.h"

#include <array>
#include <cstring>

namespace
{
constexpr const char* header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
constexpr const char* newLine = "\r\n";
constexpr int lineWrapLength = 60;

// The characters XmlElement writes as they are; every other one is escaped.
bool isLegal (juce::uint32 c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
        || (c != 0 && c < 128 && std::strchr (" .,;:-()_+=?!$#@[]/|*%~{}'\\", (int) c) != nullptr);
}

const std::array<bool, 256>& legalBytes()
{
    static const auto table = []
    {
        std::array<bool, 256> bytes {};

        for (juce::uint32 c = 0; c < 256; ++c)
            bytes[c] = isLegal (c);

        return bytes;
    }();

    return table;
}

// Attribute values escaped as XmlElement escapes them, with line breaks as character references.
void writeEscaped (juce::OutputStream& out, const juce::String& text)
{
    const auto& legal = legalBytes();
    auto* p = text.toRawUTF8();

    for (;;)
    {
        auto* run = p;

        while (legal[(unsigned char) *p])
            ++p;

        if (p != run)
            out.write (run, (size_t) (p - run));

        if (*p == 0)
            return;

        juce::CharPointer_UTF8 character (p);
        const auto c = (juce::uint32) character.getAndAdvance();
        p = character.getAddress();

        switch (c)
        {
            case '&': out.write ("&amp;", 5); break;
            case '"': out.write ("&quot;", 6); break;
            case '>': out.write ("&gt;", 4); break;
            case '<': out.write ("&lt;", 4); break;
            default: out << "&#" << (int) c << ';'; break;
        }
    }
}

void writeSpaces (juce::OutputStream& out, int count) { out.writeRepeatedByte (' ', (size_t) count); }
} // namespace

OrvStateElement::OrvStateElement (const juce::String& tagName)
    : tag (tagName)
{
}

void OrvStateElement::setAttribute (const juce::String& name, const juce::String& value)
{
    attributes.emplace_back (name, value);
}

void OrvStateElement::addChild (OrvStateElement child) { children.push_back (std::move (child)); }

void OrvStateElement::writeElement (juce::OutputStream& out, int indentation) const
{
    const auto wrapped = indentation >= 0;

    if (wrapped)
        writeSpaces (out, indentation);

    out.writeByte ('<');
    out << tag;

    const auto attributeIndent = indentation + tag.length() + 1;
    juce::int64 lineLength = 0;

    for (const auto& [name, value] : attributes)
    {
        if (lineLength > lineWrapLength && wrapped)
        {
            out << newLine;
            writeSpaces (out, attributeIndent);
            lineLength = 0;
        }

        const auto start = out.getPosition();
        out.writeByte (' ');
        out << name;
        out.write ("=\"", 2);
        writeEscaped (out, value);
        out.writeByte ('"');
        lineLength += out.getPosition() - start;
    }

    if (children.empty())
    {
        out.write ("/>", 2);
        return;
    }

    out.writeByte ('>');

    for (const auto& child : children)
    {
        if (wrapped)
            out << newLine;

        child.writeElement (out, wrapped ? indentation + 2 : -1);
    }

    if (wrapped)
    {
        out << newLine;
        writeSpaces (out, indentation);
    }

    out.write ("</", 2);
    out << tag;
    out.writeByte ('>');
}

void OrvStateElement::writeBinary (juce::MemoryBlock& destData) const
{
    {
        juce::MemoryOutputStream out (destData, false);
        out.writeInt ((int) OrvStateXml::binaryMagic);
        out.writeInt (0);
        out << header;
        out.writeByte (' ');
        writeElement (out, -1);
        out.writeByte (0);
    }

    static_cast<juce::uint32*> (destData.getData())[1] =
        juce::ByteOrder::swapIfBigEndian ((juce::uint32) destData.getSize() - 9);
}

juce::String OrvStateElement::toText() const
{
    juce::MemoryOutputStream out (1 << 18);
    out << header << newLine << newLine;
    writeElement (out, 0);
    out << newLine;
    return out.toUTF8();
}

std::unique_ptr<juce::XmlElement> OrvStateElement::toXml() const
{
    auto xml = std::make_unique<juce::XmlElement> (tag);

    for (const auto& [name, value] : attributes)
        xml->setAttribute (name, value);

    for (const auto& child : children)
        xml->addChildElement (child.toXml().release());

    return xml;
}
