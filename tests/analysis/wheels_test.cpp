#include "analysis/wheels.h"

#include <gtest/gtest.h>

#include "analysis/climb.h"
#include "analysis_fixtures.h"

namespace vexmal::analysis {
namespace {

using testing::Encipher;
using testing::KeyOf;

// A climber of a cipher text at its key's own wheel setting.
struct AtSetting {
    AtSetting(const CrackKey& key, const std::vector<std::uint8_t>& cipher,
              const LanguageModel& model)
        : Paths(cipher.size() * kLetters), Climber(cipher, model) {
        const MachineState machine = testing::StartupMachine();
        const WheelSet wheels(machine.Catalogue, key.Rotors,
                              *machine.Catalogue.Reflector(key.Reflector));
        wheels.FillPaths(key.Rings, key.Positions, static_cast<int>(cipher.size()), Paths.data());
        Climber.SetPaths(Paths.data());
    }
    std::vector<std::uint8_t> Paths;
    PlugClimber Climber;
};

// The codebreaker's own tables must decipher exactly as the machine enciphers, through double
// steps, ring offsets and both reflectors, or every attack looks for the wrong key.
TEST(WheelSet, DeciphersAsTheMachineEnciphers) {
    const std::vector<CrackKey> keys{
        KeyOf(2, 4, 5, ModelReflector::B, "BUL", "BLA", "AV BS CG DL FU HZ IN KM OW RX"),
        KeyOf(1, 2, 3, ModelReflector::C, "AAA", "ADU",
              ""),  // double step of the middle rotor at once
        KeyOf(5, 1, 4, ModelReflector::B, "ZZZ", "QEJ",
              "QW ER"),  // middle rotor one before its notch
        KeyOf(3, 5, 2, ModelReflector::C, "MAQ", "XZD", "AZ"),
    };
    const LanguageModel model = LoadLanguage(Language::German);
    const std::string plain = std::string(testing::kGermanMessage) + testing::kGermanMessage;
    for (const CrackKey& key : keys) {
        SCOPED_TRACE(KeyLine(key));
        const std::vector<std::uint8_t> cipher = Encipher(key, plain);
        AtSetting at(key, cipher, model);
        PlugClimber& climber = at.Climber;
        std::vector<std::uint8_t> deciphered(cipher.size());
        climber.Decipher(key.Plugs, deciphered.data());
        EXPECT_EQ(TextOf(deciphered), TextOf(LettersOf(plain)));
    }
}

// The coincidence climb counts only what a move changes; the count it ends with must be that of
// the text its board deciphers, also after the same buffer is refilled with another setting.
TEST(PlugClimber, CoincidenceClimbEndsOnTheCountOfItsText) {
    const CrackKey key =
        KeyOf(2, 4, 5, ModelReflector::B, "BUL", "BLA", "AV BS CG DL FU HZ IN KM OW RX");
    const MachineState machine = testing::StartupMachine();
    const LanguageModel model = LoadLanguage(Language::German);
    const std::vector<std::uint8_t> cipher = Encipher(key, testing::kGermanMessage);
    const WheelSet wheels(machine.Catalogue, key.Rotors, machine.Catalogue.BuiltinReflectors[1]);
    std::vector<std::uint8_t> paths(cipher.size() * kLetters);
    PlugClimber climber(cipher, model);
    std::array<std::uint8_t, kLetters> order;
    for (int i = 0; i < kLetters; ++i) order[i] = static_cast<std::uint8_t>((i * 7) % kLetters);
    LetterSet locked{};
    locked[0] = locked[21] = true;  // the cable AV stays
    for (const char* positions : {"BLA", "QEJ", "BLA"}) {
        SCOPED_TRACE(positions);
        CrackKey trial = key;
        for (int n = 0; n < 3; ++n)
            trial.Positions[n] = static_cast<LetterIndex>(positions[n] - 'A');
        wheels.FillPaths(trial.Rings, trial.Positions, static_cast<int>(cipher.size()),
                         paths.data());
        climber.SetPaths(paths.data());
        Plugboard plugs = KeyOf(1, 2, 3, ModelReflector::B, "AAA", "AAA", "AV QW ER").Plugs;
        const long climbed =
            climber.Climb(Measure::Coincidence, plugs, locked, order, 3, Moves::Full);
        EXPECT_EQ(climbed, climber.Score(Measure::Coincidence, plugs));
        EXPECT_EQ(plugs[0], 21);
    }
}

// Beyond the length its 16-bit counts hold, the coincidence climb scores whole texts and still
// ends on the count of the text its board deciphers.
TEST(PlugClimber, CoincidenceClimbOfATextTooLongForItsCounts) {
    const CrackKey key =
        KeyOf(2, 4, 5, ModelReflector::B, "BUL", "BLA", "AV BS CG DL FU HZ IN KM OW RX");
    const MachineState machine = testing::StartupMachine();
    const LanguageModel model = LoadLanguage(Language::German);
    std::string plain;
    while (plain.size() <= 33000) plain += testing::kGermanMessage;
    const std::vector<std::uint8_t> cipher = Encipher(key, plain);
    const WheelSet wheels(machine.Catalogue, key.Rotors, machine.Catalogue.BuiltinReflectors[1]);
    std::vector<std::uint8_t> paths(cipher.size() * kLetters);
    wheels.FillPaths(key.Rings, key.Positions, static_cast<int>(cipher.size()), paths.data());
    PlugClimber climber(cipher, model);
    climber.SetPaths(paths.data());
    std::array<std::uint8_t, kLetters> order;
    for (int i = 0; i < kLetters; ++i) order[i] = static_cast<std::uint8_t>(i);
    Plugboard plugs = IdentityPlugboard();
    const long start = climber.SteepestSteps(plugs, LetterSet{}, 2);
    EXPECT_EQ(start, climber.Score(Measure::Coincidence, IdentityPlugboard()));
    const long climbed =
        climber.Climb(Measure::Coincidence, plugs, LetterSet{}, order, 1, Moves::Light);
    EXPECT_GT(climbed, start);
    EXPECT_EQ(climbed, climber.Score(Measure::Coincidence, plugs));
}

// At the right wheel setting the E-Stecker stage finds the whole board of ten cables from a
// bare board on a 150-letter message, with E plugged and with E on no cable; a known cable
// stays where it is.
TEST(PlugClimber, ESteckerFindsTheBoardAtTheRightSetting) {
    struct Case {
        const char* Plugs;
        const char* Known;
    };
    const std::vector<Case> cases{
        {"AV BS CG DL EU HZ IN KM OW RX", ""},
        {"AQ BT CW DY FP GX HK JM LO NZ", ""},
        {"AV BS CG DL EU HZ IN KM OW RX", "EU"},
    };
    const LanguageModel model = LoadLanguage(Language::German);
    const std::string plain = std::string(testing::kGermanMessage).substr(0, 150);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Plugs) + " known " + c.Known);
        const CrackKey key = KeyOf(3, 1, 4, ModelReflector::B, "FKR", "WQD", c.Plugs);
        const std::vector<std::uint8_t> cipher = Encipher(key, plain);
        AtSetting at(key, cipher, model);
        PlugClimber& climber = at.Climber;
        Plugboard plugs = testing::PlugsOf(c.Known);
        LetterSet locked{};
        for (int i = 0; i < kLetters; ++i) locked[i] = plugs[i] != i;
        const long score = EStecker(climber, plugs, locked, 10);
        EXPECT_EQ(plugs, key.Plugs);
        EXPECT_EQ(score, climber.Score(Measure::Trigrams, key.Plugs));
    }
}

