/*
 * Builds, outside a processor, one global modulation model and four models of each modulator kind.
 * Each model makes its parameter map as soon as the struct is constructed, so a test can read any
 * slot's parameters without further set-up.
 */
#pragma once

#include "modulation/GrxData.h"
#include "modulation/LfoData.h"
#include "modulation/ModGlobalData.h"
#include "modulation/ProbLfoData.h"
#include "modulation/SahData.h"
#include "modulation/StepLfoData.h"

#include <array>

// The modulator slots' data models with their ids, built as the processor builds them.
struct ModSlotModels
{
    ModGlobalData global;
    std::array<LfoData, 4> lfo;
    std::array<ProbLfoData, 4> plfo;
    std::array<StepLfoData, 4> slfo;
    std::array<GrxData, 4> grx;
    std::array<SahData, 4> sah;

    ModSlotModels()
    {
        global.createParamMap();

        // Slots count from 0 here, so each model's map is made for the same index as its place in
        // its array.
        for (int s = 0; s < 4; ++s)
        {
            lfo[(size_t) s].createParamMap (s);
            plfo[(size_t) s].createParamMap (s);
            slfo[(size_t) s].createParamMap (s);
            grx[(size_t) s].createParamMap (s);
            sah[(size_t) s].createParamMap (s);
        }
    }
};
