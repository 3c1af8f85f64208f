#pragma once

#include "modulation/GrxData.h"
#include "modulation/LfoData.h"
#include "modulation/MidiModProcessor.h"
#include "modulation/ModAssignmentList.h"
#include "modulation/ModGlobalData.h"
#include "modulation/ModMatrixData.h"
#include "modulation/ModMatrixDataHandler.h"
#include "modulation/ProbLfoData.h"
#include "modulation/SahData.h"
#include "modulation/StepLfoData.h"
#include "modulation/VuvEDO2_ModEngine.h"
#include "orv_dsp/OrvAudioProcBase.h"
#include "transport/HostMove.h"
#include "processor/OctSwgTranspData.h"
#include "transport/SongContinuation.h"
#include "sequencer/BcData.h"
#include "sequencer/BlkData.h"
#include "sequencer/MidiRecData.h"
#include "sequencer/MidiTrigData.h"
#include "sequencer/MidiTrigState.h"
#include "sequencer/OrvAtomicPlayhead.h"
#include "sequencer/OrvSeqCol2_RecorderEngine.h"
#include "sequencer/TrigNoteData.h"
#include "sequencer/VuvEDO2_BcEngine.h"
#include "sequencer/VuvEDO2_MidiInputProcessor.h"
#include "sequencer/VuvEDO2_SeqBlockEngine.h"

#include <array>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

/** Runs one host block of sequencing on the audio thread: reads the transport, runs the MIDI input
    keys, the modulation, the block chainer and the block it chooses, and turns the block's notes into
    monophonic MIDI notes. Takes no lock and allocates nothing once prepared.
*/
class VuvEDO2_MainEngine : public OrvAudioProcBase
{
public:
    static constexpr int numBlocks = ParamLayout::numBlocks;
    static constexpr int numSlots = ParamLayout::numModSlots;
    static constexpr int maxHeldNotes = 256;

    VuvEDO2_MainEngine (BcData& bcModel, std::array<BlkData, numBlocks>& blockModels,
                        OctSwgTranspData& transposerValues, OrvAtomicPlayhead& chainerPlayhead,
                        OrvAtomicPlayhead& blockPlayhead, ModGlobalData& modGlobalModel,
                        std::array<LfoData, numSlots>& lfoModels, std::array<ProbLfoData, numSlots>& probLfoModels,
                        std::array<StepLfoData, numSlots>& stepLfoModels, std::array<GrxData, numSlots>& grxModels,
                        std::array<SahData, numSlots>& sahModels, std::array<ModMatrixData, numBlocks>& matrixRows,
                        MidiTrigData& trigModel, juce::ValueTree keyMapTree, MidiRecData& recModel);
    ~VuvEDO2_MainEngine() override;

    using OrvAudioProcBase::processBlock;

    void prepare (juce::dsp::ProcessSpec& newSpec) override;
    void reset() override;

    void processBlock (juce::MidiBuffer& midiIn, juce::MidiBuffer& midiOut, OrvRootScaleHandler& scale,
                       std::array<ModDisplayPair, 4>& modDisplayValues,
                       std::vector<std::tuple<int, int>>& transposeKeys, std::tuple<int, int>& bcKey,
                       juce::Optional<juce::AudioPlayHead::PositionInfo>& position, int& numSamples) override;

    // midiOut may be midiIn: the incoming events are read before any is written. Unless they pass
    // through, they leave midiIn once read.
    void setInputPassesThrough (bool passes) noexcept { inputPassesThrough = passes; }

    // Audio thread, when bypass begins: every note that sounds ends and a bent pitch returns to the
    // centre, at the first sample of midiOut; a note whose note-on has not gone out never starts.
    void endSoundingNotes (juce::MidiBuffer& midiOut);

    // Message thread: the channel is stored as given and limited to 1..16 when notes are sent.
    void setMidiCH (int channel) noexcept;
    void setCubaseFlag() noexcept;

    OrvSeqCol2_RecorderEngine& getRecorder() noexcept { return recorder; }
    VuvEDO2_ModEngine& getModEngine() noexcept { return *modEngine; }

    // Makes the random blocks, directions and probabilities repeatable.
    void setRandomSeed (juce::int64 seed);

    // How the host's song moved into the next block, as the position tracker tells, and where a host that jumped
    // had taken its song before, at the pace it had shown.
    void setHostMove (HostMove move, std::optional<double> songBeforeJump) noexcept
    {
        hostMove = move;
        hostSongBeforeJump = songBeforeJump;
    }

private:
    struct Transport
    {
        double ppq = 0.0;
        double loopStart = 0.0;
        double loopEnd = 0.0;
        bool started = false;
        bool looping = false;
        int startSample = 0;
    };

