#pragma once

#include "params/OrvParamRandomizer.h"
#include "params/OrvSharedTreeProperties.h"
#include "params/OrvSnapshotParamSource.h"
#include "params/OrvValueTreeHandler.h"

#include <array>
#include <functional>
#include <utility>
#include <vector>

// The processor's parameter base: builds the parameter state and its "uistate" and "MidiBc" trees,
// keeps undo, and is the processor's multi-timer and parameter listener.
class OrvParamBase : public OrvValueTreeHandler,
                     public juce::MultiTimer,
                     public juce::AudioProcessorValueTreeState::Listener
{
public:
    OrvParamBase();
    ~OrvParamBase() override;

    juce::AudioProcessorValueTreeState* getValueTreeState() override;
    virtual void setMidiCh (int channel);
    void timerCallback (int timerId) override;

    // Registers the 1373 parameters on the parameter state handed over before and builds the trees.
    void makeMyParamState();

    void initializeAllParamValues();
    void undo();
    void redo();

    void mainTabIndexIsChanged (int tabIndex);
    void modTabIndexIsChanged (int tabIndex);
    void setScaleLockState (bool locked);
    void setBcAutoScrollState (bool on);
    void setMwToMslider (bool on);
    void setViewPortVisibleXFactor (int view, double fraction);
    void setOctLockState (bool locked);
    void setSwgLockState (bool locked);
    void setRndRange (int row, float range);

    // A stored "rndrange" as the knobs show it and the randomiser uses it: 0..1, 1 when missing or no number.
    static double rndRangeValue (const juce::var& stored);

    // The "uistate" tree belongs to the message thread; its properties are read and written on any thread
    // (the host's state calls) through the two calls below, and the tree follows on the message thread.
    juce::ValueTree getUiStateTree() const;
    juce::var getUiStateProperty (const juce::Identifier& name) const;
    bool hasUiStateProperty (const juce::Identifier& name) const;
    void setUiStateProperty (const juce::Identifier& name, const juce::var& value);

    // Block and chainer edits. Each randomise, clear and rotate call is one undo step;
    // the snapshot loads join whatever transaction is open.
    void blkParamRndRst (int block, int kind, int mode);
    void getBlkLockState (int block, int count, std::vector<bool>& locks) const;
    void getBlkParamVal (int first, int count, const std::vector<bool>& locks, std::vector<float>& values) const;
    void bcRndRst (int mode);
    void blkRotate (int block, int direction);
    void bcRotate (int direction);
    // The block's model gives its values by block-relative offset, the chainer's from its first step's block choice.
    void blkSnapChanged (int block, int snapshot, const OrvSnapshotParamSource& model);
    void bcSnapChanged (int snapshot, const OrvSnapshotParamSource& model);

    // Step-LFO edits over a slot's step window; each call is one undo step.
    void rndrstStepLfoParam (int slot, int row, int mode);
    void rotStepLfoParam (int slot, int direction);

    struct UiStateDefault
    {
        juce::Identifier name;
        double defaultValue;
        bool storedAsInteger;
    };

    // Defaults of the block row kinds 0..6, then of the step-LFO wave, on/off, mode-1 and mode-2 rate rows.
    static constexpr std::array<float, 11> rndRstResetValues { 0.0f, 1.0f, 2.0f, 0.945f, 0.5f, 1.0f,
                                                               0.5f, 0.0f, 1.0f, 0.0f,   0.5f };

    // Per step-LFO slot: start, size, step rate mode, first wave, on/off, mode-1 and mode-2 rate step.
    static constexpr std::array<std::array<int, 7>, 4> stepLfoParamIndexes { {
        { 797, 798, 800, 801, 849, 865, 881 },
        { 939, 940, 942, 943, 991, 1007, 1023 },
        { 1081, 1082, 1084, 1085, 1133, 1149, 1165 },
        { 1223, 1224, 1226, 1227, 1275, 1291, 1307 },
    } };

    // Per step-LFO slot, the first step of its rows wave, level, lock, on/off, mode-1 and mode-2 rate.
    static constexpr std::array<std::array<int, 6>, 4> stepLfoRowIndexes { {
        { 801, 817, 833, 849, 865, 881 },
        { 943, 959, 975, 991, 1007, 1023 },
        { 1085, 1101, 1117, 1133, 1149, 1165 },
        { 1227, 1243, 1259, 1275, 1291, 1307 },
    } };

    static constexpr std::array<int, 8> blkSizeParamIndexes { 2, 78, 154, 230, 306, 382, 458, 534 };
    static constexpr std::array<int, 8> blkSnapParamIndexes { 3, 79, 155, 231, 307, 383, 459, 535 };
    static constexpr std::array<int, 8> blkFirstStepParamIndexes { 4, 80, 156, 232, 308, 384, 460, 536 };
    static constexpr std::array<int, 8> blkLockParamIndexes { 68, 144, 220, 296, 372, 448, 524, 600 };

    // Block-relative offsets that a snapshot fills, in writing order: all but the snapshot choice and the locks.
    static constexpr std::array<int, 67> blkCopyParamIndexes = []
    {
        std::array<int, 67> offsets {};
        offsets[0] = 0;
        offsets[1] = 1;
        offsets[2] = 2;
        for (size_t i = 3; i < offsets.size(); ++i)
            offsets[i] = (int) i + 1;
        return offsets;
    }();

protected:
    // Held while "MidiBc" is read or written: the host's state calls do both on their own threads.
    juce::CriticalSection midiBcLock;

    // The "uistate" attributes of the session XML, in the order written.
    const std::vector<UiStateDefault> uiStateDefaults;

    // Random sources of the edit operations, seeded from the system's randomness.
    juce::Random editRandom;
    OrvParamRandomizer paramRandomizer;

    // Undo and redo run their step through this; a processor lets it run only once no snapshot load is
    // pending, since an undo in that gap would write one snapshot's values into another.
    virtual void runUndoStep (const std::function<void()>& step);

private:
    OrvSharedTreeProperties uiStateProperties;

    float getParamValue (int index) const;
    float getBlkRndRange (int kind) const;
    void rotateParamValues (const std::array<int, 64>& indexes, int count, int direction);

    JUCE_DECLARE_NON_COPYABLE (OrvParamBase)
};
