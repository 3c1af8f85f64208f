#pragma once

// What a modulation assignment moves, as the matrix handler decodes a row's target. The block
// lists carry codes 1..11, the global list 12 and 13.
enum BlkModTarget : int
{
    blkModPitch = 1,
    blkModOnOff = 2,
    blkModSlur = 3,
    blkModOctave = 4,
    blkModVelocity = 5,
    blkModGate = 6,
    blkModProbability = 7,
    blkModNone = 8,
    blkModDirection = 9,
    blkModSwing = 10,
    blkModStepPosition = 11,
    blkModGlobalOctave = 12,
    blkModTranspose = 13
};
