#pragma once

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

#include <memory>
#include <utility>
#include <vector>

/** A session as it is saved and as it is read back: attributes and children in order, written as
    juce::XmlElement::writeTo writes the same element, without XmlElement's search of every
    earlier attribute on each one set (a session root holds about 1400).

    Attribute names within one element must differ: XmlElement would keep one of two alike. An
    element read from text or from an XmlElement keeps the first of two alike, the one
    XmlElement's look-up finds.
*/
class OrvStateElement
{
public:
    using Attribute = std::pair<juce::Identifier, juce::String>;

    explicit OrvStateElement (const juce::Identifier& tagName);

    void setAttribute (const juce::Identifier& name, juce::String value);
    void addChild (OrvStateElement child);

    const juce::Identifier& getTagName() const noexcept { return tag; }
    const std::vector<Attribute>& getAttributes() const noexcept { return attributes; }

    /** The value of the first attribute of the name, or nullptr when there is none. */
    const juce::String* findAttribute (const juce::Identifier& name) const noexcept;

    /** The first child of the tag, or nullptr. */
    const OrvStateElement* getChildByName (const juce::Identifier& tagName) const noexcept;

    /** The tree juce::ValueTree::fromXml makes of the same element. */
    juce::ValueTree toValueTree() const;

    /** The element and its child elements; text elements carry nothing a session reads. */
    static OrvStateElement fromXml (const juce::XmlElement& xml);

    /** The element in JUCE's binary form, as AudioProcessor::copyXmlToBinary writes it. */
    void writeBinary (juce::MemoryBlock& destData) const;

    /** The document XmlElement::toString writes by default: header, CRLF lines wrapped at 60. */
    juce::String toText() const;

    std::unique_ptr<juce::XmlElement> toXml() const;

    /** The element as writeTo writes it; indentation -1 keeps it on one line. */
    void writeElement (juce::OutputStream& out, int indentation) const;

private:
    juce::Identifier tag;
    std::vector<Attribute> attributes;
    std::vector<OrvStateElement> children;
};
