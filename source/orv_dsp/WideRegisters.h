#pragma once

namespace orv::orvdsp
{

#if defined(__GNUC__) && defined(__x86_64__)
#define ORV_WIDE_REGISTERS 1

// Whether the processor has eight floats or four doubles to a register (AVX2), found once at
// start-up. Loops compiled for them with __attribute__ ((target ("avx2"))) do the same operations
// in the same order as their plain versions, without fused multiply-adds, so results stay the same.
inline const bool hasWideRegisters = []
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2") != 0;
}();
#else
#define ORV_WIDE_REGISTERS 0
#endif

} // namespace orv::orvdsp
