/*
 * Builds the table that gives each host parameter index its id, display name, value range and
 * default. Constant lists of rows and numbered families describe each group once, and
 * makeMyParamProfiles writes them at a base index for every block, modulator slot and matrix row,
 * adding the group's number to each id and name. setRow stores one entry in four parallel arrays
 * sized to numParams, and the getters read those arrays by index.
 */
#include "params/VuvEDO2_ParamProfile.h"

#include <initializer_list>

namespace
{
// Used as the range interval: 1 snaps a parameter to whole numbers, 0 lets it take any value
// between 0 and end.
constexpr float stepped = 1.0f;
constexpr float continuous = 0.0f;

using namespace ParamLayout;

// One row; offset is relative to its group's first index, id and name follow the group's prefixes.
struct Row
{
    int offset;
    const char* id;
    const char* name;
    // Every range starts at 0 and ends at end; defVal is a plain value in that range, not a
    // normalised one, as global_oct's default of 2 in 0..4 shows.
    float end, interval, defVal;
};

// Rows numbered 1..count at offset, offset + 1, ...; the number is appended to id and name unpadded.
struct Family
{
    int offset, count;
    const char* id;
    const char* name;
    float end, interval, defVal;
};

// Family offsets are relative to each block's base: with offset 4, step 1 of the pitch family
// lands at base + 4 and step 8 at base + 11.
const std::initializer_list<Family> blockStepFamilies {
    { 4, stepsPerBlock, "pitch_stp", "Step Pitch", 11.0f, stepped, 0.0f },
    { 12, stepsPerBlock, "onoff_stp", "Step OnOff", 1.0f, stepped, 1.0f },
    { 20, stepsPerBlock, "tie_stp", "Step Tie", 1.0f, stepped, 0.0f },
    { 28, stepsPerBlock, "oct_stp", "Step Oct", 4.0f, stepped, 2.0f },
    { 36, stepsPerBlock, "vel_stp", "Step Velo", 1.0f, continuous, 0.945f },
    { 44, stepsPerBlock, "gate_stp", "Step Gate", 1.0f, continuous, 0.5f },
    { 52, stepsPerBlock, "prob_stp", "Step Prob", 1.0f, continuous, 1.0f },
    { 60, stepsPerBlock, "shift_stp", "Step Shift", 1.0f, continuous, 0.5f },
    { 68, stepsPerBlock, "lock_stp", "Step Lock", 1.0f, stepped, 0.0f },
};

// Rows outside the repeated groups, at their absolute index.
const std::initializer_list<Row> fixedRows {
    { firstScale, "scaler_mode", "Scale Mode", 1.0f, stepped, 0.0f },
    { firstScale + 1, "scaler_n_root", "Scale Norm Root", 11.0f, stepped, 0.0f },
    { firstScale + 2, "scaler_n_shift", "Scale Norm Shift", 1.0f, stepped, 0.0f },
    { firstScale + 3, "scaler_n_scale", "Scale Norm Scale", 25.0f, stepped, 0.0f },
    { globalOctave, "global_oct", "Global Octave", 4.0f, stepped, 2.0f },
    { globalSwing, "global_swg", "Global Swing", 2.0f, continuous, 1.0f },
    { transposeMidi, "transp_miditp", "Transposer Midi OnOff", 1.0f, stepped, 0.0f },
    { transpose, "transp_tp", "Transposer Transp", 24.0f, stepped, 12.0f },
    { transposeOrder, "transp_order", "Transposer Order", 1.0f, stepped, 0.0f },
    { midiTrigOnOff, "mtrig_onoff", "Midi Trig OnOff", 1.0f, stepped, 0.0f },
    { midiTrigMode, "mtrig_mode", "Midi Trig Mode", 1.0f, stepped, 0.0f },
    { firstChainer, "bc_onoff", "BC OnOff", 1.0f, stepped, 1.0f },
    { chainerDirection, "bc_seqdir", "BC SEQ Dir", 5.0f, stepped, 0.0f },
    { chainerSize, "bc_seqsize", "BC SEQ Size", 63.0f, stepped, 7.0f },
    { chainerSpeed, "bc_seqspd", "BC SEQ Speed", 6.0f, stepped, 0.0f },
    { chainerSnap, "bc_seqsnap", "BC SEQ Snap", 7.0f, stepped, 0.0f },
    { recordLength, "record_leng", "Record Leng", 128.0f, stepped, 0.0f },
};

// Gives the ids scaler_c_b1 to scaler_c_b12 at firstScaleCustomKey onwards, all defaulting to 1.
const std::initializer_list<Family> fixedFamilies {
    { firstScaleCustomKey, 12, "scaler_c_b", "Scaler Custom B", 1.0f, stepped, 1.0f },
    { firstChainerStepSnap, chainerSteps, "bc_stpsnap", "BC Step Snap", 8.0f, stepped, 0.0f },
};

// Offsets 11..18 and 37..132 are left free here; slotFamilies fills exactly those, so each slot's
// rows and families together cover offsets 0..141.
const std::initializer_list<Row> slotRowList {
    { 0, "activeeng", "Active Engine", 4.0f, stepped, 0.0f },
    { 1, "smth", "Smooth", 1.0f, continuous, 0.0f },
    { 2, "lfo_wave", "LFO Wave", 7.0f, stepped, 0.0f },
    { 3, "lfo_rate", "LFO Rate", 1.0f, continuous, 0.5f },
    { 4, "lfo_ratesync", "LFO RateSync", 1.0f, stepped, 0.0f },
    { 5, "lfo_ph", "LFO Phase", 1.0f, continuous, 0.0f },
    { 6, "lfo_phinv", "LFO PhaseInv", 1.0f, stepped, 0.0f },
    { 7, "lfo_offst", "LFO Offset", 1.0f, continuous, 0.5f },
    { 8, "lfo_jit", "LFO Jitter", 1.0f, continuous, 0.0f },
    { 9, "lfo_sat", "LFO Saturetion", 1.0f, stepped, 0.0f },
    { 10, "lfo_squ", "LFO Square", 1.0f, stepped, 0.0f },
    { 19, "plfo_raterngonoff", "PLFO RRng", 1.0f, stepped, 0.0f },
    { 20, "plfo_raterngmin", "PLFO RRngMin", 1.0f, continuous, 0.0f },
    { 21, "plfo_raterngmax", "PLFO RRngMax", 1.0f, continuous, 1.0f },
    { 22, "plfo_phrngonoff", "PLFO PRng", 1.0f, stepped, 0.0f },
    { 23, "plfo_phrngmin", "PLFO PRngMin", 1.0f, continuous, 0.0f },
    { 24, "plfo_phrngmax", "PLFO PRngMax", 1.0f, continuous, 1.0f },
    { 25, "plfo_rate", "PLFO Rate", 1.0f, continuous, 0.5f },
    { 26, "plfo_sync", "PLFO Sync", 1.0f, stepped, 0.0f },
    { 27, "plfo_ph", "PLFO Phase", 1.0f, continuous, 0.0f },
    { 28, "plfo_phinv", "PLFO PhaseInv", 1.0f, stepped, 0.0f },
    { 29, "plfo_sat", "PLFO Saturetion", 1.0f, stepped, 0.0f },
    { 30, "plfo_squ", "PLFO Square", 1.0f, stepped, 0.0f },
    { 31, "slfo_wave", "SLFO Wave", 13.0f, stepped, 13.0f },
    { 32, "slfo_spd", "SLFO Spd", 24.0f, stepped, 9.0f },
    { 33, "slfo_start", "SLFO Start", 15.0f, stepped, 0.0f },
    { 34, "slfo_size", "SLFO Size", 15.0f, stepped, 15.0f },
    { 35, "slfo_swg", "SLFO Swg", 1.0f, continuous, 0.5f },
    { 36, "slfo_stepratemode", "SLFO StepRate Mode", 1.0f, stepped, 0.0f },
    { 133, "gradix_frate", "Gradix Rate", 1.0f, continuous, 0.5f },
    { 134, "gradix_srate", "Gradix SyncRate", 27.0f, stepped, 12.0f },
    { 135, "gradix_sync", "Gradix Sync", 1.0f, stepped, 0.0f },
    { 136, "sah_srcwave", "S&H Wave", 7.0f, stepped, 0.0f },
    { 137, "sah_srcrate", "S&H Src Rate", 1.0f, continuous, 0.5f },
    { 138, "sah_srcsync", "S&H Src Sync", 1.0f, stepped, 0.0f },
    { 139, "sah_srcph", "S&H Src Ph", 1.0f, continuous, 0.0f },
    { 140, "sah_dstrate", "S&H Dst Rate", 1.0f, continuous, 0.5f },
    { 141, "sah_dstsync", "S&H Dst Sync", 1.0f, stepped, 0.0f },
};

// The step LFO's wave steps share their name with the slot's wave row, told apart by the number.
const std::initializer_list<Family> slotFamilies {
    { 11, 8, "plfo_wp", "PLFO Prob", 1.0f, continuous, 0.5f },
    { 37, 16, "slfo_w", "SLFO Wave", 12.0f, stepped, 0.0f },
    { 53, 16, "slfo_vl", "SLFO Val", 1.0f, continuous, 0.0f },
    { 69, 16, "slfo_lk", "SLFO Lock", 1.0f, stepped, 0.0f },
    { 85, 16, "slfo_on", "SLFO OnOff", 1.0f, stepped, 1.0f },
    { 101, 16, "slfo_m1_r", "SLFO Mode1 Rate", 25.0f, stepped, 0.0f },
    { 117, 16, "slfo_m2_r", "SLFO Mode2 Rate", 1.0f, continuous, 0.5f },
};

// The ids start with an underscore because the matrix prefix, such as "modmx3", has no trailing
// one, which gives modmx3_src.
const std::initializer_list<Row> matrixRowList {
    { 0, "_src", "Source", 4.0f, stepped, 0.0f },   { 1, "_trg", "Target", 232.0f, stepped, 0.0f },
    { 2, "_dep", "Depth", 1.0f, continuous, 0.5f }, { 3, "_min", "Min", 1.0f, continuous, 0.0f },
    { 4, "_rng", "Range", 1.0f, continuous, 1.0f },
};
}

