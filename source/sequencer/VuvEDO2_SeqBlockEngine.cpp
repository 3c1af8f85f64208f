#include "sequencer/VuvEDO2_SeqBlockEngine.h"

#include "modulation/BlkModTarget.h"
#include "sequencer/HostPaceBounds.h"

#include <cmath>
#include <utility>

namespace
{
// Model fields are shared with other threads; a value that is not finite counts as 0.
float limitUnit (float value) noexcept { return std::isfinite (value) ? juce::jlimit (0.0f, 1.0f, value) : 0.0f; }

// The snapshot's step shifts, limited. Loaded first and limited apart, so that the limiting runs on all eight at once.
void loadShifts (const BlkSnapshot& snapshot, std::array<float, OrvBlkStepSeq::maxSteps>& shifts) noexcept
{
    for (size_t s = 0; s < shifts.size(); ++s)
        shifts[s] = snapshot.shift[s].get();
    for (auto& shift : shifts)
        shift = limitUnit (shift);
}

// x + 36 within the MIDI range: pitch 0 of octave 2 is note 60.
int toNoteRange (int x) noexcept { return juce::jlimit (0, 127, x + 36); }

constexpr float maxSwing = 0.9f;
constexpr float maxStepMove = 0.95f;

float limitSwing (float swing) noexcept
{
    return std::isfinite (swing) ? juce::jlimit (-maxSwing, maxSwing, swing) : 0.0f;
}

// Below the start of any step of a block, however its timing offset moves it.
constexpr double wholeChainerCycle = 1.0;

double limitIncrement (double increment) noexcept
{
    return std::isfinite (increment) ? juce::jmax (0.0, increment) : 0.0;
}

int stepsOf (const BlkSnapshot& snapshot) noexcept
{
    return juce::jlimit (1, OrvBlkStepSeq::maxSteps, snapshot.size.get() + 1);
}

int multiplierOf (const BlkSnapshot& snapshot) noexcept
{
    return juce::jlimit (1, OrvBlkStepSeq::maxMultiplier, snapshot.divide.get() + 1);
}

// The chainer's clock has 64 positions to a cycle and the block's 32, so one chainer step
// spans steps x multiplier block positions.
double blockIncrement (int steps, int multiplier, double chainerIncrement) noexcept
{
    return (double) steps * chainerIncrement * 2.0 * multiplier;
}

// A step reads its modulation this many samples after it starts, which the signal holds also past the
// host block's end.
constexpr int modulationReadDelay = 5;

// Far beyond any note length, and small enough that adding a sample offset cannot overflow.
constexpr float maxNoteLength = 1.0e9f;

// A landing shows no pace, and the host's song may move there at up to the fastest pace its reported tempo allows, as
// through a ramp the host reports at its first tempo: a sample of the song there spans up to that many of the
// reported tempo's, the chainer phases that a step may begin before the landing and still play.
double landingSample (double chainerIncrement) noexcept { return HostPaceBounds::fastest * chainerIncrement; }
}

VuvEDO2_SeqBlockEngine::VuvEDO2_SeqBlockEngine (BlkData& blockModel)
    : model (blockModel)
{
    shifts.fill (0.5f);
}

void VuvEDO2_SeqBlockEngine::setBpm (double bpm) { stepClock.setBpm ((float) bpm); }

void VuvEDO2_SeqBlockEngine::prepare (juce::dsp::ProcessSpec& spec)
{
    stepClock.prepare (spec);

    if (spec.sampleRate > 0.0)
        maxBlockSize = (int) spec.maximumBlockSize;
}

void VuvEDO2_SeqBlockEngine::syncToHost (double ppq) { stepClock.syncToHost (ppq); }

void VuvEDO2_SeqBlockEngine::followChainer (double chainerPhase)
{
    if (! std::isfinite (chainerPhase))
        return;

    // The block's increment for a chainer increment of 1.
    const auto& snapshot = model.snapshots[(size_t) playedSnapshot];
    stepClock.setPhase (chainerPhase * blockIncrement (stepsOf (snapshot), multiplierOf (snapshot), 1.0));
}

void VuvEDO2_SeqBlockEngine::catchUpPastStepEnd()
{
    const auto& snapshot = model.snapshots[(size_t) playedSnapshot];
    stepClock.passRest (stepsOf (snapshot), multiplierOf (snapshot));
}

void VuvEDO2_SeqBlockEngine::followSong (double chainerPhase, double landing, juce::Range<double> crossed) noexcept
{
    if (std::isfinite (chainerPhase) && std::isfinite (landing))
        songPlacement = Placement { chainerPhase, landing, crossed };
    else
        songPlacement.reset();
}

