#include "processor/PluginProcessor.h"

#include <cmath>
#include <limits>

Vuvedo2AudioProcessor::Vuvedo2AudioProcessor()
    : AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    firstStateLoad = true;
    for (auto& pair : publishedModDisplay)
        pair.fill (std::numeric_limits<double>::quiet_NaN()); // the first poll publishes every value
    transposeKeys.reserve (VuvEDO2_MidiInputProcessor::transposeKeyCapacity);

    mainEngine = std::make_unique<VuvEDO2_MainEngine> (bcData, blkData, octSwgTranspData, bcPosition, blkPosition,
                                                       modGlobalData, lfoData, probLfoData, stepLfoData, grxData,
                                                       sahData, modMatrixData, midiTrigData, midiMapTree, midiRecData);

    paramStateReady = false;
    createParamMap();
    valueTreeState = std::make_unique<juce::AudioProcessorValueTreeState> (*this, &undoManager);
    makeMyParamState();
    addListener (&wholeValueReports);
    addListener (&recentAnnouncements);

    // Logic and Steinberg hosts start the transport a little early: the sequence waits for a whole beat.
    const juce::PluginHostType host;
    if (host.isLogic() || host.isSteinberg())
        mainEngine->setCubaseFlag();
    // Ardour, its headless session tool among its programs, counts the beat within the bar in its own way.
    if (Lv2Bars::countOf (juce::File (juce::PluginHostType::getHostPath())) == Lv2BarCount::ardour)
        countBarsLikeArdour();

    paramStateReady = true;

    getSettingFile();

    startTimer (firstStateLoadTimer, intervalMsOf (firstStateLoadTimer));
    requestPoll.onPoll = [this] { serviceAudioRequests(); };
    transposeKeyDrain.onCall = [this] { timerCallback (transposeKeyTimer); };
    requestPoll.startTimer (requestPollIntervalMs);
}

Vuvedo2AudioProcessor::~Vuvedo2AudioProcessor()
{
    // Some hosts destroy the plug-in on a thread of their own while JUCE's message thread runs (LV2 on
    // Linux): everything that a timer callback touches goes while the message thread is held.
    timerStarter.stop();
    const juce::MessageManagerLock messageThreadHeld;

    transposeKeyDrain.cancelPendingUpdate();
    requestPoll.stopTimer();
    removeListener (&wholeValueReports);
    removeListener (&recentAnnouncements);
    updateAndSaveSettingFile();

    for (int id = 0; id < numTimers; ++id)
        stopTimer (id);

    midiRecData.recState.referTo (juce::Value());
    valueTreeState.reset();
}

void Vuvedo2AudioProcessor::timerCallback (int timerId)
{
    stopTimer (timerId);

    switch (timerId)
    {
        case presetTweakedTimer:
        {
            // A load on a host thread sets the name itself; the mark waits until it is done. A load
            // since the last change named the preset afresh.
            const juce::ScopedTryLock loading (stateLoadLock);

            if (! loading.isLocked())
                startTimer (timerId, intervalMsOf (timerId));
            else if (loadsBeforeLastChange.load() == stateLoadCount.load())
                presetIsTweaked();
            break;
        }

        case transposeKeyTimer: showTranspositionInForce(); break;

        case firstStateLoadTimer: closeFirstStateLoadWindow(); break;

        case bcKeyTimer:
        {
            int key = -1;
            while (bcKeyQueue.pop (key))
                if (juce::isPositiveAndBelow (key, 8))
                    setValueToValueTree (ParamLayout::chainerSnap, (float) key);
            break;
        }

        case bcSnapTimer: loadPendingBcSnap(); break;

        case snapshotPasteTimer: runPendingPastes(); break;

        case restoredValuesTimer:
        {
            // Not beside a save or a load on a host thread; a load that ran meanwhile asked for its own turn.
            const juce::ScopedTryLock loading (stateLoadLock);

            if (! loading.isLocked())
                startTimer (timerId, intervalMsOf (timerId));
            else
                recentAnnouncements.announceRestored();
            break;
        }

        default: break;
    }
}

