/*
 * Checks the Enigma I, M3 and M4 models against genuine messages, an independent program and one
 * another. Keys come from key-sheet strings, text fields or random draws, and MachineFor checks a
 * key and applies it to a started machine. Letters then go through the one-letter calls or through
 * EncipherBatch, and the two must give the same text. Enciphering moves the rotors, so each path
 * needs a machine of its own set to the same key. Further tests cover the wiring tables, reflector
 * D, the French messages for faulty keys, and drawn keys.
 */
#include "core/models.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <set>
#include <vector>

#include "core/batch.h"
#include "core/model_key_text.h"
#include "core/stepping.h"
#include "support/machine_fixtures.h"
#include "support/model_fixtures.h"

namespace vexmal {
namespace {

using testing_support::Positions;
using testing_support::RandomKey;
using testing_support::StartedMachine;

// Rotor names, rings and positions left to right as a key sheet gives them, the fourth wheel
// first on the M4.
struct SheetKey {
    MachineModel Model;
    const char* Rotors;
    const char* Reflector;
    const char* Rings;
    const char* Plugs;
    const char* Positions;
};

ModelKey KeyFromSheet(const SheetKey& sheet) {
    ModelKey key = DefaultModelKey(sheet.Model);
    std::vector<std::string> rotors = Words(sheet.Rotors);
    std::string rings = sheet.Rings, positions = sheet.Positions;
    if (sheet.Model == MachineModel::M4) {
        key.FourthWheel = *HistoricalRotorFromName(rotors.front());
        key.FourthRing = static_cast<LetterIndex>(rings.front() - 'A');
        key.FourthPosition = static_cast<LetterIndex>(positions.front() - 'A');
        // The fourth wheel's entries are removed after they have been read, so that the loop below
        // finds the three moving rotors at 0 to 2 for every model.
        rotors.erase(rotors.begin());
        rings.erase(0, 1);
        positions.erase(0, 1);
    }
    for (int n = 0; n < 3; ++n) {
        const int slot = 2 - n;  // left to right is control index 2, 1, 0
        key.Rotors[slot] = *HistoricalRotorFromName(rotors[n]);
        key.Rings[slot] = static_cast<LetterIndex>(rings[n] - 'A');
        key.Positions[slot] = static_cast<LetterIndex>(positions[n] - 'A');
    }
    key.Reflector = *ReflectorFromName(sheet.Reflector);
    for (const std::string& pair : Words(sheet.Plugs)) {
        key.Plugs.emplace_back(pair[0] - 'A', pair[1] - 'A');
    }
    return key;
}

// Returns a fresh machine set to the key. A faulty key is reported but still applied: EXPECT is
// used because ASSERT returns without a value, which a function that returns a machine cannot do.
MachineState MachineFor(const ModelKey& key) {
    MachineState machine = StartedMachine();
    EXPECT_EQ(ModelKeyProblem(key), std::nullopt);
    ApplyModelKey(machine, key);
    return machine;
}

// Each letter steps the rotors of the machine passed in, so a second call goes on from where the
// first stopped instead of from the key's start position.
std::string EncipherText(MachineState& machine, std::string_view text) {
    std::string out;
    for (char c : text) out += EncipherLetter(machine, std::string(1, c));
    return out;
}

// Gives letter indexes 0 to 25, not characters. It draws from the caller's generator, whose fixed
// seed makes a failing trial repeatable as long as the order of the draws stays the same.
std::vector<std::uint8_t> RandomText(std::mt19937& random, std::size_t length) {
    std::vector<std::uint8_t> text(length);
    for (auto& letter : text) letter = static_cast<std::uint8_t>(random() % kLetters);
    return text;
}

// Genuine messages with their keys, deciphered from their start positions.
TEST(MachineModels, DecipherGenuineMessages) {
    struct Message {
        SheetKey Key;
        const char* Cipher;
        const char* Plain;
    };
    const Message messages[] = {
        // M4, U-boat traffic of November 1942.
        {{MachineModel::M4, "Beta II IV I", "B-thin", "AAAV", "AT BL DF GJ HM NW OP QY RZ VX",
          "VJNA"},
         "NCZWVUSXPNYMINHZXMQXSFWXWLKJAHSHNMCOCCAKUQPMKCSMHKSEINJUSBLKIOSXCKUBHMLLXCSJUSRRDVKOHULX"
         "WCCBGVLIYXEOAHXRHKKFVDREWEZLXOBAFGYUJQUKGRTVUKAMEURBVEKSUHHVOYHABCJWMAKLFKLMYFVNRIZRVVRT"
         "KOFDANJMOLBGFFLEOPRGTFLVRHOWOPBEKVWMUQFMPWPARMFHAGKXIIBG",
         "VONVONJLOOKSJHFFTTTEINSEINSDREIZWOYYQNNSNEUNINHALTXXBEIANGRIFFUNTERWASSERGEDRUECKTYWABOS"
         "XLETZTERGEGNERSTANDNULACHTDREINULUHRMARQUANTONJOTANEUNACHTSEYHSDREIYZWOZWONULGRADYACHTSM"
         "YSTOSSENACHXEKNSVIERMBFAELLTYNNNNNNOOOVIERYSICHTEINSNULL"},
        // M3, a battleship's message of December 1943: two of the two-notch rotors.
        {{MachineModel::M3, "III VI VIII", "B", "AHM", "AN EZ HK IJ LR MQ OT PV SW UX", "UZV"},
         "YKAENZAPMSCHZBFOCUVMRMDPYCOFHADZIZMEFXTHFLOLPZLFGGBOTGOXGRETDWTJIQHLMXVJWKZUASTR",
         "STEUEREJTANAFJORDJANSTANDORTQUAAACCCVIERNEUNNEUNZWOFAHRTZWONULSMXXSCHARNHORSTHCO"},
    };
    for (const Message& message : messages) {
        const ModelKey key = KeyFromSheet(message.Key);
        MachineState machine = MachineFor(key);
        // Enigma is reciprocal: with the same key and start position, enciphering the cipher text
        // gives the plain text, so no separate deciphering call is needed.
        EXPECT_EQ(EncipherText(machine, message.Cipher), message.Plain) << message.Key.Rotors;

        // The first machine has already stepped through the message, so the batch path starts from
        // a new one.
        MachineState batch = MachineFor(key);
        const std::string cipher = message.Cipher;
        std::vector<std::uint8_t> in(cipher.size()), out(cipher.size());
        // EncipherBatch works on indexes 0 to 25, so the text is converted on the way in and back
        // again on the way out.
        for (std::size_t n = 0; n < cipher.size(); ++n) in[n] = cipher[n] - 'A';
        EncipherBatch(batch, in.data(), out.data(), in.size());
        std::string plain;
        for (std::uint8_t letter : out) plain += IndexToChar(letter);
        EXPECT_EQ(plain, message.Plain) << message.Key.Rotors;
    }
}

// Random keys of every model, with half of them started one letter before the notches, as an
// independent implementation (Debian's python3-enigma, run at build time) enciphers them.
TEST(MachineModels, AgreeWithAnIndependentImplementationOnRandomKeys) {
#ifndef VEXMAL_ORACLE_KEYS
    GTEST_SKIP() << "python3-enigma was not found when the build was configured";
#else
    std::ifstream cases(VEXMAL_ORACLE_KEYS);
    ASSERT_TRUE(cases) << VEXMAL_ORACLE_KEYS;
    int count = 0;
    for (std::string line; std::getline(cases, line); ++count) {
        std::vector<std::string> fields;
        std::size_t start = 0;
        // Splits the line at its bars. An empty field is kept, so "a||b" gives "a", "" and "b",
        // and a key without plugs still has its place. The last field has no bar after it and is
        // added below the loop.
        for (std::size_t bar; (bar = line.find('|', start)) != std::string::npos; start = bar + 1) {
            fields.push_back(line.substr(start, bar - start));
        }
        fields.push_back(line.substr(start));
        // The order is model, rotors, reflector, rings, plugs, positions, plain text, cipher text.
        // The count is checked first because the fields are then read by index.
        ASSERT_EQ(fields.size(), 8u) << line;
        ModelKey key = DefaultModelKey(*ModelFromName(fields[0]));
        using Setter = std::optional<std::string> (*)(ModelKey&, std::string_view);
        // The key is built by the same text setters that parse typed keys, each changing its own
        // part of the default key. A setter returns a problem text, or nullopt when it accepted
        // the field.
        const std::pair<Setter, std::string> parts[]{{SetRotorsFromText, fields[1]},
                                                     {SetReflectorFromText, fields[2]},
                                                     {SetRingsFromText, fields[3]},
                                                     {SetPlugsFromText, fields[4]},
                                                     {SetPositionsFromText, fields[5]}};
        for (const auto& [set, text] : parts) {
            ASSERT_EQ(set(key, text), std::nullopt) << line;
        }
        const std::string& plain = fields[6];
        const std::string& cipher = fields[7];
        MachineState one = MachineFor(key), batch = MachineFor(key);
        ASSERT_EQ(EncipherText(one, plain), cipher) << line;
        std::vector<std::uint8_t> in(plain.size()), out(plain.size());
        for (std::size_t n = 0; n < plain.size(); ++n) in[n] = plain[n] - 'A';
        EncipherBatch(batch, in.data(), out.data(), in.size());
        std::string batchCipher;
        for (std::uint8_t letter : out) batchCipher += IndexToChar(letter);
        ASSERT_EQ(batchCipher, cipher) << line;
    }
    // Without this count an empty or shortened case file would pass, since the loop would simply
    // compare less.
    EXPECT_EQ(count, 300);
#endif
}

// The thin wheel at A with ring A beside its thin reflector is the thick reflector: Beta with
// B thin acts as B, Gamma with C thin as C, so an M4 so set reads an M3's traffic.
TEST(MachineModels, M4WithItsFourthWheelAtAIsTheThreeRotorMachine) {
    std::mt19937 random(15);
    for (int trial = 0; trial < 40; ++trial) {
        ModelKey m3 = RandomKey(random, MachineModel::M3);
        ModelKey m4 = m3;
        m4.Model = MachineModel::M4;
        // ModelKeyProblem allows an M3 nothing but B or C, so a reflector that is not B must be C.
        const bool b = m3.Reflector == ModelReflector::B;
        m4.FourthWheel = b ? kRotorBeta : kRotorGamma;
        m4.Reflector = b ? ModelReflector::BThin : ModelReflector::CThin;
        MachineState three = MachineFor(m3), four = MachineFor(m4);
        const std::vector<std::uint8_t> text = RandomText(random, 400);
        // The machines run in step, letter by letter, so the first difference stops the test. 400
        // letters are enough to carry the middle rotor several times, whatever the start position.
        for (std::uint8_t letter : text) {
            ASSERT_EQ(EncipherIndex(four, letter), EncipherIndex(three, letter)) << trial;
        }
    }
    // Any other ring or position of the fourth wheel makes another machine.
    ModelKey m4 = DefaultModelKey(MachineModel::M4);
    // One step of the fourth wheel is enough: it breaks the match between Beta with B thin and the
    // thick B, though the other settings are the defaults of both models.
    m4.FourthPosition = 1;
    MachineState turned = MachineFor(m4), m3 = MachineFor(DefaultModelKey(MachineModel::M3));
    EXPECT_NE(EncipherText(turned, "AAAAAAAAAA"), EncipherText(m3, "AAAAAAAAAA"));
}

// Each key press from the left-to-right windows before, with VI, VII and VIII notched at Z and M.
TEST(MachineModels, TwoNotchRotorsStepAtBothNotches) {
    struct Case {
        const char* Rotors;
        const char* Before;
        const char* After;
    };
    // A notch acts on the press that leaves it. Rotor VI showing M moves to N and takes the middle
    // rotor along, so AAM becomes ABN, while from L it moves alone. A middle rotor standing at its
    // own notch steps again at the next press and takes the left one with it, as in AMF to BNG.
    const Case cases[] = {
        {"I II VI", "AAM", "ABN"},    // right rotor's first notch
        {"I II VI", "AAZ", "ABA"},    // and its second
        {"I II VI", "AAL", "AAM"},    // no notch reached
        {"I II VII", "AAN", "AAO"},   // just past a notch
        {"I VII II", "ALE", "AMF"},   // middle rotor carried onto its notch M...
        {"I VII II", "AMF", "BNG"},   // ...steps again with the left rotor at the next press
        {"I VIII II", "AZF", "BAG"},  // the double step at the other notch
        {"VI I II", "MAA", "MAB"},    // the left rotor's notches move nothing
        {"I VIII VI", "AYM", "AZN"},  // right at M carries the middle onto Z
        {"I VIII VI", "AZN", "BAO"},  // which then double steps
    };
    for (const Case& c : cases) {
        MachineState machine =
            MachineFor(KeyFromSheet({MachineModel::M3, c.Rotors, "B", "AAA", "", c.Before}));
        // One call makes the whole movement of one key press; no letter is enciphered.
        StepRotors(machine);
        EXPECT_EQ(Positions(machine), c.After) << c.Rotors << " " << c.Before;
    }
}

TEST(MachineModels, BatchPathMatchesTheOneLetterPathOnRandomNavalKeys) {
    std::mt19937 random(42);
    for (int trial = 0; trial < 200; ++trial) {
        // The models alternate so that the batch path is run both with and without a fourth wheel.
        const MachineModel model = trial % 2 ? MachineModel::M4 : MachineModel::M3;
        const ModelKey key = RandomKey(random, model);
        MachineState one = MachineFor(key), batch = MachineFor(key);
        const std::vector<std::uint8_t> text = RandomText(random, 1200);
        std::vector<std::uint8_t> expected(text.size()), got(text.size());
        for (std::size_t n = 0; n < text.size(); ++n) {
            expected[n] = static_cast<std::uint8_t>(EncipherIndex(one, text[n]));
        }
        EncipherBatch(batch, text.data(), got.data(), text.size());
        ASSERT_EQ(got, expected) << trial;
        // Equal text is not enough: the batch call must also leave the rotors where single presses
        // would, or text enciphered afterwards would go wrong.
        ASSERT_EQ(Positions(batch), Positions(one)) << trial;
        // Twelve hundred letters turn the middle rotor many times; the fourth wheel never moves.
        ASSERT_EQ(batch.Fourth.Wheel.Position, key.FourthPosition) << trial;
    }
}

// The window reads its naval key back from the machine to change one part of it.
TEST(MachineModels, CurrentKeyOfANavalMachineIsTheKeyApplied) {
    std::mt19937 random(7);
    for (int trial = 0; trial < 100; ++trial) {
        const MachineModel model = trial % 2 ? MachineModel::M4 : MachineModel::M3;
        const ModelKey key = RandomKey(random, model);
        MachineState machine = MachineFor(key);
        // The same rotors can belong to several models, so the machine is marked with the model it
        // was keyed for before its key is read back.
        machine.Model = model;
        ASSERT_EQ(CurrentModelKey(machine), key) << trial;
    }
    MachineState window = StartedMachine();
    EXPECT_EQ(CurrentModelKey(window), ModelKeyFromMachine(window));
    EXPECT_EQ(CurrentModelKey(window), DefaultModelKey(MachineModel::EnigmaI));
}

TEST(MachineModels, FourthWheelStagesMakeUpTheFoldedReflector) {
    MachineState machine =
        MachineFor(KeyFromSheet({MachineModel::M4, "Gamma VII I V", "C-thin", "QBCD", "", "KAAA"}));
    // The position is changed from K to T after the key was applied, so the folded table must be
    // made anew; one left over from K would disagree with the stages below.
    SetFourthWheelPosition(machine, 19);
    const FourthWheel& fourth = machine.Fourth;
    for (LetterIndex x = 0; x < kLetters; ++x) {
        const LetterIndex in = PassFourthWheelForward(fourth, x);
        // The thin reflector holds displacements, so the letter it receives is added before the
        // wrap at 26.
        const LetterIndex reflected =
            static_cast<LetterIndex>((in + fourth.ThinReflector[in]) % kLetters);
        const LetterIndex out = PassFourthWheelBack(fourth, reflected);
        // ReflectorTable takes in the pass through the wheel, the thin reflector and the way back.
        // The three rotors can thus treat the pair as one ordinary reflector.
        EXPECT_EQ((x + machine.ReflectorTable[x]) % kLetters, out) << x;
        // A reflector pairs different letters, and passing through the wheel and back keeps that
        // property, so no letter may return as itself.
        EXPECT_NE(out, x);
    }
    ResetMachineKey(machine);
    // The reset must take the fourth wheel out as well, or the next three-rotor key would still
    // have one.
    EXPECT_FALSE(machine.Fourth.Present);
}

// A slip in a wiring table shows as a rotor that is no permutation or a reflector that is no
// pairing of all 26 letters; reflector A, which no message below checks, most of all.
TEST(MachineModels, HistoricalTablesAreSound) {
    for (int rotor : {1, 2, 3, 4, 5, 6, 7, 8, int(kRotorBeta), int(kRotorGamma)}) {
        const std::string wiring = WiringFromDisplacements(HistoricalRotor(rotor)->Forward);
        std::string sorted = wiring;
        // Sorting shows a permutation at once: a letter that appears twice pushes another out, and
        // the result is no longer the alphabet.
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, "ABCDEFGHIJKLMNOPQRSTUVWXYZ") << rotor;
    }
    for (ModelReflector reflector : {ModelReflector::A, ModelReflector::B, ModelReflector::C,
                                     ModelReflector::BThin, ModelReflector::CThin}) {
        const Displacements table = *HistoricalReflector(reflector);
        for (int x = 0; x < kLetters; ++x) {
            // Going through the table twice must lead back. In reflector B, entry 0 is 24, so A
            // goes to Y, and entry 24 has to be 2 to bring Y back to A.
            const int y = (x + table[x]) % kLetters;
            EXPECT_NE(y, x) << ReflectorName(reflector);
            EXPECT_EQ((y + table[y]) % kLetters, x) << ReflectorName(reflector);
        }
    }
    // Reflector A enciphers through the same rotors as B, to another text.
    ModelKey key = DefaultModelKey(MachineModel::EnigmaI);
    key.Reflector = ModelReflector::A;
    MachineState withA = MachineFor(key), withB = StartedMachine();
    EXPECT_NE(EncipherText(withA, "AAAAA"), EncipherText(withB, "AAAAA"));
    // The text that the historical table of reflector A gives, worked by a separate program.
    MachineState keyedA =
        MachineFor(KeyFromSheet({MachineModel::EnigmaI, "IV II V", "A", "QRS", "", "KDO"}));
    EXPECT_EQ(EncipherText(keyedA, "HELLOWORLDHELLOWORLDHELLOWORLD"),
              "NUOVTTLHQWPCESAQZSQBPKFPVOXWXX");
}

TEST(MachineModels, ReflectorDIsTheCustomReflectorOfItsPairing) {
    // The pairs may be typed in small letters and are written back in capitals. Twelve pairs use
    // 24 letters; the two left over, here B and O, are joined by the parser.
    const ReflectorDParse parsed = ParseReflectorD("av cq dx ej fn gl hi ks mw pr tz uy");
    ASSERT_TRUE(parsed.Pairing) << parsed.Problem;
    EXPECT_EQ(ReflectorDText(*parsed.Pairing), "AV CQ DX EJ FN GL HI KS MW PR TZ UY");
    EXPECT_EQ((*parsed.Pairing)[1], 14);  // B-O inside the reflector

    std::string wiring(kLetters, '?');
    // The pairing gives partner letters, while the catalogue wants displacements, so it passes
    // through a wiring string. Entry 1 is 14, which puts O at place 1 and becomes a displacement
    // of 13.
    for (int x = 0; x < kLetters; ++x) wiring[x] = IndexToChar((*parsed.Pairing)[x]);
    std::mt19937 random(3);
    for (int trial = 0; trial < 20; ++trial) {
        ModelKey key = RandomKey(random, MachineModel::EnigmaI);
        key.Reflector = ModelReflector::D;
        key.ReflectorD = parsed.Pairing;
        MachineState d = MachineFor(key);
        // This machine starts on an unrelated random key, so the later ApplyModelKey must replace
        // every part that affects the text.
        MachineState custom = MachineFor(RandomKey(random, MachineModel::EnigmaI));
        custom.Catalogue.CustomReflector = DisplacementsFromWiring(wiring);
        // The copy for the second machine names B and drops the pairing, because a pairing is
        // allowed with reflector D alone. Machine d was keyed before this change and keeps its
        // reflector.
        key.Reflector = ModelReflector::B;
        key.ReflectorD.reset();
        ApplyModelKey(custom, key);
        // This comes after ApplyModelKey, which sets the key's own reflector B, and after the
        // custom table was filled, since selecting a reflector copies its table.
        SelectReflector(custom, ModelReflector::Custom);
        const std::vector<std::uint8_t> text = RandomText(random, 300);
        for (std::uint8_t letter : text) {
            ASSERT_EQ(EncipherIndex(d, letter), EncipherIndex(custom, letter)) << trial;
        }
    }
}

TEST(MachineModels, ReflectorDRefusesWhatIsNotTwelveDisjointPairs) {
    const char* bad[] = {
        "",                                        // nothing
        "AV CQ DX EJ FN GL HI KS MW PR TZ",        // eleven pairs
        "AV CQ DX EJ FN GL HI KS MW PR TZ UY AC",  // thirteen
        "AV CQ DX EJ FN GL HI KS MW PR TZ UU",     // a letter with itself
        "AV CQ DX EJ FN GL HI KS MW PR TZ UA",     // A twice, Y alone
        "BV CQ DX EJ FN GL HI KS MW PR TZ UY",     // B is taken inside
        "AV CQ DX EJ FN GL HI KS MW PR TZ U1",     // not a letter
    };
    for (const char* text : bad) {
        const ReflectorDParse parsed = ParseReflectorD(text);
        EXPECT_FALSE(parsed.Pairing) << text;
        // Whatever the fault, the message must name reflector D, so that the reader knows which
        // part of the key to correct.
        EXPECT_NE(parsed.Problem.find("réflecteur D"), std::string::npos) << text;
    }
    EXPECT_NE(ParseReflectorD("AV CQ DX EJ FN GL HI KS MW PR TZ UA").Problem.find("A sert deux"),
              std::string::npos);
    // A letter with an accent is named whole, and a stray byte alone.
    EXPECT_NE(ParseReflectorD("AV CQ DX EJ FN GL HI KS MW PR TZ U\xC3\xA9")
                  .Problem.find("pas « \xC3\xA9 »"),
              std::string::npos);
    // The byte C3 opens a two-byte UTF-8 character, but here the text ends after it, so the
    // message quotes that single byte.
    EXPECT_NE(ParseReflectorD("AV \xC3").Problem.find("pas « \xC3 »"), std::string::npos);
}

TEST(MachineModels, KeyProblemsSayWhatTheModelAllows) {
    struct Case {
        ModelKey Key;
        const char* Says;
    };
    // Each case takes a valid default key and breaks one rule, so the problem reported must be the
    // one expected. The cases include values just past the range, such as ring 26, where Z is 25.
    const auto with = [](MachineModel model, auto change) {
        ModelKey key = DefaultModelKey(model);
        change(key);
        return key;
    };
    const Case cases[] = {
        {with(MachineModel::EnigmaI, [](ModelKey& k) { k.Rotors[0] = kRotorVI; }), "I, II, III"},
        {with(MachineModel::EnigmaI, [](ModelKey& k) { k.FourthWheel = kRotorBeta; }),
         "I, II, III"},
        {with(MachineModel::EnigmaI, [](ModelKey& k) { k.Reflector = ModelReflector::BThin; }),
         "A, B, C ou D"},
        {with(MachineModel::M3, [](ModelKey& k) { k.FourthWheel = kRotorGamma; }), "I à VIII"},
        {with(MachineModel::M3, [](ModelKey& k) { k.Reflector = ModelReflector::A; }), "B ou C"},
        {with(MachineModel::M3, [](ModelKey& k) { k.Rotors[2] = kRotorBeta; }), "I à VIII"},
        {with(MachineModel::M4, [](ModelKey& k) { k.FourthWheel = 0; }), "Beta ou Gamma"},
        {with(MachineModel::M4, [](ModelKey& k) { k.FourthWheel = 6; }), "Beta ou Gamma"},
        {with(MachineModel::M4, [](ModelKey& k) { k.Rotors[1] = kRotorGamma; }), "Beta ou Gamma"},
        {with(MachineModel::M4, [](ModelKey& k) { k.Reflector = ModelReflector::B; }),
         "B-thin ou C-thin"},
        {with(MachineModel::M3,
              [](ModelKey& k) {
                  k.Rotors = {6, 7, 6};
              }),
         "le rotor « VI » est nommé deux fois"},
        {with(MachineModel::EnigmaI, [](ModelKey& k) { k.Reflector = ModelReflector::D; }),
         "attend son câblage"},
        {with(MachineModel::EnigmaI,
              [](ModelKey& k) {
                  k.ReflectorD = ParseReflectorD("AV CQ DX EJ FN GL HI KS MW PR TZ UY").Pairing;
              }),
         "ne sert qu'au réflecteur D"},
        {with(MachineModel::M4, [](ModelKey& k) { k.FourthRing = 26; }), "de A à Z"},
        {with(MachineModel::M3,
              [](ModelKey& k) {
                  // The plugs are A-B and C-A, so A is the letter named as used twice.
                  k.Plugs = {{0, 1}, {2, 0}};
              }),
         "deux fois : A"},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> problem = ModelKeyProblem(c.Key);
        ASSERT_TRUE(problem) << c.Says;
        // A fragment is looked for rather than the full sentence, so the wording around it may
        // change freely.
        EXPECT_NE(problem->find(c.Says), std::string::npos) << *problem;
    }
    for (MachineModel model : {MachineModel::EnigmaI, MachineModel::M3, MachineModel::M4}) {
        // The cases above depend on this: if a default key were faulty, its own problem could be
        // reported in place of the intended one.
        EXPECT_EQ(ModelKeyProblem(DefaultModelKey(model)), std::nullopt);
    }
}

TEST(MachineModels, DrawnKeysAreSoundAndCoverTheModel) {
    for (MachineModel model : {MachineModel::EnigmaI, MachineModel::M3, MachineModel::M4}) {
        std::set<int> rotorsSeen, wheelsSeen, reflectorsSeen;
        for (int trial = 0; trial < 200; ++trial) {
            KeystreamGenerator generator;
            KeyBytes seed{};
            // Each trial has its own seed, so the 200 draws differ from one another but are the
            // same in every run, and the coverage counts below cannot change by chance.
            seed[0] = static_cast<std::uint8_t>(trial);
            seed[1] = static_cast<std::uint8_t>(trial >> 8);
            generator.Schedule(seed);
            // The number of cables runs from 0 to 13, and 13 pairs take up all 26 letters, so both
            // extremes are drawn.
            const int cables = trial % 14;
            const ModelKey key = DrawModelKey(generator, model, cables, trial % 2 == 0);
            ASSERT_EQ(ModelKeyProblem(key), std::nullopt) << trial;
            ASSERT_EQ(key.Model, model);
            ASSERT_EQ(key.Plugs.size(), static_cast<std::size_t>(cables));
            if (trial % 2 != 0) {
                // When the last argument is false, the positions are not drawn but stay at A.
                ASSERT_EQ(key.Positions, (PerSlot<LetterIndex>{0, 0, 0}));
            }
            rotorsSeen.insert(key.Rotors.begin(), key.Rotors.end());
            wheelsSeen.insert(key.FourthWheel);
            reflectorsSeen.insert(static_cast<int>(key.Reflector));
        }
        EXPECT_EQ(rotorsSeen.size(), model == MachineModel::EnigmaI ? 5u : 8u);
        // On the M4 both Beta and Gamma must turn up; on the other models the field holds one
        // constant value.
        EXPECT_EQ(wheelsSeen.size(), model == MachineModel::M4 ? 2u : 1u);
        EXPECT_EQ(reflectorsSeen.size(), 2u);
    }
}

TEST(MachineModels, NamesReadBackAndTheWindowsCatalogueStaysAsItIs) {
    for (int rotor : {1, 2, 3, 4, 5, 6, 7, 8, int(kRotorBeta), int(kRotorGamma)}) {
        EXPECT_EQ(HistoricalRotorFromName(HistoricalRotorName(rotor)), rotor);
    }
    EXPECT_EQ(HistoricalRotorFromName("beta"), kRotorBeta);
    // The lookup ignores case but does not guess: an unknown numeral gives nullopt.
    EXPECT_EQ(HistoricalRotorFromName("IX"), std::nullopt);
    for (ModelReflector reflector :
         {ModelReflector::A, ModelReflector::B, ModelReflector::C, ModelReflector::BThin,
          ModelReflector::CThin, ModelReflector::D}) {
        EXPECT_EQ(ReflectorFromName(ReflectorName(reflector)), reflector);
    }
    EXPECT_EQ(ReflectorFromName("b-THIN"), ModelReflector::BThin);
    // Rotors VI-VIII come in through the models only: the window's machine knows I-V.
    MachineState machine = StartedMachine();
    EXPECT_FALSE(InstallRotor(machine, RotorSlot::Right, kRotorVI, 0));
    EXPECT_TRUE(InstallModelRotor(machine, RotorSlot::Right, kRotorVI, 0));
    // Beta is refused here although the models know it, because it serves as a fourth wheel and
    // not in one of the three moving slots.
    EXPECT_FALSE(InstallModelRotor(machine, RotorSlot::Right, kRotorBeta, 0));
}

}  // namespace
}  // namespace vexmal
