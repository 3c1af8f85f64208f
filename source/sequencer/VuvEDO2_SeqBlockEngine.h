#pragma once

#include "modulation/ModAssignmentList.h"
#include "sequencer/BcStepInfo.h"
#include "sequencer/BlkData.h"
#include "sequencer/BlkStepQueue.h"
#include "sequencer/OrvBlkStepSeq.h"
#include "sequencer/OrvRootScaleHandler.h"
#include "sequencer/TrigNoteData.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <optional>
#include <vector>

// Plays one sequencer block. In every host block in which the chainer has chosen this block,
// it restarts its step clock when a chainer step begins, drives the clock at a rate slaved
// to the chainer's, and turns every step the clock starts into a note: modulated, checked
// against its on/off and probability, quantised, with a length from its gate. It sends no
// MIDI itself; the main engine turns the notes into messages.
//
// Runs on the audio thread without locks or allocations. The model is read without a lock,
// field by field, and every value is limited to its range before it is used.
class VuvEDO2_SeqBlockEngine
{
public:
    // Whether a step started in the host block, and the step and host-block sample of the last.
    struct StepResult
    {
        bool stepped = false;
        int step = -1;
        int sample = -1;
    };

    // One chainer step starts at most steps x multiplier = 32 notes, and a host block holds
    // the end of one chainer step and the start of the next. The caller's note list must have
    // room for this many; notes beyond its capacity are dropped rather than allocated.
    static constexpr int maxNotesPerBlock = 2 * OrvBlkStepSeq::maxSteps * OrvBlkStepSeq::maxMultiplier;

    // A list holds at most one assignment per matrix row.
    static constexpr int maxAssignmentsPerList = 8;
    static_assert (ModAssignmentList::capacity <= maxAssignmentsPerList);

    explicit VuvEDO2_SeqBlockEngine (BlkData& blockModel);

    void setBpm (double bpm);
    void prepare (juce::dsp::ProcessSpec& spec);

    // Re-phases the step clock to the beat fraction after a start on a whole beat.
    void syncToHost (double ppq);

    // Places the step clock where the chainer has taken it since it restarted the clock: chainerPhase
    // is what the chainer's phase has run since then, a little below 0 where the song has yet to reach, at
    // its tempo now, where the chainer restarted it.
    void followChainer (double chainerPhase);

    // The song went on past the end of the running chainer step without jumping: the steps still to come in it start
    // at the next call's first samples.
    void catchUpPastStepEnd();

    // After a jump of the song inside the running chainer step: at the next call the step clock is placed where
    // the chainer has taken it since it restarted the clock (chainerPhase, a little below 0 before the clock's
    // restart), and the steps that began before landing, the chainer phase at which the song landed, do not
    // play; a step that begins where it landed does, and so does the last that begins within crossed, the
    // chainer phases the host's song passed before it jumped and the song did not.
    void followSong (double chainerPhase, double landing, juce::Range<double> crossed = {}) noexcept;

    // The chainer phase, counted as for followChainer, at which the block's next step starts at the given swing;
    // none where no step waits to start before the chainer's next step.
    std::optional<double> nextStepPhase (float swing) const;

    // Where the next call starts in the host block, and the step clock's grid there (see OrvBlkStepSeq).
    void setHostGrid (int offset, int interval) noexcept { stepClock.setHostGrid (offset, interval); }

    // From now on the probability draws and the random directions continue one seeded,
    // repeatable sequence instead of taking a fresh seed for every draw.
    void setRandomSeed (juce::int64 seed);

    // Appends the notes of the steps that start in this host block to notes, each with its own
    // step sample as offset, and answers with the last step. globalOctave is -2..2, transpose
    // -12..12, order 0 (transpose before the quantiser) or 1 (after), swing -0.5..0.5. The clock
    // follows the chainer, not the song position, so ppq is not used, nor are the midi buffer
    // and the block index; the assignment lists are only read. modSignalBlock runs from the call's
    // first sample to a few samples past the end of the host block, which may go on past numSamples: a
    // step reads it a few samples after it starts, however the host block is cut into calls.
    StepResult processBlock (juce::MidiBuffer& midi, bool started, double ppq, int globalOctave, int transpose,
                             int order, float swing, OrvRootScaleHandler& scale, BcStepInfo& chainerStep,
                             std::vector<TrigNoteData>& notes, juce::dsp::AudioBlock<float>& modSignalBlock,
                             const ModAssignmentList& blockList, const ModAssignmentList& globalList, int blockIndex,
                             int numSamples);

private:
    struct ModValue
    {
        int target = 0;
        float value = 0.0f;
    };

    template <size_t capacity>
    struct ModValueList
    {
        void clear() noexcept { count = 0; }
        bool empty() const noexcept { return count == 0; }

        void add (int target, float value) noexcept
        {
            if (count < (int) capacity)
                values[(size_t) count++] = { target, value };
        }

        const ModValue* begin() const noexcept { return values.data(); }
        const ModValue* end() const noexcept { return values.data() + count; }

        std::array<ModValue, capacity> values {};
        int count = 0;
    };

    static constexpr size_t maxAssignments = 2 * (size_t) maxAssignmentsPerList;

    // What every step of one host block shares.
    struct BlockContext
    {
        int globalOctave;
        int transpose;
        int order;
        float swing;
        float speedFactor;
        double chainerIncrement;
        OrvRootScaleHandler& scale;
        std::vector<TrigNoteData>& notes;
        juce::dsp::AudioBlock<float>& signal;
        int numSamples;
    };

    void takeModulation (const ModAssignmentList& blockList, const ModAssignmentList& globalList,
                         juce::dsp::AudioBlock<float>& signal, int numSamples);
    // Direction and swing once per host block, from the middle of their signal's range over
    // the block; everything else per step, from the signal at the given sample.
    enum class ModPass
    {
        blockWide,
        perStep
    };

    void prepareModulation (juce::dsp::AudioBlock<float>& signal, ModPass pass, int sample, int numSamples);
    // Where the song put the clock, in phases of the chainer step: the clock's phase, and the song's phase
    // at the sample it landed on.
    struct Placement
    {
        double phase = 0.0;
        double landing = 0.0;
        juce::Range<double> crossed;
    };

    // The swing of the host block, moved by its block-wide modulation.
    float modulatedSwing (float swing) const noexcept;
    void playSegment (const BlockContext& context, int start, int length, std::optional<Placement> placement,
                      StepResult& result);
    void playStep (const BlockContext& context, const BlkSnapshot& snapshot, int steps, int multiplier, int step,
                   int sample, StepResult& result);

    OrvBlkStepSeq stepClock;
    BlkStepQueue stepQueue;
    int playedSnapshot = 0;

    // The placement of followSong.
    std::optional<Placement> songPlacement;
    BlkData& model;
    juce::Random random;
    bool reseedEveryDraw = true;
    std::array<float, OrvBlkStepSeq::maxSteps> shifts;
    ModValueList<maxAssignments> blockWideValues;
    ModValueList<maxAssignments> modValues;

    // The host block's assignment lists, which the caller keeps for the length of the call.
    const ModAssignmentList* blockAssignments = nullptr;
    const ModAssignmentList* globalAssignments = nullptr;

    int maxBlockSize = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VuvEDO2_SeqBlockEngine)
};