std::optional<double> VuvEDO2_SeqBlockEngine::nextStepPhase (float swing) const
{
    const auto& snapshot = model.snapshots[(size_t) playedSnapshot];
    const auto steps = stepsOf (snapshot);
    const auto multiplier = multiplierOf (snapshot);

    std::array<float, OrvBlkStepSeq::maxSteps> limited;
    loadShifts (snapshot, limited);

    if (const auto start = stepClock.nextStart (steps, (double) multiplier, modulatedSwing (limitSwing (swing)), limited))
        return *start / blockIncrement (steps, multiplier, 1.0);

    return {};
}

float VuvEDO2_SeqBlockEngine::modulatedSwing (float swing) const noexcept
{
    for (const auto& v : blockWideValues)
        if (v.target == (int) BlkModTarget::swing)
            swing = juce::jlimit (-maxSwing, maxSwing, swing + v.value);

    return swing;
}

void VuvEDO2_SeqBlockEngine::setRandomSeed (juce::int64 seed)
{
    reseedEveryDraw = false;
    random.setSeed (seed);
    stepClock.setRandomSeed (seed);
}

VuvEDO2_SeqBlockEngine::StepResult VuvEDO2_SeqBlockEngine::processBlock (
    juce::MidiBuffer&, bool started, double, int globalOctave, int transpose, int order, float swing,
    OrvRootScaleHandler& scale, BcStepInfo& chainerStep, std::vector<TrigNoteData>& notes,
    juce::dsp::AudioBlock<float>& modSignalBlock, const ModAssignmentList& blockList,
    const ModAssignmentList& globalList, int, int numSamples)
{
    StepResult result;
    numSamples = juce::jmin (numSamples, maxBlockSize);

    if (! started || numSamples < 1)
        return result;

    // A new chainer step replaces a placement the song asked for before it. Where a jump landed inside the
    // new step, the chainer found it at the sample after the landing; where the song crossed into it, the steps
    // it crossed start at once; where it ran further into it than the report's delay gives, the clock goes on from
    // there. Where it ran less far, the clock goes on from short of the step's start: the block's first step, which
    // the song crossed, starts at the report, the later ones as the song reaches them.
    auto placement = std::exchange (songPlacement, std::nullopt);
    if (const auto into = chainerStep.phaseIntoStep + chainerStep.ranIntoStep; chainerStep.offset >= 0)
    {
        const auto increment = limitIncrement (chainerStep.phaseInc);
        if (into > 0.0)
            placement = Placement { into, chainerStep.landingIntoStep - increment, {} };
        else if (into < 0.0)
            placement = Placement { into, landingSample (increment), { -wholeChainerCycle, 0.0 } };
        else
            placement.reset();
    }

    // Most host blocks start no step of the block: unmodulated, those only count their samples.
    if (chainerStep.offset < 0 && blockList.isEmpty() && ! placement.has_value())
    {
        const auto& snapshot = model.snapshots[(size_t) playedSnapshot];
        const auto steps = stepsOf (snapshot);
        const auto multiplier = multiplierOf (snapshot);
        const auto nextShift = limitUnit (snapshot.shift[(size_t) stepClock.nextStep (steps)].get());

        if (stepClock.countIfNoneStarts (blockIncrement (steps, multiplier, limitIncrement (chainerStep.phaseInc)),
                                         steps, (double) multiplier, limitSwing (swing), nextShift, numSamples))
            return result;
    }

    takeModulation (blockList, globalList, modSignalBlock, numSamples);

    const auto speedFactor = chainerStep.speedFactor;

    const BlockContext context { juce::jlimit (-2, 2, globalOctave),
                                 juce::jlimit (-12, 12, transpose),
                                 juce::jlimit (0, 1, order),
                                 limitSwing (swing),
                                 std::isfinite (speedFactor) ? juce::jmax (0.0f, speedFactor) : 0.0f,
                                 limitIncrement (chainerStep.phaseInc),
                                 scale,
                                 notes,
                                 modSignalBlock,
                                 numSamples };

    // At a new chainer step the clock restarts there; the owner plays whatever the step before still
    // holds by calling once more for the samples before it.
    if (chainerStep.offset >= 0)
    {
        const auto restartAt = juce::jmin (chainerStep.offset, numSamples - 1);
        const auto chosen = chainerStep.snapshot >= 0 ? chainerStep.snapshot : model.currentSnapshot.get();
        playedSnapshot = juce::jlimit (0, BlkData::numSnapshots - 1, chosen);
        stepClock.reset();
        stepClock.setShareOfStep (chainerStep.shareLeft);
        playSegment (context, restartAt, numSamples - restartAt, placement, result);
    }
    else
    {
        playSegment (context, 0, numSamples, placement, result);
    }

    return result;
}

