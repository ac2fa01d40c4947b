#include <gtest/gtest.h>

#include "analysis/climb.h"
#include "analysis/wheels.h"
#include "analysis_fixtures.h"

namespace vexmal::analysis {
namespace {

using testing::Encipher;
using testing::KeyOf;

// The codebreaker's own tables must decipher exactly as the machine enciphers, through double
// steps, ring offsets and both reflectors, or every attack looks for the wrong key.
TEST(WheelSet, DeciphersAsTheMachineEnciphers) {
    const std::vector<CrackKey> keys{
        KeyOf(2, 4, 5, 0, "BUL", "BLA", "AV BS CG DL FU HZ IN KM OW RX"),
        KeyOf(1, 2, 3, 1, "AAA", "ADU", ""),    // double step of the middle rotor at once
        KeyOf(5, 1, 4, 0, "ZZZ", "QEJ", "QW ER"),  // middle rotor one before its notch
        KeyOf(3, 5, 2, 1, "MAQ", "XZD", "AZ"),
    };
    const MachineState machine = testing::StartupMachine();
    const LanguageModel model = LoadLanguage(Language::German);
    const std::string plain = std::string(testing::kGermanMessage) + testing::kGermanMessage;
    for (const CrackKey& key : keys) {
        SCOPED_TRACE(KeyLine(key));
        const std::vector<std::uint8_t> cipher = Encipher(key, plain);
        const WheelSet wheels(machine.Catalogue, key.Rotors,
                              machine.Catalogue.BuiltinReflectors[key.Reflector + 1]);
        std::vector<std::uint8_t> paths(cipher.size() * kLetters);
        wheels.FillPaths(key.Rings, key.Positions, static_cast<int>(cipher.size()), paths.data());
        PlugClimber climber(cipher, model);
        climber.SetPaths(paths.data());
        std::vector<std::uint8_t> deciphered(cipher.size());
        climber.Decipher(key.Plugs, deciphered.data());
        EXPECT_EQ(TextOf(deciphered), TextOf(LettersOf(plain)));
    }
}

TEST(KeyLine, HasTheEncipherOptionsInOrder) {
    EXPECT_EQ(KeyLine(KeyOf(2, 4, 5, 0, "BUL", "BLA", "AV BS CG")),
              "--rotors \"II IV V\" --reflector B --rings BUL --plugs \"AV BS CG\" --positions BLA");
    EXPECT_EQ(KeyLine(KeyOf(1, 2, 3, 1, "AAA", "ZZZ", "")),
              "--rotors \"I II III\" --reflector C --rings AAA --plugs \"\" --positions ZZZ");
}

TEST(LanguageModel, GermanTextOutscoresItsCipher) {
    const LanguageModel model = LoadLanguage(Language::German);
    const std::vector<std::uint8_t> plain = LettersOf(testing::kGermanMessage);
    const std::vector<std::uint8_t> cipher =
        Encipher(KeyOf(2, 4, 5, 0, "BUL", "BLA", "AV BS CG"), testing::kGermanMessage);
    const int count = static_cast<int>(plain.size());
    EXPECT_GE(MeanTrigramLevel(model, plain.data(), count), model.PlausibleLevel());
    EXPECT_LT(MeanTrigramLevel(model, cipher.data(), count), model.PlausibleLevel());
    EXPECT_GT(model.Coincidence, 0.06);
}

}  // namespace
}  // namespace vexmal::analysis
