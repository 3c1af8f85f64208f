#pragma once

#include "sequencer/OrvScaleList.h"

#include <atomic>
#include <vector>

// Quantises note numbers to a scale on a root, or to a custom set of pitch classes, and names the
// twelve notes that the step pitch values 0..11 currently sound as.
//
// The setters may run on any thread, the audio thread included, and processScale runs on the audio
// thread: the whole setting lives in one atomic word, so a note is always quantised with one
// consistent setting and no thread ever waits.
class OrvRootScaleHandler : public OrvScaleList
{
public:
    OrvRootScaleHandler() = default;

    void setCustomScaleOnOff (bool on) noexcept;
    void setRoot (int newRoot) noexcept;
    void setRootTp (bool on) noexcept;
    void setScaleIndex (int index) noexcept;
    void setCustomKeyState (int key, bool on) noexcept;

    // The result is not limited to 0..127; the caller limits it.
    int processScale (int n) const noexcept;

    // Replaces names with the twelve note names and clears the changed mark. Message thread.
    void getDispScaleList (std::vector<juce::String>& names);
    bool isDispChanged() const noexcept;

private:
    int quantise (juce::uint32 setting, int n) const noexcept;
    void storeField (juce::uint32 fieldMask, juce::uint32 fieldBits) noexcept;

    static constexpr juce::uint32 rootMask = 0xfu;
    static constexpr int scaleShift = 4;
    static constexpr juce::uint32 scaleMask = 0x1fu << scaleShift;
    static constexpr juce::uint32 noScale = 0x1fu; // any index outside the list
    static constexpr juce::uint32 customOnBit = 1u << 9;
    static constexpr juce::uint32 rootShiftBit = 1u << 10;
    static constexpr int customKeyShift = 11;
    static constexpr juce::uint32 allCustomKeys = 0xfffu;

    // Root C, "Chromatic", normal mode, every custom key on.
    std::atomic<juce::uint32> setting { allCustomKeys << customKeyShift };
    std::atomic<bool> dispChanged { false };

    JUCE_DECLARE_NON_COPYABLE (OrvRootScaleHandler)
};
