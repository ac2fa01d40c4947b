#pragma once

namespace vexmal::testing_support {

// How long a test waits for what a timer, a worker thread or the window system brings about.
// A wait ends as soon as its condition holds, so the limit costs nothing on a fast machine; it
// is long enough for a sanitizer build on two busy cores.
inline constexpr int kWaitLimitMs = 60'000;

}  // namespace vexmal::testing_support
