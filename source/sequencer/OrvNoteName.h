#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Names of MIDI keys as the editor shows them. The octave number depends on the host,
// because hosts disagree on which octave middle C is in.
class OrvNoteName
{
public:
    // "C" .. "B" for the key's pitch class; negative keys wrap like positive ones.
    static juce::String pitchClass (int key);

    // Octave number shift k in "octave = key / 12 + k": -1 in Pro Tools and Reaper, 0 in FL Studio,
    // -2 elsewhere. The trigger key label also counts the Cakewalk hosts as FL Studio.
    template <typename Host>
    static int octaveOffsetFor (const Host& host, bool cakewalkAsFlStudio)
    {
        if (host.isProTools() || host.isReaper())
            return -1;

        if (host.isFruityLoops() || (cakewalkAsFlStudio && host.isSonar()))
            return 0;

        return -2;
    }

    static int hostOctaveOffset (bool cakewalkAsFlStudio = false);

    // Pitch class followed by the octave number; a negative octave is written "-C2" rather than "C-2".
    static juce::String keyName (int key, int octaveOffset);
};
