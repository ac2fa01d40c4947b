/*
 * Checks the text format for model keys by writing keys, reading them back and feeding the reader
 * altered or faulty text. A read yields either a key or a problem in words, and the tests hold it
 * to that for valid, loosely typed, wrong and randomly damaged input. Accepted damaged input must
 * also pass ModelKeyProblem.
 */
#include "keyfiles/model_key_file.h"

#include <gtest/gtest.h>

#include <random>

#include "support/model_fixtures.h"

namespace vexmal {
namespace {

using testing_support::RandomKey;

TEST(ModelKeyFile, EveryKeyReadsBackAsWritten) {
    std::mt19937 random(1942);
    // Twelve pairs are given, which leaves B and O unnamed.
    const ReflectorPairing d = *ParseReflectorD("AV CQ DX EJ FN GL HI KS MW PR TZ UY").Pairing;
    for (int trial = 0; trial < 150; ++trial) {
        ModelKey key = RandomKey(random, static_cast<MachineModel>(trial % 3));
        if (key.Model == MachineModel::EnigmaI && trial % 2 == 0) {
            // Inside this branch trial is even, so multiples of 4 take reflector A and the other
            // even trials take D. Only D needs a wiring of its own, set on the next line.
            key.Reflector = trial % 4 == 0 ? ModelReflector::A : ModelReflector::D;
            if (key.Reflector == ModelReflector::D) key.ReflectorD = d;
        }
        const std::string bytes = ModelKeyFileBytes(key);
        const ModelKeyRead read = ReadModelKeyBytes(bytes);
        ASSERT_TRUE(read.Key) << read.Problem << "\n" << bytes;
        ASSERT_EQ(*read.Key, key) << bytes;
        // As an editor saving UTF-8 may leave it: a byte order mark first.
        const ModelKeyRead marked = ReadModelKeyBytes("\xEF\xBB\xBF" + bytes);
        ASSERT_TRUE(marked.Key) << marked.Problem;
        ASSERT_EQ(*marked.Key, key);
    }
    // Only once, and only first.
    EXPECT_FALSE(ReadModelKeyBytes("\xEF\xBB\xBF\xEF\xBB\xBF" + ModelKeyFileBytes({})).Key);
    EXPECT_FALSE(ReadModelKeyBytes(" \xEF\xBB\xBF" + ModelKeyFileBytes({})).Key);
    // Other line ends, blanks, comments and any order after the first line read the same.
    const ModelKeyRead loose = ReadModelKeyBytes(
        "VEXMAL-CLE-MODELE 1\n\n# notre clé\ncables = AT bl\n reflecteur=c-thin\nmodele=m4\n"
        "positions=vjna\nbagues=01 01 01 22\nrotors=beta ii iv i");
    ASSERT_TRUE(loose.Key) << loose.Problem;
    ModelKey expected = DefaultModelKey(MachineModel::M4);
    // The arrays start with the right rotor, while the text runs from left to right after the
    // fourth wheel. "beta ii iv i" therefore gives 1, 4, 2.
    expected.Rotors = {1, 4, 2};
    expected.Reflector = ModelReflector::CThin;
    expected.FourthRing = 0;
    // Rings may be written as numbers counted from 1, so the last one, 22, is stored as 21 for the
    // right rotor.
    expected.Rings = {21, 0, 0};
    expected.FourthPosition = 21;
    // In "vjna" the V is the fourth wheel, 21, and J, N and A are 9, 13 and 0 from left to right,
    // stored in reverse.
    expected.Positions = {0, 13, 9};
    expected.Plugs = {{0, 19}, {1, 11}};
    EXPECT_EQ(*loose.Key, expected);
}

TEST(ModelKeyFile, ProblemsNameTheLineAndWhatIsWrong) {
    const std::string head = "VEXMAL-CLE-MODELE 1\r\nmodele=M3\r\n";
    const std::string rest = "bagues=AAA\r\npositions=AAA\r\nreflecteur=B\r\n";
    const struct {
        std::string Bytes;
        const char* Says;
    } cases[]{
        {"", "la première ligne doit être"},
        {"VEXMAL-CLE-MODELE 2\r\n", "la première ligne doit être"},
        {head + "rotors=I II III\r\n" + rest + "couleur=bleu\r\n", "ligne 7 : champ inconnu"},
        {head + "rotors=I II III\r\nrotors=I II III\r\n" + rest,
         "ligne 4 : champ « rotors » donné"},
        {head + "rotors I II III\r\n" + rest, "ligne 3 : nom=valeur attendu"},
        {head + rest, "champ « rotors » manquant"},
        {"VEXMAL-CLE-MODELE 1\r\nrotors=I II III\r\n" + rest, "champ « modele » manquant"},
        {"VEXMAL-CLE-MODELE 1\r\nmodele=M5\r\n", "ligne 2 : modèle inconnu « M5 » : I, M3 ou M4"},
        {head + "rotors=I II IV V\r\n" + rest, "ligne 3 : la M3 prend trois rotors"},
        {head + "rotors=I II III\r\nbagues=AAAA\r\npositions=AAA\r\nreflecteur=B\r\n",
         "ligne 4 : M3 : trois bagues"},
        {head + "rotors=I II III\r\n" + rest + "cables=AB BC\r\n", "Lettre branchée deux fois : B"},
        {head + "rotors=VI II VI\r\n" + rest, "ligne 3 : le rotor « VI » est nommé deux fois"},
        {"VEXMAL-CLE-MODELE 1\r\nmodele=I\r\nrotors=I II III\r\nbagues=AAA\r\n"
         "positions=AAA\r\nreflecteur=D\r\n",
         "le réflecteur D attend son câblage"},
        {head + "rotors=I II III\r\n" + rest + "cablage-d=AV CQ DX EJ FN GL HI KS MW PR TZ UY\r\n",
         "un câblage de réflecteur ne sert qu'au réflecteur D"},
        {head + "rotors=I II III\r\n" + rest + std::string(20000, '#'), "trop long"},
    };
    for (const auto& c : cases) {
        const ModelKeyRead read = ReadModelKeyBytes(c.Bytes);
        EXPECT_FALSE(read.Key) << c.Says;
        // Looks for a fragment, so the wording around it may change. The case with 20000 comment
        // signs is otherwise a valid key, which leaves its length as the only reason for refusal.
        EXPECT_NE(read.Problem.find(c.Says), std::string::npos) << read.Problem;
    }
}

TEST(ModelKeyFile, AnyBytesGiveAKeyOrAProblem) {
    std::mt19937 random(5);
    const std::string good = ModelKeyFileBytes(DefaultModelKey(MachineModel::M4));
    for (int trial = 0; trial < 2000; ++trial) {
        std::string bytes = good;
        // Overwrites one to six bytes without changing the length. A position may be hit twice or
        // receive the byte it already had, so some trials still give a valid key.
        for (int n = 0; n < 1 + trial % 6; ++n) {
            bytes[random() % bytes.size()] = static_cast<char>(random() % 256);
        }
        const ModelKeyRead read = ReadModelKeyBytes(bytes);
        if (read.Key) {
            EXPECT_EQ(ModelKeyProblem(*read.Key), std::nullopt) << bytes;
        } else {
            EXPECT_FALSE(read.Problem.empty()) << bytes;
        }
    }
}

TEST(ModelKeyFile, NamesEndingInVmm) {
    EXPECT_TRUE(IsModelKeyFileName("clé.vmm"));
    EXPECT_TRUE(IsModelKeyFileName("/tmp/JOUR.VMM"));
    // A name is needed before the ending, and the dot counts, unlike in KeyFileFormatOf, where a
    // bare "vmk" is accepted.
    EXPECT_FALSE(IsModelKeyFileName(".vmm"));
    EXPECT_FALSE(IsModelKeyFileName("jour.vmk"));
    EXPECT_FALSE(IsModelKeyFileName("vmm"));
}

}  // namespace
}  // namespace vexmal
