#pragma once

// Where each group of the 1373 host parameters sits in the parameter table.
namespace ParamLayout
{
constexpr int numBlocks = 8;
constexpr int paramsPerBlock = 76;
constexpr int numBlockParams = numBlocks * paramsPerBlock;
constexpr int blockSnapOffset = 3;

constexpr int firstScale = 608;
constexpr int lastScale = 623;
constexpr int globalOctave = 624;
constexpr int globalSwing = 625;
constexpr int transpose = 627;
constexpr int transposeOrder = 628;

constexpr int firstChainer = 631;
constexpr int firstChainerStepBlock = 632;
constexpr int firstChainerStepSnap = 696;
constexpr int chainerSize = 761;
constexpr int chainerSnap = 763;

constexpr int firstModulator = 764;
constexpr int paramsPerModulatorSlot = 142;
constexpr int firstMatrixRow = 1332;
constexpr int paramsPerMatrixRow = 5;
constexpr int recordLength = 1372;
} // namespace ParamLayout
