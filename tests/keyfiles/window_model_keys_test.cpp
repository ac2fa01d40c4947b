/*
 * Checks which file names a machine's key may be saved under and what a key file's model means
 * when it is opened. Each case builds a MachineState with StartedMachine or NavalMachine, hands it
 * to a window-level save or open function and compares the outcome, the message or the key that
 * results. Files are written into a TempFolder of the case's own, so the cases share neither files
 * nor machine state.
 */
#include "keyfiles/window_model_keys.h"

#include <gtest/gtest.h>

#include "components/file_io.h"
#include "components/temp_folder.h"
#include "keyfiles/model_key_file.h"
#include "support/machine_fixtures.h"

namespace vexmal {
namespace {

using testing_support::StartedMachine;

// Model is set before the default key is applied, so the machine already has the model that the
// key belongs to.
MachineState NavalMachine(MachineModel model) {
    MachineState machine = StartedMachine();
    machine.Model = model;
    ApplyModelKey(machine, DefaultModelKey(model));
    return machine;
}

const auto kYes = [](const std::string&) { return true; };

TEST(WindowModelKeys, ANavalKeySavesOnlyAsVmm) {
    const testing::TempFolder folder;
    const MachineState m4 = NavalMachine(MachineModel::M4);
    for (const char* name : {"k.vmk", "k.eni", "k.ini", "k.tir"}) {
        const std::string path = (folder.Path() / name).string();
        const KeySaveResult refused = SaveWindowKeyToFile(path, m4, kYes);
        EXPECT_EQ(refused.Outcome, KeySaveOutcome::Refused) << name;
        EXPECT_EQ(refused.Message, kNavalKeyNeedsVmmMessage) << name;
        // A refusal has to come before the file is created, so that no empty file is left under
        // the refused name.
        EXPECT_FALSE(NameIsTaken(path)) << name;
    }
    // Any other name is none of the key formats, as before.
    EXPECT_EQ(SaveWindowKeyToFile((folder.Path() / "k.txt").string(), m4, kYes).Outcome,
              KeySaveOutcome::Ignored);

    // The upper-case extension shows that the format is recognised without regard to case.
    const std::string vmm = (folder.Path() / "k.VMM").string();
    ASSERT_EQ(SaveWindowKeyToFile(vmm, m4, kYes).Outcome, KeySaveOutcome::Written);
    const ModelKeyRead read = ReadModelKeyBytes(ReadFileBytes(vmm, kKeyFileSizeLimit).Bytes);
    EXPECT_EQ(read.Key, DefaultModelKey(MachineModel::M4)) << read.Problem;
    // The file exists by now, so the callback's answer decides: false gives Declined, which is
    // distinct from Refused.
    EXPECT_EQ(SaveWindowKeyToFile(vmm, m4, [](const std::string&) { return false; }).Outcome,
              KeySaveOutcome::Declined);
}

TEST(WindowModelKeys, TheEnigmaIKeySavesAsVmmWithoutCustomParts) {
    const testing::TempFolder folder;
    const std::string vmm = (folder.Path() / "i.vmm").string();
    MachineState machine = StartedMachine();
    ASSERT_EQ(SaveWindowKeyToFile(vmm, machine, kYes).Outcome, KeySaveOutcome::Written);
    MachineState custom = StartedMachine();
    // A single custom rotor in one slot is enough for the refusal, and its message differs from
    // the naval one.
    custom.SlotRotor[0] = kFirstCustomRotor;
    const KeySaveResult refused =
        SaveWindowKeyToFile((folder.Path() / "c.vmm").string(), custom, kYes);
    EXPECT_EQ(refused.Outcome, KeySaveOutcome::Refused);
    EXPECT_EQ(refused.Message, kCustomPartsNotInVmmMessage);
}

TEST(WindowModelKeys, OpeningTakesTheFilesModel) {
    EXPECT_TRUE(OpeningNeedsEnigmaI("a.vmk", NavalMachine(MachineModel::M3)));
    EXPECT_TRUE(OpeningNeedsEnigmaI("a.ENI", NavalMachine(MachineModel::M4)));
    EXPECT_FALSE(OpeningNeedsEnigmaI("a.vmm", NavalMachine(MachineModel::M4)));
    EXPECT_FALSE(OpeningNeedsEnigmaI("a.vmk", StartedMachine()));

    // A naval .vmm brings its model into the window's machine.
    ModelKey m3 = DefaultModelKey(MachineModel::M3);
    // Rotors and positions are set here so that the last comparison shows them carried through the
    // file bytes, and not the model alone.
    m3.Rotors = {8, 7, 6};
    m3.Positions = {1, 2, 3};
    const WindowModelKey read =
        WindowKeyFromModelFile(ModelKeyFileBytes(m3), NavalMachine(MachineModel::M4));
    ASSERT_TRUE(read.Machine.has_value()) << read.Message;
    EXPECT_EQ(read.Machine->Model, MachineModel::M3);
    EXPECT_FALSE(read.Machine->Fourth.Present);
    EXPECT_EQ(CurrentModelKey(*read.Machine), m3);
}

}  // namespace
}  // namespace vexmal
