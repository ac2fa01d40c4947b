/*
 * Asks the running processor which vector kernels it supports and picks the widest, falling back
 * to portable code.
 */
#include "core/vector_kernel.h"

#include <initializer_list>

namespace vexmal {

bool VectorKernelAvailable(VectorKernel kernel) {
    switch (kernel) {
        case VectorKernel::Portable:
            return true;
#if defined(__x86_64__) || defined(__i386__)
        case VectorKernel::Ssse3:
            __builtin_cpu_init();
            return __builtin_cpu_supports("ssse3");
        case VectorKernel::Avx2:
            __builtin_cpu_init();
            return __builtin_cpu_supports("avx2");
#endif
        // Off x86 the two cases above are not compiled, so Ssse3 and Avx2 land here.
        default:
            return false;
    }
}

VectorKernel FastestVectorKernel() {
    for (VectorKernel kernel : {VectorKernel::Avx2, VectorKernel::Ssse3}) {
        if (VectorKernelAvailable(kernel)) return kernel;
    }
    return VectorKernel::Portable;
}

}  // namespace vexmal
