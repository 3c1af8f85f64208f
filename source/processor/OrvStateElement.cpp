/*
 * Holds a session element as ordered attributes and children, and writes it in three forms:
 * indented CRLF text, JUCE's one-line binary form with a header, and an XmlElement tree. It can
 * also be turned into a ValueTree. fromXml builds an element from a parsed XmlElement by recursing
 * into its non-text children, while toValueTree, toXml and writeElement recurse the other way.
 * writeElement is the one text writer: toText calls it with indentation 0 for wrapped output, and
 * writeBinary calls it with -1 for a single line. Every attribute value passes through
 * writeEscaped, which copies runs of plain ASCII bytes and turns every other character into a
 * reference.
 */
#include "processor/OrvStateElement.h"

#include "processor/OrvStateXml.h"

#include <array>
#include <cstring>
#include <unordered_set>

namespace
{
constexpr const char* header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
constexpr const char* newLine = "\r\n";
// Checked before each attribute, so a line can run past 60 by the length of the attribute that
// crossed it.
constexpr int lineWrapLength = 60;

// The prefix ValueTree gives the names of binary properties in XML.
const juce::String base64Prefix { "base64:" };

// The characters XmlElement writes as they are; every other one is escaped.
bool isLegal (juce::uint32 c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
        || (c != 0 && c < 128 && std::strchr (" .,;:-()_+=?!$#@[]/|*%~{}'\\", (int) c) != nullptr);
}

// Built once, on the first call, as a static local, so each byte is classed by one lookup instead
// of a strchr. Bytes 128 and up are false, so every multi-byte UTF-8 character ends a run.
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

        // Byte 0 is not legal, so the scan also stops at the terminator.
        while (legal[(unsigned char) *p])
            ++p;

        if (p != run)
            out.write (run, (size_t) (p - run));

        if (*p == 0)
            return;

        // Decodes the whole character, so U+00E9 is written as &#233; rather than as two separate
        // bytes.
        juce::CharPointer_UTF8 character (p);
        const auto c = (juce::uint32) character.getAndAdvance();
        p = character.getAddress();

        switch (c)
        {
            case '&': out.write ("&amp;", 5); break;
            case '"': out.write ("&quot;", 6); break;
            case '>': out.write ("&gt;", 4); break;
            case '<': out.write ("&lt;", 4); break;
            // A line feed becomes &#10; and a carriage return &#13;, so a value never breaks the
            // line. The apostrophe is legal and stays as it is.
            default: out << "&#" << (int) c << ';'; break;
        }
    }
}

void writeSpaces (juce::OutputStream& out, int count) { out.writeRepeatedByte (' ', (size_t) count); }
} // namespace

OrvStateElement::OrvStateElement (const juce::Identifier& tagName)
    : tag (tagName)
{
}

void OrvStateElement::setAttribute (const juce::Identifier& name, juce::String value)
{
    attributes.emplace_back (name, std::move (value));
}

void OrvStateElement::addChild (OrvStateElement child) { children.push_back (std::move (child)); }

const juce::String* OrvStateElement::findAttribute (const juce::Identifier& name) const noexcept
{
    // A linear scan that returns the first match; with distinct names it is the only match.
    for (const auto& [attributeName, value] : attributes)
        if (attributeName == name)
            return &value;

    return nullptr;
}

const OrvStateElement* OrvStateElement::getChildByName (const juce::Identifier& tagName) const noexcept
{
    for (const auto& child : children)
        if (child.tag == tagName)
            return &child;

    return nullptr;
}

juce::ValueTree OrvStateElement::toValueTree() const
{
    juce::ValueTree tree (tag);

    // Names within a read element differ, so only a binary property's name, stripped of its
    // prefix, can meet one already set; then the first counts, as with XmlElement's look-up.
    auto mayRepeat = false;

    for (const auto& [name, value] : attributes)
    {
        const auto& text = name.toString();

        if (text.startsWith (base64Prefix))
        {
            juce::MemoryBlock data;

            // When the text after the prefix is not valid base64, the attribute falls through and
            // is kept as a string under its full prefixed name.
            if (data.fromBase64Encoding (value))
            {
                const juce::Identifier stripped (text.substring (base64Prefix.length()));
                mayRepeat = true;

                if (! tree.hasProperty (stripped))
                    tree.setProperty (stripped, juce::var (std::move (data)), nullptr);

                continue;
            }
        }

        if (! mayRepeat || ! tree.hasProperty (name))
            tree.setProperty (name, value, nullptr);
    }

    for (const auto& child : children)
        tree.appendChild (child.toValueTree(), nullptr);

    return tree;
}

