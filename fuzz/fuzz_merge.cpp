// The reader of a crack --shard output that --merge takes: any bytes give nothing (no bytes),
// an input failure named by the part, or a part whose key line is one crack writes and whose
// key, pressed letter by letter, enciphers its text to the cipher text its digest names. An
// accepted part written out again reads back the same, and with one letter changed is refused.
#include <optional>
#include <string>

#include "analysis/key.h"
#include "analysis/language.h"
#include "cli/arguments.h"
#include "cli/shard_part.h"
#include "core/stepping.h"
#include "fuzz_support.h"

using namespace vexmal;
using namespace vexmal::fuzzing;

namespace {

const std::string kPath = "part-3.txt";

struct Reading {
    std::optional<cli::ShardPart> Part;
    std::optional<cli::CliFailure> Refusal;
};

Reading Read(const std::string& bytes) {
    static const analysis::LanguageModel model = analysis::LoadLanguage(analysis::Language::German);
    MachineState machine;
    InitMachineTables(machine);
    Reading reading;
    try {
        reading.Part = cli::ParseShardPart(kPath, bytes, model, machine);
    } catch (const cli::CliFailure& failure) {
        reading.Refusal = failure;
    }
    return reading;
}

// The cipher text of `letters` under `key`, one key press at a time.
std::vector<std::uint8_t> PressedLetters(const analysis::CrackKey& key,
                                         const std::vector<std::uint8_t>& letters) {
    MachineState machine;
    InitMachineTables(machine);
    analysis::InstallKey(key, machine);
    std::vector<std::uint8_t> cipher;
    for (std::uint8_t letter : letters) {
        cipher.push_back(static_cast<std::uint8_t>(EncipherIndex(machine, letter)));
    }
    return cipher;
}

// A part as crack writes one: the key line, the text, the digest line.
std::string PartBytes(const std::string& keyLine, const std::vector<std::uint8_t>& letters,
                      const std::vector<std::uint8_t>& cipher, double plausibleLevel) {
    return keyLine + "\n" + analysis::TextOf(letters) + "\n" +
           cli::DigestLine(cipher, plausibleLevel);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(AsBytes(data, size));
    const Reading reading = Read(bytes);
    Require(!(reading.Part && reading.Refusal), "merge: a part and a refusal");
    Require(reading.Part || reading.Refusal || bytes.empty(), "merge: nothing from some bytes");
    if (reading.Refusal) {
        Require(reading.Refusal->ExitCode() == cli::kExitBadInput, "merge: a fault not bad data");
        Require(reading.Refusal->Messages().size() == 1, "merge: not one message");
        Require(reading.Refusal->Messages().front().starts_with(kPath + " : "),
                "merge: message without the part's name");
        return 0;
    }
    if (!reading.Part) return 0;
    const cli::ShardPart& part = *reading.Part;
    Require(part.Path == kPath, "merge: the part under another name");
    Require(part.KeyLine == bytes.substr(0, bytes.find('\n')), "merge: not the first line's key");
    const std::optional<analysis::CrackKey> key = analysis::KeyFromLine(part.KeyLine);
    Require(key.has_value(), "merge: accepted a key line that does not parse");
    Require(analysis::KeyFromLine(analysis::KeyLine(*key)) == key,
            "merge: the key written out does not parse as the same key");
    const std::vector<std::uint8_t> cipher = PressedLetters(*key, part.Letters);
    Require(cli::CipherDigest(cipher) == part.Digest,
            "merge: accepted a digest that its text does not give");

    // Written out again as crack writes it, the part reads back the same.
    const Reading again = Read(PartBytes(part.KeyLine, part.Letters, cipher, 0));
    Require(again.Part.has_value(), "merge: the part written out again is refused");
    Require(again.Part->KeyLine == part.KeyLine && again.Part->Letters == part.Letters &&
                again.Part->Digest == part.Digest && again.Part->Score == part.Score,
            "merge: the part written out again reads back otherwise");
    if (part.Letters.empty()) return 0;
    // One letter changed no longer enciphers to the digest: each step of FNV-1a is one-to-one.
    std::vector<std::uint8_t> changed = part.Letters;
    const std::size_t at = HashBytes(bytes) % changed.size();
    changed[at] = static_cast<std::uint8_t>((changed[at] + 1) % kLetters);
    const Reading tampered = Read(PartBytes(part.KeyLine, changed, cipher, 0));
    Require(tampered.Refusal.has_value(), "merge: a part with a letter changed is accepted");
    return 0;
}
