#include "processor/VuvEDO2_MainEngine.h"

#include "transport/HostResolution.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace
{
// Room for the events of the largest host block: notes, note-offs, pitch bends and controllers.
constexpr int outputBytesToReserve = 64 * 1024;
} // namespace

VuvEDO2_MainEngine::VuvEDO2_MainEngine (
    BcData& bcModel, std::array<BlkData, numBlocks>& blockModels, OctSwgTranspData& transposerValues,
    OrvAtomicPlayhead& chainerPlayhead, OrvAtomicPlayhead& blockPlayheadValue, ModGlobalData& modGlobalModel,
    std::array<LfoData, numSlots>& lfoModels, std::array<ProbLfoData, numSlots>& probLfoModels,
    std::array<StepLfoData, numSlots>& stepLfoModels, std::array<GrxData, numSlots>& grxModels,
    std::array<SahData, numSlots>& sahModels, std::array<ModMatrixData, numBlocks>& matrixRows, MidiTrigData& trigModel,
    juce::ValueTree keyMapTree, MidiRecData& recorderModel)
    : bcEngine (bcModel, chainerPlayhead)
    , blockPlayhead (blockPlayheadValue)
    , midiInput (trigModel, keyMapTree)
    , transposer (transposerValues)
    , matrixHandler (matrixRows)
    , recorder (recorderModel)
    , recModel (recorderModel)
{
    for (auto& model : blockModels)
        blockEngines.push_back (std::make_unique<VuvEDO2_SeqBlockEngine> (model));

    modEngine = std::make_unique<VuvEDO2_ModEngine> (modGlobalModel, lfoModels, probLfoModels, stepLfoModels, grxModels,
                                                     sahModels);

    heldNotes.reserve ((size_t) maxHeldNotes);
    blockNotes.reserve ((size_t) VuvEDO2_SeqBlockEngine::maxNotesPerBlock);
    localOut.ensureSize (outputBytesToReserve);
}

VuvEDO2_MainEngine::~VuvEDO2_MainEngine() = default;

void VuvEDO2_MainEngine::setMidiCH (int channel) noexcept { midiCh = channel; }
void VuvEDO2_MainEngine::setCubaseFlag() noexcept { cubaseFlag = true; }
void VuvEDO2_MainEngine::reset() {}

void VuvEDO2_MainEngine::setRandomSeed (juce::int64 seed)
{
    bcEngine.setRandomSeed (seed);
    for (size_t b = 0; b < blockEngines.size(); ++b)
        blockEngines[b]->setRandomSeed (seed + 1 + (juce::int64) b);
}

void VuvEDO2_MainEngine::prepare (juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    modEngine->prepare (spec);
    bcEngine.prepare (spec);
    for (auto& engine : blockEngines)
        engine->prepare (spec);

    modSignalStorage.setSize (numSlots, (int) spec.maximumBlockSize + modulationLead);
    modSignalStorage.clear();
    modSignalBlock = juce::dsp::AudioBlock<float> (modSignalStorage);
    leadRendered = false;
    leadLength = 0;

    recorder.prepare (spec);
}