    void renderModulation (const Transport& t, int wrapSample, bool jumped,
                           std::array<ModDisplayPair, 4>& modDisplayValues, int n);
    void renderModulationSpan (const Transport& t, int wrapSample, std::array<ModDisplayPair, 4>& modDisplayValues,
                               int from, int length);
    // What the song does at a block, after how the host moved and where the song had got to.
    enum class Follow
    {
        runsOn,
        wraps,
        holds, // waits for a host behind it
        stands, // waits for a host behind it through the whole block, but for the few samples it runs on into it
        catchesUp, // takes the position of a host that drifted ahead
        jumps
    };

    // Whether the tempo changed.
    bool takeTempo (const juce::AudioPlayHead::PositionInfo& position);
    void prepareSeqStart (const juce::AudioPlayHead::PositionInfo& position, Transport& t, int& n);
    double beatToStartOn (double ppq, double beatsPerSample) const noexcept;
    void processMasterClock (Transport& t, int& wrapSample, int n);
    // Where the host lags behind the song, the song waits for it: n shrinks to the samples after the wait, or
    // to the few the song still runs on into a hold where the whole block waits.
    Follow followHost (const juce::AudioPlayHead::PositionInfo& position, Transport& t, int& n, bool& restartsAtStart);
    Follow followFrom (const SongContinuation& song, double hostPpq) const noexcept;
    // Where a hold ends inside the block, puts the note-ons the last block put past its end on the sample the host
    // reaches their steps, where that comes before the hold ends; false where it moves none.
    bool placesDeferredNotes (double hostPpq, double wentOn, int holdEnd, double beatsPerSampleBefore) noexcept;
    // The sample at which a host at hostPpq, running on at the song's pace, reaches the next step of the running
    // block where the song stopped at wentOn past it before the step started; none where no such step waits.
    std::optional<int> passedStepReachedAt (double hostPpq, double wentOn);
    // The samples the song runs on to start a step it passed: the block's clock starts it at its first.
    static constexpr int passedStepRunOn = 1;
    // The swing the transposer sets for every block.
    float swingOfTransposer() const noexcept;
    // The samples a host at the song's pace takes to go the given beats; a hair past a sample counts as on it.
    double samplesToGo (double beats) const noexcept;
    static constexpr double sampleRounding = 0.001;
    void placeRunningBlock (const Transport& t, bool jumped, bool keepsSteps);
    void transportStopped() noexcept;
    void resetAfterStop();
    double songBeatsPerSample() const noexcept;
    double ppqAt (const Transport& t, int wrapSample, int sample) const noexcept;
    int nextSegmentLength (const Transport& t, const std::tuple<int, int>& key, int wrapSample, int remaining) const;
    // The first wrap of the host's loop at or after sample from and before limit, -1 none.
    int nextWrap (const Transport& t, int wrapSample, int from, int limit) const noexcept;
    void processSegment (const Transport& t, std::tuple<int, int>& bcKey, int wrapSample, OrvRootScaleHandler& scale,
                         int channel, int n);
    void playBlock (const BcStepInfo& info, double ppq, OrvRootScaleHandler& scale, int channel, int n);
    void playBlockEngine (int block, BcStepInfo& info, double ppq, OrvRootScaleHandler& scale, int octave,
                          int transpose, int order, float swing, int numSamples);
    void playNote (TrigNoteData note, int channel, int n);
    bool checkTieNote (const TrigNoteData& newNote, int& stepSample);
    bool endSameKeyBefore (const TrigNoteData& newNote, int n);
    void endHeldNotesBefore (int sample);
    void noteOffProcess (int n);
    template <typename EndsNow>
    void keepHeldNotesUnless (EndsNow endsNow);
    void createNoteOffForHoldingNotes (int n);
    void createNoteOffForSlurNote (int n);
    void sendNoteOff (const TrigNoteData& note, int sample);
    void appendHeldNote (const TrigNoteData& note, int n);
    void sendNoteOn (const TrigNoteData& note, int velocity, int sample, int n);
    void sendDeferredNotes (int n);
    void sendDeferredNotesTo (juce::MidiBuffer& target, int offset, int n);
    void addEvent (const juce::MidiMessage& message, int sample);

