/*
 * Checks the rules that tie a key to an Enigma model: what a change of model installs, which
 * rotors and reflectors are offered, and which changed keys are refused. No window is involved.
 * Machines from StartedMachine are compared by their keys and by enciphering the same text, which
 * also reaches the tables behind the key. The arrays of a key run right, middle, left.
 */
#include "settings/model_choice.h"

#include <gtest/gtest.h>

#include <string>

#include "core/stepping.h"
#include "support/machine_fixtures.h"

namespace vexmal {
namespace {

using testing_support::Positions;
using testing_support::StartedMachine;

// The rotors step with each letter, so the machine is changed afterwards. Two results can be
// compared only if both machines started in the same state.
std::string Encipher(MachineState& machine, const std::string& text) {
    std::string out;
    for (char c : text) out += EncipherLetter(machine, std::string(1, c));
    return out;
}

// Changing the model gives the model's default key, whatever the machine held, and back to the
// Enigma I gives the start-up machine again (the fourth wheel gone).
TEST(ModelChoice, ChangingModelGivesItsDefaultKey) {
    // Covers each ordered pair of models, including a change to the same model.
    for (MachineModel from : kWindowModels) {
        for (MachineModel to : kWindowModels) {
            MachineState machine = StartedMachine();
            ChangeModel(machine, from);
            // Disturbs a position and the plugboard, so that anything the change failed to reset
            // would show in the key or in the enciphered text.
            machine.Position(RotorSlot::Right) = 7;
            machine.SetPlugPartner(0, 1);
            ChangeModel(machine, to);
            EXPECT_EQ(machine.Model, to);
            // CurrentModelKey gives an optional, so this also fails when the machine holds no
            // valid key.
            EXPECT_EQ(CurrentModelKey(machine), DefaultModelKey(to));
            EXPECT_EQ(machine.Fourth.Present, to == MachineModel::M4);

            // The reference reaches the same key from a fresh machine by another route. 26 letters
            // take the right rotor through one full turn.
            MachineState reference = StartedMachine();
            ApplyModelKey(reference, DefaultModelKey(to));
            EXPECT_EQ(Encipher(machine, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"),
                      Encipher(reference, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
        }
    }
    MachineState started = StartedMachine();
    MachineState back = StartedMachine();
    ChangeModel(back, MachineModel::M4);
    ChangeModel(back, MachineModel::EnigmaI);
    EXPECT_EQ(back.ReflectorTable, started.ReflectorTable);
    EXPECT_EQ(back.ReflectorChoice, ModelReflector::B);
    EXPECT_EQ(Encipher(back, "VIVELAMACHINE"), Encipher(started, "VIVELAMACHINE"));
}

TEST(ModelChoice, DialogsOfferWhatTheModelTakes) {
    EXPECT_EQ(ModelCaption(MachineModel::M4), "M4 (marine, quatre rotors)");
    EXPECT_EQ(MainWindowTitle(MachineModel::EnigmaI), "Simulateur Enigma");
    EXPECT_EQ(MainWindowTitle(MachineModel::M3), "Simulateur Enigma - M3 (marine)");
    // The order is that of the options on screen: five built-in rotors, then the custom ones from
    // 11.
    EXPECT_EQ(RotorOptionNumbers(MachineModel::EnigmaI),
              (std::array<int, 8>{1, 2, 3, 4, 5, 11, 12, 13}));
    EXPECT_EQ(RotorOptionCaption(12), "Perso 2");
    EXPECT_EQ(RotorOptionCaption(8), "Rotor VIII");
    for (MachineModel model : {MachineModel::M3, MachineModel::M4}) {
        for (int rotor : RotorOptionNumbers(model)) {
            ModelKey key = DefaultModelKey(model);
            key.Rotors[0] = static_cast<std::int16_t>(rotor);
            // Fills the other slots so that no rotor occurs twice: rotor 1 gives {1, 2, 3}, rotor
            // 3 gives {3, 1, 2} and rotor 8 gives {8, 1, 3}.
            key.Rotors[1] = rotor == 1 ? 2 : 1;
            key.Rotors[2] = rotor == 3 ? 2 : 3;
            EXPECT_EQ(ModelKeyProblem(key), std::nullopt) << rotor;
        }
        for (ModelReflector reflector : ReflectorChoices(model)) {
            EXPECT_TRUE(ReflectorFitsModel(reflector, model));
        }
        EXPECT_EQ(ReflectorChoices(model).size(), 2u);
    }
    // The Enigma I's first three options stay where they were; A and D follow.
    EXPECT_EQ(
        ReflectorChoices(MachineModel::EnigmaI),
        (std::vector<ModelReflector>{ModelReflector::B, ModelReflector::C, ModelReflector::Custom,
                                     ModelReflector::A, ModelReflector::D}));
}

// A change the model does not allow is refused with ModelKeyProblem's words, and the machine
// keeps its key; an allowed one is installed with the positions the key names.
TEST(ModelChoice, ChangedKeyIsInstalledOnlyWhenTheModelAllowsIt) {
    MachineState machine = StartedMachine();
    ChangeModel(machine, MachineModel::M4);
    const ModelKey before = *CurrentModelKey(machine);
    // Each of the four copies breaks one rule for the M4: a rotor used twice, a custom rotor, no
    // fourth wheel, and a reflector that does not fit beside one.
    ModelKey twice = before;
    twice.Rotors = {5, 5, 1};
    ModelKey custom = before;
    custom.Rotors[0] = kFirstCustomRotor;
    ModelKey noThinWheel = before;
    noThinWheel.FourthWheel = 0;
    ModelKey thickReflector = before;
    thickReflector.Reflector = ModelReflector::B;
    for (const ModelKey& refused : {twice, custom, noThinWheel, thickReflector}) {
        const auto problem = InstallChangedKey(machine, refused);
        // ASSERT ends the test here, as the next line must not dereference an empty optional.
        ASSERT_TRUE(problem.has_value());
        EXPECT_EQ(*problem, *ModelKeyProblem(refused));
        // The key is intact after each refusal, so each variant meets the same machine.
        EXPECT_EQ(CurrentModelKey(machine), before);
    }
    EXPECT_EQ(*InstallChangedKey(machine, twice), "le rotor « V » est nommé deux fois");

    ModelKey u264 = before;
    u264.Rotors = {1, 4, 2};
    u264.FourthRing = 0;
    u264.Rings = {21, 0, 0};
    u264.Positions = {0, 13, 9};
    u264.FourthPosition = 21;
    EXPECT_EQ(InstallChangedKey(machine, u264), std::nullopt);
    EXPECT_EQ(CurrentModelKey(machine), u264);
    // Positions reads from the left and leaves out the fourth wheel: 9, 13, 0 gives J, N, A.
    EXPECT_EQ(Positions(machine), "JNA");
}

}  // namespace
}  // namespace vexmal
