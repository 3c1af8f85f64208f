#include "sequencer/OrvRootScaleHandler.h"

#include "sequencer/OrvNoteName.h"

namespace
{
int pitchClassOf (int n) noexcept { return ((n % 12) + 12) % 12; }

// Signed distance from pitch class pc to the nearest switched-on custom key, trying +1, -1, +2, -2 ...
// so that a tie goes upwards. Keeping the distance rather than the key's pitch class lets a note move
// across the octave boundary: with only C on, B goes one semitone up, not eleven down.
int nearestCustomKeyOffset (juce::uint32 keys, int pc) noexcept
{
    const auto isOn = [keys] (int k) { return (keys >> pitchClassOf (k) & 1u) != 0; };

    if (keys == 0 || isOn (pc))
        return 0;

    for (int distance = 1; distance <= 6; ++distance)
    {
        if (isOn (pc + distance))
            return distance;

        if (isOn (pc - distance))
            return -distance;
    }

    return 0;
}
} // namespace

void OrvRootScaleHandler::setCustomScaleOnOff (bool on) noexcept { storeField (customOnBit, on ? customOnBit : 0u); }

void OrvRootScaleHandler::setRoot (int newRoot) noexcept
{
    storeField (rootMask, (juce::uint32) juce::jlimit (0, 11, newRoot));
}

void OrvRootScaleHandler::setRootTp (bool on) noexcept { storeField (rootShiftBit, on ? rootShiftBit : 0u); }

void OrvRootScaleHandler::setScaleIndex (int index) noexcept
{
    const auto stored = juce::isPositiveAndBelow (index, numScales) ? (juce::uint32) index : noScale;
    storeField (scaleMask, stored << scaleShift);
}

void OrvRootScaleHandler::setCustomKeyState (int key, bool on) noexcept
{
    if (! juce::isPositiveAndBelow (key, 12))
        return;

    const auto bit = 1u << (customKeyShift + key);
    storeField (bit, on ? bit : 0u);
}

void OrvRootScaleHandler::storeField (juce::uint32 fieldMask, juce::uint32 fieldBits) noexcept
{
    auto current = setting.load (std::memory_order_relaxed);

    while (! setting.compare_exchange_weak (current, (current & ~fieldMask) | fieldBits, std::memory_order_relaxed))
    {
    }

    dispChanged = true;
}

int OrvRootScaleHandler::processScale (int n) const noexcept
{
    return quantise (setting.load (std::memory_order_relaxed), n);
}

int OrvRootScaleHandler::quantise (juce::uint32 s, int n) const noexcept
{
    if ((s & customOnBit) != 0)
        return n + nearestCustomKeyOffset ((s >> customKeyShift) & allCustomKeys, pitchClassOf (n));

    const auto root = (int) (s & rootMask);
    const auto& row = getScaleRow ((int) ((s & scaleMask) >> scaleShift));

    // Root shift plays pitch value 0 as the root: the note is moved up by the root and then
    // quantised like any other, so the octave and the pitch class come from the same note.
    const auto m = (s & rootShiftBit) != 0 ? n + root : n;
    const auto i = pitchClassOf (m - root);
    return m - i + row[(size_t) i];
}

void OrvRootScaleHandler::getDispScaleList (std::vector<juce::String>& names)
{
    // Cleared before reading, so a change made meanwhile marks the list as changed again.
    dispChanged = false;
    const auto s = setting.load (std::memory_order_relaxed);

    std::vector<juce::String> newNames;
    newNames.reserve (12);

    // Pitch value k is note 60 + k before any octave or transposition.
    for (int k = 0; k < 12; ++k)
        newNames.push_back (OrvNoteName::pitchClass (quantise (s, 60 + k)));

    names = std::move (newNames);
}

bool OrvRootScaleHandler::isDispChanged() const noexcept { return dispChanged; }