void VuvEDO2_MainEngine::processBlock (juce::MidiBuffer& midiIn, juce::MidiBuffer& midiOut, OrvRootScaleHandler& scale,
                                       std::array<ModDisplayPair, 4>& modDisplayValues,
                                       std::vector<std::tuple<int, int>>& transposeKeys, std::tuple<int, int>& bcKey,
                                       juce::Optional<juce::AudioPlayHead::PositionInfo>& position, int& numSamples)
{
    const auto hostSamples = numSamples;
    auto n = juce::jmin (numSamples, (int) spec.maximumBlockSize);
    const auto channel = juce::jlimit (1, 16, midiCh.load (std::memory_order_relaxed));

    Transport t;
    auto wrapSample = -1;
    auto jumped = false;
    localOut.clear();

    const auto playing = position.hasValue() && position->getIsPlaying();
    auto follow = Follow::runsOn;
    standsAt = std::numeric_limits<int>::max();
    standsFor = 0;
    auto restartsAtStart = false;
    auto tempoChanged = false;

    // A host that started again where it stood for a locate plays from there as after a stop.
    if (playing && hostMove == HostMove::starts && lastSong.has_value())
        transportStopped();

    if (playing)
    {
        tempoChanged = takeTempo (*position);
        prepareSeqStart (*position, t, n);
        follow = followHost (*position, t, n, restartsAtStart);
    }

    // A host that stands or plays a stretch again has the song wait for it where it went on: where it stands
    // through the block, the song runs on into it by the n samples left and stands from there to standsTo.
    const auto songHeld = follow == Follow::stands && n == 0;
    const auto standsTo =
        follow == Follow::stands ? juce::jmin (hostSamples, (int) spec.maximumBlockSize) - t.startSample : n;

    // A song that drifted ahead of the steps played crossed the steps between: they start at once.
    bcEngine.getStepClock().setCrossedBeats (follow == Follow::catchesUp ? hostAhead : 0.0);
    bcEngine.getStepClock().setJumped (follow == Follow::jumps);

    if (playing && ! songHeld)
    {
        // A host wraps only where it crosses its loop end: moved or started onto it, it plays on past the loop.
        if ((follow == Follow::jumps || hostMove == HostMove::starts)
            && std::abs (t.ppq - t.loopEnd) <= 0.5 * songBeatsPerSample())
            t.looping = false;

        // A song that jumped out of the loop or plays without one has the chainer follow it again, also where
        // a loop restart had it run on by itself.
        if (t.started && ! t.looping && (follow == Follow::jumps || ! position->getIsLooping()))
            bcEngine.getStepClock().setSyncPending (true);

        processMasterClock (t, wrapSample, n);

        // Later wraps inside the block follow from this one.
        if (restartsAtStart)
        {
            wrapSample = 0;
            loopHold = false;
        }

        if (t.started && resetPending)
            resetAfterStop();

        jumped = songMovedOn || follow == Follow::jumps;
        // A host whose song drifts from its tempo by less than a jump, or that the song waited for, takes the
        // block along with the chainer, which follows the host's position.
        const auto drifted = std::abs (hostAhead) > 0.01 * songBeatsPerSample();
        placeRunningBlock (t, jumped, tempoChanged || follow == Follow::catchesUp || drifted);
    }
    else if (songHeld && tempoChanged)
    {
        placeRunningBlock (t, false, true);
    }
    else if (! playing)
    {
        transportStopped();
    }

    std::get<0> (bcKey) = -1;
    std::get<1> (bcKey) = -1;
    midiInput.process (midiIn, transposeKeys, trigState, bcKey, hostSamples);
    if (! inputPassesThrough)
        midiIn.clear();

    // The events go straight to the host's buffer unless a start held back to a beat or a stand inside the
    // block moves them, or the recorder reads them.
    out = t.startSample == 0 && standsFor == 0 && ! recorder.isRecording() ? &midiOut : &localOut;
    if (! transposeKeys.empty())
        transposer.transpose.store (std::get<0> (transposeKeys.back()), std::memory_order_relaxed);

    matrixHandler.processBlock();

    blockLength = n;
    restartedAt = -1;
    renderModulation (t, wrapSample, jumped, modDisplayValues, n);

    auto noKey = std::tuple<int, int> { -1, -1 };

    // A note-on that the run on into a stand put past its end goes out as the song stands.
    const auto sendOnStand = [&]
    {
        if (standsFor > 0 && segmentStart == standsAt)
            sendDeferredNotesTo (midiOut, t.startSample + standsAt, standsFor);
    };

    for (segmentStart = 0; segmentStart < n;)
    {
        sendOnStand();
        auto& key = segmentStart == 0 ? bcKey : noKey;
        const auto length = juce::jmin (nextSegmentLength (t, key, wrapSample, n - segmentStart),
                                        segmentStart < standsAt ? standsAt - segmentStart : n);
        processSegment (t, key, wrapSample, scale, channel, length);
        segmentStart += length;
    }

    sendOnStand();

    // Where the song stands, nothing of it moves: what sounds runs its course and nothing new starts, but a
    // note-on the run on put past its end goes out.
    for (segmentStart = n; segmentStart < standsTo;)
    {
        const auto length = juce::jmin (standsTo - segmentStart, maxSegmentLength);
        sendDeferredNotes (length);
        noteOffProcess (length);
        segmentStart += length;
    }

    segmentStart = 0;
    beatsSinceRestart =
        (restartedAt >= 0 ? 0.0 : beatsSinceRestart) + (n - juce::jmax (0, restartedAt)) * songBeatsPerSample();

    if (t.started)
    {
        midiModProcessor.processBlock (*out, modSignalBlock, pbModList, ccModList, channel, n);
        recorder.processBlock (*out, 0, t.ppq, n);
    }

    if (out == &localOut && ! localOut.isEmpty())
    {
        midiOut.addEvents (localOut, 0, juce::jmin (standsAt, standsTo), t.startSample);
        if (standsFor > 0)
            midiOut.addEvents (localOut, standsAt, standsTo - standsAt, t.startSample + standsFor);
    }
    numSamples = n;
}

void VuvEDO2_MainEngine::renderModulation (const Transport& t, int wrapSample, bool jumped,
                                           std::array<ModDisplayPair, 4>& modDisplayValues, int n)
{
    // Only the matrix rows read the signal block; a slot read anew has nothing of its own ahead yet.
    const auto slotsRead = matrixHandler.getSlotsRead();
    const auto newlyRead = (slotsRead & ~lastSlotsRead) != 0;
    lastSlotsRead = slotsRead;
    modEngine->setSlotsRead (slotsRead);

    // The lead rendered with the last block moves to the start: samples 0..n + lead - 1 of this block
    // are known once the next n are rendered.
    for (size_t c = 0; c < modSignalBlock.getNumChannels(); ++c)
    {
        auto* data = modSignalBlock.getChannelPointer (c);
        std::copy (data + leadLength, data + leadLength + modulationLead, data);
    }

    // The lead goes on from where the last block left the song, unless the song started, stopped, jumped
    // or wraps inside it: then it is rendered here from the song's own position.
    const auto wrapsInLead = wrapSample >= 0 && wrapSample < modulationLead;
    const auto leadGoesOn = leadRendered && leadRunning == t.started && ! newlyRead && ! wrapsInLead && ! jumped;

    if (! leadGoesOn)
        for (auto from = 0; from < modulationLead;)
        {
            const auto length = juce::jmin (modulationLead - from, juce::jmax (1, (int) spec.maximumBlockSize));
            renderModulationSpan (t, wrapSample, modDisplayValues, from, length);
            from += length;
        }

    renderModulationSpan (t, wrapSample, modDisplayValues, modulationLead, n);

    leadRendered = true;
    leadRunning = t.started;
    leadLength = n;
}

void VuvEDO2_MainEngine::renderModulationSpan (const Transport& t, int wrapSample,
                                               std::array<ModDisplayPair, 4>& modDisplayValues, int from, int length)
{
    // Each pass of a loop is placed from the loop start: the span is cut at every wrap inside it.
    const auto limit = blockLength + modulationLead;

    for (const auto end = from + length; from < end;)
    {
        const auto wrapsHere = nextWrap (t, wrapSample, from, limit) == from;
        const auto next = nextWrap (t, wrapSample, from + 1, limit);
        const auto to = next > from && next < end ? next : end;

        auto span = modSignalBlock.getSubBlock ((size_t) from, (size_t) (to - from));
        modEngine->processBlock (span, modDisplayValues, ppqAt (t, wrapSample, from), t.started, wrapsHere ? 0 : -1,
                                 loopHold, to - from);
        from = to;
    }
}

