#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/language.h"
#include "core/machine.h"

namespace vexmal::cli {

// What `crack --shard` writes after the key and the text, and `crack --merge` reads back: the
// cipher text it broke, for the merge to check, and the level its search takes as found.
// # chiffré 164 lettres, empreinte 5b3a7610372fe2e1, niveau plausible 43.55
inline constexpr std::string_view kDigestLead = "# chiffré ";
inline constexpr std::string_view kLevelLead = ", niveau plausible ";

// "164 lettres, empreinte 5b3a7610372fe2e1": FNV-1a over the letters, enough to tell one
// message from another.
std::string CipherDigest(const std::vector<std::uint8_t>& cipher);

// The last line of a part: the digest of `cipher`, the plausible level with two decimals.
std::string DigestLine(const std::vector<std::uint8_t>& cipher, double plausibleLevel);

// One part's output, checked: its key line is one crack writes, and that key enciphers the
// part's text back to the cipher text its digest names.
struct ShardPart {
    std::string Path;
    std::string Digest;
    long Score = 0;
    double Level = 0;
    std::string KeyLine;
    std::vector<std::uint8_t> Letters;
    double PlausibleLevel = 0;
};

// The part in `bytes`, read from `path` (which its failures name), its text scored with
// `model`; `machine` (whose tables are made) enciphers the text again. Nothing for no bytes:
// a part that had nothing to try. Anything but a sound part is an input failure.
std::optional<ShardPart> ParseShardPart(const std::string& path, const std::string& bytes,
                                        const analysis::LanguageModel& model,
                                        MachineState& machine);

}  // namespace vexmal::cli
