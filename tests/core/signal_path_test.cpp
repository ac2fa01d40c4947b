/*
 * Checks the trace of a key press, a list of stages from keyboard to lamp, against the path that
 * enciphers one letter, and checks the French sentences built from it. The tests start from a
 * fixture machine or a random key and take the trace first, because it describes the coming press
 * without moving the machine, while StepRotors and EncipherIndex do move it. Agreement means the
 * same lamp, the same positions after stepping and an unbroken chain of letters. Stages are
 * addressed by number: twelve with three rotors, fourteen with a fourth wheel.
 */
#include "core/signal_path.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <utility>

#include "core/models.h"
#include "core/stepping.h"
#include "support/machine_fixtures.h"
#include "support/model_fixtures.h"

namespace vexmal {
namespace {

using testing_support::Positions;
using testing_support::RandomMachine;
using testing_support::SetPositions;
using testing_support::StartedMachine;

// Takes the letter each stage gives out, so a stage that passes its letter on unchanged, such as
// an unplugged plugboard, repeats it in the string.
std::string StageLetters(const SignalPath& path) {
    std::string letters;
    for (const SignalStage& stage : path.Stages()) letters += IndexToChar(stage.Out);
    return letters;
}

bool IsWheel(StageKind kind) {
    return kind == StageKind::RotorIn || kind == StageKind::RotorOut ||
           kind == StageKind::ThinWheelIn || kind == StageKind::ThinWheelOut;
}

TEST(TraceKeyPress, StartingKeyLetterByLetter) {
    const MachineState machine = StartedMachine();
    const SignalPath path = TraceKeyPress(machine, 0);
    // In order: A from the key, the plugboard and the entry wheel; C, D, F through the right,
    // middle and left rotors; S from the reflector; S, E, B on the way back; B from the plugboard
    // and at the lamp.
    EXPECT_EQ(StageLetters(path), "AAACDFSSEBBB");
    EXPECT_EQ(path.Lamp(), 1);
    const std::vector<StageKind> kinds{
        StageKind::Keyboard, StageKind::PlugboardIn, StageKind::EntryWheel,   StageKind::RotorIn,
        StageKind::RotorIn,  StageKind::RotorIn,     StageKind::Reflector,    StageKind::RotorOut,
        StageKind::RotorOut, StageKind::RotorOut,    StageKind::PlugboardOut, StageKind::Lamp};
    // Must stop the test on failure, since the loop below indexes the stages up to kinds.size().
    ASSERT_EQ(path.Stages().size(), kinds.size());
    const std::vector<RotorSlot> wheelOrder{RotorSlot::Right, RotorSlot::Middle, RotorSlot::Left,
                                            RotorSlot::Left,  RotorSlot::Middle, RotorSlot::Right};
    std::vector<RotorSlot> slots;
    for (std::size_t n = 0; n < kinds.size(); ++n) {
        EXPECT_EQ(path.Stages()[n].Kind, kinds[n]) << n;
        // Goes by the expected kind, so that a stage of the wrong kind fails above without also
        // shifting the list of slots.
        if (IsWheel(kinds[n])) slots.push_back(path.Stages()[n].Slot);
    }
    EXPECT_EQ(slots, wheelOrder);
    // The right rotor stands at B: contact A meets its wiring's B, which is wired to D, and D
    // leaves by the frame's C.
    const SignalStage& right = path.Stages()[3];
    EXPECT_EQ(right.Position, 1);
    EXPECT_EQ(right.WiringIn, 1);
    EXPECT_EQ(right.WiringOut, 3);
    EXPECT_EQ(right.Out, 2);
}

// Positions are window letters in the order left, middle, right. The right rotor has no cause
// here, because the test expects KeyPress for it in each case.
struct StepCase {
    const char* before;
    const char* after;
    StepCause middle;
    StepCause left;
};

// Causes follow from the positions before the press. In AEW the middle rotor stands at its own
// notch E, so it moves itself to F and takes the left one from A to B: BFX. Where both notches
// apply, as in QEV, the middle rotor reports DoubleStep and not RightNotch. From ZZZ the right
// rotor wraps to A alone, as turnover depends on the notch and not on the wrap.
TEST(TraceKeyPress, StepsAndTheirCauses) {
    // Rotors I II III: the right rotor's notch is V, the middle rotor's E.
    const std::vector<StepCase> cases{
        {"AAA", "AAB", StepCause::None, StepCause::None},
        {"ADV", "AEW", StepCause::RightNotch, StepCause::None},
        {"AEW", "BFX", StepCause::DoubleStep, StepCause::MiddleNotch},
        // Both notches at once: the middle rotor moves once, and takes the left one on.
        {"QEV", "RFW", StepCause::DoubleStep, StepCause::MiddleNotch},
        {"ZZZ", "ZZA", StepCause::None, StepCause::None},
    };
    for (const StepCase& c : cases) {
        MachineState machine = StartedMachine();
        SetPositions(machine, c.before);
        const SignalPath path = TraceKeyPress(machine, 4);
        EXPECT_EQ(Positions(machine), c.before) << "the trace leaves the machine alone";
        EXPECT_EQ(path.Steps[ControlIndex(RotorSlot::Right)], StepCause::KeyPress) << c.before;
        EXPECT_EQ(path.Steps[ControlIndex(RotorSlot::Middle)], c.middle) << c.before;
        EXPECT_EQ(path.Steps[ControlIndex(RotorSlot::Left)], c.left) << c.before;
        // The real step comes after the trace, so the loop below compares predicted positions with
        // those actually reached.
        StepRotors(machine);
        EXPECT_EQ(Positions(machine), c.after) << c.before;
        for (RotorSlot slot : kSlotsRightToLeft) {
            EXPECT_EQ(path.PositionsAfter[ControlIndex(slot)], machine.Position(slot)) << c.before;
        }
    }
}

// A started machine with a random key of the model: Enigma I with custom rotors and reflector
// choices in the mix, M3 with the two-notch rotors, M4 with its fourth wheel.
MachineState RandomMachineOf(std::mt19937& random, MachineModel model) {
    if (model == MachineModel::EnigmaI) return RandomMachine(random);
    const ModelKey key = testing_support::RandomKey(random, model);
    MachineState machine = StartedMachine();
    ApplyModelKey(machine, key);
    return machine;
}

// The same lamp and positions as the one-letter path, and a chain of stages each taking the
// letter its neighbour gave, press after press.
TEST(TraceKeyPress, AgreesWithTheOneLetterPathOnRandomKeys) {
    // A fixed seed gives the same keys on each run, so a failing trial and press can be
    // reproduced.
    std::mt19937 random(16);
    for (MachineModel model : {MachineModel::EnigmaI, MachineModel::M3, MachineModel::M4}) {
        for (int trial = 0; trial < 100; ++trial) {
            MachineState machine = RandomMachineOf(random, model);
            for (int press = 0; press < 60; ++press) {
                const auto key = static_cast<LetterIndex>(random() % 26);
                // Must come before EncipherIndex, which steps the rotors; taken afterwards, the
                // trace would describe the following press. The machine is not reset between
                // presses, so sixty of them take the right rotor round more than twice.
                const SignalPath path = TraceKeyPress(machine, key);
                const LetterIndex lamp = EncipherIndex(machine, key);
                ASSERT_EQ(path.Lamp(), lamp) << ModelName(model) << " " << trial << " " << press;
                for (RotorSlot slot : kSlotsRightToLeft) {
                    ASSERT_EQ(path.PositionsAfter[ControlIndex(slot)], machine.Position(slot));
                }
                // The M4 adds two stages, one through the thin wheel on the way in and one on the
                // way back.
                ASSERT_EQ(path.Stages().size(), model == MachineModel::M4 ? 14u : 12u);
                ASSERT_EQ(path.Stages().front().In, key);
                for (std::size_t n = 1; n < path.Stages().size(); ++n) {
                    ASSERT_EQ(path.Stages()[n].In, path.Stages()[n - 1].Out) << n;
                }
            }
        }
    }
}

// The one-letter path reads tables made from the key; the trace reads the key itself. One
// machine goes through every kind of change of key, typing after each, and the two agree.
TEST(TraceKeyPress, AgreesWithTheOneLetterPathAfterEachChangeOfKey) {
    std::mt19937 random(26);
    MachineState machine = StartedMachine();
    const MachineState other = RandomMachine(random);
    // The entries hold the machine by reference and run in this order, so the changes pile up: the
    // cable is there to be cleared, and the fourth wheel is turned once the naval key has been
    // applied.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"right rotor", [&] { InstallRotor(machine, RotorSlot::Right, 5, 7); }},
        {"middle rotor", [&] { InstallRotor(machine, RotorSlot::Middle, 4, 2); }},
        {"left rotor", [&] { InstallRotor(machine, RotorSlot::Left, 3, 19); }},
        {"reflector", [&] { SelectReflector(machine, ModelReflector::C); }},
        {"one cable",
         [&] {
             // The cable is entered from both ends, 4 to 9 and 9 to 4, because a plugboard must
             // swap its letters the same way in both directions.
             machine.SetPlugPartner(4, 9);
             machine.SetPlugPartner(9, 4);
         }},
        {"no cables", [&] { ClearPlugboard(machine); }},
        {"naval key",
         [&] { ApplyModelKey(machine, testing_support::RandomKey(random, MachineModel::M4)); }},
        {"fourth wheel turned", [&] { SetFourthWheelPosition(machine, 11); }},
        {"another machine", [&] { machine = other; }},
        {"default key", [&] { ResetToDefaultKey(machine); }},
    };
    for (const auto& [name, change] : changes) {
        change();
        for (int press = 0; press < 80; ++press) {
            const auto key = static_cast<LetterIndex>(random() % 26);
            // Needs its own statement: the arguments of the comparison may be evaluated in either
            // order, and EncipherIndex moves the machine.
            const SignalPath path = TraceKeyPress(machine, key);
            ASSERT_EQ(EncipherIndex(machine, key), path.Lamp()) << name << " " << press;
        }
    }
}

TEST(TraceKeyPress, FourthWheelStagesSitEitherSideOfTheThinReflector) {
    MachineState machine = StartedMachine();
    ModelKey key = DefaultModelKey(MachineModel::M4);
    key.FourthWheel = kRotorGamma;
    // Ring and position differ and neither is zero, so mixing them up or dropping one shows in the
    // checks below.
    key.FourthRing = 3;
    key.FourthPosition = 20;
    ApplyModelKey(machine, key);
    const SignalPath path = TraceKeyPress(machine, 7);
    const auto stages = path.Stages();
    EXPECT_EQ(stages[5].Kind, StageKind::RotorIn);
    EXPECT_EQ(stages[6].Kind, StageKind::ThinWheelIn);
    EXPECT_EQ(stages[7].Kind, StageKind::Reflector);
    EXPECT_EQ(stages[8].Kind, StageKind::ThinWheelOut);
    EXPECT_EQ(stages[9].Kind, StageKind::RotorOut);
    // The trace left the machine alone and the fourth wheel is expected still at 20, so both
    // passes can be worked out again from machine.Fourth.
    EXPECT_EQ(stages[6].Out, PassFourthWheelForward(machine.Fourth, stages[6].In));
    EXPECT_EQ(stages[8].Out, PassFourthWheelBack(machine.Fourth, stages[8].In));
    EXPECT_EQ(stages[6].Position, 20);
    EXPECT_EQ(stages[6].Ring, 3);
    // A search backwards from index 0 can match only at the very start, which makes this a test
    // for a prefix.
    EXPECT_EQ(StageSentence(path, 7).rfind("Le réflecteur fin renvoie ", 0), 0u);
}

// The contacts of each wheel's own wiring that the current enters and leaves by are joined by
// the catalogue's wiring (without the ring), and sit `ring` letters behind the ring letter
// facing the frame's contact.
TEST(TraceKeyPress, RotorContactsFollowPositionAndRing) {
    std::mt19937 random(61);
    for (MachineModel model : {MachineModel::EnigmaI, MachineModel::M4}) {
        for (int trial = 0; trial < 100; ++trial) {
            MachineState machine = RandomMachineOf(random, model);
            for (RotorSlot slot : kSlotsRightToLeft) {
                const auto ring = static_cast<LetterIndex>(random() % 26);
                const int k = ControlIndex(slot);
                // The slot keeps its rotor number and gets only a new ring; the model decides
                // which function installs it.
                if (model == MachineModel::EnigmaI) {
                    InstallRotor(machine, slot, machine.SlotRotor[k], ring);
                } else {
                    InstallModelRotor(machine, slot, machine.SlotRotor[k], ring);
                }
                // Written here as well, since stage.Ring is compared with this setting below.
                machine.RingSetting[k] = ring;
            }
            const SignalPath path = TraceKeyPress(machine, static_cast<LetterIndex>(random() % 26));
            for (const SignalStage& stage : path.Stages()) {
                if (!IsWheel(stage.Kind)) continue;
                // For the thin wheel, the number, position and ring come from machine.Fourth; k
                // serves only the three rotor slots.
                const bool fourth =
                    stage.Kind == StageKind::ThinWheelIn || stage.Kind == StageKind::ThinWheelOut;
                const int k = ControlIndex(stage.Slot);
                const int number = fourth ? machine.Fourth.WheelNumber : machine.SlotRotor[k];
                // The catalogue is asked only when there is no historical wiring for the number,
                // as with a custom rotor.
                const std::optional<RotorWiring> historical = HistoricalRotor(number);
                const RotorWiring source =
                    historical ? *historical : *machine.Catalogue.Rotor(number);
                const bool forward =
                    stage.Kind == StageKind::RotorIn || stage.Kind == StageKind::ThinWheelIn;
                // An entry is the displacement to add to the contact, not the contact reached:
                // contact 1 with displacement 2 leads to 3. The way back reads the inverse table.
                const Displacements& table = forward ? source.Forward : source.Inverse;
                ASSERT_EQ(stage.Position,
                          fourth ? machine.Fourth.Wheel.Position : path.PositionsAfter[k]);
                ASSERT_EQ(stage.Ring, fourth ? machine.Fourth.Ring : machine.RingSetting[k]);
                ASSERT_EQ((stage.WiringIn + table[stage.WiringIn]) % 26, stage.WiringOut) << trial;
                // Adding 26 keeps the remainder from going negative: ring letter 1 with ring 3
                // gives 24, where 1 - 3 alone would leave -2.
                ASSERT_EQ((RingLetterAt(stage.Position, stage.In) - stage.Ring + 26) % 26,
                          stage.WiringIn);
            }
        }
    }
}

TEST(StageSentence, SaysWhatEachStageDoes) {
    MachineState machine = StartedMachine();
    SetPositions(machine, "AEW");
    // Cable A-K, entered from both ends. It makes the plugboard turn the typed A into K before the
    // right rotor, which the sentences below depend on.
    machine.SetPlugPartner(0, 10);
    machine.SetPlugPartner(10, 0);
    const SignalPath path = TraceKeyPress(machine, 0);
    EXPECT_EQ(StageSentence(path, 0),
              "Touche A enfoncée. Le rotor droit avance, le rotor du milieu par sa propre encoche "
              "(double pas), et le rotor gauche par l'encoche du rotor du milieu ; positions BFX.");
    EXPECT_EQ(StageSentence(path, 1), "Le tableau de connexions envoie A sur K par le câble A-K.");
    const SignalStage& right = path.Stages()[3];
    // The rotor is named at X, its position after stepping from W. Its output is read from the
    // trace, so only the wording is fixed here.
    EXPECT_EQ(StageSentence(path, 3),
              "Le rotor droit, en position X, envoie K sur " + IndexToLetter(right.Out) + ".");
    // Stages 7, 8 and 9 are the way back through the left, middle and right rotors, so 8 is the
    // middle one, now moved from E to F.
    EXPECT_EQ(StageSentence(path, 8).rfind("Au retour, le rotor du milieu, en position F, ", 0),
              0u);
    EXPECT_EQ(StageSentence(path, 11), "La lampe " + IndexToLetter(path.Lamp()) + " s'allume.");
    // The stages are numbered 0 to 11, so 12 is the case just past the lamp.
    EXPECT_EQ(StageSentence(path, 12), "");

    SetPositions(machine, "AAA");
    EXPECT_EQ(StepSentence(TraceKeyPress(machine, 3)), "Le rotor droit avance ; positions AAB.");
    SetPositions(machine, "ADV");
    EXPECT_EQ(StepSentence(TraceKeyPress(machine, 3)),
              "Le rotor droit avance, et le rotor du milieu par l'encoche du rotor droit ; "
              "positions AEW.");
}

}  // namespace
}  // namespace vexmal
