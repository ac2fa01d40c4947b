// A custom rotor block's notch line is Notch1 "," Notch2. A rotor without a first notch (a
// custom slot that never held a rotor, say) is written as "," or ",R" and must come back so.
#include <gtest/gtest.h>

#include "core/stepping.h"
#include "key_fixtures.h"
#include "keyfiles/key_files.h"

namespace vexmal {
namespace {

using namespace keyfiles_testing;

TEST(CompleteKeyNotches, EveryNotchPairComesBackAsSaved) {
    for (const char* notch1 : {"", "Q"}) {
        for (const char* notch2 : {"", "R"}) {
            SCOPED_TRACE(std::string(notch1) + "," + notch2);
            MachineState saved = StartedMachine();
            LoadCustomRotor(saved, 2,
                            CustomRotorFrom("BDFHJLCPRTXVZNYEIWGAKMUSQO", notch1, notch2));
            SetRotors(saved, 1, 12, 3);
            MachineState loaded = StartedMachine();
            ASSERT_EQ(LoadCompleteKey(CompleteKeyBytes(saved), loaded).Status,
                      KeyLoadStatus::Loaded);
            EXPECT_EQ(loaded.Catalogue.CustomRotors[2], saved.Catalogue.CustomRotors[2]);
            EXPECT_EQ(loaded.Installed, saved.Installed);
        }
    }
}

TEST(CompleteKeyNotches, SecondNotchStillTurnsTheNextRotorAfterReloading) {
    // Notch1 empty, Notch2 R: at R the right rotor moves the middle one.
    MachineState saved = StartedMachine();
    LoadCustomRotor(saved, 1, CustomRotorFrom("ABCDEFGHIJKLMNOPQRSTUVWXYZ", "", "R"));
    SetRotors(saved, 1, 2, 11);
    saved.Position(RotorSlot::Right) = LetterToIndex("R");
    MachineState loaded = StartedMachine();
    ASSERT_EQ(LoadCompleteKey(CompleteKeyBytes(saved), loaded).Status, KeyLoadStatus::Loaded);
    StepRotors(loaded);
    EXPECT_EQ(loaded.Position(RotorSlot::Middle), 1);
    EXPECT_EQ(loaded.Position(RotorSlot::Right), LetterToIndex("S"));
}

}  // namespace
}  // namespace vexmal
