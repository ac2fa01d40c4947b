#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/assert.h"

namespace vexmal {

using KeyBytes = std::array<std::uint8_t, 256>;

// RC4's schedule and output step with two changes that password keys depend on: the key is
// always 256 bytes (never repeated cyclically), and the output's first index continues from
// the schedule's final running sum instead of starting at 0.
class KeystreamGenerator {
  public:
    void Schedule(const KeyBytes& key);
    std::uint8_t NextByte();
    // A draw modulo m: the small values' slight bias is part of the behaviour.
    int NextModulo(int m) {
        VEXMAL_ASSERT(m > 0);
        return NextByte() % m;
    }

  private:
    std::array<std::uint8_t, 256> s_{};
    std::uint8_t x_ = 0;
    std::uint8_t y_ = 0;
};

// The first 256 bytes of a Windows-1252 text, padded with zero bytes.
KeyBytes PasswordKey(std::string_view windows1252Text);

}  // namespace vexmal
