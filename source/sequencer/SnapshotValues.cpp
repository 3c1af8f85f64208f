#include "sequencer/SnapshotValues.h"

#include <cmath>
#include <cstring>

namespace SnapshotValues
{
namespace
{
bool startsWithNumber (const juce::String& text)
{
    auto p = text.getCharPointer().findEndOfWhitespace();

    if (*p == '-' || *p == '+')
        ++p;

    return p.isDigit() || (*p == '.' && (p + 1).isDigit());
}
}

std::optional<double> read (const juce::ValueTree& tree, const juce::Identifier& name)
{
    const auto* property = tree.getPropertyPointer (name);

    if (property == nullptr)
        return {};

    double number = 0.0;

    if (property->isString())
    {
        const auto text = property->toString();

        if (! startsWithNumber (text))
            return {};

        number = text.getDoubleValue();
    }
    else if (property->isInt() || property->isInt64() || property->isDouble() || property->isBool())
    {
        number = static_cast<double> (*property);
    }
    else
    {
        return {};
    }

    if (! std::isfinite (number))
        return {};

    return number;
}

int readWhole (const juce::ValueTree& tree, const juce::Identifier& name, int maxValue, int fallback)
{
    const auto number = read (tree, name);
    return number ? toWhole (*number, maxValue) : fallback;
}

bool readFlag (const juce::ValueTree& tree, const juce::Identifier& name, bool fallback)
{
    // Flags are stored as whole numbers, so only the whole part counts.
    const auto number = read (tree, name);
    return number ? std::trunc (*number) > 0.0 : fallback;
}

float readUnit (const juce::ValueTree& tree, const juce::Identifier& name, float fallback)
{
    const auto number = read (tree, name);
    return number ? toUnit (*number) : fallback;
}

namespace
{
// Numbers of one kind compare without being turned into text; a double by its bits, since 0.0 and
// -0.0 are written differently.
bool writesSameText (const juce::var& a, const juce::var& b)
{
    if (a.isDouble() && b.isDouble())
    {
        const auto x = (double) a, y = (double) b;
        return std::memcmp (&x, &y, sizeof (double)) == 0;
    }

    if (a.isInt() && b.isInt())
        return (int) a == (int) b;

    return a.toString() == b.toString();
}
}

void write (juce::ValueTree& tree, const juce::Identifier& name, const juce::var& value)
{
    // ValueTree compares values loosely ("3.7" equals 3), which would leave stale text behind;
    // clearing the value first keeps the property's place and forces the new text.
    if (const auto* existing = tree.getPropertyPointer (name))
        if (! writesSameText (*existing, value))
            tree.setProperty (name, juce::var(), nullptr);

    tree.setProperty (name, value, nullptr);
}
}
