#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <utility>
#include <vector>

/** A saved session as it is built: attributes and children are appended in order, and the text is
    the one juce::XmlElement::writeTo writes for the same element, without XmlElement's search of
    every earlier attribute on each one set (a session root holds about 1400).

    Attribute names within one element must differ: XmlElement would keep one of two alike.
*/
class OrvStateElement
{
public:
    explicit OrvStateElement (const juce::String& tagName);

    void setAttribute (const juce::String& name, const juce::String& value);
    void addChild (OrvStateElement child);

    /** The element in JUCE's binary form, as AudioProcessor::copyXmlToBinary writes it. */
    void writeBinary (juce::MemoryBlock& destData) const;

    /** The document XmlElement::toString writes by default: header, CRLF lines wrapped at 60. */
    juce::String toText() const;

    std::unique_ptr<juce::XmlElement> toXml() const;

    /** The element as writeTo writes it; indentation -1 keeps it on one line. */
    void writeElement (juce::OutputStream& out, int indentation) const;

private:
    juce::String tag;
    std::vector<std::pair<juce::String, juce::String>> attributes;
    std::vector<OrvStateElement> children;
};
