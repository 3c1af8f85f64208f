#pragma once

#include "params/OrvParamBase.h"
#include "params/OrvParamIdMap.h"
#include "params/OrvRecentAnnouncements.h"
#include "params/OrvWholeValueReports.h"
#include "params/ParamLayout.h"
#include "params/PluginSettingState.h"
#include "modulation/GrxData.h"
#include "modulation/LfoData.h"
#include "modulation/ModGlobalData.h"
#include "modulation/ModMatrixData.h"
#include "modulation/ProbLfoData.h"
#include "modulation/SahData.h"
#include "modulation/StepLfoData.h"
#include "transport/HostPositionTracker.h"
#include "processor/OrvStateElement.h"
#include "processor/OctSwgTranspData.h"
#include "processor/OrvSpscQueue.h"
#include "processor/OrvTranspositionWriteBacks.h"
#include "processor/OrvWakeThread.h"
#include "processor/VuvEDO2_MainEngine.h"
#include "sequencer/BcData.h"
#include "sequencer/BlkData.h"
#include "sequencer/MidiRecData.h"
#include "sequencer/MidiTrigData.h"
#include "sequencer/OrvRootScaleHandler.h"
#include "sequencer/VuvEDO2_MidiInputProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>
#include <tuple>
#include <vector>

class Vuvedo2AudioProcessor : public juce::AudioProcessor, public OrvParamBase, public PluginSettingState
{
public:
    Vuvedo2AudioProcessor();
    ~Vuvedo2AudioProcessor() override;

    using AudioProcessor::processBlock;
    using AudioProcessor::processBlockBypassed;

    // For a host that counts its bars as Ardour does: set where Ardour loads the plug-in, and by a host of the tests
    // that plays Ardour's part.
    void countBarsLikeArdour() noexcept { positionTracker.countBarsLikeArdour(); }

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void timerCallback (int timerId) override;
    void parameterChanged (const juce::String& parameterId, float newValue) override;
    void setMidiCh (int channel) override;

    // Session state: one element for the host (binary), the clipboard (text) and preset files.
    // Each returns whether the state was accepted; a refused one changes nothing.
    bool loadStateFromXML (const juce::XmlElement* state);
    bool loadStateFromElement (const OrvStateElement& state); // as the session reader gives it
    void getStateAsText (juce::String& destText);
    bool setStateFromText (const juce::String& text);
    juce::XmlElement getXmlStateForSaveingPreset();

    // The pattern menus' snapshot copy and the reset of every snapshot to its default. A paste made while a
    // load runs on a host thread follows once the load is done.
    void copyPasteBlkSnap (int srcBlock, int srcSnap, int dstBlock, int dstSnap);
    void copyPasteBcSnap (int srcSnap, int dstSnap);
    void initSnapshots();

    // The processor's one-shot timers.
    enum TimerIds
    {
        presetTweakedTimer = 2,
        transposeKeyTimer = 5,
        firstStateLoadTimer = 6,
        bcKeyTimer = 7,
        bcSnapTimer = 8,
        snapshotPasteTimer = 9,
        restoredValuesTimer = 10,
        numTimers = 11
    };

    // Counts the accepted state loads (host restore, paste, preset), so that an open editor can tell
    // that its drawings are older than the state.
    int getStateLoadCount() const noexcept { return stateLoadCount.load(); }

    // The "midithru" flag: written on the message thread, read by the audio thread once per block.
    bool isMidiThru() const noexcept { return midiThru.load (std::memory_order_relaxed); }
    void setMidiThru (bool on) noexcept { midiThru.store (on, std::memory_order_relaxed); }

    const juce::dsp::ProcessSpec& getProcessSpec() const noexcept { return processSpec; }
    int getPreparedBlockSize() const noexcept { return preparedBlockSize; }

    // The chainer snapshot that a MIDI key asked for and that the processor has not loaded yet, or -1.
    int getPendingBcSnap() const noexcept { return pendingBcSnap.load(); }

    VuvEDO2_MainEngine& getMainEngine() noexcept { return *mainEngine; }

    // Called on the message thread at each display refresh of a showing editor: the refresh, which wakes
    // the app anyway, then takes over the resting poll of the audio thread's hand-overs.
    void pollOnDisplayRefresh();
    int getRequestPollIntervalMs() const noexcept { return requestPoll.getTimerInterval(); }

    // The chainer keys that the audio thread hands to the message thread.
    OrvSpscQueue<int, 256>& getBcKeyQueue() noexcept { return bcKeyQueue; }

    // New values referring to the playheads, which the audio thread's postings set on the message thread.
    juce::Value getBlkPosValue() const { return blkPosValue; }
    juce::Value getBcPosValue() const { return bcPosValue; }