void Vuvedo2AudioProcessor::showTranspositionInForce()
{
    std::tuple<int, int> key;
    auto newest = -1;
    while (transposeKeyQueue.pop (key))
        newest = std::get<0> (key);

    // The parameter shows the transposition in force: the newest key's, unless a host's write came after it.
    const auto inForce = octSwgTranspData.transpose.load();

    if (newest >= 0 && newest == inForce)
        transposeNoteValue = newest < 24 ? newest + 60 : 84;

    auto shown = 0.0f;
    getValueFromValueTree (shown, ParamLayout::transpose);

    if (shown == (float) inForce)
        return;

    transpositionWriteBacks.beginWriting (inForce);
    setValueToValueTree (ParamLayout::transpose, (float) inForce);
    transpositionWriteBacks.endWriting();

    // A key put in force meanwhile asks for a turn of its own; a host's write on another thread meanwhile is in
    // force while the parameter may show this value over it.
    if (octSwgTranspData.transpose.load() != inForce)
        requestTimer (transposeKeyTimer);
}

void Vuvedo2AudioProcessor::setMidiCh (int channel)
{
    if (mainEngine != nullptr)
        mainEngine->setMidiCH (channel);

    if (valueTreeState != nullptr)
        setUiStateProperty ("midich", channel - 1);
}

void Vuvedo2AudioProcessor::createParamMap()
{
    bcData.createParamMap();
    for (int b = 0; b < (int) blkData.size(); ++b)
        blkData[(size_t) b].createParamMap (b);

    midiTrigData.createParamMap();
    modGlobalData.createParamMap();

    for (int slot = 0; slot < 4; ++slot)
    {
        lfoData[(size_t) slot].createParamMap (slot);
        probLfoData[(size_t) slot].createParamMap (slot);
        stepLfoData[(size_t) slot].createParamMap (slot);
        grxData[(size_t) slot].createParamMap (slot);
        sahData[(size_t) slot].createParamMap (slot);
    }

    for (int row = 0; row < (int) modMatrixData.size(); ++row)
        modMatrixData[(size_t) row].createParamMap (row);

    midiRecData.createParamMap();

    juce::StringArray ids;
    paramIdentifiers.clear();
    for (int i = 0; i < numParams; ++i)
    {
        ids.add (paramProfile.getParamID (i));
        paramIdentifiers.emplace_back (paramProfile.getParamID (i));
    }
    paramIndexById.setIds (ids);
}

void Vuvedo2AudioProcessor::parameterChanged (const juce::String& parameterId, float newValue)
{
    // A host may send anything; a value that is no number reaches no model.
    if (! std::isfinite (newValue))
        return;

    if (const auto index = paramIndexById.indexOf (parameterId); index >= 0)
    {
        // A value announced before the last restore and handed back after it reaches no model.
        if (! stateLoading && recentAnnouncements.refuseHandBack (index))
            return;

        routeParameter (index, parameterId, newValue);
    }

    if (! stateLoading && paramStateReady)
    {
        loadsBeforeLastChange = stateLoadCount.load();
        requestTimer (presetTweakedTimer);
    }
}

void Vuvedo2AudioProcessor::routeParameter (int index, const juce::String& parameterId, float newValue)
{
    if (index >= ParamLayout::firstChainer && index <= ParamLayout::chainerSnap)
    {
        if (bcData.isContain (parameterId, newValue) && index == ParamLayout::chainerSnap && paramStateReady)
        {
            pendingBcSnap = (int) newValue;
            requestTimer (bcSnapTimer);
        }
        return;
    }

    if (index < ParamLayout::numBlockParams)
    {
        const auto block = index / ParamLayout::paramsPerBlock;
        if (blkData[(size_t) block].isContain (parameterId, newValue)
            && index % ParamLayout::paramsPerBlock == ParamLayout::blockSnapOffset && paramStateReady)
            requestBlkSnapLoad (block);
        return;
    }

    switch (index)
    {
        case ParamLayout::globalOctave: octSwgTranspData.octave = (int) newValue; return;
        case ParamLayout::globalSwing: octSwgTranspData.swing = newValue; return;
        case ParamLayout::transpose:
        {
            // A write-back's own change, on whichever thread and however late it arrives: storing it could take
            // the transposition back from a key that the audio thread has put in force since. Where the parameter
            // now shows another value than the one in force, the message thread shows that one again. A state
            // load sets the value it holds.
            const auto transposition = (int) newValue;
            if (stateLoading || ! transpositionWriteBacks.isWrittenBack (transposition))
                octSwgTranspData.transpose = transposition;
            else if (transposition != octSwgTranspData.transpose.load())
                requestTimer (transposeKeyTimer);
            return;
        }
        case ParamLayout::transposeOrder: octSwgTranspData.order = (int) newValue; return;
        default: break;
    }

    if (index >= ParamLayout::firstScale && index < ParamLayout::firstScale + 16)
    {
        const auto k = index - ParamLayout::firstScale;
        if (k == 0)
            rootScaleHandler.setCustomScaleOnOff (newValue > 0.0f);
        else if (k == 1)
            rootScaleHandler.setRoot ((int) newValue);
        else if (k == 2)
            rootScaleHandler.setRootTp (newValue > 0.0f);
        else if (k == 3)
            rootScaleHandler.setScaleIndex ((int) newValue);
        else
            rootScaleHandler.setCustomKeyState (k - 4, newValue > 0.0f);
        return;
    }

    if (index < ParamLayout::firstModulator)
    {
        midiTrigData.isContain (parameterId, newValue);
        return;
    }

    if (index < ParamLayout::firstMatrixRow)
    {
        const auto slot = (size_t) ((index - ParamLayout::firstModulator) / ParamLayout::paramsPerModulatorSlot);
        modGlobalData.isContain (parameterId, newValue) || lfoData[slot].isContain (parameterId, newValue)
            || probLfoData[slot].isContain (parameterId, newValue)
            || stepLfoData[slot].isContain (parameterId, newValue) || grxData[slot].isContain (parameterId, newValue)
            || sahData[slot].isContain (parameterId, newValue);
        return;
    }

    if (index < ParamLayout::recordLength)
        modMatrixData[(size_t) ((index - ParamLayout::firstMatrixRow) / ParamLayout::paramsPerMatrixRow)].isContain (
            parameterId, newValue);
    else
        midiRecData.setParamVal (parameterId, newValue);
}

