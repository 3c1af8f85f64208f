#pragma once

#include "processor/PluginProcessor.h"

// Chainer snapshot keys from `firstChainerKey` and transpose keys from `firstTransposeKey` while this
// lives; the key map is the settings' own, which the processors of one test process share, so it goes back
// as it was.
class ScopedKeyMap
{
public:
    ScopedKeyMap (Vuvedo2AudioProcessor& processor, int firstChainerKey, int firstTransposeKey = 60)
        : p (processor)
        , savedChainerKey (processor.getMidiMapTree().getProperty ("midimap_bc"))
        , savedTransposeKey (processor.getMidiMapTree().getProperty ("midimap_tp"))
    {
        p.getMidiTrigData().midiBcOn = true;
        p.getMidiMapTree().setProperty ("midimap_bc", firstChainerKey, nullptr);
        p.getMidiMapTree().setProperty ("midimap_tp", firstTransposeKey, nullptr);
    }

    ~ScopedKeyMap()
    {
        p.getMidiMapTree().setProperty ("midimap_bc", savedChainerKey, nullptr);
        p.getMidiMapTree().setProperty ("midimap_tp", savedTransposeKey, nullptr);
    }

private:
    Vuvedo2AudioProcessor& p;
    const juce::var savedChainerKey, savedTransposeKey;
};

// Every chainer snapshot but the first, and every snapshot but the first of block 1, gets values of its
// own, so that values moved from one snapshot into another show.
inline void giveSnapshotsValuesOfTheirOwn (Vuvedo2AudioProcessor& p)
{
    for (int k = 1; k < ParamLayout::numSnapshots; ++k)
    {
        auto& chainer = p.getBcData().snaps[(size_t) k];
        chainer.seqSize = 10 + k;
        for (int i = 0; i < BcSnapshot::numSteps; ++i)
            chainer.stpBlk[(size_t) i] = (i + k) % (BcSnapshot::maxStpBlk + 1);

        for (int i = 0; i < BlkSnapshot::numSteps; ++i)
            p.getBlkData (0).snapshots[(size_t) k].pitch[(size_t) i] = (i + k) % (BlkSnapshot::maxPitch + 1);
    }
}