void VuvEDO2_MainEngine::processSegment (const Transport& t, std::tuple<int, int>& bcKey, int wrapSample,
                                         OrvRootScaleHandler& scale, int channel, int n)
{
    sendDeferredNotes (n);

    const auto wrap = nextWrap (t, wrapSample, segmentStart, blockLength);
    const auto restart = wrap >= segmentStart && wrap < segmentStart + n ? wrap - segmentStart : -1;
    if (restart >= 0 && t.loopStart >= 0.0)
        bcEngine.getStepClock().syncToHost (t.loopStart);

    if (restart >= 0)
        restartedAt = segmentStart + restart;

    const auto ppq = ppqAt (t, wrapSample, segmentStart);
    bcEngine.getStepClock().setHostGrid (t.ppq, songBeatsPerSample(), segmentStart, maxSegmentLength);
    segmentSignal =
        modSignalBlock.getSubBlock ((size_t) segmentStart, (size_t) (blockLength + modulationLead - segmentStart));

    auto releaseTied = false;
    const auto info =
        bcEngine.processBlock (*out, t.started, ppq, 0, trigState, bcKey, releaseTied, restart, loopHold, n);

    if (t.started && info.chainerOn)
    {
        playBlock (info, ppq, scale, channel, n);
    }
    else
    {
        createNoteOffForHoldingNotes (n);
        blockPlayhead.set (-10);
        lastPlayedBlock = -1;

        if (recArmOffPending)
        {
            recArmOffPending = false;
            recorder.setRecArmOffIfNecessary();
        }

        recModel.setRecState (0);
    }

    if (releaseTied)
        createNoteOffForSlurNote (n);
}

int VuvEDO2_MainEngine::nextSegmentLength (const Transport& t, const std::tuple<int, int>& key, int wrapSample,
                                           int remaining) const
{
    // A block in which the chainer does not run ends its notes at its own last sample, so it is one segment.
    if (! (t.started && bcEngine.isOn()))
        return juce::jmax (remaining, 1);

    // A segment holds one wrap of a loop at most.
    if (t.looping)
        if (const auto wrap = nextWrap (t, wrapSample, segmentStart, blockLength); wrap >= 0)
            if (const auto second = nextWrap (t, wrapSample, wrap + 1, blockLength); second >= 0)
                remaining = juce::jmin (remaining, second - segmentStart);

    if (remaining <= maxSegmentLength)
        return remaining;

    // Modulation of a block is read per segment, a loop restarts the chainer inside the block and a re-phase
    // counts segments: those keep the short segments they have always had.
    const auto fixed = t.looping || rePhaseCountdown > 0 || ! globalModList.isEmpty()
        || std::any_of (blkModLists.begin(), blkModLists.end(),
                        [] (const ModAssignmentList& list) { return ! list.isEmpty(); });

    // Otherwise a segment runs on, whole short segments at a time, until the chainer can reach its next step.
    const auto quiet = fixed ? 0 : bcEngine.samplesBeforeNextStep (ppqAt (t, -1, segmentStart), std::get<0> (key) >= 0);
    if (quiet >= remaining)
        return remaining;

    const auto length = (segmentStart + quiet) / maxSegmentLength * maxSegmentLength - segmentStart;
    return juce::jmax (maxSegmentLength, length);
}

double VuvEDO2_MainEngine::songBeatsPerSample() const noexcept { return bpm / 60.0 / spec.sampleRate; }

double VuvEDO2_MainEngine::ppqAt (const Transport& t, int wrapSample, int sample) const noexcept
{
    const auto ppq = t.ppq + sample * songBeatsPerSample();

    // Past a loop wrap inside the block the song is back near the loop start, once more for each pass.
    const auto past = ppq - t.loopEnd;
    const auto length = t.loopEnd - t.loopStart;
    if (! (wrapSample >= 0 && sample >= wrapSample && (wrapSample > 0 || past > 0.0)))
        return ppq;

    if (! (past > 0.0 && length > 0.0))
        return t.loopStart + past;

    return t.loopStart + SongContinuation::intoPass (past, length);
}

bool VuvEDO2_MainEngine::takeTempo (const juce::AudioPlayHead::PositionInfo& position)
{
    const auto tempo = position.getBpm();
    if (! tempo.hasValue() || *tempo <= 0.0 || *tempo == bpm)
        return false;

    bpm = *tempo;
    bcEngine.setBpm (bpm);
    modEngine->setBpm (bpm);
    for (auto& engine : blockEngines)
        engine->setBpm (bpm);
    recorder.setBpm (bpm);
    return true;
}

double VuvEDO2_MainEngine::beatToStartOn (double ppq, double beatsPerSample) const noexcept
{
    // After a count-in the song starts at zero, and a position within the first beat starts at once.
    if (ppq < 1.0)
        return 0.0;

    // A position that a host rounded or summed to a hair past a whole beat is that beat.
    const auto nearest = std::round (ppq);
    if (beatsPerSample > 0.0 && std::abs (ppq - nearest) < 0.5 * beatsPerSample)
        return nearest;

    return std::ceil (ppq);
}