int Vuvedo2AudioProcessor::intervalMsOf (int timerId)
{
    switch (timerId)
    {
        case presetTweakedTimer: return 300;
        case firstStateLoadTimer: return 2000;
        case bcKeyTimer: return 10;
        case bcSnapTimer: return 5;
        case snapshotPasteTimer: return 5;
        case restoredValuesTimer: return 1;
        default: return 0;
    }
}

void Vuvedo2AudioProcessor::requestTimer (int timerId)
{
    // Other threads, the audio thread among them, leave a request and wake the timer starter.
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        startTimerNow (timerId);
        return;
    }

    timerRequests.fetch_or (1u << timerId);
    timerStarter.wake();
}

void Vuvedo2AudioProcessor::startRequestedTimers()
{
    const auto requested = timerRequests.exchange (0);

    // In the order of the ids, so that a block's transposition goes out before its chainer key's timer starts.
    for (int id = 0; id < numTimers; ++id)
        if ((requested & (1u << id)) != 0)
            startTimerNow (id);
}

void Vuvedo2AudioProcessor::startTimerNow (int timerId)
{
    if (timerId == transposeKeyTimer)
        transposeKeyDrain.triggerAsyncUpdate();
    else
        startTimer (timerId, intervalMsOf (timerId));
}

void Vuvedo2AudioProcessor::requestBlkSnapLoad (int block)
{
    // A snapshot load writes 67 parameters through the host: on the message thread, and never inside
    // the host's own parameter callback, where a VST3 wrapper would not pass those changes on.
    blkSnapRequests.fetch_or (1u << block);
    wakeRequestPoll();
}

void Vuvedo2AudioProcessor::wakeRequestPoll()
{
    // Other threads leave their requests in atomics, which the slow poll finds too.
    if (juce::MessageManager::existsAndIsCurrentThread() && requestPoll.getTimerInterval() != requestPollIntervalMs)
    {
        idlePolls = 0;
        requestPoll.startTimer (requestPollIntervalMs);
    }
}

void Vuvedo2AudioProcessor::loadRequestedBlkSnapshots()
{
    const auto blocks = blkSnapRequests.exchange (0);
    for (int block = 0; block < (int) blkData.size(); ++block)
        if ((blocks & (1u << block)) != 0)
            loadBlkSnapshot (block);
}

bool Vuvedo2AudioProcessor::publishPlayheads()
{
    auto changed = false;

    if (const auto bc = bcPosition.get(); bc != publishedBcPosition)
    {
        bcPosValue = publishedBcPosition = bc;
        changed = true;
    }

    if (const auto blk = blkPosition.get(); blk != publishedBlkPosition)
    {
        blkPosValue = publishedBlkPosition = blk;
        changed = true;
    }

    return changed;
}

void Vuvedo2AudioProcessor::publishModDisplayValues()
{
    for (size_t slot = 0; slot < modDisplayPosts.size(); ++slot)
    {
        for (size_t k = 0; k < 2; ++k)
        {
            if (const auto v = modDisplayPosts[slot][k].get(); v != publishedModDisplay[slot][k])
                modDisplayValues[slot][k] = publishedModDisplay[slot][k] = v;
        }
    }
}

