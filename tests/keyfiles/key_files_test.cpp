/*
 * Exercises saving and loading of key files, from the choice of a format by the path's ending to
 * the state a machine is left in. The fixture tests save through a callback that records each
 * overwrite question, then look at the bytes in a temporary folder or load them into another
 * machine. The reader tests skip the disk and pass bytes straight to LoadKeyBytes. Two kinds of
 * failure are kept apart throughout: a file that is ignored or cannot be read leaves the machine
 * as it was, while one with bad contents resets it to the default key.
 */
#include "keyfiles/key_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

#include "components/temp_folder.h"
#include "key_fixtures.h"

namespace vexmal {
namespace {

using namespace keyfiles_testing;
using testing::TempFolder;
namespace fs = std::filesystem;

// An ending counts in all lower or all upper case, never mixed, and .tir counts in lower case
// only. No dot is needed, so "dayvmk" and a bare "vmk" are both complete keys, while "mk" is too
// short to match.
TEST(KeyFileDispatch, LastThreeCharactersWithTheirExactCase) {
    const std::pair<const char*, KeyFileFormat> cases[] = {
        {"/keys/day.vmk", KeyFileFormat::Complete},
        {"/keys/DAY.VMK", KeyFileFormat::Complete},
        {"/keys/day.Vmk", KeyFileFormat::None},
        {"/keys/day.vmK", KeyFileFormat::None},
        {"/keys/dayvmk", KeyFileFormat::Complete},
        {"vmk", KeyFileFormat::Complete},
        {"/keys/day.eni", KeyFileFormat::Eni},
        {"/keys/day.ENI", KeyFileFormat::Eni},
        {"/keys/day.Eni", KeyFileFormat::None},
        {"/keys/day.ini", KeyFileFormat::Ini},
        {"/keys/day.INI", KeyFileFormat::Ini},
        {"/keys/day.tir", KeyFileFormat::Tir},
        {"/keys/day.TIR", KeyFileFormat::None},
        {"/keys/day.txt", KeyFileFormat::None},
        {"mk", KeyFileFormat::None},
        {"", KeyFileFormat::None},
    };
    for (const auto& [path, format] : cases) {
        EXPECT_EQ(KeyFileFormatOf(path), format) << path;
    }
}

class KeyFileOnDisk : public ::testing::Test {
  protected:
    std::string PathOf(const std::string& name) const { return (folder_.Path() / name).string(); }
    std::string Contents(const std::string& name) const {
        return ReadFileBytes(folder_.Path() / name, kTextFileSizeLimit).Bytes;
    }

    // Saves, counting the overwrite questions and answering them with `answer`.
    KeySaveResult Save(const std::string& name, const MachineState& machine, bool answer = true) {
        // The callback receives the path about to be overwritten, which for some formats is not
        // the path passed in. An empty questions_ afterwards therefore means that no existing
        // target was met.
        return SaveKeyToFile(PathOf(name), machine, [this, answer](const std::string& target) {
            questions_.push_back(target);
            return answer;
        });
    }