    // The slot's pair of modulator display values, and the posting that the poll passes on to them.
    juce::Value getModDisplayValue (int slot, int which) const
    {
        return modDisplayValues[(size_t) slot][(size_t) which];
    }
    ModDisplayPair& getModDisplayPost (int slot) noexcept { return modDisplayPosts[(size_t) slot]; }

    // The data models. Parameter changes reach them through parameterChanged; the editor's pages edit the
    // recorder, the trigger switch and the envelopes directly.
    BcData& getBcData() noexcept { return bcData; }
    const BcData& getBcData() const noexcept { return bcData; }
    BlkData& getBlkData (int block) noexcept { return blkData[(size_t) block]; }
    const BlkData& getBlkData (int block) const noexcept { return blkData[(size_t) block]; }
    const OctSwgTranspData& getOctSwgTranspData() const noexcept { return octSwgTranspData; }
    const OrvRootScaleHandler& getRootScaleHandler() const noexcept { return rootScaleHandler; }
    ModGlobalData& getModGlobalData() noexcept { return modGlobalData; }
    LfoData& getLfoData (int slot) noexcept { return lfoData[(size_t) slot]; }
    ProbLfoData& getProbLfoData (int slot) noexcept { return probLfoData[(size_t) slot]; }
    StepLfoData& getStepLfoData (int slot) noexcept { return stepLfoData[(size_t) slot]; }
    GrxData& getGrxData (int slot) noexcept { return grxData[(size_t) slot]; }
    SahData& getSahData (int slot) noexcept { return sahData[(size_t) slot]; }
    ModMatrixData& getModMatrixData (int row) noexcept { return modMatrixData[(size_t) row]; }
    MidiTrigData& getMidiTrigData() noexcept { return midiTrigData; }
    const MidiTrigData& getMidiTrigData() const noexcept { return midiTrigData; }
    MidiRecData& getMidiRecData() noexcept { return midiRecData; }

private:
    std::atomic<int> stateLoadCount { 0 };

    juce::dsp::ProcessSpec processSpec { 1000.0, 8, 2 };
    std::atomic<bool> midiThru { false };
    int preparedBlockSize = 0;
    std::atomic<int> pendingBcSnap { -1 };
    std::unique_ptr<VuvEDO2_MainEngine> mainEngine;
    juce::Value bcPosValue;
    BcData bcData;
    juce::Value blkPosValue;
    std::array<BlkData, ParamLayout::numBlocks> blkData;
    OctSwgTranspData octSwgTranspData;
    juce::Value transposeNoteValue;
    OrvRootScaleHandler rootScaleHandler;
    std::array<std::array<juce::Value, 2>, ParamLayout::numModSlots> modDisplayValues;

    // The modulator kinds' display values as the audio thread posts them; the poll passes changes on
    // to modDisplayValues.
    std::array<ModDisplayPair, ParamLayout::numModSlots> modDisplayPosts;
    ModGlobalData modGlobalData;
    std::array<LfoData, ParamLayout::numModSlots> lfoData;
    std::array<ProbLfoData, ParamLayout::numModSlots> probLfoData;
    std::array<StepLfoData, ParamLayout::numModSlots> stepLfoData;
    std::array<GrxData, ParamLayout::numModSlots> grxData;
    std::array<SahData, ParamLayout::numModSlots> sahData;
    MidiTrigData midiTrigData;
    OrvSpscQueue<int, 256> bcKeyQueue;
    std::array<ModMatrixData, ParamLayout::numMatrixRows> modMatrixData;
    MidiRecData midiRecData;

    // Only the processor's own parts use these: the last chainer snapshot loaded, the MIDI keys' hand-over
    // and the lock of the snapshot copies.
    int lastLoadedBcSnap = -1;
    std::vector<std::tuple<int, int>> transposeKeys;
    OrvSpscQueue<std::tuple<int, int>, 256> transposeKeyQueue;
    std::tuple<int, int> bcKey { 0, 0 };
    std::mutex snapshotLock;

    // What the message thread writes back to the transposer's parameter, so that it is never stored again.
    OrvTranspositionWriteBacks transpositionWriteBacks;

    // The pastes that wait, in their order, for a load on a host thread to end; message thread only.
    std::vector<std::function<void()>> pendingPastes;

    // The poll runs fast while the audio thread hands anything over, and slowly once it has had
    // nothing to hand over for a while; the slow poll wakes it again. While an editor's display refresh
    // polls, the timer only stands by in case the refresh stops (a hidden window).
    static constexpr int requestPollIntervalMs = 5;
    static constexpr int idlePollIntervalMs = 100;
    static constexpr int standbyPollIntervalMs = 1000;
    static constexpr int idlePollsBeforeSlowing = 200;