    VuvEDO2_BcEngine bcEngine;
    std::vector<std::unique_ptr<VuvEDO2_SeqBlockEngine>> blockEngines;
    OrvAtomicPlayhead& blockPlayhead;
    bool recArmOffPending = true;
    int lastPlayedBlock = -1;
    VuvEDO2_MidiInputProcessor midiInput;
    MidiTrigState trigState;
    std::vector<TrigNoteData> heldNotes;
    std::vector<TrigNoteData> blockNotes;
    OctSwgTranspData& transposer;
    std::unique_ptr<VuvEDO2_ModEngine> modEngine;
    MidiModProcessor midiModProcessor;
    // The modulation signal runs modulationLead samples ahead of the audio, so that a step reads its
    // modulation where it falls also when that lies in the next host block. The block holds a host block's
    // samples and its lead; leadLength is where the last block's lead starts in it, leadRendered whether
    // there is one and leadRunning whether it was rendered with the transport running.
    static constexpr int modulationLead = 5;
    juce::AudioBuffer<float> modSignalStorage;
    juce::dsp::AudioBlock<float> modSignalBlock;
    bool leadRendered = false;
    int leadLength = 0;
    bool leadRunning = false;
    int lastSlotsRead = 0;
    ModMatrixDataHandler matrixHandler;
    const std::array<ModAssignmentList, numBlocks>& blkModLists { matrixHandler.getBlockLists() };
    const ModAssignmentList& globalModList { matrixHandler.getGlobalList() };
    const ModAssignmentList& pbModList { matrixHandler.getPitchBendList() };
    const ModAssignmentList& ccModList { matrixHandler.getControllerList() };
    OrvSeqCol2_RecorderEngine recorder;
    MidiRecData& recModel;

    // The events of a block whose engine time starts at a held-back start's beat, or that the recorder
    // reads, are made in localOut and moved to the host's buffer at the end; the others go there at once.
    // Engine time starts at the block's first sample or, on a start held back to a whole beat, at that
    // beat's sample.
    juce::MidiBuffer localOut;
    juce::MidiBuffer* out = &localOut;

    // The chainer and the blocks run in segments no longer than a chainer step can be short, so that
    // every chainer step of a long host block plays, or longer where the chainer cannot step inside
    // them. Notes count their samples from the segment's start.
    static constexpr int maxSegmentLength = 256;
    int segmentStart = 0, currentSegmentLength = 0, blockLength = 0;
    juce::dsp::AudioBlock<float> segmentSignal;

    bool inputPassesThrough = true;

    // In Logic and Steinberg hosts the beat a start waits for, chosen once when the transport starts.
    double beatTarget = -1.0;

    // Where the last started block left the song, none before a start, and whether the song may have moved
    // on unheard since (bypass): a jump re-places the running block on the song's grid.
    std::optional<SongContinuation> lastSong;
    bool songMovedOn = false;
    HostMove hostMove = HostMove::starts;
    std::optional<double> hostSongBeforeJump;

    // Where a host that jumped forward had taken its song before it jumped, past where the song went on: the
    // beats the song did not play of it; empty where there are none.
    juce::Range<double> crossedBeforeJump;

    // How far ahead of where the song went on the host began this block, where it runs on or drifted ahead: the
    // beats it moved the song by, unheard.
    double hostAhead = 0.0;

    // The samples the song may still run on into a hold of the host: a step's report follows its start by a
    // few samples, so that a step the song reached just before the host stood still still plays. Where the song
    // runs on into a hold that ends inside the block, it stands for standsFor samples of the host's from its
    // sample standsAt; standsFor is 0 where it stands nowhere inside the block.
    int runOnIntoHold = 0;
    int standsAt = 0, standsFor = 0;

    // The song's beats a sample in the last block, which placed the note-ons it put past its end.
    double lastBeatsPerSample = 0.0;

    // The beats from the chainer's last loop restart to the last block's end, and the sample of this block's
    // last restart (-1 none): a wrap the host made where no restart answered it restarts the next block.
    double beatsSinceRestart = std::numeric_limits<double>::infinity();
    int restartedAt = -1;

    // A note-on that falls one sample past the end of a segment goes out at the start of the next, and
    // so does the note-off of a note that began on a segment's last sample (velocity 0).
    struct DeferredNote
    {
        int channel, note, velocity, sample;
    };
    std::array<DeferredNote, 64> deferredNotes {};
    int numDeferredNotes = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VuvEDO2_MainEngine)
};
