#pragma once

#include <cstdio>
#include <cstdlib>

// VEXMAL_ASSERT(condition) checks what only a bug in the calling code can break (an index
// out of its range, a slot or choice that does not exist), never what a file, an option or the
// user can bring: those stay a status and a message. Active in Debug builds and in the
// sanitizer build, where a failure prints file, line and condition to stderr and aborts; in
// release builds the condition is compiled, so that it keeps up with the code, but never run.
// VEXMAL_ASSERTIONS is 1 where the checks run, 0 where they do not.
#ifndef VEXMAL_ASSERTIONS
#ifdef NDEBUG
#define VEXMAL_ASSERTIONS 0
#else
#define VEXMAL_ASSERTIONS 1
#endif
#endif

namespace vexmal {

[[noreturn]] inline void AssertionFailed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: assertion failed: %s\n", file, line, condition);
    std::abort();
}

}  // namespace vexmal

#if VEXMAL_ASSERTIONS
#define VEXMAL_ASSERT(condition) \
    ((condition) ? static_cast<void>(0) : ::vexmal::AssertionFailed(#condition, __FILE__, __LINE__))
#else
#define VEXMAL_ASSERT(condition) static_cast<void>(sizeof(!(condition)))
#endif
