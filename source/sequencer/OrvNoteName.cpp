/*
 * Builds key names from a wrapped pitch class and an octave number shifted by the host's offset.
 */
#include "sequencer/OrvNoteName.h"

juce::String OrvNoteName::pitchClass (int key)
{
    static const char* const names[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    return names[((key % 12) + 12) % 12];
}

int OrvNoteName::hostOctaveOffset (bool cakewalkAsFlStudio)
{
    return octaveOffsetFor (juce::PluginHostType(), cakewalkAsFlStudio);
}

juce::String OrvNoteName::keyName (int key, int octaveOffset)
{
    // Floor division, so key -1 gives (-12) / 12 = -1; with offset -2 the name is "-B3".
    const auto octave = (key >= 0 ? key / 12 : (key - 11) / 12) + octaveOffset;
    return (octave < 0 ? "-" : "") + pitchClass (key) + juce::String (std::abs (octave));
}