    void createParamMap();
    void routeParameter (int index, const juce::String& parameterId, float newValue);
    static int intervalMsOf (int timerId);
    void requestTimer (int timerId);
    void showTranspositionInForce();
    void startRequestedTimers();
    void startTimerNow (int timerId);
    juce::Optional<juce::AudioPlayHead::PositionInfo> readPosition (int numSamples);
    void runEngine (juce::MidiBuffer& midi, juce::Optional<juce::AudioPlayHead::PositionInfo>& position, int numSamples,
                    HostMove move, std::optional<double> songBeforeJump);
    void runInTwoParts (juce::MidiBuffer& midi, juce::Optional<juce::AudioPlayHead::PositionInfo>& position, int n,
                        const HostPositionTracker::PointInBlock& point);
    bool publishPlayheads();
    void publishModDisplayValues();
    void requestBlkSnapLoad (int block);
    void loadRequestedBlkSnapshots(); // with stateLoadLock held
    void serviceAudioRequests();
    void wakeRequestPoll();

    struct RequestPoll : juce::Timer
    {
        std::function<void()> onPoll;
        void timerCallback() override { onPoll(); }
    };

    std::atomic<juce::uint32> timerRequests { 0 };
    std::atomic<juce::uint32> blkSnapRequests { 0 };
    RequestPoll requestPoll;
    int idlePolls = 0;
    juce::uint32 lastDisplayPollMs = 0;

    // Set by the first bypassed block, which ends the sounding notes; cleared by the next processed one.
    bool bypassed = false;

    // Set by the audio thread while the transport runs, so that a slow poll speeds up again.
    std::atomic<bool> transportRunning { false };

    // The playheads as the audio thread writes them; the message thread passes changes on to the values.
    OrvAtomicPlayhead bcPosition { -1 }, blkPosition { -10 };
    int publishedBcPosition = std::numeric_limits<int>::min(), publishedBlkPosition = std::numeric_limits<int>::min();
    std::array<std::array<double, 2>, ParamLayout::numModSlots> publishedModDisplay {};

    HostPositionTracker positionTracker;

    // The incoming and outgoing events of a block played in two parts, and the room kept for them.
    static constexpr int partMidiBytesToReserve = 64 * 1024;
    std::array<juce::MidiBuffer, 2> partMidi;
    double lastHostTempo = HostPositionTracker::defaultBpm;
    OrvWholeValueReports wholeValueReports { paramsByIndex };
    OrvRecentAnnouncements recentAnnouncements { paramsByIndex, [this] { requestTimer (restoredValuesTimer); } };

    // Parameter index of every id, built once so that routing costs the same for every parameter.
    OrvParamIdMap paramIndexById;

    // The ids as attribute names, made once, so that a save looks no name up in the string pool.
    std::vector<juce::Identifier> paramIdentifiers;

    OrvStateElement saveState();
    bool loadState (const OrvStateElement* state, bool restoredByHost);

    // Every parameter's stored number, or nothing where it is missing or no finite number.
    std::vector<std::optional<double>> readParameters (const OrvStateElement& state) const;

    struct StateLocks
    {
        bool scale, octave, swing;
    };

    // The "uistate" part of a load; gives the locks as they stand afterwards.
    StateLocks loadUiState (const OrvStateElement& state, bool firstLoad, bool restoredByHost);
    void closeFirstStateLoadWindow();
    void loadBlkSnapshot (int block); // with stateLoadLock held
    void loadPendingBcSnap();
    void pasteInTurn (std::function<void()> paste);
    void runPendingPastes();
    void pasteBlkSnap (int srcBlock, int srcSnap, int dstBlock, int dstSnap);
    void pasteBcSnap (int srcSnap, int dstSnap);
    void reloadCurrentSnapshots();
    void forgetUndoHistory();
    void runUndoStep (const std::function<void()>& step) override;

    // Held for a whole state load and a whole save, so that a save never sees half a load. The message
    // thread only tries it before a snapshot load, a report of whole values or a paste, so a load on a host
    // thread never has its values overwritten with older ones, during it or after it.
    juce::CriticalSection stateLoadLock;

    // The count of state loads at the last change that asked for the tweak mark.
    std::atomic<int> loadsBeforeLastChange { 0 };

    // Set by a load on a host thread; the undo history is cleared once its values are recorded.
    std::atomic<bool> undoHistoryStale { false };

    // Takes the transpose keys at the message thread's next turn: a timer of 1 ms fires after 1 to 2 ms
    // and is then dispatched, later than a key may take.
    struct MessageThreadCall : juce::AsyncUpdater
    {
        std::function<void()> onCall;
        void handleAsyncUpdate() override { onCall(); }
    };

    MessageThreadCall transposeKeyDrain;

    // Starts the timers that the audio thread and the host's threads ask for as soon as they ask, so that
    // a key's timer runs its own interval from the block that brought the key. Goes first.
    OrvWakeThread timerStarter { [this] { startRequestedTimers(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vuvedo2AudioProcessor)
};