TEST(KeyLine, HasTheEncipherOptionsInOrder) {
    EXPECT_EQ(
        KeyLine(KeyOf(2, 4, 5, ModelReflector::B, "BUL", "BLA", "AV BS CG")),
        "--rotors \"II IV V\" --reflector B --rings BUL --plugs \"AV BS CG\" --positions BLA");
    EXPECT_EQ(KeyLine(KeyOf(1, 2, 3, ModelReflector::C, "AAA", "ZZZ", "")),
              "--rotors \"I II III\" --reflector C --rings AAA --plugs \"\" --positions ZZZ");
}

TEST(LanguageModel, GermanTextOutscoresItsCipher) {
    const LanguageModel model = LoadLanguage(Language::German);
    const std::vector<std::uint8_t> plain = LettersOf(testing::kGermanMessage);
    const std::vector<std::uint8_t> cipher = Encipher(
        KeyOf(2, 4, 5, ModelReflector::B, "BUL", "BLA", "AV BS CG"), testing::kGermanMessage);
    const int count = static_cast<int>(plain.size());
    EXPECT_GE(MeanTrigramLevel(model, plain.data(), count), model.PlausibleLevel());
    EXPECT_LT(MeanTrigramLevel(model, cipher.data(), count), model.PlausibleLevel());
    EXPECT_GT(model.Coincidence, 0.06);
}

}  // namespace
}  // namespace vexmal::analysis