    TempFolder folder_;
    // Grows over all saves of one test and is not cleared between them, so later checks must list
    // the earlier questions too.
    std::vector<std::string> questions_;
};

TEST_F(KeyFileOnDisk, CompleteKeyWithCustomComponentsRoundTrips) {
    MachineState saved = StartedMachine();
    LoadCustomRotor(saved, 1, CustomRotorFrom("EKMFLGDQVZNTOWYHXUSPAIBRCJ", "Q", "E"));
    LoadCustomRotor(saved, 3, CustomRotorFrom("AJDKSIRUXBLHWTMCQGZNPYFVOE", "E", "E"));
    LoadCustomReflector(saved, "YRUHQSLDPXNGOKMIEBFZCWVJAT");
    // Custom rotor k has the number 10 + k, so 13 and 11 are the rotors 3 and 1 loaded above, with
    // the built-in rotor 2 between them. The catalogue is filled first so that installing finds
    // these wirings.
    SetRotors(saved, 13, 2, 11, "CDE");
    SelectReflector(saved, ModelReflector::Custom);
    RecordCable(saved, LetterToIndex("K"), LetterToIndex("B"));
    testing_support::SetPositions(saved, "QRS");

    const KeySaveResult written = Save("day.VMK", saved);
    ASSERT_EQ(written.Outcome, KeySaveOutcome::Written);
    EXPECT_TRUE(written.Message.empty());
    EXPECT_TRUE(questions_.empty());

    // Loading into a fresh machine proves that the custom wirings come from the file, since this
    // one has none of them.
    MachineState loaded = StartedMachine();
    const KeyLoadResult result = LoadKeyFromFile(PathOf("day.VMK"), loaded);
    ASSERT_EQ(result.Status, KeyLoadStatus::Loaded);
    ExpectSameKey(loaded, saved);
}

TEST_F(KeyFileOnDisk, OverwriteNeedsAYes) {
    folder_.Write("day.vmk", "old key");
    const MachineState machine = StartedMachine();

    // The refusal has to come first: the old bytes must still be there for the second save to have
    // something to overwrite. Both calls ask, so the same path is recorded twice.
    EXPECT_EQ(Save("day.vmk", machine, /*answer=*/false).Outcome, KeySaveOutcome::Declined);
    EXPECT_EQ(Contents("day.vmk"), "old key");
    EXPECT_EQ(Save("day.vmk", machine, /*answer=*/true).Outcome, KeySaveOutcome::Written);
    EXPECT_EQ(Contents("day.vmk"), Fixture("startup.vmk"));
    EXPECT_EQ(questions_, (std::vector<std::string>{PathOf("day.vmk"), PathOf("day.vmk")}));
}

// A key kept behind a link: the question is asked for a link that names nothing yet, and the
// save goes to the file the link names, with the permissions that file had.
TEST_F(KeyFileOnDisk, SavingOverALinkWritesTheFileItNames) {
    const MachineState machine = StartedMachine();
    // The relative target is resolved from the folder holding the link, so week.vmk is a sibling
    // of today.vmk whatever the working directory. It does not exist until the first save creates
    // it.
    fs::create_symlink("week.vmk", PathOf("today.vmk"));
    EXPECT_EQ(Save("today.vmk", machine, /*answer=*/true).Outcome, KeySaveOutcome::Written);
    EXPECT_EQ(questions_, std::vector<std::string>{PathOf("today.vmk")});
    // Sets known permissions between the two saves, so the second one shows whether they outlive
    // an overwrite.
    fs::permissions(PathOf("week.vmk"), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Save("today.vmk", machine, /*answer=*/true).Outcome, KeySaveOutcome::Written);
    // is_symlink looks at the link itself, so this fails if a save replaces the link with a
    // regular file. The status call below follows the link and reports on week.vmk.
    EXPECT_TRUE(fs::is_symlink(PathOf("today.vmk")));
    EXPECT_EQ(Contents("week.vmk"), Fixture("startup.vmk"));
    EXPECT_EQ(fs::status(PathOf("week.vmk")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(KeyFileOnDisk, IniIsWrittenAsTheFixedNameBesideTheChosenFile) {
    folder_.Write("keys.ini", "mine");
    MachineState machine = StartedMachine();
    RecordCable(machine, LetterToIndex("A"), LetterToIndex("B"));

    const KeySaveResult first = Save("keys.ini", machine);
    ASSERT_EQ(first.Outcome, KeySaveOutcome::Written);
    // TargetPath reports the file really written, which callers need because the chosen name is
    // not used. The existence check also goes by that name, as the untouched keys.ini shows.
    EXPECT_EQ(first.TargetPath, PathOf("ENIGMA3S.INI"));
    EXPECT_EQ(Contents("keys.ini"), "mine");
    EXPECT_EQ(Contents("ENIGMA3S.INI"), IniKeyBytes(machine));
    EXPECT_TRUE(questions_.empty());  // keys.ini existed, ENIGMA3S.INI did not

    // Another chosen name leads to the same target, which now exists, so the question names
    // ENIGMA3S.INI and not other.INI.
    EXPECT_EQ(Save("other.INI", machine).Outcome, KeySaveOutcome::Written);
    EXPECT_EQ(questions_, std::vector<std::string>{PathOf("ENIGMA3S.INI")});

    // The reader takes the chosen file, whatever its name.
    fs::rename(folder_.Path() / "ENIGMA3S.INI", folder_.Path() / "today.ini");
    MachineState loaded = StartedMachine();
    ASSERT_EQ(LoadKeyFromFile(PathOf("today.ini"), loaded).Status, KeyLoadStatus::Loaded);
    // Compares the cable records themselves, so their order and orientation must survive this
    // format, which is stricter than ExpectSameKey.
    EXPECT_EQ(loaded.PlugPairs, machine.PlugPairs);
}

TEST_F(KeyFileOnDisk, TirIsWrittenAsEnigmatIniAndNeverRead) {
    MachineState machine = StartedMachine();
    for (int k = 1; k <= 3; ++k) {
        // The three wirings are alike, but the rotors still count as different because they are
        // told apart by number: 11, 12 and 13.
        LoadCustomRotor(machine, k, CustomRotorFrom("BCDEFGHIJKLMNOPQRSTUVWXYZA", "A", "B"));
    }
    LoadCustomReflector(machine, "YRUHQSLDPXNGOKMIEBFZCWVJAT");
    SetRotors(machine, 11, 12, 13);
    SelectReflector(machine, ModelReflector::Custom);
    const KeySaveResult written = Save("key.tir", machine);
    ASSERT_EQ(written.Outcome, KeySaveOutcome::Written);
    EXPECT_EQ(Contents("ENIGMAT.INI"), TirKeyBytes(machine));
    EXPECT_FALSE(fs::exists(folder_.Path() / "key.tir"));

    folder_.Write("key.tir", "anything");
    // Starting away from the default key makes a reset visible: an ignored file must leave even
    // the custom components in place.
    MachineState loaded = MachineAwayFromDefault();
    EXPECT_EQ(LoadKeyFromFile(PathOf("key.tir"), loaded).Status, KeyLoadStatus::Ignored);
    ExpectSameKey(loaded, MachineAwayFromDefault());
}

TEST_F(KeyFileOnDisk, RefusalsAndUnknownEndingsWriteNothing) {
    const MachineState machine = MachineAwayFromDefault();  // custom rotor and reflector
    // The middle slot holds custom rotor 11 and the custom reflector is in use, neither of which
    // this format can hold. The save is refused with a message, whereas unknown endings are
    // ignored.
    const KeySaveResult eni = Save("key.eni", machine);
    EXPECT_EQ(eni.Outcome, KeySaveOutcome::Refused);
    EXPECT_EQ(eni.Message,
              "Impossible de sauver rotor ou réflecteur personnel dans le format .eni");
    EXPECT_EQ(Save("key.Vmk", machine).Outcome, KeySaveOutcome::Ignored);
    EXPECT_EQ(Save("key.txt", machine).Outcome, KeySaveOutcome::Ignored);
    // An empty path has no ending to recognise, so the outcome is settled before the callback
    // would be needed and a null one is enough.
    EXPECT_EQ(SaveKeyToFile("", machine, nullptr).Outcome, KeySaveOutcome::Ignored);
    EXPECT_TRUE(fs::is_empty(folder_.Path()));
    EXPECT_TRUE(questions_.empty());
}

TEST_F(KeyFileOnDisk, AFailedWriteIsReported) {
    const MachineState machine = StartedMachine();
    const KeySaveResult result =
        SaveKeyToFile(PathOf("missing/day.vmk"), machine, [](const std::string&) { return true; });
    EXPECT_EQ(result.Outcome, KeySaveOutcome::WriteFailed);
    EXPECT_FALSE(result.Message.empty());
}

TEST_F(KeyFileOnDisk, LoadingChangesNothingUnlessTheFileIsAKeyFile) {
    const std::string startup = Fixture("startup.vmk");
    folder_.Write("day.Vmk", startup);
    folder_.Write("day.txt", startup);
    fs::create_directory(folder_.Path() / "folder.eni");
    // Opening a pipe for reading normally waits until someone opens it for writing. With no writer
    // here, a loader that simply opened the path would hang the test.
    ASSERT_EQ(::mkfifo(PathOf("pipe.vmk").c_str(), 0600), 0);
    // This device never reaches an end of file, so reading until the end would not finish. The
    // link gives it an ending that the loader accepts.
    fs::create_symlink("/dev/zero", PathOf("zero.ini"));
    // 2 GiB of holes: refused once the limit is passed, never read whole.
    std::ofstream(PathOf("huge.vmk")) << startup;
    // The stream above is a temporary, closed at the end of its statement, so the key is on disk
    // before the file is stretched. The shift is done in uintmax_t because 2 << 30 is 2147483648,
    // one more than a 32-bit int can hold.
    fs::resize_file(PathOf("huge.vmk"), std::uintmax_t{2} << 30);
    struct Case {
        std::string path;
        KeyLoadStatus status;
    };
    const Case cases[] = {
        {PathOf("day.Vmk"), KeyLoadStatus::Ignored},
        {PathOf("day.txt"), KeyLoadStatus::Ignored},
        {"", KeyLoadStatus::Ignored},
        {PathOf("absent.vmk"), KeyLoadStatus::CannotRead},
        {PathOf("folder.eni"), KeyLoadStatus::CannotRead},
        {PathOf("pipe.vmk"), KeyLoadStatus::CannotRead},
        {PathOf("zero.ini"), KeyLoadStatus::CannotRead},
        {PathOf("huge.vmk"), KeyLoadStatus::CannotRead},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        MachineState machine = MachineAwayFromDefault();
        const KeyLoadResult result = LoadKeyFromFile(c.path, machine);
        EXPECT_EQ(result.Status, c.status);
        // Neither status takes the error exit, which is what resets the key. An unreadable file
        // gives one message and an ignored one gives none, but both must leave the machine
        // unchanged.
        EXPECT_FALSE(result.ErrorExit());
        if (c.status == KeyLoadStatus::CannotRead) {
            EXPECT_EQ(result.Messages().size(), 1u);
        } else {
            EXPECT_TRUE(result.Messages().empty());
        }
        ExpectSameKey(machine, MachineAwayFromDefault());
    }
}

TEST_F(KeyFileOnDisk, LoadsByEndingAndResetsOnADamagedFile) {
    folder_.Write("day.ENI", Fixture("startup.eni"));
    // The contents are valid for the other format. The ending alone picks the reader, so each file
    // is read by the wrong one and must be reported as damaged instead of being recognised by its
    // contents.
    folder_.Write("bad.eni", Fixture("startup.vmk"));
    folder_.Write("bad.vmk", Fixture("startup.eni"));

    MachineState machine = MachineAwayFromDefault();
    EXPECT_EQ(LoadKeyFromFile(PathOf("day.ENI"), machine).Status, KeyLoadStatus::Loaded);
    // Writing the loaded key out again and comparing bytes covers what the format stores. The
    // positions are checked separately: they stood at XYZ before the load.
    EXPECT_EQ(EniKeyBytes(machine), Fixture("startup.eni"));
    EXPECT_EQ(testing_support::Positions(machine), "AAA");
    for (const char* name : {"bad.eni", "bad.vmk"}) {
        SCOPED_TRACE(name);
        MachineState damaged = MachineAwayFromDefault();
        const KeyLoadResult result = LoadKeyFromFile(PathOf(name), damaged);
        EXPECT_EQ(result.Status, KeyLoadStatus::FormatError);
        ExpectDefaultKey(damaged);
    }
}

TEST(KeyFileReaders, ARotorInTwoSlotsIsAnIncorrectFile) {
    const std::pair<KeyFileFormat, std::string (*)(const MachineState&)> formats[] = {
        {KeyFileFormat::Complete, CompleteKeyBytes},
        {KeyFileFormat::Eni, EniKeyBytes},
        {KeyFileFormat::Ini, IniKeyBytes},
    };
    const struct {
        // In the first case the middle and left slots share rotor 2, and in the others the right
        // and left slots share one, so both neighbouring and distant slots are covered. Number 12
        // is custom rotor 2, shown to the user as "Perso 2".
        PerSlot<std::int16_t> Rotors;  // right, middle, left
        const char* Name;
        bool CompleteOnly;
    } cases[] = {
        {{5, 2, 2}, "II", false},
        {{4, 1, 4}, "IV", false},
        {{12, 3, 12}, "Perso 2", true},
    };
    for (const auto& [format, write] : formats) {
        for (const auto& c : cases) {
            // The other two formats cannot carry custom rotors, so number 12 is tried with the
            // complete key only.
            if (c.CompleteOnly && format != KeyFileFormat::Complete) continue;
            SCOPED_TRACE(c.Name);
            MachineState written = StartedMachine();
            // Sets the numbers directly instead of installing the rotors, which is enough because
            // the writers take the slot numbers from here.
            written.SlotRotor = c.Rotors;
            MachineState machine = MachineAwayFromDefault();
            const KeyLoadResult result = LoadKeyBytes(format, write(written), machine);
            EXPECT_EQ(result.Status, KeyLoadStatus::RotorTwice);
            EXPECT_TRUE(result.ErrorExit());
            EXPECT_EQ(result.Messages(),
                      (std::vector<std::string>{
                          std::string("Fichier incorrect\rLe rotor ") + c.Name +
                              " est nommé deux fois : une machine n'a qu'un rotor de chaque sorte.",
                          "Erreur de format de fichier"}));
            ExpectDefaultKey(machine);
        }
    }
}

// What any load must leave: a usable key, or the default key after the error exit.
void ExpectUsableOrDefault(const KeyLoadResult& result, const MachineState& machine) {
    // The error exit promises the exact default key, so the range checks below, which a default
    // key would also pass, would be too weak for it.
    if (result.ErrorExit()) {
        ExpectDefaultKey(machine);
        return;
    }
    ASSERT_EQ(result.Status, KeyLoadStatus::Loaded);
    EXPECT_TRUE(PlugboardIsConsistent(machine));
    EXPECT_EQ(RotorInTwoSlots(machine.SlotRotor), std::nullopt);
    for (RotorSlot slot : kSlotsRightToLeft) {
        EXPECT_TRUE(IsCatalogueRotorNumber(machine.SlotRotor[ControlIndex(slot)]));
        // The cast lets one comparison check both ends of 0 to 25, because a negative value turns
        // into a very large unsigned one: -1 becomes 4294967295.
        EXPECT_LT(static_cast<unsigned>(machine.RingSetting[ControlIndex(slot)]), 26u);
        EXPECT_LT(static_cast<unsigned>(machine.Position(slot)), 26u);
    }
    const auto inRange = [](const Displacements& table) {
        return std::all_of(table.begin(), table.end(),
                           [](std::int16_t d) { return d >= 0 && d < 26; });
    };
    // Covers every entry of the array, loaded or not, because a damaged file must not leave
    // out-of-range values even in a rotor that is not in use.
    for (const RotorWiring& rotor : machine.Catalogue.CustomRotors) {
        EXPECT_TRUE(inRange(rotor.Forward) && inRange(rotor.Inverse));
    }
    EXPECT_TRUE(inRange(machine.Catalogue.CustomReflector));
    EXPECT_TRUE(inRange(machine.ReflectorTable));
}

TEST(KeyFileReaders, DamagedBytesNeverLeaveAHalfLoadedKey) {
    // Fixed seeds make a run repeatable, so a failing round can be reproduced with the same build.
    // Custom components are requested for the complete format only, as the others cannot hold
    // them.
    RandomKeys keys(7);
    std::mt19937 random(99);
    const auto below = [&random](std::size_t n) {
        // The distribution includes both bounds, hence n - 1. The argument must be at least 1,
        // since zero would wrap round to the largest size_t.
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    const std::pair<KeyFileFormat, std::string (*)(const MachineState&)> formats[] = {
        {KeyFileFormat::Complete, CompleteKeyBytes},
        {KeyFileFormat::Eni, EniKeyBytes},
        {KeyFileFormat::Ini, IniKeyBytes},
    };
    for (const auto& [format, write] : formats) {
        for (int round = 0; round < 400; ++round) {
            SCOPED_TRACE(round);
            std::string bytes = write(keys.Next(format == KeyFileFormat::Complete));
            // Makes one to three edits, each overwriting, inserting or deleting one byte.
            // Insertions and deletions shift all that follows, which upsets line and field
            // boundaries as well as values. Some edits do no harm, so a load may still succeed.
            for (std::size_t edits = 1 + below(3); edits > 0; --edits) {
                const std::size_t at = below(bytes.size());
                const char any = static_cast<char>(below(256));
                switch (below(3)) {
                    case 0:
                        bytes[at] = any;
                        break;
                    case 1:
                        bytes.insert(at, 1, any);
                        break;
                    default:
                        bytes.erase(at, 1);
                        break;
                }
            }
            MachineState machine = MachineAwayFromDefault();
            // The machine is passed by reference both times, so the check sees its state after the
            // load, even though both are arguments of the same call.
            ExpectUsableOrDefault(LoadKeyBytes(format, bytes, machine), machine);
        }
    }
}

TEST(KeyFileErrorExit, DefaultKeyWithCustomTablesKeptAndFlagsCleared) {
    MachineState machine = MachineAwayFromDefault();
    const ComponentCatalogue before = machine.Catalogue;
    int notified = 0;
    // Counts notifications: the whole reset must announce the new positions exactly once, not once
    // per slot.
    machine.PositionsChanged = [&notified] { ++notified; };
    KeyFileErrorExit(machine);
    ExpectDefaultKey(machine);
    // The wirings stay in the catalogue while their loaded flags are cleared. Index 1 is the rotor
    // that MachineAwayFromDefault had loaded, so its flag really has to change.
    EXPECT_EQ(machine.Catalogue.CustomRotors, before.CustomRotors);
    EXPECT_EQ(machine.Catalogue.CustomReflector, before.CustomReflector);
    EXPECT_EQ(machine.Catalogue.CustomReflectorLoaded, 0);
    EXPECT_EQ(machine.Catalogue.CustomRotorLoaded[1], 0);
    EXPECT_EQ(notified, 1);
}

}  // namespace
}  // namespace vexmal