void VuvEDO2_SeqBlockEngine::takeModulation (const ModAssignmentList& blockList, const ModAssignmentList& globalList,
                                             juce::dsp::AudioBlock<float>& signal, int numSamples)
{
    modValues.clear();
    blockWideValues.clear();
    blockAssignments = &blockList;
    globalAssignments = &globalList;

    // Direction and swing are block targets, never in the global list.
    if (! blockList.isEmpty())
        prepareModulation (signal, ModPass::blockWide, 0, numSamples);
}

void VuvEDO2_SeqBlockEngine::prepareModulation (juce::dsp::AudioBlock<float>& signal, ModPass pass, int sample,
                                                int numSamples)
{
    // Block-wide values come from this call's samples; a step may read on to the host block's end.
    const auto length = pass == ModPass::blockWide ? juce::jmin ((int) signal.getNumSamples(), numSamples)
                                                   : (int) signal.getNumSamples();

    auto take = [&] (const ModAssignment& assignment)
    {
        const auto appliesBlockWide =
            assignment.target == (int) BlkModTarget::direction || assignment.target == (int) BlkModTarget::swing;

        if (pass == ModPass::blockWide && ! appliesBlockWide)
            return;

        const auto channel = assignment.source - 1;
        auto s = 0.0f;

        if (juce::isPositiveAndBelow (channel, (int) signal.getNumChannels()) && length > 0)
        {
            const auto* data = signal.getChannelPointer ((size_t) channel);

            // Only this host block's samples: those beyond its end belong to the next.
            if (pass == ModPass::blockWide)
            {
                const auto range = juce::FloatVectorOperations::findMinAndMax (data, length);
                s = (range.getStart() + range.getEnd()) * 0.5f;
            }
            else
            {
                s = data[juce::jlimit (0, length - 1, sample)];
            }
        }

        const auto value = ((1.0f - assignment.min) * s * assignment.range + assignment.min) * assignment.depth;
        const auto limited = std::isfinite (value) ? juce::jlimit (-1.0f, 1.0f, value) : 0.0f;

        if (pass == ModPass::blockWide)
            blockWideValues.add (assignment.target, limited);
        else
            modValues.add (assignment.target, limited);
    };

    // The block's assignments first, then the global ones.
    for (const auto& assignment : *blockAssignments)
        take (assignment);

    if (pass == ModPass::perStep)
        for (const auto& assignment : *globalAssignments)
            take (assignment);
}

void VuvEDO2_SeqBlockEngine::playSegment (const BlockContext& context, int start, int length,
                                          std::optional<Placement> placement, StepResult& result)
{
    const auto& snapshot = model.snapshots[(size_t) playedSnapshot];
    const auto steps = stepsOf (snapshot);
    const auto multiplier = multiplierOf (snapshot);
    auto direction = juce::jlimit (0, BlkSnapshot::maxDirection, snapshot.direction.get());
    const auto swing = modulatedSwing (context.swing);

    for (const auto& v : blockWideValues)
        if (v.target == (int) BlkModTarget::direction)
            direction = juce::jlimit (0, BlkSnapshot::maxDirection, direction + (int) (v.value * 3.9999f));

    loadShifts (snapshot, shifts);

    const auto increment = blockIncrement (steps, multiplier, context.chainerIncrement);

    // A step that begins within a sample of where the song landed plays.
    if (placement.has_value())
    {
        const auto toBlock = blockIncrement (steps, multiplier, 1.0);
        stepClock.skipTo (placement->phase * toBlock,
                          (placement->landing - landingSample (context.chainerIncrement)) * toBlock, steps,
                          (double) multiplier, swing, shifts,
                          { placement->crossed.getStart() * toBlock, placement->crossed.getEnd() * toBlock });
    }

    stepQueue.clear();
    stepClock.processBlock (increment, start, direction, steps, (double) multiplier, swing, shifts, stepQueue, length);

    for (; ! stepQueue.empty(); stepQueue.pop())
    {
        const auto [step, sample] = stepQueue.front();
        playStep (context, snapshot, steps, multiplier, step, sample, result);
    }
}

