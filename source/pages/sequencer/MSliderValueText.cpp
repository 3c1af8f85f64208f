/*
 * Formats a step value for display according to its row kind. Positive octave and shift values get
 * a "+", and unknown kinds give an empty string.
 */
#include "pages/sequencer/MSliderValueText.h"

#include "editor/Mslider_utils.h"

#include <cmath>

namespace
{
juce::String signedNumber (int number) { return (number > 0 ? "+" : "") + juce::String (number); }
}

juce::String msliderValueText (int msliderParam, float v, const std::vector<juce::String>& pitchNames)
{
    switch (msliderParam)
    {
        case MsliderParam::pitch:
        {
            // The pitch is clamped to 0..11; a name missing from the list gives an empty string.
            const auto index = (size_t) juce::jlimit (0, 11, (int) v);
            return index < pitchNames.size() ? pitchNames[index] : juce::String();
        }
        case MsliderParam::octave: return signedNumber ((int) (v - 2.0f));
        // Scaling by 127.9999 lets v = 1 give 127 rather than 128; v = 0.5 gives 63.
        case MsliderParam::velocity: return juce::String ((int) std::floor (v * 127.9999f));
        case MsliderParam::gate:
        case MsliderParam::probability: return juce::String ((int) std::floor (v * 100.9999f));
        // For example, v = 0.75 gives "+50" and v = 0 gives "-100".
        case MsliderParam::shift: return signedNumber ((int) std::floor (v * 200.0f - 100.0f));
        default: return {};
    }
}