void VuvEDO2_MainEngine::prepareSeqStart (const juce::AudioPlayHead::PositionInfo& position, Transport& t, int& n)
{
    t.looping = position.getIsLooping();
    t.ppq = position.getPpqPosition().orFallback (0.0);

    if (const auto loop = position.getLoopPoints())
    {
        t.loopStart = loop->ppqStart;
        t.loopEnd = loop->ppqEnd;
    }

    // A host that counts in samples puts its loop start up to half a sample from the beat.
    if (! (t.loopStart - songBeatsPerSample() <= t.ppq && t.ppq <= t.loopEnd))
        t.looping = false;

    const auto waitsForBeat = cubaseFlag && waitForBeat;

    if (! waitsForBeat && t.ppq >= 0.0)
    {
        t.started = true;
        return;
    }

    if (n <= 0)
        return;

    const auto tempo = position.getBpm().orFallback (0.0);
    const auto beatsPerSample = tempo > 0.0 ? 1.0 / (spec.sampleRate / (tempo / 60.0)) : 0.0;

    // In Logic and Steinberg hosts a start waits for a whole beat, chosen once when the transport starts: a
    // beat that the next block reaches at its first sample still belongs to this one. The sequence starts at
    // the first sample whose position has reached that point: nothing of the block before it is played.
    auto target = t.ppq <= 0.0 ? 0.0 : beatToStartOn (t.ppq, beatsPerSample);
    if (waitsForBeat)
    {
        if (beatTarget < 0.0)
            beatTarget = target;
        target = beatTarget;
    }

    // A thousandth of a sample absorbs the rounding of positions that hosts derive from sample counts.
    auto samplesToTarget = 0.0;
    if (t.ppq < target)
        samplesToTarget = beatsPerSample > 0.0 ? std::ceil ((target - t.ppq) / beatsPerSample - 0.001) : (double) n;

    if (samplesToTarget >= n)
    {
        t.ppq += n * beatsPerSample;
        return;
    }

    const auto k = (int) samplesToTarget;
    t.ppq += k * beatsPerSample;
    t.startSample = k;
    n -= k;
    t.started = true;

    if (waitsForBeat)
    {
        waitForBeat = false;
        beatTarget = -1.0;
        rePhaseCountdown = n + 1000;
    }
}

void VuvEDO2_MainEngine::processMasterClock (Transport& t, int& wrapSample, int n)
{
    if (! t.started || ! t.looping)
        return;

    const auto beatsPerSample = 1.0 / (spec.sampleRate / (bpm / 60.0));
    const auto end = t.ppq + n * beatsPerSample;

    if (t.loopEnd - end < 0.05)
        loopHold = true;

    // The chainer clock restarts from the loop start at the wrap sample.
    if (loopHold)
    {
        if (end > t.loopEnd && n > 0)
        {
            for (int k = 1; k <= n; ++k)
            {
                if (t.ppq + k * beatsPerSample > t.loopEnd)
                {
                    wrapSample = juce::jmin (k, n - 1);
                    loopHold = false;
                    break;
                }
            }
        }

        if (t.ppq - t.loopStart < 0.5)
            loopHold = false;
    }

    if (t.loopEnd - t.ppq > 0.2)
        bcEngine.getStepClock().setSyncPending (true);
}

int VuvEDO2_MainEngine::nextWrap (const Transport& t, int wrapSample, int from, int limit) const noexcept
{
    if (wrapSample < 0 || wrapSample >= from)
        return wrapSample;

    // A host block longer than the loop wraps again wherever the song, run on, passes the loop end once more.
    const auto beatsPerSample = 1.0 / (spec.sampleRate / (bpm / 60.0));
    const auto length = t.loopEnd - t.loopStart;
    if (! (beatsPerSample > 0.0 && length > 0.0))
        return -1;

    // The passes before the one at sample from, limited before the cast: a loop of a hair's length has more
    // than an int holds, and no pass past the block's samples can wrap inside it.
    const auto first = wrapSample > 0 ? 1 : 0;
    const auto passesBefore = (t.ppq + from * beatsPerSample - t.loopEnd) / length;
    if (std::isnan (passesBefore))
        return -1;

    for (auto pass = juce::jmax (first, (int) juce::jlimit (0.0, (double) (first + limit), passesBefore));
         pass < first + limit; ++pass)
    {
        const auto end = t.loopEnd + pass * length;
        auto k = juce::jmax (1, (int) std::floor ((end - t.ppq) / beatsPerSample));
        while (t.ppq + k * beatsPerSample <= end)
            ++k;

        if (k >= limit)
            return -1;
        if (k >= from)
            return k;
    }

    return -1;
}