void Vuvedo2AudioProcessor::serviceAudioRequests()
{
    const auto playheadsMoved = publishPlayheads();
    publishModDisplayValues();
    const auto recStateChanged = midiRecData.deliverRecState();
    const auto snapshotsRequested = blkSnapRequests.load() != 0;
    auto valuesReported = false;

    // Only when the timer starter could not be woken (no pipe) is a request still here.
    startRequestedTimers();

    {
        // Never beside a load on a host thread, which answers what was asked before it; what is asked
        // meanwhile waits for the next turn.
        const juce::ScopedTryLock loading (stateLoadLock);

        if (loading.isLocked())
        {
            valuesReported = wholeValueReports.reportPending();
            loadRequestedBlkSnapshots();
        }
    }

    // Display values are only looked at: a modulator running on while the transport stops keeps the poll no
    // quicker than at rest, and a showing editor's refresh takes them as often as it can show them.
    const auto busy = playheadsMoved || recStateChanged || snapshotsRequested || valuesReported
        || transportRunning.load (std::memory_order_relaxed);
    idlePolls = busy ? 0 : juce::jmin (idlePolls + 1, idlePollsBeforeSlowing);
    const auto displayPolls =
        juce::Time::getMillisecondCounter() - lastDisplayPollMs < (juce::uint32) idlePollIntervalMs;
    const auto interval = idlePolls < idlePollsBeforeSlowing ? requestPollIntervalMs
        : displayPolls                                       ? standbyPollIntervalMs
                                                             : idlePollIntervalMs;

    if (requestPoll.getTimerInterval() != interval)
        requestPoll.startTimer (interval);
}

void Vuvedo2AudioProcessor::pollOnDisplayRefresh()
{
    // A still app then wakes for nothing of its own, and a key pressed while stopped shows a frame later.
    // While the poll runs fast its timer keeps it.
    lastDisplayPollMs = juce::Time::getMillisecondCounter();

    if (idlePolls >= idlePollsBeforeSlowing)
        serviceAudioRequests();
}

const juce::String Vuvedo2AudioProcessor::getName() const { return "ORV-KEL2"; }
void Vuvedo2AudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    // A rate that is no number, zero or negative would make every conversion to samples meaningless:
    // the last good rate stays.
    if (std::isfinite (sampleRate) && sampleRate > 0.0)
        processSpec.sampleRate = sampleRate;

    positionTracker.prepare (processSpec.sampleRate);

    // Sizes only grow, so a host that announces small blocks is not prepared again in every block.
    if (samplesPerBlock > (int) processSpec.maximumBlockSize)
        processSpec.maximumBlockSize = (juce::uint32) samplesPerBlock;
    preparedBlockSize = juce::jmax (preparedBlockSize, samplesPerBlock, (int) processSpec.maximumBlockSize);

    if (mainEngine != nullptr)
        mainEngine->prepare (processSpec);

    for (auto& part : partMidi)
        part.ensureSize (partMidiBytesToReserve);
}
void Vuvedo2AudioProcessor::releaseResources() { transportRunning = false; }

void Vuvedo2AudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    // The host has handed over this block's parameter changes.
    transpositionWriteBacks.blockStarts();
    auto n = buffer.getNumSamples();

    // Only a host that breaks its promise sends a block longer than it announced.
    if (n > preparedBlockSize)
        prepareToPlay (processSpec.sampleRate, n);

    buffer.clear();
    auto position = readPosition (n);

    if (n <= 0)
        return;

    bypassed = false;
    mainEngine->setInputPassesThrough (midiThru.load (std::memory_order_relaxed));
    const auto playing = position.hasValue() && position->getIsPlaying();

    const auto point = positionTracker.getPointInBlock();
    if (! (point.has_value() && playing && point->sample > 0 && point->sample < n))
        runEngine (midi, position, n, positionTracker.getMove(), positionTracker.getSongBeforeJump());
    else
        runInTwoParts (midi, position, n, *point);

    transportRunning.store (playing, std::memory_order_relaxed);
}