OrvStateElement OrvStateElement::fromXml (const juce::XmlElement& xml)
{
    OrvStateElement element (xml.getTagName());

    // XmlElement reaches its attributes by index only, a walk along its list each; the value set
    // takes them in one pass, with binary data decoded, which is written back here as it was read.
    juce::NamedValueSet values;
    values.setFromXmlAttributes (xml);
    std::unordered_set<const void*> names;
    element.attributes.reserve ((size_t) values.size());

    for (int i = 0; i < values.size(); ++i)
    {
        const auto& value = values.getValueAt (i);
        const auto* data = value.getBinaryData();
        const auto name =
            data != nullptr ? juce::Identifier (base64Prefix + values.getName (i).toString()) : values.getName (i);

        // A name's identifiers share one pooled text, so its address tells a name seen before.
        if (names.insert (name.getCharPointer().getAddress()).second)
            element.setAttribute (name, data != nullptr ? data->toBase64Encoding() : value.toString());
    }

    for (const auto* child : xml.getChildIterator())
        if (! child->isTextElement())
            element.addChild (fromXml (*child));

    return element;
}

void OrvStateElement::writeElement (juce::OutputStream& out, int indentation) const
{
    const auto wrapped = indentation >= 0;

    if (wrapped)
        writeSpaces (out, indentation);

    out.writeByte ('<');
    out << tag.toString();

    // With indentation 2 and tag SESSION this is 2 + 7 + 1 = 10 spaces. After the space written
    // before each name, a wrapped name starts exactly where the first name starts on the tag line.
    const auto attributeIndent = indentation + tag.toString().length() + 1;
    juce::int64 lineLength = 0;

    for (const auto& [name, value] : attributes)
    {
        // Because the check comes before writing, the first attribute always stays on the tag
        // line. With indentation -1 nothing wraps.
        if (lineLength > lineWrapLength && wrapped)
        {
            out << newLine;
            writeSpaces (out, attributeIndent);
            lineLength = 0;
        }

        // The length is taken from the stream position, so it counts bytes, escapes included.
        const auto start = out.getPosition();
        out.writeByte (' ');
        out << name.toString();
        out.write ("=\"", 2);
        writeEscaped (out, value);
        out.writeByte ('"');
        lineLength += out.getPosition() - start;
    }

    // An element without children is closed as <tag/>; elements never carry text content.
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

        // -1 is passed down unchanged, so one-line output stays on one line at every depth.
        child.writeElement (out, wrapped ? indentation + 2 : -1);
    }

    if (wrapped)
    {
        out << newLine;
        writeSpaces (out, indentation);
    }

    out.write ("</", 2);
    out << tag.toString();
    out.writeByte ('>');
}

void OrvStateElement::writeBinary (juce::MemoryBlock& destData) const
{
    {
        // The inner scope ends the stream before the size is read, so destData then holds exactly
        // the bytes written.
        juce::MemoryOutputStream out (destData, false);
        out.writeInt ((int) OrvStateXml::binaryMagic);
        // Placeholder for the text length, patched below once the size is known.
        out.writeInt (0);
        out << header;
        out.writeByte (' ');
        writeElement (out, -1);
        out.writeByte (0);
    }

    // The size minus the 8 header bytes and the trailing zero, so a 100-byte block records 91. It
    // is stored little-endian in the second 32-bit slot.
    static_cast<juce::uint32*> (destData.getData())[1] =
        juce::ByteOrder::swapIfBigEndian ((juce::uint32) destData.getSize() - 9);
}

juce::String OrvStateElement::toText() const
{
    // Reserves 262144 bytes up front; the stream grows past that when needed.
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