VuvEDO2_MainEngine::Follow VuvEDO2_MainEngine::followHost (const juce::AudioPlayHead::PositionInfo& position,
                                                           Transport& t, int& n, bool& restartsAtStart)
{
    restartsAtStart = false;
    hostAhead = 0.0;

    if (! t.started)
    {
        lastSong.reset();
        beatsSinceRestart = std::numeric_limits<double>::infinity();
        return Follow::runsOn;
    }

    // The host's own figures, before a start held back to a beat moved them: where its block starts and
    // whether it loops, whatever the song position says.
    const auto hostPpq = position.getPpqPosition().orFallback (0.0);
    const auto beatsPerSample = songBeatsPerSample();
    const auto beatsPerSampleBefore = std::exchange (lastBeatsPerSample, beatsPerSample);
    const auto follow = lastSong.has_value() ? followFrom (*lastSong, hostPpq) : Follow::runsOn;

    // A wrap that brought the song here and that the chainer has not restarted for lies on this block's start:
    // the host wrapped where the last block ended, or the last block lay past the loop end. A restart found
    // inside the last block lies up to a sample after the host's wrap.
    restartsAtStart = follow == Follow::wraps && lastSong->sinceWrap < beatsSinceRestart - 1.5 * beatsPerSample;

    // The host's song reached the sample before the one it jumped from: a step on that one it never played.
    crossedBeforeJump = {};
    const auto crossedTo = hostSongBeforeJump.value_or (0.0) - 0.5 * beatsPerSample;
    if (follow == Follow::jumps && lastSong.has_value() && lastSong->wrapped < 0.0 && hostSongBeforeJump.has_value()
        && lastSong->ranOn < crossedTo && *hostSongBeforeJump < hostPpq)
        crossedBeforeJump = { lastSong->ranOn, crossedTo };

    if ((follow == Follow::runsOn || follow == Follow::catchesUp) && lastSong.has_value())
        hostAhead = -lastSong->leadOver (hostPpq);

    // Behind where the song went on: the song goes on from there once the host's reaches it, as a start held
    // back does; a block that ends before has the song stand. Where the host went back, the song first runs on
    // into the hold by a few samples; where its song drifts behind its tempo, only as far as the report of a
    // chainer step already on its way, so that the step and the block's steps after it keep their places.
    if (follow != Follow::holds)
        runOnIntoHold = modulationLead;
    else if (hostMove != HostMove::repeats)
        runOnIntoHold = juce::jmin (runOnIntoHold, bcEngine.getStepClock().samplesToReport().value_or (-1) + 1);

    if (follow == Follow::holds)
    {
        const auto lead = lastSong->leadOver (hostPpq);
        // Where the song goes on once the host reaches it: past its wrap where it ran past the loop end; where it
        // stopped a hair short of the loop end, on the side the host lies, so that for a host yet to wrap it wraps
        // where it gets there.
        const auto wentOn = lastSong->ranOn < t.loopEnd ? lastSong->wentOnFor (hostPpq) : lastSong->expected();
        const auto wait = samplesToGo (lead);
        // A host that began this block where it began the last stood through that one: it may stand through this one
        // too, and the song goes no further than it went before, however much longer this block is.
        const auto stoodThrough = hostMove == HostMove::repeats && lastSong->from == hostPpq;
        // A host that reaches the song only after the run on into the hold stands through the rest of the block.
        const auto runsOnFirst = juce::jmin (n, runOnIntoHold);
        if (! (wait < (double) n) || (runsOnFirst > 0 && wait > (double) (n - runsOnFirst)) || stoodThrough)
        {
            // The steps already on their way out, a few samples behind the song, still play; a step the song ran
            // past before it started plays where the host reaches it.
            const auto passed = runsOnFirst == 0 && ! stoodThrough ? passedStepReachedAt (hostPpq, wentOn)
                                                                   : std::optional<int>();
            const auto startsPassed = passed.has_value() && *passed + passedStepRunOn <= n;
            const auto runOn = startsPassed ? passedStepRunOn : juce::jmin (n, runOnIntoHold);
            if (startsPassed)
                t.startSample += *passed;
            else
                runOnIntoHold -= runOn;
            t.ppq = wentOn;
            n = runOn;
            lastSong = lastSong->heldAt (hostPpq).ranOnBy (runOn * beatsPerSample);
            return Follow::stands;
        }

        // From the sample the host reaches the song, the song goes on where it was, past its wrap where it wrapped,
        // and by the part of a sample the host has gone on past it. Where it runs on into the hold first, it stands
        // after those samples instead, and the host's part of a sample is made up in the next block.
        const auto k = juce::jmax (0, (int) wait);
        n -= k;
        if (const auto runOn = juce::jmin (runOnIntoHold, n); runOn > 0 && k > 0)
        {
            runOnIntoHold -= runOn;
            standsAt = runOn;
            standsFor = k;
            t.ppq = wentOn;
        }
        else if (const auto passed = k > 0 ? passedStepReachedAt (hostPpq, wentOn) : std::optional<int>();
                 passed.has_value() && *passed < k)
        {
            // A step the song ran past before it started plays where the host reaches it; the song stands from
            // there until the host reaches where it went on.
            t.startSample += *passed;
            standsAt = passedStepRunOn;
            standsFor = k - *passed;
            t.ppq = wentOn;
        }
        else
        {
            hostAhead = k * beatsPerSample - lead;
            t.ppq = wentOn + hostAhead;
            // A note-on the last block put past its end sounds as the host passes its step, which the song may
            // have run past at a pace far from the host's: the song stands from the block's start instead.
            if (k > 0 && placesDeferredNotes (hostPpq, wentOn, k, beatsPerSampleBefore))
            {
                standsAt = 0;
                standsFor = k;
            }
            else
                t.startSample += k;
        }
    }

    lastSong = SongContinuation::after (hostPpq, (n + t.startSample + standsFor) * beatsPerSample,
                                        position.getIsLooping() && position.getLoopPoints().hasValue(), t.loopStart,
                                        t.loopEnd);
    return follow;
}

bool VuvEDO2_MainEngine::placesDeferredNotes (double hostPpq, double wentOn, int holdEnd,
                                              double beatsPerSampleBefore) noexcept
{
    // A note-on sounds modulationLead samples after the song reached its step, at the pace it ran at then; the rest
    // go out as many samples after the hold ends as they would have gone out after the last block's end.
    const auto reachedAt = [&] (const DeferredNote& d)
    {
        const auto behind = modulationLead - d.sample;
        if (d.velocity == 0 || behind <= 0)
            return (double) holdEnd;

        return juce::jmax (0.0, samplesToGo (wentOn - behind * beatsPerSampleBefore - hostPpq)) + behind;
    };

    const auto end = deferredNotes.begin() + numDeferredNotes;
    if (std::none_of (deferredNotes.begin(), end, [&] (const DeferredNote& d) { return reachedAt (d) < holdEnd; }))
        return false;

    for (auto d = deferredNotes.begin(); d != end; ++d)
        if (const auto at = reachedAt (*d); at < holdEnd)
            d->sample = (int) at;
        else
            d->sample += holdEnd;
    return true;
}

