/*
 * Checks both directions of the complete key format: a machine written as fourteen lines of text,
 * and such lines read back into a machine. Writer tests split the saved bytes into lines and
 * compare them. Reader tests put a settings line, a flags line and component lines together, load
 * them and compare the resulting key, often starting from a machine moved away from its default so
 * that fields left untouched would show. A refused load must leave the default key, though custom
 * tables read before the failure may stay in the catalogue. The round-trip tests save and load,
 * and for random keys save again.
 */
#include <gtest/gtest.h>

#include "components/component_files.h"
#include "key_fixtures.h"
#include "keyfiles/key_files.h"
#include "keyfiles/key_reading.h"

namespace vexmal {
namespace {

using namespace keyfiles_testing;

// Columns 1-26 hold the plugboard, 27-28 the reflector code, 29-34 the rotor numbers, 37-42 the
// ring settings and 45-50 the positions, each group in the order right, middle, left. Columns
// 35-36 and 43-44 are filler. So "030201" puts rotor 3 on the right and rotor 1 on the left; rings
// and positions count from 0, so 00 is A.
const std::string kStartSettings = "ABCDEFGHIJKLMNOPQRSTUVWXYZ010302010000000000000000";
// As a plugboard line or a CustomRotorFrom wiring this leaves each letter on itself. As a
// displacement line it does not: there the letters stand for 0, 1, 2 and so on, so contact B moves
// 1 place to C and contact C moves 2 places to E.
const std::string kIdentity = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// A stands for displacement 0, so 26 of them wire each contact straight through.
const std::string kZeros(26, 'A');

// A complete key file with the given settings and flags lines, then `blocks` (10 lines by
// default: three empty rotor blocks and an empty reflector).
std::string CompleteKey(const std::string& settings, const std::string& flags,
                        std::vector<std::string> blocks = {}) {
    // An empty list stands for the default, so this helper cannot build a file that ends after its
    // flags line. CustomRotorNumbersNeedNoBlockInTheFile joins its own lines for that reason.
    if (blocks.empty()) {
        blocks = {kZeros, kZeros, ",", kZeros, kZeros, ",", kZeros, kZeros, ",", kZeros};
    }
    std::vector<std::string> lines{std::string(kCompleteKeyMagic), std::string(kCompleteKeyHeader),
                                   settings, flags};
    lines.insert(lines.end(), blocks.begin(), blocks.end());
    return CrLfLines(lines);
}

// The loop sees views into `bytes`, which is often a temporary that dies at the end of the
// caller's statement. Copying each line into its own string lets the result outlive it.
std::vector<std::string> LinesOf(const std::string& bytes) {
    std::vector<std::string> lines;
    for (std::string_view line : SplitLines(bytes)) lines.emplace_back(line);
    return lines;
}

// Compares whole byte strings, so line ends and the end of the file count as well as the text of
// the lines.
TEST(CompleteKeyWriter, StartupMachineGivesTheFourteenLinesExactly) {
    EXPECT_EQ(CompleteKeyBytes(StartedMachine()), Fixture("startup.vmk"));
}

// Each group of the settings line runs from the right rotor to the left, the reverse of the
// SetRotors arguments: rotors 2, 5, 12 become "120502", rings BCD become "030201" and positions
// XYZ become "252423". The cable A-Z shows up at both ends, as Z in column 1 and A in column 26.
TEST(CompleteKeyWriter, SettingsLineCarriesCablesRotorsRingsAndPositions) {
    MachineState machine = StartedMachine();
    RecordCable(machine, LetterToIndex("A"), LetterToIndex("Z"));
    SetRotors(machine, 2, 5, 12, "BCD");
    testing_support::SetPositions(machine, "XYZ");
    SelectReflector(machine, ModelReflector::C);
    const std::vector<std::string> lines = LinesOf(CompleteKeyBytes(machine));
    // ASSERT ends the test here, because indexing a shorter vector below would be undefined
    // behaviour.
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[2],
              "ZBCDEFGHIJKLMNOPQRSTUVWXYA"
              "02"
              "120502"
              "00"
              "030201"
              "00"
              "252423");
}

// Wirings are given to the machine as the letter each contact leads to, but are saved as the
// distance moved, modulo 26. The two loaded components are rotor 2 and the reflector, so the other
// blocks must stay empty.
TEST(CompleteKeyWriter, CustomBlocksAreDisplacementLettersAndFlags) {
    MachineState machine = StartedMachine();
    LoadCustomRotor(machine, 2, CustomRotorFrom("BCDEFGHIJKLMNOPQRSTUVWXYZA", "Q", "e"));
    LoadCustomReflector(machine, "BADCFEHGJILKNMPORQTSVUXWZY");
    const std::vector<std::string> lines = LinesOf(CompleteKeyBytes(machine));
    ASSERT_EQ(lines.size(), 14u);
    // Two digits per component: rotor 1, rotor 2, rotor 3, reflector. The blocks follow from index
    // 4 in the same order, three lines for each rotor and one for the reflector.
    EXPECT_EQ(lines[3], "00010001");
    EXPECT_EQ(lines[4], kZeros);
    EXPECT_EQ(lines[6], ",");
    EXPECT_EQ(lines[7], std::string(26, 'B'));  // every contact moves one letter on
    // The way back undoes a move of 1 with a move of 25, since 1 + 25 = 26, and 25 is written Z.
    EXPECT_EQ(lines[8], std::string(26, 'Z'));
    EXPECT_EQ(lines[9], "Q,e");  // notches as stored
    // A goes to B, a move of 1 (B), and B goes back to A, a move of 25 (Z), so swapped neighbours
    // give alternating B and Z.
    EXPECT_EQ(lines[13], "BZBZBZBZBZBZBZBZBZBZBZBZBZ");
}

// The filler columns hold "77" and "xx", which must not disturb the load. Rotors "040503" are 3,
// 5, 4 from left to right, rings "010225" are ZCB and positions "000119" are TBA. The plugboard
// names each cable from both ends: column A holds Q and column Q holds A, and likewise C and Z.
TEST(CompleteKeyReader, ReadsSettingsAndFiresThePositionDisplay) {
    MachineState machine = MachineAwayFromDefault();
    int notified = 0;
    machine.PositionsChanged = [&notified] { ++notified; };
    const KeyLoadResult result = LoadCompleteKey(CompleteKey("QBZDEFGHIJKLMNOP"
                                                             "A"
                                                             "RSTUVWXY"
                                                             "C"
                                                             "02"
                                                             "040503"
                                                             "77"
                                                             "010225"
                                                             "xx"
                                                             "000119",
                                                             "00000000"),
                                                 machine);
    ASSERT_EQ(result.Status, KeyLoadStatus::Loaded);
    EXPECT_TRUE(result.Messages().empty());
    EXPECT_FALSE(result.ErrorExit());
    // Only a lower bound: the display must be told of the new positions at least once, while
    // further notifications during a load are allowed.
    EXPECT_GE(notified, 1);

    // The expected machine is set by the ordinary machine functions from the same starting state,
    // so ExpectSameKey compares the reader with the normal way of making these settings.
    MachineState expected = MachineAwayFromDefault();
    ClearPlugboard(expected);
    RecordCable(expected, LetterToIndex("A"), LetterToIndex("Q"));
    RecordCable(expected, LetterToIndex("C"), LetterToIndex("Z"));
    SetRotors(expected, 3, 5, 4, "ZCB");
    SelectReflector(expected, ModelReflector::C);
    testing_support::SetPositions(expected, "TBA");
    ExpectSameKey(machine, expected);
    // One record per cable, in the order of the earlier letter, with its drawn ends.
    EXPECT_EQ(machine.PlugPairs[0], expected.PlugPairs[0]);
    EXPECT_EQ(machine.PlugPairs[1], expected.PlugPairs[1]);
    EXPECT_FALSE(machine.PlugPairs[2].InUse());
}

TEST(CompleteKeyReader, RefusesBadSettingsWithTheDefaultKey) {
    const std::string good = kStartSettings;
    // Columns count from 1, as in the format, hence the subtraction. The text overwrites as many
    // characters as it has, which keeps the line at its length and damages one field only.
    const auto with = [&good](std::size_t column, std::string_view text) {
        std::string line = good;
        line.replace(column - 1, text.size(), text);
        return line;
    };
    struct Case {
        const char* name;
        std::string settings;
    };
    // The values sit just outside the accepted ranges. Rotors 1 to 5 and 11 to 13 exist, so 00,
    // 07, 10 and 14 must fail; rings and positions end at 25; "@" and "[" are the ASCII neighbours
    // of A and Z. The columns are spread so that right, middle and left fields are all tried.
    const Case cases[] = {
        {"rotor 07", with(29, "07")},
        {"rotor 00", with(31, "00")},
        {"rotor 10", with(33, "10")},
        {"rotor 14", with(29, "14")},
        {"rotor not digits", with(31, "0x")},
        {"ring 26", with(37, "26")},
        {"position 26", with(49, "26")},
        {"lower-case plug letter", with(3, "c")},
        {"plug letter past Z", with(26, "[")},
        {"plug letter below A", with(1, "@")},
        {"line ends inside the positions", good.substr(0, 48)},
        {"line ends inside the plugboard", good.substr(0, 20)},
        {"no settings at all", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh machine for each case, moved away from the default first; on a start-up machine
        // ExpectDefaultKey could pass although the refusal reset nothing.
        MachineState machine = MachineAwayFromDefault();
        const KeyLoadResult result = LoadCompleteKey(CompleteKey(c.settings, "00000000"), machine);
        EXPECT_EQ(result.Status, KeyLoadStatus::FormatError);
        EXPECT_TRUE(result.ErrorExit());
        EXPECT_EQ(result.Messages(), std::vector<std::string>{"Erreur de format de fichier"});
        ExpectDefaultKey(machine);
    }
}

TEST(CompleteKeyReader, RefusesChangedHeaders) {
    std::string changedHeader = CompleteKey(kStartSettings, "00000000");
    // If the header did not contain this text, find would return npos and replace would throw, so
    // the case cannot pass on an unchanged header.
    changedHeader.replace(changedHeader.find("2008"), 4, "2009");
    std::string shortMagic = CompleteKey(kStartSettings, "00000000");
    shortMagic.erase(0, 1);
    for (const std::string& bytes : {changedHeader, shortMagic, std::string()}) {
        MachineState machine = MachineAwayFromDefault();
        EXPECT_EQ(LoadCompleteKey(bytes, machine).Status, KeyLoadStatus::FormatError);
        ExpectDefaultKey(machine);
    }
}

// With all flags at 00 the component lines are not needed, so a file of four lines loads although
// its settings name the custom rotors 11, 12 and 13. Only rotor 1 has been loaded in this machine;
// the number alone is enough to install the other two.
TEST(CompleteKeyReader, CustomRotorNumbersNeedNoBlockInTheFile) {
    MachineState machine = MachineAwayFromDefault();
    // A copy taken before the load, so the check below compares with the earlier table and not
    // with whatever the load left there.
    const RotorWiring custom1 = machine.Catalogue.CustomRotors[1];
    const std::string bytes =
        CrLfLines({std::string(kCompleteKeyMagic), std::string(kCompleteKeyHeader),
                   kIdentity + "01"
                               "111213"
                               "00"
                               "000000"
                               "00"
                               "000000",
                   "00000000"});
    ASSERT_EQ(LoadCompleteKey(bytes, machine).Status, KeyLoadStatus::Loaded);
    // SlotRotor is ordered right, middle, left, like the file.
    EXPECT_EQ(machine.SlotRotor, (PerSlot<std::int16_t>{11, 12, 13}));
    // Installed from the catalogue entries as they stood, loaded or not.
    EXPECT_EQ(machine.Installed[ControlIndex(RotorSlot::Right)].Forward, custom1.Forward);
    EXPECT_EQ(machine.Catalogue.CustomRotorLoaded[1], 1);
    EXPECT_EQ(machine.Catalogue.CustomRotorLoaded[2], 0);
}

// Settings "121103" put custom rotor 2 on the right and custom rotor 1 in the middle. Only rotor 2
// is flagged, so the differing data in blocks 1 and 3 must be passed over without moving the place
// where block 2 is read.
TEST(CompleteKeyReader, FlaggedBlocksReplaceOnlyTheirComponents) {
    const std::string shifted(26, 'C');  // every contact two letters on
    // Rotor 2 flagged: its block is lines 8-10 even though blocks 1 and 3 hold other data.
    MachineState machine = MachineAwayFromDefault();
    const ComponentCatalogue before = machine.Catalogue;
    ASSERT_EQ(LoadCompleteKey(CompleteKey(kIdentity + "01"
                                                      "121103"
                                                      "00"
                                                      "000000"
                                                      "00"
                                                      "000000",
                                          "00010000",
                                          {kZeros, kZeros, "A,A", shifted, std::string(26, 'Y'),
                                           "x,y", kZeros, kZeros, "B,B", kZeros}),
                              machine)
                  .Status,
              KeyLoadStatus::Loaded);
    EXPECT_EQ(machine.Catalogue.CustomRotors[1], before.CustomRotors[1]);
    EXPECT_EQ(machine.Catalogue.CustomRotors[3], before.CustomRotors[3]);
    EXPECT_EQ(machine.Catalogue.CustomRotorLoaded[1], 1);
    EXPECT_EQ(machine.Catalogue.CustomRotorLoaded[3], 0);
    const RotorWiring& rotor2 = machine.Catalogue.CustomRotors[2];
    EXPECT_EQ(rotor2.Forward[0], 2);
    EXPECT_EQ(rotor2.Forward[25], 2);
    // C is a move of 2, so the inverse line is all Y, a move of 24: contact 0 goes to 2, and 2 +
    // 24 = 26 leads back to 0.
    EXPECT_EQ(rotor2.Inverse[7], 24);
    EXPECT_EQ(rotor2.Notch1, "X");  // upper-cased on reading
    EXPECT_EQ(rotor2.Notch2, "Y");
    EXPECT_EQ(machine.Catalogue.CustomRotorLoaded[2], 1);
    // The right slot holds rotor 12 and is installed from its new table.
    EXPECT_EQ(machine.Installed[ControlIndex(RotorSlot::Right)].Forward, rotor2.Forward);
    EXPECT_EQ(machine.Installed[ControlIndex(RotorSlot::Right)].Notch1, "X");
    // Reflector B stays: the custom reflector is not flagged, though loaded before.
    EXPECT_EQ(machine.ReflectorChoice, ModelReflector::B);
    EXPECT_EQ(machine.Catalogue.CustomReflectorLoaded, 1);
}

// The same flagged reflector block is loaded with codes 02 and 01. In both cases its table enters
// the catalogue and is marked loaded; the code decides only whether it is also put in use. Rotor 3
// was loaded beforehand to show that an unflagged rotor survives.
TEST(CompleteKeyReader, FlaggedReflectorIsPutInUseUnlessTheSettingsSayB) {
    for (const char* reflectorField : {"02", "01"}) {
        SCOPED_TRACE(reflectorField);
        MachineState machine = StartedMachine();
        LoadCustomRotor(machine, 3, CustomRotorFrom(kIdentity, "A", "A"));
        const ComponentCatalogue before = machine.Catalogue;
        std::string settings(kStartSettings);
        // Here the offset counts from 0, so 26 is column 27, the reflector code.
        settings.replace(26, 2, reflectorField);
        ASSERT_EQ(LoadCompleteKey(CompleteKey(settings, "00000001",
                                              {kZeros, kZeros, ",", kZeros, kZeros, ",", kZeros,
                                               kZeros, ",", "BZBZBZBZBZBZBZBZBZBZBZBZBZ"}),
                                  machine)
                      .Status,
                  KeyLoadStatus::Loaded);
        const bool b = std::string(reflectorField) == "01";
        EXPECT_EQ(machine.ReflectorChoice, b ? ModelReflector::B : ModelReflector::Custom);
        EXPECT_EQ(machine.ReflectorTable,
                  b ? machine.Catalogue.BuiltinReflectors[1]
                    : DisplacementsFromWiring("BADCFEHGJILKNMPORQTSVUXWZY"));
        EXPECT_EQ(machine.Catalogue.CustomReflector,
                  DisplacementsFromWiring("BADCFEHGJILKNMPORQTSVUXWZY"));
        EXPECT_EQ(machine.Catalogue.CustomReflectorLoaded, 1);
        EXPECT_EQ(machine.Catalogue.CustomRotors, before.CustomRotors);
        EXPECT_EQ(machine.Catalogue.CustomRotorLoaded, before.CustomRotorLoaded);
    }
}

// A wiring line may be shorter than 26 letters; the missing contacts get displacement 0. The
// forward line has 20 letters, so contacts 20 to 25 go straight through. With an inverse line of
// only "BZ", contact 2 goes to 3 but 3 does not lead back to 2, and the block is refused.
TEST(CompleteKeyReader, ShortWiringLinesLeaveZeros) {
    MachineState machine = StartedMachine();
    // Ten pairs of letters swapped, the last six letters wired to themselves; the inverse line
    // of the same swaps is cut after its first pair.
    std::string swaps;
    for (int pair = 0; pair < 10; ++pair) swaps += "BZ";
    ASSERT_EQ(LoadCompleteKey(
                  CompleteKey(kStartSettings, "01000000",
                              {swaps, "BZ", "Q", kZeros, kZeros, ",", kZeros, kZeros, ",", kZeros}),
                  machine)
                  .Status,
              KeyLoadStatus::IncorrectCustomBlock);
    machine = StartedMachine();
    ASSERT_EQ(LoadCompleteKey(CompleteKey(kStartSettings, "01000000",
                                          {swaps, swaps, "Q", kZeros, kZeros, ",", kZeros, kZeros,
                                           ",", kZeros}),
                              machine)
                  .Status,
              KeyLoadStatus::Loaded);
    const RotorWiring& rotor = machine.Catalogue.CustomRotors[1];
    EXPECT_EQ(rotor.Forward[19], 25);
    EXPECT_EQ(rotor.Forward[20], 0);
    // Swaps undo themselves, so the same line serves both ways: contact 18 moves 1 to 19, and 19
    // moves 25 back to 18.
    EXPECT_EQ(rotor.Inverse, rotor.Forward);
    EXPECT_EQ(rotor.Notch1, "Q");
    // The notch line is just "Q": without a comma the second notch is empty.
    EXPECT_EQ(rotor.Notch2, "");
}

TEST(CompleteKeyReader, IncorrectCustomBlockShowsBothMessages) {
    struct Case {
        const char* name;
        std::string flags;
        std::vector<std::string> blocks;
        std::string message = "Fichier incorrect";
    };
    // Every contact one step on, and back.
    const std::vector<std::string> goodRotor{std::string(kLetters, 'B'), std::string(kLetters, 'Z'),
                                             "E,E"};
    // Builds the ten component lines: a valid rotor 1, an empty rotor 2, then the given rotor 3
    // and reflector. The cases flag rotor 1 and one of the last two, so a valid block is read
    // before the bad one.
    const auto blocksWith = [&](std::vector<std::string> rotor3, std::string reflector) {
        std::vector<std::string> blocks = goodRotor;
        blocks.insert(blocks.end(), {kZeros, kZeros, ","});
        blocks.insert(blocks.end(), rotor3.begin(), rotor3.end());
        blocks.push_back(std::move(reflector));
        return blocks;
    };
    const Case cases[] = {
        {"forward line of 27", "01000100", blocksWith({kIdentity + "A", kIdentity, "E,E"}, kZeros)},
        {"lower-case inverse", "01000100", blocksWith({kIdentity, "abc", "E,E"}, kZeros)},
        {"notch line of 4", "01000100", blocksWith({kIdentity, kIdentity, "E,E,"}, kZeros)},
        {"reflector of 27", "01000001", blocksWith({kZeros, kZeros, ","}, kIdentity + "A")},
        {"reflector with a digit", "01000001", blocksWith({kZeros, kZeros, ","}, "ABC1")},
        // Blocks that read but would leave the machine unable to decipher.
        {"rotor lines not inverse", "01000100", blocksWith({kIdentity, kIdentity, "E,E"}, kZeros),
         kRotorNotInverseMessage},
        {"reflector not its own inverse", "01000001",
         blocksWith({kZeros, kZeros, ","}, std::string(kLetters, 'B')),
         kReflectorNotOwnInverseMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MachineState machine = MachineAwayFromDefault();
        const Displacements reflectorBefore = machine.Catalogue.CustomReflector;
        const KeyLoadResult result =
            LoadCompleteKey(CompleteKey(kStartSettings, c.flags, c.blocks), machine);
        EXPECT_EQ(result.Status, KeyLoadStatus::IncorrectCustomBlock);
        // Two messages in this order: first the one for the block, then the general format
        // message. Comparing whole vectors also rules out any extra message.
        EXPECT_EQ(result.Messages(),
                  (std::vector<std::string>{c.message, "Erreur de format de fichier"}));
        ExpectDefaultKey(machine);
        // Rotor 1 was read before the failure and stays; the bad table never gets in.
        EXPECT_EQ(machine.Catalogue.CustomRotors[1].Forward[25], 1);
        EXPECT_EQ(machine.Catalogue.CustomRotors[1].Notch1, "E");
        // Rotor 3 had not been loaded, so untouched means all zeros. The reflector already held a
        // table, which is why it is compared with a copy taken before the load.
        EXPECT_EQ(machine.Catalogue.CustomRotors[3].Forward, Displacements{});
        EXPECT_EQ(machine.Catalogue.CustomReflector, reflectorBefore);
    }
}

// All three custom rotors and the custom reflector are loaded, so their blocks matter to the load.
// The loop cuts the file at each length from 0 up to one byte short of the whole.
TEST(CompleteKeyReader, EveryTruncationEndsLoadedOrInTheDefaultKey) {
    MachineState source = StartedMachine();
    for (int k = 1; k <= 3; ++k) {
        LoadCustomRotor(source, k, CustomRotorFrom("EKMFLGDQVZNTOWYHXUSPAIBRCJ", "Q", "E"));
    }
    LoadCustomReflector(source, "YRUHQSLDPXNGOKMIEBFZCWVJAT");
    SetRotors(source, 11, 12, 13, "QRS");
    SelectReflector(source, ModelReflector::Custom);
    RecordCable(source, LetterToIndex("C"), LetterToIndex("X"));
    const std::string full = CompleteKeyBytes(source);
    // The file ends in a line end at size - 2. Searching back from size - 3 skips it and finds the
    // one before the last line; adding 2 steps over its two characters.
    const std::size_t lastLineStart = full.rfind("\r\n", full.size() - 3) + 2;
    for (std::size_t length = 0; length < full.size(); ++length) {
        SCOPED_TRACE(length);
        MachineState machine = StartedMachine();
        const KeyLoadResult result = LoadCompleteKey(full.substr(0, length), machine);
        // From this length on the last line has all 26 letters and only its line end is damaged,
        // which is accepted. One letter less is refused: T still leads to Z, but Z, now missing,
        // leads to itself.
        if (length < lastLineStart + kLetters) {
            // A cut inside the last line leaves a shorter reflector line: its missing places
            // reflect letters to themselves whose partners do not lead back.
            EXPECT_TRUE(result.ErrorExit());
            ExpectDefaultKey(machine);
        } else {
            EXPECT_EQ(result.Status, KeyLoadStatus::Loaded);
        }
    }
}

TEST(CompleteKeyReader, OddPlugboardLinesAreReadByTheColumnRule) {
    MachineState machine = StartedMachine();
    // A names B, B names C, C names itself: B and C are joined, recorded from C's side.
    ASSERT_EQ(LoadCompleteKey(
                  CompleteKey("BCCDEFGHIJKLMNOPQRSTUVWXYZ" + kStartSettings.substr(26), "00000000"),
                  machine)
                  .Status,
              KeyLoadStatus::Loaded);
    // A ends up without a cable although its column names B, and the result is symmetric: B leads
    // to C and C to B.
    EXPECT_EQ(machine.Plugboard[0], 0);
    EXPECT_EQ(machine.Plugboard[1], 2);
    EXPECT_EQ(machine.Plugboard[2], 1);
    EXPECT_EQ(machine.PlugPairs[0].LetterA, 2);
    EXPECT_EQ(machine.PlugPairs[0].LetterB, 1);
    // The drawn end must match the recorded order: LetterA is C, so the first end of the cable
    // sits at the socket of C.
    EXPECT_EQ(machine.PlugPairs[0].CableX1, PlugSocketCentreX(2));
    EXPECT_FALSE(machine.PlugPairs[1].InUse());
}

TEST(CompleteKeyReader, RefusesPlugboardLinesThatGiveNoSetOfCables) {
    const std::string tail = kStartSettings.substr(26);
    // "BADA": A-B, then D names A, which is taken: A, B, D would form a cycle. "BB": A names
    // B, which names itself: a cable from B to B.
    for (const std::string& plugs :
         {std::string("BADAEFGHIJKLMNOPQRSTUVWXYZ"), std::string("BBCDEFGHIJKLMNOPQRSTUVWXYZ")}) {
        SCOPED_TRACE(plugs);
        MachineState machine = MachineAwayFromDefault();
        EXPECT_EQ(LoadCompleteKey(CompleteKey(plugs + tail, "00000000"), machine).Status,
                  KeyLoadStatus::FormatError);
        ExpectDefaultKey(machine);
    }
}

TEST(CompleteKeyReader, ThirteenCablesLoad) {
    MachineState machine = StartedMachine();
    std::string plugs;
    // i ^ 1 swaps the neighbours 0-1, 2-3 up to 24-25, giving "BADC" and so on. Thirteen cables
    // use up the 26 letters, so the last one lands in record 12.
    for (int i = 0; i < kLetters; ++i) plugs += IndexToChar(static_cast<LetterIndex>(i ^ 1));
    ASSERT_EQ(
        LoadCompleteKey(CompleteKey(plugs + kStartSettings.substr(26), "00000000"), machine).Status,
        KeyLoadStatus::Loaded);
    EXPECT_EQ(CableSet(machine).size(), 13u);
    EXPECT_EQ(machine.PlugPairs[12].LetterA, 24);
    EXPECT_EQ(machine.PlugPairs[12].LetterB, 25);
}

TEST(CompleteKeyRoundTrip, ReflectorCodesComeBackAsTheFlagsDecide) {
    struct Case {
        ModelReflector choiceSaved;
        bool customReflectorLoaded;
        ModelReflector choiceLoaded;
    };
    constexpr ModelReflector B = ModelReflector::B;
    constexpr ModelReflector C = ModelReflector::C;
    constexpr ModelReflector Custom = ModelReflector::Custom;
    // The settings line cannot tell C from the custom reflector: its flag decides, and it is
    // written only when the key does not use C. Every key comes back with its own reflector.
    const Case cases[] = {
        {B, true, B}, {C, true, C}, {C, false, C}, {Custom, true, Custom}, {B, false, B}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.choiceSaved));
        MachineState machine = StartedMachine();
        // Loading a custom reflector and choosing one are separate steps. In {C, true} the table
        // is in the catalogue but C is in use, the pair that would come back as Custom if the flag
        // followed the loaded table alone.
        if (c.customReflectorLoaded) LoadCustomReflector(machine, "BADCFEHGJILKNMPORQTSVUXWZY");
        SelectReflector(machine, c.choiceSaved);
        MachineState loaded = StartedMachine();
        ASSERT_EQ(LoadCompleteKey(CompleteKeyBytes(machine), loaded).Status, KeyLoadStatus::Loaded);
        EXPECT_EQ(loaded.ReflectorChoice, c.choiceLoaded);
    }
}

TEST(CompleteKeyRoundTrip, RandomKeysComeBackUnchanged) {
    RandomKeys keys(20260101);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        const MachineState saved = keys.Next(/*withCustom=*/true);
        const std::string bytes = CompleteKeyBytes(saved);
        MachineState loaded = StartedMachine();
        ASSERT_EQ(LoadCompleteKey(bytes, loaded).Status, KeyLoadStatus::Loaded);
        ExpectSameKey(loaded, saved);
        // Saving the loaded machine again must give the same bytes, which checks whatever the file
        // holds beyond what ExpectSameKey compares.
        EXPECT_EQ(CompleteKeyBytes(loaded), bytes);
    }
}

}  // namespace
}  // namespace vexmal
