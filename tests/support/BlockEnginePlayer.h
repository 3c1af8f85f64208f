#pragma once

#include "sequencer/VuvEDO2_SeqBlockEngine.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

// A modulation list as the matrix handler fills it; entries past its capacity or of another list are dropped.
inline ModAssignmentList listOf (std::initializer_list<ModAssignment> assignments,
                                 ModAssignmentList::Kind kind = ModAssignmentList::Kind::blockValues)
{
    ModAssignmentList list (kind);
    for (const auto& assignment : assignments)
        list.add (assignment);
    return list;
}

// Drives one block engine the way the main engine does: a running transport at 120 beats per
// minute and 48 kHz, host blocks of a fixed size, chainer steps at chosen samples, and a
// modulation signal of four constant channels. Collects the notes and step results with
// their samples counted from the start of the run.
class BlockEnginePlayer
{
public:
    static constexpr double sampleRate = 48000.0;
    static constexpr int samplesPerBeat = 24000;

    struct Note
    {
        int start;
        int end;
        int note;
        float velocity;
        bool tie;
    };

    struct Step
    {
        int step;
        int sample;
    };

    explicit BlockEnginePlayer (int hostBlockSize = 512, juce::int64 seed = 1)
        : blockSize (hostBlockSize)
        , signal (4, hostBlockSize)
    {
        juce::dsp::ProcessSpec spec { sampleRate, (juce::uint32) hostBlockSize, 2 };
        engine.prepare (spec);
        engine.setBpm (120.0);
        engine.setRandomSeed (seed);
        signal.clear();
        blockNotes.reserve (VuvEDO2_SeqBlockEngine::maxNotesPerBlock);
    }

    BlkSnapshot& snapshot (int index = 0) { return model.snapshots[(size_t) index]; }

    void setSignal (int slot, float value)
    {
        juce::FloatVectorOperations::fill (signal.getWritePointer (slot - 1), value, signal.getNumSamples());
    }

    // Plays the samples from..to, with a chainer step beginning at each of chainerSteps.
    void play (int from, int to, const std::vector<int>& chainerSteps = {})
    {
        for (int blockStart = from; blockStart < to; blockStart += blockSize)
        {
            const auto n = std::min (blockSize, to - blockStart);

            BcStepInfo info;
            info.block = 0;
            info.chainerOn = true;
            info.speedFactor = chainerStepBeats;
            info.phaseInc = 1.0 / (64.0 * samplesPerBeat * chainerStepBeats);

            const auto wasRunning = chainerRuns;

            for (auto s : chainerSteps)
            {
                if (s >= blockStart && s < blockStart + n)
                {
                    info.offset = s - blockStart;
                    info.snapshot = chainerSnapshot;
                    info.changed = true;
                    chainerRuns = true;
                }
            }

            // As the main engine does, the step before plays the samples before the new one.
            if (wasRunning && info.offset > 0)
            {
                auto before = info;
                before.offset = -1;
                before.snapshot = -1;
                before.changed = false;
                playBlock (blockStart, info.offset, before);
            }

            // Until its first step the chainer names no block, so no block engine runs.
            if (chainerRuns)
                playBlock (blockStart, n, info);
        }
    }

    VuvEDO2_SeqBlockEngine::StepResult playBlock (int blockStart, int n, BcStepInfo& info)
    {
        blockNotes.clear();
        juce::dsp::AudioBlock<float> signalBlock (signal);
        const auto result =
            engine.processBlock (midi, started, (double) blockStart / samplesPerBeat, globalOctave, transpose, order,
                                 swing, scale, info, blockNotes, signalBlock, blockMods, globalMods, 0, n);

        for (const auto& note : blockNotes)
            notes.push_back (
                { blockStart + note.offset, blockStart + note.length, note.note, note.velocity, note.tie });

        if (result.stepped)
            lastSteps.push_back ({ result.step, blockStart + result.sample });

        return result;
    }

    std::vector<int> noteNumbers() const
    {
        std::vector<int> numbers;

        for (const auto& n : notes)
            numbers.push_back (n.note);

        return numbers;
    }

    const int blockSize;
    BlkData model;
    VuvEDO2_SeqBlockEngine engine { model };
    OrvRootScaleHandler scale;
    juce::AudioBuffer<float> signal;
    juce::MidiBuffer midi;
    ModAssignmentList blockMods;
    ModAssignmentList globalMods { ModAssignmentList::Kind::globalValues };
    std::vector<TrigNoteData> blockNotes;

    bool started = true;
    int globalOctave = 0;
    int transpose = 0;
    int order = 0;
    float swing = 0.0f;
    float chainerStepBeats = 1.0f;
    int chainerSnapshot = -1;

    std::vector<Note> notes;
    std::vector<Step> lastSteps;

private:
    bool chainerRuns = false;
};
