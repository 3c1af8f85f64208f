#pragma once

// The product's sizes and where each group of the 1373 host parameters sits in the parameter table:
// the one place they are written. The table, the models and the engines take them from here.
namespace ParamLayout
{
constexpr int numBlocks = 8;
constexpr int stepsPerBlock = 8;
constexpr int numSnapshots = 8; // of every block and of the chainer
constexpr int chainerSteps = 64;
constexpr int numModSlots = 4;
constexpr int stepLfoSteps = 16;
constexpr int numMatrixRows = 8;

// A block: direction, divide, size and snapshot, then nine rows of steps (pitch, on/off, tie, octave,
// velocity, gate, probability, shift, lock).
constexpr int blockSnapOffset = 3;
constexpr int blockFirstStepOffset = 4;
constexpr int blockStepRows = 9;
constexpr int paramsPerBlock = blockFirstStepOffset + blockStepRows * stepsPerBlock;
constexpr int numBlockParams = numBlocks * paramsPerBlock;

// The scale: mode, root, shift and scale of the normal mode, then the custom mode's twelve keys.
constexpr int firstScale = numBlockParams;
constexpr int firstScaleCustomKey = firstScale + 4;
constexpr int lastScale = firstScaleCustomKey + 11;

constexpr int globalOctave = lastScale + 1;
constexpr int globalSwing = globalOctave + 1;
constexpr int transposeMidi = globalSwing + 1;
constexpr int transpose = transposeMidi + 1;
constexpr int transposeOrder = transpose + 1;
constexpr int midiTrigOnOff = transposeOrder + 1;
constexpr int midiTrigMode = midiTrigOnOff + 1;

// The chainer: on/off, each step's block, each step's snapshot, direction, size, speed, snapshot.
constexpr int firstChainer = midiTrigMode + 1;
constexpr int firstChainerStepBlock = firstChainer + 1;
constexpr int firstChainerStepSnap = firstChainerStepBlock + chainerSteps;
constexpr int chainerDirection = firstChainerStepSnap + chainerSteps;
constexpr int chainerSize = chainerDirection + 1;
constexpr int chainerSpeed = chainerSize + 1;
constexpr int chainerSnap = chainerSpeed + 1;
constexpr int paramsOfChainer = chainerSnap - firstChainer + 1;

constexpr int firstModulator = chainerSnap + 1;
constexpr int paramsPerModulatorSlot = 142;
constexpr int firstMatrixRow = firstModulator + numModSlots * paramsPerModulatorSlot;
constexpr int paramsPerMatrixRow = 5;
constexpr int recordLength = firstMatrixRow + numMatrixRows * paramsPerMatrixRow;
constexpr int numParams = recordLength + 1;

// Hosts and saved sessions address parameters by index: no group may ever move.
static_assert (paramsPerBlock == 76 && firstScale == 608 && globalOctave == 624 && firstChainer == 631
               && chainerSnap == 763 && firstModulator == 764 && firstMatrixRow == 1332 && numParams == 1373);
} // namespace ParamLayout