VuvEDO2_ParamProfile::VuvEDO2_ParamProfile() { makeMyParamProfiles(); }

// Can be called again: it clears all four lists and rebuilds them in full. nonAutomatableList is
// cleared too.
void VuvEDO2_ParamProfile::makeMyParamProfiles()
{
    paramIDList.clear();
    paramNameList.clear();
    valRangeList.clear();
    defValList.clear();
    nonAutomatableList.clear();

    // Sizing first makes each later set replace the entry at its index instead of appending to the
    // array. An index no row writes keeps an empty id and name, the default range and 0.
    paramIDList.resize (numParams);
    paramNameList.resize (numParams);
    valRangeList.resize (numParams);
    defValList.resize (numParams);

    // Each row goes to base + offset, with the group's prefixes put in front of its id and name.
    auto writeRows = [this] (int base, const juce::String& idPrefix, const juce::String& namePrefix,
                             const std::initializer_list<Row>& rows)
    {
        for (const auto& r : rows)
            setRow (base + r.offset, idPrefix + r.id, namePrefix + r.name, r.end, r.interval, r.defVal);
    };

    // Number n of a family goes to base + offset + n - 1. For block 2, pitch step 3 becomes index
    // paramsPerBlock + 6 with id "blk2_pitch_stp3" and name "Blk2 Step Pitch3".
    auto writeFamilies = [this] (int base, const juce::String& idPrefix, const juce::String& namePrefix,
                                 const std::initializer_list<Family>& families)
    {
        for (const auto& f : families)
            for (int number = 1; number <= f.count; ++number)
                setRow (base + f.offset + number - 1, idPrefix + f.id + juce::String (number),
                        namePrefix + f.name + juce::String (number), f.end, f.interval, f.defVal);
    };

    for (int n = 1; n <= numBlocks; ++n)
    {
        // Blocks follow one another from index 0, each paramsPerBlock wide.
        const auto base = paramsPerBlock * (n - 1);
        const auto idPrefix = "blk" + juce::String (n) + "_";
        const auto namePrefix = "Blk" + juce::String (n) + " ";
        // Only block 1's divide, size and snapshot names carry the "SEQ " tag; its direction name does not.
        const auto headPrefix = (n == 1 ? "SEQ " : "") + namePrefix;

        writeRows (base, idPrefix, namePrefix, { { 0, "seqdir", "SeqDir", 3.0f, stepped, 0.0f } });
        // For block 1 this gives "SEQ Blk1 Divide"; for block 2 it gives "Blk2 Divide".
        writeRows (base, idPrefix, headPrefix,
                   {
                       { 1, "seqdiv", "Divide", 3.0f, stepped, 0.0f },
                       { 2, "seqsize", "Size", 7.0f, stepped, 3.0f },
                       { 3, "snap", "Snap", 7.0f, stepped, 0.0f },
                   });
        writeFamilies (base, idPrefix, namePrefix, blockStepFamilies);
    }

    // Empty prefixes, because these rows and families carry absolute indices and full ids.
    writeRows (0, {}, {}, fixedRows);
    writeFamilies (0, {}, {}, fixedFamilies);

    // The defaults cycle through 0, 1, 2, 3: step 1 gets 0, step 4 gets 3, step 5 gets 0 again and
    // step 6 gets 1.
    for (int s = 1; s <= chainerSteps; ++s)
        setRow (firstChainerStepBlock + s - 1, "bc_stpblk" + juce::String (s), "BC Step Blk" + juce::String (s), 10.0f,
                stepped, (float) ((s - 1) % 4));

    for (int m = 1; m <= numModSlots; ++m)
    {
        // Slot m starts paramsPerModulatorSlot * (m - 1) past firstModulator, and its ids take the
        // form "mod2_lfo_rate".
        const auto base = firstModulator + paramsPerModulatorSlot * (m - 1);
        const auto idPrefix = "mod" + juce::String (m) + "_";
        const auto namePrefix = "Mod" + juce::String (m) + " ";
        writeRows (base, idPrefix, namePrefix, slotRowList);
        writeFamilies (base, idPrefix, namePrefix, slotFamilies);
    }

    // The names read "ModMatrix1 Source", with a space after the number, while the ids have none.
    for (int r = 1; r <= numMatrixRows; ++r)
        writeRows (firstMatrixRow + paramsPerMatrixRow * (r - 1), "modmx" + juce::String (r),
                   "ModMatrix" + juce::String (r) + " ", matrixRowList);
}

void VuvEDO2_ParamProfile::setRow (int index, const juce::String& id, const juce::String& name, float end,
                                   float interval, float defVal)
{
    paramIDList.set (index, id);
    paramNameList.set (index, name);
    // The skew of 1 keeps the range linear, so the normalised value is the plain value divided by
    // end.
    valRangeList.set (index, juce::NormalisableRange<float> (0.0f, end, interval, 1.0f));
    defValList.set (index, defVal);
}

juce::String VuvEDO2_ParamProfile::getParamID (int index) const { return paramIDList[index]; }
juce::String VuvEDO2_ParamProfile::getParamName (int index) const { return paramNameList[index]; }
juce::NormalisableRange<float> VuvEDO2_ParamProfile::getValRange (int index) const { return valRangeList[index]; }
float VuvEDO2_ParamProfile::getDefVal (int index) const { return defValList[index]; }
