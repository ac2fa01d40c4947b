/*
 * Produces a byte stream from a 256-byte key: Schedule has to run first to shuffle s_, and each
 * NextByte then moves the indices and the table on, so equal keys give equal streams.
 */
#include "core/keystream.h"

#include <algorithm>
#include <utility>

namespace vexmal {

void KeystreamGenerator::Schedule(const KeyBytes& key) {
    for (int n = 0; n < 256; ++n) s_[n] = static_cast<std::uint8_t>(n);
    x_ = 0;
    y_ = 0;
    for (int n = 0; n < 256; ++n) {
        // The cast keeps the sum modulo 256, a valid index: 200 + 100 becomes 44.
        x_ = static_cast<std::uint8_t>(x_ + s_[n] + key[n]);
        std::swap(s_[n], s_[x_]);
    }
}

std::uint8_t KeystreamGenerator::NextByte() {
    x_ = static_cast<std::uint8_t>(x_ + 1);
    y_ = static_cast<std::uint8_t>(y_ + s_[x_]);
    std::swap(s_[x_], s_[y_]);
    return s_[static_cast<std::uint8_t>(s_[x_] + s_[y_])];
}

KeyBytes PasswordKey(std::string_view windows1252Text) {
    KeyBytes key{};
    const std::size_t length = std::min<std::size_t>(windows1252Text.size(), key.size());
    for (std::size_t n = 0; n < length; ++n) key[n] = static_cast<std::uint8_t>(windows1252Text[n]);
    return key;
}

}  // namespace vexmal