std::optional<int> VuvEDO2_MainEngine::passedStepReachedAt (double hostPpq, double wentOn)
{
    // Only a host that runs on reaches the step; one that stands or went back tells nothing of when.
    if (hostMove != HostMove::movesOn || ! juce::isPositiveAndBelow (lastPlayedBlock, numBlocks))
        return {};

    // The chainer's phase at wentOn counts its report's delay in samples of the song's pace now: where the pace fell
    // since the block's clock ran, the song ran past the steps that clock has yet to reach.
    const auto& clock = bcEngine.getStepClock();
    const auto since = clock.phaseSinceReport (wentOn);
    const auto next = blockEngines[(size_t) lastPlayedBlock]->nextStepPhase (swingOfTransposer());
    const auto phasePerBeat = clock.getPhaseIncrement() / songBeatsPerSample();
    if (! (since.has_value() && next.has_value() && *next <= *since && phasePerBeat > 0.0))
        return {};

    const auto beats = wentOn - hostPpq - (*since - *next) / phasePerBeat;
    return (int) juce::jlimit (0.0, (double) std::numeric_limits<int>::max(), samplesToGo (beats));
}

float VuvEDO2_MainEngine::swingOfTransposer() const noexcept
{
    return (transposer.swing.load (std::memory_order_relaxed) - 1.0f) * 0.5f;
}

double VuvEDO2_MainEngine::samplesToGo (double beats) const noexcept
{
    return std::ceil (beats / songBeatsPerSample() - sampleRounding);
}

VuvEDO2_MainEngine::Follow VuvEDO2_MainEngine::followFrom (const SongContinuation& song, double hostPpq) const noexcept
{
    if (hostMove == HostMove::starts || hostMove == HostMove::jumps)
        return Follow::jumps;

    const auto lead = song.leadOver (hostPpq);
    if (hostMove == HostMove::repeats && lead > 0.0)
        return Follow::holds;

    // The position tracker has put a rounding host's beats on the song already, except past a wrap, where the host's
    // own beat stands: at a speed other than 1, on a whole frame up to one off the song. Where blocks are shorter than
    // the tolerance, a host that stands still must not pass for one that runs on; a stand never lands on a wrap.
    const auto tolerance = HostResolution::reportingTolerance (songBeatsPerSample(), false);
    if (song.next (hostPpq, tolerance) == SongContinuation::Next::wraps)
        return Follow::wraps;

    switch (song.next (hostPpq, juce::jmin (tolerance, 0.5 * (song.ranOn - song.from))))
    {
        case SongContinuation::Next::runsOn: return Follow::runsOn;
        case SongContinuation::Next::wraps: return Follow::wraps;
        case SongContinuation::Next::departs: break;
    }

    // A host whose song drifts from its tempo, as on a tempo ramp: behind the song, the song waits for it; ahead,
    // the song takes the host's position, and the steps it crossed start at once.
    return lead > 0.0 ? Follow::holds : Follow::catchesUp;
}

void VuvEDO2_MainEngine::placeRunningBlock (const Transport& t, bool jumped, bool keepsSteps)
{
    // The chainer follows the song by itself; the block inside its step is placed where the chainer has taken
    // it. After a jump, the steps before the landing count as played; otherwise those the block has not reached
    // start as it gets there: after a tempo change the block has counted its samples at the old tempo, from a
    // sample that may lie one apart between block sizes, which the new tempo would stretch into several.
    const auto& clock = bcEngine.getStepClock();
    if (t.started && (jumped || keepsSteps) && juce::isPositiveAndBelow (lastPlayedBlock, numBlocks))
    {
        if (const auto since = clock.phaseSinceReport (t.ppq); since.has_value() && jumped)
        {
            // What the host's song passed before it jumped, in the chainer's phase from where the song landed.
            const auto landing = *since + clock.reportLead();
            const auto phasePerBeat = clock.getPhaseIncrement() / songBeatsPerSample();
            const auto crossed = crossedBeforeJump.isEmpty()
                ? juce::Range<double>()
                : juce::Range<double> (landing - (t.ppq - crossedBeforeJump.getStart()) * phasePerBeat,
                                       landing - (t.ppq - crossedBeforeJump.getEnd()) * phasePerBeat);
            blockEngines[(size_t) lastPlayedBlock]->followSong (*since, landing, crossed);
        }
        else if (since.has_value() && *since + clock.reportLead() >= 0.0)
        {
            // A song short of the start of the step it is in, as one moved back to just before it, leaves the block
            // where the move placed it. One past the start but short of its report at a tempo that rose since the
            // report has the block wait the samples it is short by: its steps sound as long after the song's as the
            // report did.
            blockEngines[(size_t) lastPlayedBlock]->followChainer (*since);
        }
    }

    if (t.started)
        songMovedOn = false;
}

void VuvEDO2_MainEngine::transportStopped() noexcept
{
    resetPending = true;
    waitForBeat = true;
    beatTarget = -1.0;

    // A loop end that was near when the transport stopped says nothing about where it starts again.
    loopHold = false;
    lastSong.reset();
}

void VuvEDO2_MainEngine::resetAfterStop()
{
    bcEngine.reset();
    midiInput.reset();
    modEngine->reset();
    modEngine->phaseReset();
    resetPending = false;
    midiModProcessor.resetLastSentValues();
    recArmOffPending = true;
    recorder.reset();
}