void Vuvedo2AudioProcessor::runInTwoParts (juce::MidiBuffer& midi,
                                           juce::Optional<juce::AudioPlayHead::PositionInfo>& position, int n,
                                           const HostPositionTracker::PointInBlock& point)
{
    // A position an LV2 host stamped with a frame inside the block holds from that frame: the block plays in two
    // parts, the song taken to the point and going on from it at the point's tempo.
    auto fromPoint = position;
    fromPoint->setPpqPosition (point.ppq);
    fromPoint->setBpm (point.bpm);
    if (const auto time = position->getTimeInSamples())
        fromPoint->setTimeInSamples (*time + point.sample);

    auto& toPointMidi = partMidi[0];
    auto& fromPointMidi = partMidi[1];
    toPointMidi.clear();
    fromPointMidi.clear();
    toPointMidi.addEvents (midi, 0, point.sample, 0);
    fromPointMidi.addEvents (midi, point.sample, -1, -point.sample);

    runEngine (toPointMidi, position, point.sample, positionTracker.getMove(), positionTracker.getSongBeforeJump());
    runEngine (fromPointMidi, fromPoint, n - point.sample, HostMove::movesOn, {});

    midi.clear();
    midi.addEvents (toPointMidi, 0, -1, 0);
    midi.addEvents (fromPointMidi, 0, -1, point.sample);
}

void Vuvedo2AudioProcessor::runEngine (juce::MidiBuffer& midi,
                                       juce::Optional<juce::AudioPlayHead::PositionInfo>& position, int numSamples,
                                       HostMove move, std::optional<double> songBeforeJump)
{
    // The engine reads the incoming events before it writes its own into the same buffer.
    mainEngine->setHostMove (move, songBeforeJump);
    mainEngine->processBlock (midi, midi, rootScaleHandler, modDisplayPosts, transposeKeys, bcKey, position,
                              numSamples);

    if (! transposeKeys.empty())
    {
        for (const auto& key : transposeKeys)
            transposeKeyQueue.push (key);
        transposeKeys.clear();
        requestTimer (transposeKeyTimer);
    }

    if (std::get<0> (bcKey) >= 0)
    {
        bcKeyQueue.push (std::get<0> (bcKey));
        requestTimer (bcKeyTimer);
    }
}

juce::Optional<juce::AudioPlayHead::PositionInfo> Vuvedo2AudioProcessor::readPosition (int numSamples)
{
    auto* hostPlayHead = getPlayHead();
    auto position =
        hostPlayHead != nullptr ? hostPlayHead->getPosition() : juce::Optional<juce::AudioPlayHead::PositionInfo>();

    const auto lv2 = wrapperType == wrapperType_LV2;

    // A host that gives no tempo (a JACK transport without a timebase master), or one no song has, plays at the last
    // one it gave, or at the common default before any: the tracker and the engine count its samples alike.
    if (position.hasValue())
    {
        if (const auto tempo = position->getBpm(); tempo.hasValue() && HostPositionTracker::isTempo (*tempo))
            lastHostTempo = *tempo;
        else
            position->setBpm (lastHostTempo);
    }

    // LV2 hosts send the transport only when it changes, and some (jalv, Ardour) give no beat position.
    positionTracker.track (position, numSamples, lv2);
    return position;
}

void Vuvedo2AudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // The MIDI passes as it came; the audio buffer may hold whatever the wrapper last left in it.
    buffer.clear();
    transpositionWriteBacks.blockStarts();

    // A note sounding when bypass begins would hang until it ends.
    if (! bypassed && buffer.getNumSamples() > 0)
    {
        bypassed = true;
        mainEngine->endSoundingNotes (midi);
    }
}
double Vuvedo2AudioProcessor::getTailLengthSeconds() const { return std::numeric_limits<double>::infinity(); }
bool Vuvedo2AudioProcessor::acceptsMidi() const { return true; }
bool Vuvedo2AudioProcessor::producesMidi() const { return true; }
bool Vuvedo2AudioProcessor::isMidiEffect() const { return false; }
int Vuvedo2AudioProcessor::getNumPrograms() { return 1; }
int Vuvedo2AudioProcessor::getCurrentProgram() { return 0; }
void Vuvedo2AudioProcessor::setCurrentProgram (int) {}
const juce::String Vuvedo2AudioProcessor::getProgramName (int)
{
    // VST3 and LV2 hosts refuse a program without a name; Audio Units keep the empty one.
    return wrapperType == wrapperType_AudioUnit ? juce::String() : juce::String ("Default");
}
void Vuvedo2AudioProcessor::changeProgramName (int, const juce::String&) {}

bool Vuvedo2AudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto input = layouts.getMainInputChannelSet();
    const auto output = layouts.getMainOutputChannelSet();
    return (input.isDisabled() || input.size() == 0) && output.size() == 2;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new Vuvedo2AudioProcessor(); }
