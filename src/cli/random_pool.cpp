/*
 * Fills a key pool from std::random_device, taking four bytes from each word, lowest byte first;
 * the pool's size must be a multiple of four.
 */
#include "cli/random_pool.h"

#include <random>

namespace vexmal::cli {

KeyBytes SystemRandomPool() {
    std::random_device source;
    KeyBytes pool{};
    for (std::size_t n = 0; n < pool.size(); n += 4) {
        const unsigned int word = source();
        for (std::size_t b = 0; b < 4; ++b) {
            pool[n + b] = static_cast<std::uint8_t>(word >> (8 * b));
        }
    }
    return pool;
}

}  // namespace vexmal::cli