void VuvEDO2_MainEngine::playBlock (const BcStepInfo& info, double ppq, OrvRootScaleHandler& scale, int channel, int n)
{
    blockNotes.clear();
    const auto octave = transposer.octave.load (std::memory_order_relaxed) - 2;
    const auto transpose = transposer.transpose.load (std::memory_order_relaxed) - 12;
    const auto swing = swingOfTransposer();
    const auto order = transposer.order.load (std::memory_order_relaxed);
    const auto block = info.block;
    const auto newStep = info.offset >= 0;

    if (juce::isPositiveAndBelow (block, numBlocks) && rePhaseCountdown > 0)
    {
        rePhaseCountdown -= n;
        if (rePhaseCountdown < 0)
            blockEngines[(size_t) block]->syncToHost (ppq - std::floor (ppq));
    }

    // The block playing so far plays on until its chainer step ends, also when the next step plays it
    // again; from there until the next step is reported nothing starts.
    auto endOfPlaying = newStep ? info.offset : n;
    if (info.quietFrom >= 0)
        endOfPlaying = juce::jmin (endOfPlaying, info.quietFrom);

    const auto playing = newStep ? lastPlayedBlock : block;

    // A song that caught up into the new step crossed the steps still to come in the one playing: they start before
    // the new step does.
    if (newStep && info.landingIntoStep < 0.0 && juce::isPositiveAndBelow (playing, numBlocks))
    {
        blockEngines[(size_t) playing]->catchUpPastStepEnd();
        endOfPlaying = info.offset;
    }

    if (endOfPlaying > 0 && juce::isPositiveAndBelow (playing, numBlocks))
    {
        auto playingInfo = info;
        playingInfo.block = playing;
        playingInfo.snapshot = -1;
        playingInfo.offset = -1;
        playingInfo.changed = false;
        playBlockEngine (playing, playingInfo, ppq, scale, octave, transpose, order, swing, endOfPlaying);
    }

    if (newStep && juce::isPositiveAndBelow (block, numBlocks))
    {
        auto stepInfo = info;
        playBlockEngine (block, stepInfo, ppq, scale, octave, transpose, order, swing, n);
    }

    lastPlayedBlock = block;

    // Each note at its own step, in time order, so that the monophonic rule sees them as they sound.
    // An insertion sort keeps equal steps in order and, unlike std::stable_sort, never allocates.
    for (auto it = blockNotes.begin(); it != blockNotes.end(); ++it)
        std::rotate (std::upper_bound (blockNotes.begin(), it, *it,
                                       [] (const TrigNoteData& a, const TrigNoteData& b)
                                       { return a.offset < b.offset; }),
                     it, it + 1);

    for (const auto& note : blockNotes)
        if (note.note >= 0)
            playNote (note, channel, n);

    noteOffProcess (n);
}

void VuvEDO2_MainEngine::playBlockEngine (int block, BcStepInfo& info, double ppq, OrvRootScaleHandler& scale,
                                          int octave, int transpose, int order, float swing, int numSamples)
{
    blockEngines[(size_t) block]->setHostGrid (segmentStart, maxSegmentLength);
    const auto result = blockEngines[(size_t) block]->processBlock (
        *out, true, ppq, octave, transpose, order, swing, scale, info, blockNotes, segmentSignal,
        blkModLists[(size_t) block], globalModList, block, numSamples);
    if (result.stepped)
        blockPlayhead.set (10 * (block + 1) + result.step);
}

void VuvEDO2_MainEngine::playNote (TrigNoteData note, int channel, int n)
{
    auto stepSample = juce::jlimit (0, n - 1, note.offset);
    endHeldNotesBefore (stepSample);

    if (checkTieNote (note, stepSample))
        return;

    note.channel = channel;
    note.onSample = stepSample + 1;

    if (! endSameKeyBefore (note, n))
        return;

    sendNoteOn (note, juce::jlimit (1, 127, juce::roundToInt (note.velocity * 127.0f)), note.onSample, n);

    note.length = juce::jmax (note.length, stepSample + 16);
    note.span = note.length - note.onSample;
    note.lengthFromStep = note.length - juce::jlimit (0, n - 1, note.offset);
    appendHeldNote (note, n);
}

bool VuvEDO2_MainEngine::checkTieNote (const TrigNoteData& newNote, int& stepSample)
{
    if (heldNotes.empty())
        return false;

    auto& held = heldNotes.back();

    // Drawn out from the new step by most of the length it had from its own, wherever the audio was cut.
    if (held.tie && held.note == newNote.note)
    {
        held.length = (int) ((float) held.lengthFromStep * 0.77f) + newNote.length;
        held.lengthFromStep = held.length - stepSample;
        held.tie = newNote.tie;
        return true;
    }

    // A slur: the tied note sounds on past the next note-on by 15 % of the length it began with.
    if (held.tie)
    {
        held.tie = false;
        held.length = stepSample + 1 + (int) ((float) held.span * 0.15f);
        return false;
    }

    // The new note ends the held one, which then sounds no longer and leaves the list: a later
    // note-off of its own could cut a following note of the same key.
    sendNoteOff (held, juce::jmax (stepSample, 1) - 1);
    heldNotes.pop_back();
    stepSample = stepSample + 1;
    return false;
}

bool VuvEDO2_MainEngine::endSameKeyBefore (const TrigNoteData& newNote, int n)
{
    // A key that still sounds ends before it is struck again; a note struck on the same sample is one note.
    auto play = true;
    keepHeldNotesUnless (
        [&] (const TrigNoteData& held)
        {
            if (held.note != newNote.note || held.channel != newNote.channel)
                return false;

            if (held.onSample >= newNote.onSample)
            {
                play = false;
                return false;
            }

            sendNoteOff (held, juce::jmin (newNote.onSample, n) - 1);
            return true;
        });
    return play;
}

template <typename EndsNow>
void VuvEDO2_MainEngine::keepHeldNotesUnless (EndsNow endsNow)
{
    // In place and in order, without allocating; endsNow may change the note it is given.
    auto kept = heldNotes.begin();
    for (auto& note : heldNotes)
        if (! endsNow (note))
            *kept++ = note;

    heldNotes.erase (kept, heldNotes.end());
}

void VuvEDO2_MainEngine::endHeldNotesBefore (int sample)
{
    keepHeldNotesUnless (
        [this, sample] (const TrigNoteData& note)
        {
            if (note.tie || note.length > sample)
                return false;

            sendNoteOff (note, juce::jmax (note.length, 0));
            return true;
        });
}

