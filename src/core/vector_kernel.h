#pragma once

namespace vexmal {

// The ways the vector paths (the batch path, the command line's text) run: portable code, or on
// x86 processors that have them, byte shuffles in 16-byte (SSSE3) or 32-byte (AVX2) registers.
// Each path takes the fastest this processor has, chosen when it runs, so a build needs no flag
// for the processor; every way gives the same bytes.
enum class VectorKernel { Portable, Ssse3, Avx2 };
bool VectorKernelAvailable(VectorKernel kernel);
VectorKernel FastestVectorKernel();

}  // namespace vexmal
