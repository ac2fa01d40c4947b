/*
 * Creates keys from a password or from a pool of bytes and checks both what the creation reports
 * and what it leaves in the machine. Apart from two tests that call CreateKey directly, the cases
 * run through Create, which dirties a started machine first and returns machine and key side by
 * side. Expected values come from fixed texts, from a second creation with one option changed, or
 * from replaying the key stream by hand. The replays depend on the draw order: reflector, rotor
 * order, rings, optional cable count, cables, optional positions, then custom components.
 */
#include "keygen/key_creation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "keygen/key_fixtures.h"
#include "settings/plugboard.h"
#include "state/program_state.h"
#include "support/machine_fixtures.h"

namespace vexmal {
namespace {

using testing_support::KeySummary;
using testing_support::StartedMachine;

KeyCreationOptions PasswordOptions(std::string password = "") {
    KeyCreationOptions options;
    options.Source = KeySource::Password;
    options.Password = std::move(password);
    return options;
}

// Takes the options by value, so calls nest around PasswordOptions and the caller's copy stays as
// it was. The number of notches applies to each custom rotor and is 1 or 2 in these tests.
KeyCreationOptions WithComponents(KeyCreationOptions options, int notches) {
    options.CreateComponents = true;
    options.NotchCount = notches;
    return options;
}

struct Created {
    MachineState Machine = StartedMachine();
    CreatedKey Key;
};

// Runs one whole creation on a machine that already carries settings. The generator is new on each
// call, so no stream state passes from one creation to the next, and two results can differ only
// through options and pool. Password keys can leave pool at its default.
Created Create(const KeyCreationOptions& options, const KeyBytes& pool = KeyBytes{}) {
    Created result;
    // A cable and odd positions from before, which the creation must not keep.
    RecordCable(result.Machine, 0, 25);
    // With DrawPositions off these letters have to survive, which
    // UntickedPositionsDrawNothingAndKeepThePositions relies on.
    testing_support::SetPositions(result.Machine, "QQQ");
    KeystreamGenerator generator;
    result.Key = CreateKey(result.Machine, generator, pool, options);
    return result;
}

// In the order of KeySummary: reflector, rotors from left to right, rings, cables, positions.
constexpr const char* kEmptyPasswordKey = "C | II IV I | WIN | AY BO DJ EK GX HN LV PU QT RW | DTX";

TEST(KeyCreation, EmptyPasswordGivesTheKnownKey) {
    const Created created = Create(PasswordOptions());
    EXPECT_EQ(KeySummary(created.Machine), kEmptyPasswordKey);

    const MachineState& m = created.Machine;
    EXPECT_EQ(m.ReflectorTable, m.Catalogue.BuiltinReflectors[kReflectorTableC]);
    EXPECT_TRUE(PlugboardIsConsistent(m));
    // Create had joined A and Z. A now leads to Y, and Z, which is in none of the ten cables,
    // leads to itself, so nothing of the old cable is left.
    EXPECT_EQ(m.Plugboard[LetterToIndex("A")], LetterToIndex("Y"));
    EXPECT_EQ(m.Plugboard[LetterToIndex("Z")], LetterToIndex("Z"));
    // Each cable keeps the end points of its sockets in the plugboard drawing.
    const PlugPair& first = m.PlugPairs[0];
    EXPECT_EQ(first.CableX1, PlugSocketCentreX(LetterToIndex("A")));
    EXPECT_EQ(first.CableY1, PlugRowY(LetterToIndex("A")));
    EXPECT_EQ(first.CableX2, PlugSocketCentreX(LetterToIndex("Y")));
    EXPECT_EQ(first.CableY2, PlugRowY(LetterToIndex("Y")));
    for (int k = 10; k < kPlugPairCount; ++k) EXPECT_FALSE(m.PlugPairs[k].InUse()) << k;

    // The rotors are installed with their rings, as the rotor dialog would install them.
    MachineState expected = StartedMachine();
    InstallRotor(expected, RotorSlot::Left, 2, LetterToIndex("W"));
    InstallRotor(expected, RotorSlot::Middle, 4, LetterToIndex("I"));
    InstallRotor(expected, RotorSlot::Right, 1, LetterToIndex("N"));
    // An installed rotor also holds its position, and expected was not turned to DTX, so wiring
    // and notch are compared instead of the whole structure.
    for (RotorSlot slot : kSlotsRightToLeft) {
        const int i = ControlIndex(slot);
        EXPECT_EQ(m.Installed[i].Forward, expected.Installed[i].Forward) << i;
        EXPECT_EQ(m.Installed[i].Notch1, expected.Installed[i].Notch1) << i;
    }
    EXPECT_FALSE(created.Key.Custom.has_value());
}

TEST(KeyCreation, EmptyPasswordWithTwoNotchComponents) {
    const Created created = Create(WithComponents(PasswordOptions(), 2));
    const CreatedKey& key = created.Key;
    ASSERT_TRUE(key.Custom.has_value());

    // The built-in part is drawn as without components, then replaced.
    const Created plain = Create(PasswordOptions());
    EXPECT_EQ(key.BuiltinReflectorChoice, plain.Key.BuiltinReflectorChoice);
    EXPECT_EQ(key.BuiltinSlotRotor, plain.Key.BuiltinSlotRotor);
    EXPECT_EQ(key.Cables, plain.Key.Cables);
    EXPECT_EQ(key.Positions, plain.Key.Positions);

    const CreationResultTexts texts = ResultTexts(*key.Custom);
    // The n-th letter is the output for the n-th letter of the alphabet. A reflector is its own
    // inverse: A gives Q here, and Q, the 17th letter, gives A.
    EXPECT_EQ(texts.ReflectorWiring, "QVMXNTIYGROUCEKSAJPFLBZDHW");
    EXPECT_EQ(texts.RotorWirings[0], "QXRSKFLYBACZDUTHONIGEMWJVP");
    EXPECT_EQ(texts.RotorWirings[1], "YWPDGIASBHFJTZUVXCMRKONQEL");
    EXPECT_EQ(texts.RotorWirings[2], "XNZEWMLHQIGYDRBJPFAUVSOCKT");
    EXPECT_EQ(texts.NotchTexts, (std::array<std::string, 3>{"G,Z", "V,D", "H,P"}));

    const MachineState& m = created.Machine;
    // Custom rotors have the numbers 11 to 13 and print as P1 to P3, so the slots hold 12, 13 and
    // 11. Rings, cables and positions are those of kEmptyPasswordKey.
    EXPECT_EQ(KeySummary(m), "P | P2 P3 P1 | WIN | AY BO DJ EK GX HN LV PU QT RW | DTX");
    EXPECT_EQ(m.ReflectorTable, m.Catalogue.CustomReflector);
    EXPECT_EQ(m.Catalogue.CustomReflectorLoaded, 1);
    // The catalogue counts custom rotors from 1 and the result texts from 0, hence n - 1. Inverse
    // is stored beside Forward, so the test also makes sure that the two belong together.
    for (int n = 1; n <= 3; ++n) {
        const RotorWiring& stored = m.Catalogue.CustomRotors[n];
        EXPECT_EQ(m.Catalogue.CustomRotorLoaded[n], 1) << n;
        EXPECT_EQ(WiringFromDisplacements(stored.Forward), texts.RotorWirings[n - 1]) << n;
        EXPECT_EQ(stored.Inverse, InverseDisplacements(stored.Forward)) << n;
    }
    // Custom rotor 2 sits on the left with ring W: what installing it by hand gives.
    MachineState expected = m;
    InstallRotor(expected, RotorSlot::Left, 12, LetterToIndex("W"));
    EXPECT_EQ(m.Installed[ControlIndex(RotorSlot::Left)],
              expected.Installed[ControlIndex(RotorSlot::Left)]);
    EXPECT_EQ(m.Installed[ControlIndex(RotorSlot::Left)].Notch2, "D");
}

// Checks properties that must hold for whatever is drawn, instead of fixed texts. The last
// password has bytes above 0x7f, so the key derivation also meets characters outside ASCII.
TEST(KeyCreation, CreatedComponentsAreSoundWiringsWithOneNotch) {
    for (const char* password : {"", "a", "Kennwort", "\xc3\xa9t\xc3\xa9"}) {
        SCOPED_TRACE(password);
        const Created created = Create(WithComponents(PasswordOptions(password), 1));
        const CreatedComponents& custom = *created.Key.Custom;
        // The reflector pairs every letter with another one.
        const std::string wiring = WiringFromDisplacements(custom.Reflector);
        for (int i = 0; i < kLetters; ++i) {
            const int partner = wiring[i] - 'A';
            EXPECT_NE(partner, i);
            EXPECT_EQ(wiring[partner] - 'A', i);
        }
        for (const RotorWiring& rotor : custom.Rotors) {
            const std::string outputs = WiringFromDisplacements(rotor.Forward);
            EXPECT_EQ(std::set<char>(outputs.begin(), outputs.end()).size(), 26u);
            // A single notch is stored in both fields, and NotchText prints it once.
            EXPECT_EQ(rotor.Notch1, rotor.Notch2);
            EXPECT_EQ(NotchText(rotor), rotor.Notch1);
        }
        std::array<std::int16_t, 3> slots = custom.SlotRotor;
        std::sort(slots.begin(), slots.end());
        EXPECT_EQ(slots, (std::array<std::int16_t, 3>{11, 12, 13}));
        EXPECT_EQ(created.Machine.SlotRotor, custom.SlotRotor);
    }
}

// Tests both ends of the range. 13 cables use up the 26 letters, so with them no letter may still
// lead to itself, and with no cable each letter must.
TEST(KeyCreation, CableCounts) {
    KeyCreationOptions none = PasswordOptions("x");
    none.CableCount = 0;
    const Created empty = Create(none);
    EXPECT_TRUE(empty.Key.Cables.empty());
    for (int i = 0; i < kLetters; ++i) EXPECT_EQ(empty.Machine.Plugboard[i], i);
    for (const PlugPair& pair : empty.Machine.PlugPairs) EXPECT_FALSE(pair.InUse());

    KeyCreationOptions all = PasswordOptions("x");
    all.CableCount = 13;
    const Created full = Create(all);
    EXPECT_EQ(full.Key.Cables.size(), 13u);
    for (int i = 0; i < kLetters; ++i) EXPECT_NE(full.Machine.Plugboard[i], i) << i;
    EXPECT_TRUE(PlugboardIsConsistent(full.Machine));
    // Created cables are put in order: the lower letter first within a cable, and the cables by
    // first letter, as in AY BO DJ.
    for (const Cable& cable : full.Key.Cables) EXPECT_LT(cable.A, cable.B);
    EXPECT_TRUE(std::is_sorted(full.Key.Cables.begin(), full.Key.Cables.end(),
                               [](const Cable& l, const Cable& r) { return l.A < r.A; }));
}

TEST(KeyCreation, MinusOneDrawsTheCableCountFromTheNextByte) {
    // For the empty password the reflector, rotor order and rings take the first ten bytes of
    // the stream (the known key above), so the count is the eleventh byte modulo 13.
    KeystreamGenerator stream;
    stream.Schedule(KeyBytes{});
    for (int n = 0; n < 10; ++n) stream.NextByte();
    // The remainder runs from 0 to 12, so a drawn count can be 0 but not 13.
    const std::size_t expectedCount = stream.NextByte() % 13;

    KeyCreationOptions drawn = PasswordOptions();
    drawn.CableCount = -1;
    const Created withDraw = Create(drawn);
    EXPECT_EQ(withDraw.Key.Cables.size(), expectedCount);

    KeyCreationOptions fixed = PasswordOptions();
    fixed.CableCount = static_cast<int>(expectedCount);
    const Created withoutDraw = Create(fixed);
    EXPECT_EQ(withDraw.Key.Rings, withoutDraw.Key.Rings);
    // The cables start one byte later than with the same count chosen in the list.
    EXPECT_NE(withDraw.Key.Cables, withoutDraw.Key.Cables);

    // A drawn 0 empties the board (Create plugs a cable beforehand).
    bool sawEmpty = false;
    // About one byte in 13 gives a count of 0, so 200 passwords are ample, and since they are
    // fixed the search ends at the same one on each run. The flag keeps the test from passing
    // without having met an empty board.
    for (int n = 0; n < 200 && !sawEmpty; ++n) {
        KeyCreationOptions options = PasswordOptions(std::to_string(n));
        options.CableCount = -1;
        const Created created = Create(options);
        if (!created.Key.Cables.empty()) continue;
        sawEmpty = true;
        for (const PlugPair& pair : created.Machine.PlugPairs) EXPECT_FALSE(pair.InUse());
        EXPECT_EQ(created.Machine.Plugboard[0], 0);
    }
    EXPECT_TRUE(sawEmpty);
}

TEST(KeyCreation, UntickedPositionsDrawNothingAndKeepThePositions) {
    KeyCreationOptions options = WithComponents(PasswordOptions("pos"), 1);
    options.DrawPositions = false;
    const Created created = Create(options);
    EXPECT_EQ(testing_support::Positions(created.Machine), "QQQ");
    EXPECT_FALSE(created.Key.Positions.has_value());

    // The custom reflector follows the cables directly, with no bytes between.
    KeyCreationOptions builtinOnly = options;
    // Drawing the same key without components stops the generator right after the cables. The next
    // draw from it must then give the reflector that CreateKey drew.
    builtinOnly.CreateComponents = false;
    KeystreamGenerator generator;
    generator.Schedule(PasswordKey("pos"));
    DrawKey(generator, builtinOnly);
    EXPECT_EQ(created.Key.Custom->Reflector, DrawCustomReflector(generator));

    // Positions take bytes between cables and components, so drawing them moves the reflector to a
    // later part of the stream.
    options.DrawPositions = true;
    EXPECT_NE(Create(options).Key.Custom->Reflector, created.Key.Custom->Reflector);
}

TEST(KeyCreation, PasswordKeysAreReproducibleAndIgnoreThePool) {
    KeyBytes pool{};
    pool.fill(0x5a);
    const Created first = Create(WithComponents(PasswordOptions("Vexmal"), 2), pool);
    const Created second = Create(WithComponents(PasswordOptions("Vexmal"), 2), KeyBytes{});
    EXPECT_EQ(first.Key, second.Key);
    EXPECT_EQ(first.Machine.Installed, second.Machine.Installed);
    EXPECT_EQ(first.Machine.PlugPairs, second.Machine.PlugPairs);
    EXPECT_NE(Create(PasswordOptions("Vexmal!")).Key, Create(PasswordOptions("Vexmal")).Key);
}

TEST(KeyCreation, RandomKeysComeFromThePool) {
    KeyBytes pool{};
    // Cut to a byte, n * 7 + 3 gives 256 different values, because 7 is odd: 36 gives 255, and 37
    // gives 262 and so 6.
    for (int n = 0; n < 256; ++n) pool[n] = static_cast<std::uint8_t>(n * 7 + 3);
    KeyBytes otherPool = pool;
    otherPool[200] ^= 1;
    const KeyCreationOptions random;  // the window's defaults: random, 10 cables, positions
    EXPECT_EQ(Create(random, pool).Key, Create(random, pool).Key);
    EXPECT_NE(Create(random, pool).Key, Create(random, otherPool).Key);
    // The pool right after start is all zeros, which is also the empty password's key.
    EXPECT_EQ(KeySummary(Create(random, KeyBytes{}).Machine), kEmptyPasswordKey);
}

TEST(KeyCreation, KeyingFromAPasswordLeavesTheConsoleStateAlone) {
    ProgramState state;
    InitMachineTables(state.Machine);
    for (int n = 0; n < 256; ++n) state.Console.EntropyPool[n] = static_cast<std::uint8_t>(n);
    state.Console.EntropyIndex = 77;
    const ConsoleState before = state.Console;
    CreateKey(state.Machine, state.Generator, state.Console.EntropyPool, PasswordOptions("abc"));
    EXPECT_EQ(state.Console.EntropyPool, before.EntropyPool);
    EXPECT_EQ(state.Console.EntropyIndex, before.EntropyIndex);
}

TEST(KeyCreation, ApplyingNotifiesThePositionDisplayOnce) {
    MachineState machine = StartedMachine();
    int calls = 0;
    machine.PositionsChanged = [&] { ++calls; };
    KeystreamGenerator generator;
    CreateKey(machine, generator, KeyBytes{}, WithComponents(PasswordOptions(), 2));
    EXPECT_EQ(calls, 1);
}

TEST(KeyCreation, CountsOutsideTheBoardNeverHang) {
    // -1 is left out because it means a drawn count. Other negative numbers count as 0, and larger
    // ones stop at 13, since a 14th cable would find no free letter.
    for (int count : {-7, 14, 1000}) {
        KeyCreationOptions options = PasswordOptions("z");
        options.CableCount = count;
        EXPECT_EQ(Create(options).Key.Cables.size(), count < 0 ? 0u : 13u) << count;
    }
}

}  // namespace
}  // namespace vexmal
