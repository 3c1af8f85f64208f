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
#include "processor/OctSwgTranspData.h"
#include "processor/OrvAudioProcBase.h"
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
#include <memory>
#include <vector>

/** Runs one host block of sequencing on the audio thread: reads the transport, runs the MIDI input
    keys, the modulation, the block chainer and the block it chooses, and turns the block's notes into
    monophonic MIDI notes. Takes no lock and allocates nothing once prepared.
*/
class VuvEDO2_MainEngine : public OrvAudioProcBase
{
public:
    static constexpr int numBlocks = 8;
    static constexpr int numSlots = 4;
    static constexpr int maxHeldNotes = 256;

    VuvEDO2_MainEngine (BcData& bcModel,
                        std::array<BlkData, numBlocks>& blockModels,
                        OctSwgTranspData& transposerValues,
                        OrvAtomicPlayhead& chainerPlayhead,
                        OrvAtomicPlayhead& blockPlayhead,
                        ModGlobalData& modGlobalModel,
                        std::array<LfoData, numSlots>& lfoModels,
                        std::array<ProbLfoData, numSlots>& probLfoModels,
                        std::array<StepLfoData, numSlots>& stepLfoModels,
                        std::array<GrxData, numSlots>& grxModels,
                        std::array<SahData, numSlots>& sahModels,
                        std::array<ModMatrixData, numBlocks>& matrixRows,
                        MidiTrigData& trigModel,
                        juce::ValueTree keyMapTree,
                        MidiRecData& recModel);
    ~VuvEDO2_MainEngine() override;

    using OrvAudioProcBase::processBlock;

    void prepare (juce::dsp::ProcessSpec& newSpec) override;
    void reset() override;

    void processBlock (juce::MidiBuffer& midiIn,
                       juce::MidiBuffer& midiOut,
                       OrvRootScaleHandler& scale,
                       std::array<ModDisplayPair, 4>& modDisplayValues,
                       std::vector<std::tuple<int, int>>& transposeKeys,
                       std::tuple<int, int>& bcKey,
                       juce::Optional<juce::AudioPlayHead::PositionInfo>& position,
                       int& numSamples) override;

    // Message thread: the channel is stored as given and limited to 1..16 when notes are sent.
    void setMidiCH (int channel) noexcept;
    void setCubaseFlag() noexcept;

    OrvSeqCol2_RecorderEngine& getRecorder() noexcept { return recorder; }
    VuvEDO2_ModEngine& getModEngine() noexcept { return *modEngine; }

    // Makes the random blocks, directions and probabilities repeatable.
    void setRandomSeed (juce::int64 seed);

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

    void checkBpmChange (const juce::AudioPlayHead::PositionInfo& position);
    void prepareSeqStart (const juce::AudioPlayHead::PositionInfo& position, Transport& t, int& n);
    void processMasterClock (Transport& t, int& wrapSample, int n);
    void resetAfterStop();
    void playBlock (const BcStepInfo& info, const Transport& t, OrvRootScaleHandler& scale, int channel, int n);
    void playBlockEngine (int block, BcStepInfo& info, const Transport& t, OrvRootScaleHandler& scale, int octave,
                          int transpose, int order, float swing, int numSamples);
    void playNote (TrigNoteData note, int channel, int n);
    bool checkTieNote (const TrigNoteData& newNote, int& stepSample);
    void endHeldNotesBefore (int sample);
    void noteOffProcess (int n);
    template <typename EndsNow>
    void keepHeldNotesUnless (EndsNow endsNow);
    void createNoteOffForHoldingNotes (int n);
    void createNoteOffForSlurNote (int n);
    void sendNoteOff (const TrigNoteData& note, int sample);
    void appendHeldNote (const TrigNoteData& note, int n);
    void sendNoteOn (const TrigNoteData& note, int velocity, int sample, int n);
    void sendDeferredNoteOns (int n);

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
    juce::AudioBuffer<float> modSignalStorage;
    juce::dsp::AudioBlock<float> modSignalBlock;
    ModMatrixDataHandler matrixHandler;
    std::array<ModAssignmentList, numBlocks> blkModLists;
    ModAssignmentList globalModList { ModAssignmentList::Kind::globalValues };
    ModAssignmentList pbModList { ModAssignmentList::Kind::pitchBend };
    ModAssignmentList ccModList { ModAssignmentList::Kind::controlChange };
    OrvSeqCol2_RecorderEngine recorder;
    MidiRecData& recModel;

    // Everything of one host block is made here in the engines' own time, which starts at the
    // block's first sample or, on a start held back to a whole beat, at that beat's sample.
    juce::MidiBuffer localOut;

    // A note-on that falls one sample past the end of a host block goes out at the start of the next.
    struct DeferredNoteOn
    {
        int channel, note, velocity, sample;
    };
    std::array<DeferredNoteOn, 64> deferredNoteOns {}, deferredSentThisBlock {};
    int numDeferredNoteOns = 0, numDeferredSentThisBlock = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VuvEDO2_MainEngine)
};