void VuvEDO2_SeqBlockEngine::playStep (const BlockContext& context, const BlkSnapshot& snapshot, int steps,
                                       int multiplier, int step, int sample, StepResult& result)
{
    step = juce::jlimit (0, steps - 1, step);
    const auto modulated = ! (blockAssignments->isEmpty() && globalAssignments->isEmpty());

    if (modulated)
    {
        modValues.clear();
        prepareModulation (context.signal, ModPass::perStep, sample + modulationReadDelay, context.numSamples);

        // The step-position values move the step before anything else is read, and leave the list.
        auto move = 0.0f;
        auto kept = 0;

        for (const auto& v : modValues)
        {
            if (v.target == (int) BlkModTarget::stepPosition)
                move = juce::jlimit (-maxStepMove, maxStepMove, move + v.value);
            else
                modValues.values[(size_t) kept++] = v;
        }

        modValues.count = kept;

        // A position moved below 0 is mirrored back into the block.
        step = (int) std::abs (move * ((float) steps - 0.001f) + (float) step) % steps;
    }

    auto on = snapshot.onOff[(size_t) step].get();
    auto probability = limitUnit (snapshot.probability[(size_t) step]);

    if (modulated)
    {
        auto onValue = on ? 1.0f : 0.0f;

        for (const auto& v : modValues)
        {
            if (v.target == (int) BlkModTarget::onOff)
                onValue += v.value;
            else if (v.target == (int) BlkModTarget::probability)
                probability = juce::jlimit (0.0f, 1.0f, probability + v.value);
        }

        on = onValue >= 0.5f;
    }

    // A draw at or above the probability silences the step, so probability 0 never sounds.
    if (probability < 1.0f)
    {
        if (reseedEveryDraw)
            random.setSeedRandomly();

        if (random.nextFloat() >= probability)
            on = false;
    }

    result = { true, step, sample };

    if (! on)
        return;

    auto pitch = juce::jlimit (0, BlkSnapshot::maxPitch, snapshot.pitch[(size_t) step].get());
    auto octave = juce::jlimit (0, BlkSnapshot::maxOctave, snapshot.octave[(size_t) step].get());
    auto velocity = limitUnit (snapshot.velocity[(size_t) step]);
    auto gate = limitUnit (snapshot.gate[(size_t) step]);
    auto tie = snapshot.tie[(size_t) step].get();
    auto globalOctave = context.globalOctave;
    auto transpose = context.transpose;

    for (const auto& v : modValues)
    {
        switch (v.target)
        {
            case (int) BlkModTarget::pitch:
                pitch = juce::jlimit (0, BlkSnapshot::maxPitch, pitch + (int) (v.value * 11.9999f));
                break;
            case (int) BlkModTarget::slur: tie = (tie ? 1.0f : 0.0f) + v.value > 0.5f; break;
            case (int) BlkModTarget::octave:
                octave = juce::jlimit (0, BlkSnapshot::maxOctave, octave + (int) (v.value * 4.9999f));
                break;
            case (int) BlkModTarget::velocity: velocity = juce::jlimit (0.0f, 1.0f, velocity + v.value); break;
            case (int) BlkModTarget::gate: gate = juce::jlimit (0.0f, 1.0f, gate + v.value); break;
            case (int) BlkModTarget::globalOctave:
                globalOctave = juce::jlimit (-2, 2, globalOctave + (int) (v.value * 2.9999f));
                break;
            case (int) BlkModTarget::transpose:
                transpose = juce::jlimit (-12, 12, transpose + (int) (v.value * 12.9999f));
                break;
            default: break;
        }
    }

    if (gate <= 0.0f)
        return;

    const auto octaves = 12 * (octave + globalOctave);
    const auto note = context.order == 0 ? context.scale.processScale (toNoteRange (pitch + transpose + octaves))
                                         : context.scale.processScale (toNoteRange (pitch + octaves)) + transpose;

    const auto stepLength = (double) context.speedFactor * stepClock.getSamplesPerBeat()
        * (double) (1.0f / (float) steps) / (double) (float) multiplier;
    const auto noteLength = juce::jlimit (0.0f, maxNoteLength, (float) ((double) gate * stepLength));

    jassert (context.notes.size() < context.notes.capacity());

    if (context.notes.size() < context.notes.capacity())
        context.notes.emplace_back (juce::jlimit (0, 127, note), juce::jmax (TrigNoteData::minVelocity, velocity),
                                    (int) noteLength + sample, tie, 1, sample);
}
