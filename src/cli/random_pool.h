#pragma once

#include "core/keystream.h"

namespace vexmal::cli {

// 256 bytes of the operating system's random source, for the keys made without a password.
KeyBytes SystemRandomPool();

}  // namespace vexmal::cli
