/*
 * Writes the closing line of a shard's output and reads a whole part back, accepting it only when
 * its key enciphers its text to the cipher text that line describes. Both directions share
 * CipherDigest and the two lead strings, so a change to either alters what is written and what is
 * accepted. Score and level are computed again from the letters, not read from the part.
 */
#include "cli/shard_part.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "analysis/key.h"
#include "cli/arguments.h"
#include "core/batch.h"

namespace vexmal::cli {

std::string CipherDigest(const std::vector<std::uint8_t>& cipher) {
    std::uint64_t hash = 0xCBF29CE484222325ULL;
    for (std::uint8_t letter : cipher) {
        // FNV-1a needs the xor before the multiply, and the unsigned product wraps modulo 2^64. No
        // letters give "0 lettres, empreinte cbf29ce484222325".
        hash ^= letter;
        hash *= 0x100000001B3ULL;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%zu lettres, empreinte %016llx", cipher.size(),
                  static_cast<unsigned long long>(hash));
    return text;
}

std::string DigestLine(const std::vector<std::uint8_t>& cipher, double plausibleLevel) {
    char level[32];
    // Rounding happens here, so a level of 43.554 is read back as 43.55.
    std::snprintf(level, sizeof level, "%.2f", plausibleLevel);
    return std::string(kDigestLead) + CipherDigest(cipher) + std::string(kLevelLead) + level + "\n";
}

std::optional<ShardPart> ParseShardPart(const std::string& path, const std::string& bytes,
                                        const analysis::LanguageModel& model,
                                        MachineState& machine) {
    if (bytes.empty()) return std::nullopt;
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < bytes.size();) {
        // On a last line without an end, find returns npos and min cuts it to the size. A final
        // line end adds no empty line, so the digest line stays last.
        const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
        lines.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    // An Enigma I's key line starts with its rotors, a naval one with its model.
    if (lines.front().rfind("--rotors ", 0) != 0 && lines.front().rfind("--model ", 0) != 0) {
        FailInput({path + " : pas une sortie de crack"});
    }
    // A part of one line fails here, since that line is the key. Past this point the first and
    // last lines are distinct.
    if (lines.back().rfind(kDigestLead, 0) != 0) {
        FailInput({path + " : pas une sortie de crack --shard (il manque la ligne « " +
                   std::string(kDigestLead) + "»)"});
    }
    ShardPart part;
    part.Path = path;
    const std::string digestLine = lines.back().substr(kDigestLead.size());
    // Without a level the whole rest is the digest and PlausibleLevel stays 0.
    const std::size_t levelAt = digestLine.find(kLevelLead);
    part.Digest = digestLine.substr(0, levelAt);
    if (levelAt != std::string::npos) {
        part.PlausibleLevel =
            std::strtod(digestLine.c_str() + levelAt + kLevelLead.size(), nullptr);
    }
    part.KeyLine = lines.front();
    const std::optional<analysis::CrackKey> key = analysis::KeyFromLine(part.KeyLine);
    if (!key) FailInput({path + " : la ligne de clé n'est pas une clé que crack écrit"});
    std::string text;
    for (std::size_t n = 1; n + 1 < lines.size(); ++n) {
        if (!lines[n].starts_with('#')) text += lines[n];
    }
    part.Letters = analysis::LettersOf(text);
    std::vector<std::uint8_t> cipher(part.Letters.size());
    analysis::InstallKey(*key, machine);
    EncipherBatch(machine, part.Letters.data(), cipher.data(), cipher.size());
    // The digest covers count and letters: a 164-letter part that lost one letter gives "163
    // lettres" and is refused.
    if (CipherDigest(cipher) != part.Digest) {
        FailInput({path + " : sa clé ne chiffre pas son texte en le chiffré qu'elle dit avoir "
                          "cassé"});
    }
    const int count = static_cast<int>(part.Letters.size());
    part.Score = analysis::TrigramScore(model, part.Letters.data(), count);
    part.Level = analysis::MeanTrigramLevel(model, part.Letters.data(), count);
    return part;
}

}  // namespace vexmal::cli