void VuvEDO2_MainEngine::noteOffProcess (int n)
{
    keepHeldNotesUnless (
        [this, n] (TrigNoteData& note)
        {
            // A note whose end falls on the next segment's first sample ends there.
            if (note.tie || note.length >= n)
            {
                if (! note.tie)
                    note.length -= n;
                note.onSample -= n;
                return false;
            }

            sendNoteOff (note, juce::jmax (note.length, 0));
            return true;
        });
}

void VuvEDO2_MainEngine::endSoundingNotes (juce::MidiBuffer& midiOut)
{
    songMovedOn = true;

    for (int i = 0; i < numDeferredNotes; ++i)
        if (const auto& d = deferredNotes[(size_t) i]; d.velocity == 0)
            midiOut.addEvent (juce::MidiMessage::noteOff (d.channel, d.note), 0);
    numDeferredNotes = 0;

    // Held notes count their note-on from the next segment's start: a sounding one lies before it.
    for (const auto& note : heldNotes)
        if (note.onSample < 0)
            midiOut.addEvent (juce::MidiMessage::noteOff (note.channel, juce::jlimit (0, 127, note.note)), 0);
    heldNotes.clear();

    midiModProcessor.centrePitchBend (midiOut, juce::jlimit (1, 16, midiCh.load (std::memory_order_relaxed)), 0);
}

void VuvEDO2_MainEngine::createNoteOffForHoldingNotes (int n)
{
    for (const auto& note : heldNotes)
        sendNoteOff (note, n - 1);

    heldNotes.clear();
}

void VuvEDO2_MainEngine::createNoteOffForSlurNote (int n)
{
    // Called once the segment has counted its notes down: their note-ons are counted from the next one.
    keepHeldNotesUnless (
        [this, n] (const TrigNoteData& note)
        {
            if (! note.tie)
                return false;

            auto ended = note;
            ended.onSample += n;
            sendNoteOff (ended, n - 1);
            return true;
        });
}

void VuvEDO2_MainEngine::sendNoteOff (const TrigNoteData& note, int sample)
{
    const auto noteNumber = juce::jlimit (0, 127, note.note);
    const auto pendingEnd = deferredNotes.begin() + numDeferredNotes;

    // A note whose note-on still waits for a later segment has not sounded: it ends by never starting.
    if (note.onSample >= currentSegmentLength)
    {
        const auto own = std::find_if (deferredNotes.begin(), pendingEnd,
                                       [&] (const DeferredNote& d)
                                       {
                                           return d.velocity > 0 && d.channel == note.channel && d.note == noteNumber
                                               && d.sample == note.onSample - currentSegmentLength;
                                       });
        if (own != pendingEnd)
        {
            std::rotate (own, own + 1, pendingEnd);
            --numDeferredNotes;
            return;
        }
    }

    // A note ends after the sample of its note-on, in the next segment when that was this one's last.
    const auto end = juce::jmax (sample, note.onSample + 1, 0);
    if (end < currentSegmentLength || numDeferredNotes >= (int) deferredNotes.size())
        addEvent (juce::MidiMessage::noteOff (note.channel, noteNumber), juce::jmin (end, currentSegmentLength - 1));
    else
        deferredNotes[(size_t) numDeferredNotes++] = { note.channel, noteNumber, 0, end - currentSegmentLength };
}

void VuvEDO2_MainEngine::sendNoteOn (const TrigNoteData& note, int velocity, int sample, int n)
{
    const auto noteNumber = juce::jlimit (0, 127, note.note);

    if (sample < n)
        addEvent (juce::MidiMessage::noteOn (note.channel, noteNumber, (juce::uint8) velocity), sample);
    else if (numDeferredNotes < (int) deferredNotes.size())
        deferredNotes[(size_t) numDeferredNotes++] = { note.channel, noteNumber, velocity, sample - n };
}

void VuvEDO2_MainEngine::sendDeferredNotes (int n)
{
    currentSegmentLength = n;
    sendDeferredNotesTo (*out, segmentStart, n);
}

void VuvEDO2_MainEngine::sendDeferredNotesTo (juce::MidiBuffer& target, int offset, int n)
{
    if (numDeferredNotes == 0)
        return;

    auto numLeft = 0;

    // Note-offs first: a key that ends and is struck again on one sample ends before it sounds again.
    for (auto noteOns : { false, true })
        for (int i = 0; i < numDeferredNotes; ++i)
        {
            const auto d = deferredNotes[(size_t) i];
            if ((d.velocity > 0) == noteOns && d.sample < n)
                target.addEvent (noteOns ? juce::MidiMessage::noteOn (d.channel, d.note, (juce::uint8) d.velocity)
                                         : juce::MidiMessage::noteOff (d.channel, d.note),
                                 offset + d.sample);
        }

    for (int i = 0; i < numDeferredNotes; ++i)
    {
        const auto d = deferredNotes[(size_t) i];
        if (d.sample >= n)
            deferredNotes[(size_t) numLeft++] = { d.channel, d.note, d.velocity, d.sample - n };
    }

    numDeferredNotes = numLeft;
}

void VuvEDO2_MainEngine::addEvent (const juce::MidiMessage& message, int sample)
{
    out->addEvent (message, segmentStart + sample);
}

void VuvEDO2_MainEngine::appendHeldNote (const TrigNoteData& note, int n)
{
    // The list never grows past what was reserved: the oldest note gives way.
    if ((int) heldNotes.size() >= maxHeldNotes)
    {
        sendNoteOff (heldNotes.front(), n - 1);
        heldNotes.erase (heldNotes.begin());
    }

    heldNotes.push_back (note);
}
