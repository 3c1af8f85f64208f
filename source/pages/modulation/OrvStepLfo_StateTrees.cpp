/*
 * Turns step-LFO documents into XML text and back, and reads every single value out of such text
 * in a checked way. Each reader returns a value in its range, a stated fallback, or nothing, so
 * bad text never becomes a silent zero. readDocument accepts only the preset root or the clipboard
 * root, and a file first goes through a reader with a size limit.
 */
#include "pages/modulation/OrvStepLfo_StateTrees.h"

#include "editor/OrvPresetFile.h"
#include "processor/OrvStateXml.h"

#include <cmath>

namespace OrvStepLfoTrees
{
namespace
{
// A decimal number and nothing else: XML attributes arrive as text, and "abc" must not read as 0.
std::optional<double> parseNumber (const juce::var& value)
{
    // Values that are not strings, such as numbers and bools, are converted directly; infinities
    // and NaN are refused.
    if (! value.isString())
    {
        const auto number = (double) value;
        return std::isfinite (number) ? std::optional<double> (number) : std::nullopt;
    }

    const auto text = value.toString().trim();
    // The filter checks which characters appear, not their order; "1e3" passes while "abc" or "3
    // steps" fails.
    if (text.isEmpty() || ! text.containsOnly ("0123456789+-.eE"))
        return std::nullopt;

    const auto number = text.getDoubleValue();
    return std::isfinite (number) ? std::optional<double> (number) : std::nullopt;
}
} // namespace

juce::Identifier stepAttribute (const juce::String& base, int step) { return base + juce::String (step); }

int waveFrom (const juce::var& value)
{
    const auto number = parseNumber (value);
    if (! number.has_value())
        return 0;

    // Truncated, then clamped: "7.9" gives 7, "-3" gives 0, "40" gives 12.
    return (int) juce::jlimit (0.0, (double) maxWave, std::trunc (*number));
}

int rateItemFrom (const juce::var& value)
{
    const auto number = parseNumber (value);
    // Only whole numbers from 1 to 26 count; "3.5", "0" and "27" all give 1.
    if (! number.has_value() || *number != std::trunc (*number) || *number < 1.0 || *number > numRateItems)
        return 1;

    return (int) *number;
}

std::optional<double> numberFrom (const juce::var& value, double fallback)
{
    // A void value means the property is absent, which is different from present but malformed.
    if (value.isVoid())
        return fallback;

    return parseNumber (value);
}

std::optional<int> speedFrom (const juce::var& value)
{
    if (value.isVoid())
        return ControlDefaults::speed;

    const auto number = parseNumber (value);
    // Whole values 0..24 only: "25" or "2.5" gives nothing, while a missing value gives the
    // default 9.
    if (! number.has_value() || *number != std::trunc (*number) || *number < 0.0 || *number >= numSpeedItems)
        return std::nullopt;

    return (int) *number;
}

juce::ValueTree makeDocument (const juce::Identifier& root, const std::array<juce::ValueTree, numParts>& parts)
{
    juce::ValueTree document (root);
    for (const auto& part : parts)
        document.appendChild (part.createCopy(), nullptr);
    return document;
}

std::optional<juce::ValueTree> readDocument (const juce::String& text)
{
    const auto element = OrvStateXml::elementFromText (text);
    if (! element.has_value())
        return std::nullopt;

    const auto& tag = element->getTagName();
    if (tag != presetRoot && tag != clipboardRoot)
        return std::nullopt;

    return element->toValueTree();
}

std::optional<juce::ValueTree> readDocument (const juce::File& file)
{
    const auto bytes = OrvPresetFile::readRegularFile (file, OrvStateXml::maxTextBytes);
    if (! bytes.has_value())
        return std::nullopt;

    return readDocument (bytes->toString());
}

juce::String toText (const juce::ValueTree& document)
{
    // createXml can return null, and the text is then empty.
    if (auto xml = document.createXml())
        return xml->toString();
    return {};
}
} // namespace OrvStepLfoTrees
