#include "modulation/GrxData.h"

#include "modulation/ModParamConvert.h"

#include <cmath>

namespace
{
constexpr int tableBytes = GrxData::tableSize * (int) sizeof (float);
constexpr int syncRateChoices = 27;

// JUCE's decoder sizes its block to whatever byte count the text declares, zero-fills what the
// characters after the dot do not cover and silently skips characters it does not know. A text
// is therefore taken only when it declares exactly one table and carries exactly the characters
// of its alphabet that encode it (whitespace aside), so that a damaged or foreign text never
// replaces a table in part and never makes the decoder allocate an arbitrary size.
bool holdsWholeTable (const juce::String& text)
{
    static const juce::String header = juce::String (tableBytes) + ".";
    static const juce::String alphabet = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";
    constexpr int charsNeeded = (tableBytes * 8 + 5) / 6;

    if (! text.startsWith (header))
        return false;

    int chars = 0;

    for (auto p = text.getCharPointer() + header.length(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        if (juce::CharacterFunctions::isWhitespace (c))
            continue;

        if (! alphabet.containsChar (c) || ++chars > charsNeeded)
            return false;
    }

    return chars == charsNeeded;
}

float sanitise (float value) noexcept { return std::isfinite (value) ? juce::jlimit (0.0f, 1.0f, value) : 0.0f; }
}

void GrxData::createParamMap (int slotIndex)
{
    const auto slotName = juce::String (slotIndex + 1);
    const auto prefix = "mod" + slotName + "_gradix_";
    ids.setIds ({ prefix + "frate", prefix + "srate", prefix + "sync" });
    pointTree = juce::ValueTree ("grx" + slotName);
}

bool GrxData::isContain (const juce::String& id, float value)
{
    switch (ids.indexOf (id))
    {
        case 0: freeRate.store (ModParamConvert::toUnit (value, 0.5f)); break;
        case 1:
            syncRate.store ((float) ModParamConvert::toIndex (value, 0, syncRateChoices) / (float) syncRateChoices);
            break;
        case 2: sync.store (ModParamConvert::toFlag (value)); break;
        default: return false;
    }

    changed.store (true);
    return true;
}

void GrxData::setEnvValList (juce::Array<float>& values)
{
    if (values.size() != tableSize)
        return;

    for (auto& v : values)
        v = sanitise (v);

    ready.store (false);

    const juce::ScopedLock sl (lock);
    liveTable.swapWith (values);
    stateCopy = liveTable;
    ready.store (true);
}

void GrxData::replaceDrawing (juce::ValueTree points, juce::Array<float>& values)
{
    setEnvValList (values);

    {
        const juce::ScopedLock sl (lock);
        std::swap (pointTree, points);
    }

    // A page only reloads its drawing here: no listener comes or goes meanwhile.
    for (auto* listener : listeners.getListeners())
        listener->drawingReplaced();
}

juce::String GrxData::getGradixTabelStateAsString() const
{
    juce::Array<float> values;

    {
        const juce::ScopedLock sl (lock);

        if (stateCopy.isEmpty())
            return {};

        values = stateCopy;
    }

    juce::MemoryBlock block;

    {
        juce::MemoryOutputStream out (block, false);

        // A shorter copy is written out with zeros.
        for (int i = 0; i < tableSize; ++i)
        {
            const auto v = i < values.size() ? values.getUnchecked (i) : 0.0f;
            out.writeFloat (std::isfinite (v) ? v : 0.0f);
        }
    }

    return block.toBase64Encoding();
}

void GrxData::setGradixTableStateFromString (juce::String& text)
{
    if (! holdsWholeTable (text))
        return;

    ready.store (false);

    juce::MemoryBlock block;
    block.fromBase64Encoding (text);
    jassert (block.getSize() == (size_t) tableBytes);

    juce::MemoryInputStream in (block, false);
    juce::Array<float> newLive;
    newLive.resize (tableSize);

    for (auto& v : newLive)
        v = sanitise (in.readFloat());

    auto newCopy = newLive;

    {
        const juce::ScopedLock sl (lock);
        liveTable.swapWith (newLive);
        stateCopy.swapWith (newCopy);
        ready.store (true);
    }
}
