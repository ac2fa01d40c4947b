// vexmal-cli keysheet through the real binary: the sheet imports day by day to the keys its
// documented derivation gives.

#include "keygen/key_sheet.h"

#include <gtest/gtest.h>

#include "cli/cli_run.h"
#include "core/codepage.h"
#include "keyfiles/key_files.h"
#include "keyfiles/key_fixtures.h"
#include "keygen/key_table.h"

namespace vexmal {
namespace {

using cli_testing::RunCli;
using cli_testing::RunCliOnStream;
using testing_support::StartedMachine;

// The derivation as the help states it, in Windows-1252 bytes.
KeySheetDay DerivedDay(const std::string& month, int day, const std::string& password1252) {
    // The generator is scheduled anew from month, day and password joined by bars, so a day can be
    // derived without drawing the days before it. The password must come in as Windows-1252: "clé"
    // is passed as "cl\xE9", with one byte for the é where UTF-8 has two. UTF-8 bytes would
    // schedule a different key.
    KeystreamGenerator generator;
    generator.Schedule(PasswordKey(month + "|" + ShowIntToCharN2(day) + "|" + password1252));
    return DrawKeySheetDay(generator, day);
}

TEST(CliKeySheet, EveryDayImportsToTheDerivedKey) {
    const testing::TempFolder folder;
    const std::string sheet = (folder.Path() / "fevrier.txt").string();
    const cli_testing::CliRun made =
        RunCli({"keysheet", "--month", "2026-02", "--password", "clé", "-o", sheet});
    ASSERT_EQ(made.ExitCode, 0) << made.Err;

    const std::string key = (folder.Path() / "day.vmk").string();
    for (int day = 1; day <= 28; ++day) {
        // Derived once per day, since the four groups differ only in the rotor positions. The
        // command line received the password as "clé" in the source's own encoding, so agreement
        // here also shows that the tool converts it.
        const KeySheetDay expected = DerivedDay("2026-02", day, "cl\xE9");
        for (int group = 1; group <= 4; ++group) {
            const cli_testing::CliRun run =
                RunCli({"import", sheet, "--day", std::to_string(day), "--group",
                        std::to_string(group), "-o", key, "--force"});
            ASSERT_EQ(run.ExitCode, 0) << day << " " << run.Err;
            // A new machine for each import keeps settings from the previous key from passing for
            // those of this one.
            MachineState machine = StartedMachine();
            ASSERT_EQ(LoadKeyFromFile(key, machine).Status, KeyLoadStatus::Loaded);
            SCOPED_TRACE("day " + std::to_string(day) + " group " + std::to_string(group));
            EXPECT_EQ(machine.ReflectorChoice, expected.ReflectorChoice);
            EXPECT_EQ(machine.SlotRotor, expected.SlotRotor);
            EXPECT_EQ(machine.RingSetting, expected.Rings);
            for (RotorSlot slot : kSlotsRightToLeft) {
                // Groups are numbered from 1 on the command line and from 0 in the array, so
                // --group 4 is Groups[3].
                EXPECT_EQ(machine.Position(slot), expected.Groups[group - 1][ControlIndex(slot)]);
            }
            std::vector<std::string> cables;
            // A cable has no direction and the cables have no order, so both are normalised before
            // comparing: the smaller letter goes first, then the list is sorted. A cable drawn as
            // X to R becomes "RX".
            for (const Cable& cable : expected.Cables) {
                cables.push_back(std::string{std::min(IndexToChar(cable.A), IndexToChar(cable.B)),
                                             std::max(IndexToChar(cable.A), IndexToChar(cable.B))});
            }
            std::sort(cables.begin(), cables.end());
            EXPECT_EQ(keyfiles_testing::CableSet(machine), cables);
        }
    }
}

TEST(CliKeySheet, SheetHoldsTheMonthsDaysAndIsReproducible) {
    // The February rows cover the leap year rules: 2024 is divisible by 4 and has 29 days, 1900 is
    // a century not divisible by 400 and has 28, 2000 is divisible by 400 and has 29.
    const struct {
        const char* Month;
        int Days;
    } months[]{{"2024-02", 29}, {"2026-02", 28}, {"2026-04", 30},
               {"2026-12", 31}, {"2000-02", 29}, {"1900-02", 28}};
    for (const auto& month : months) {
        const cli_testing::CliRun run =
            RunCli({"keysheet", "--month", month.Month, "--password", "groupe"});
        ASSERT_EQ(run.ExitCode, 0) << run.Err;
        // Runs to 31 whatever the month, so that surplus days are caught too: a line for 30
        // February would fail the check.
        for (int day = 1; day <= 31; ++day) {
            const std::optional<std::string_view> line = FindDayLine(run.Out, day);
            EXPECT_EQ(line.has_value(), day <= month.Days) << month.Month << " " << day;
            // The check above does not stop the test, so a missing line must be ruled out before
            // the optional is dereferenced.
            if (line && day <= month.Days) {
                EXPECT_EQ(*line, KeySheetLine(DerivedDay(month.Month, day, "groupe")));
            }
        }
        EXPECT_NE(run.Out.find(std::string("Table de cl\xE9s - ") + month.Month),
                  std::string::npos);
    }

    // The file and standard output are the same bytes; the password and the month decide.
    const testing::TempFolder folder;
    const std::string file = (folder.Path() / "sheet.txt").string();
    const cli_testing::CliRun written =
        RunCli({"keysheet", "--month", "2026-05", "--password", "p", "-o", file});
    EXPECT_EQ(written.ExitCode, 0) << written.Err;
    const std::string printed = RunCli({"keysheet", "--month", "2026-05", "--password", "p"}).Out;
    EXPECT_EQ(ReadFileBytes(file, kTextFileSizeLimit).Bytes, printed);
    EXPECT_NE(RunCli({"keysheet", "--month", "2026-05", "--password", "q"}).Out, printed);
    // The title names the month and would differ anyway, so it is cut off before comparing.
    // "VEXMAL - Table de clés - 2026-05" with its CR LF takes 34 bytes in Windows-1252, and 40
    // goes past it. May has 31 days in both years, so the difference must come from the keys.
    EXPECT_NE(RunCli({"keysheet", "--month", "2027-05", "--password", "p"}).Out.substr(40),
              printed.substr(40));

    // A long password still gives each day its own key.
    const std::string longPassword(300, 'z');
    const std::string longSheet =
        RunCli({"keysheet", "--month", "2026-05", "--password", longPassword}).Out;
    // Dropping 8 characters removes " | 01 | ", the part that differs through the day number
    // alone, and leaves the settings from the reflector onwards.
    EXPECT_NE(FindDayLine(longSheet, 1)->substr(8), FindDayLine(longSheet, 2)->substr(8));

    // No --force here, so the run must refuse and leave the file alone. It asks for June, which
    // makes an overwritten May sheet show up in the byte comparison.
    const cli_testing::CliRun existing =
        RunCli({"keysheet", "--month", "2026-06", "--password", "p", "-o", file});
    EXPECT_EQ(existing.ExitCode, 1);
    EXPECT_EQ(ReadFileBytes(file, kTextFileSizeLimit).Bytes, printed);
}

TEST(CliKeySheet, RandomSheetsDifferAndImport) {
    const testing::TempFolder folder;
    const std::string sheet = (folder.Path() / "random.txt").string();
    const cli_testing::CliRun made = RunCli({"keysheet", "--month", "2026-03", "-o", sheet});
    ASSERT_EQ(made.ExitCode, 0) << made.Err;
    const std::string bytes = ReadFileBytes(sheet, kTextFileSizeLimit).Bytes;
    EXPECT_NE(RunCli({"keysheet", "--month", "2026-03"}).Out, bytes);
    for (int day = 1; day <= 31; ++day) {
        // The group cycles with the day: day 1 takes group 2, day 3 group 4, day 4 group 1. All
        // four are covered over the month with one import per day.
        const cli_testing::CliRun run = RunCli({"import", sheet, "--day", std::to_string(day),
                                                "--group", std::to_string(1 + day % 4), "-o",
                                                (folder.Path() / "k.vmk").string(), "--force"});
        EXPECT_EQ(run.ExitCode, 0) << day << " " << run.Err;
    }
}

// Windows-1252 in a file, for the import; UTF-8 where people read it, unless told otherwise.
TEST(CliKeySheet, EncodingFollowsWhereTheSheetGoes) {
    const std::vector<std::string> sheet{"keysheet", "--month", "2026-05", "--password", "p"};
    // Builds a new argument list from a copy, so the base command stays as it is for the next
    // call.
    const auto with = [&](std::vector<std::string> options) {
        std::vector<std::string> arguments = sheet;
        arguments.insert(arguments.end(), options.begin(), options.end());
        return arguments;
    };
    const testing::TempFolder folder;
    const std::string file = (folder.Path() / "mai.txt").string();
    const auto fileBytes = [&](std::vector<std::string> options) {
        // The file is reused from call to call, hence --force. The options are taken by value, so
        // these additions stay local.
        options.insert(options.end(), {"-o", file, "--force"});
        EXPECT_EQ(RunCli(with(options)).ExitCode, 0);
        return ReadFileBytes(file, kTextFileSizeLimit).Bytes;
    };
    const std::string cp1252 = fileBytes({});
    const std::string utf8 = Cp1252ToUtf8(cp1252);
    // These three conditions give the comparisons below their meaning. Without an accented letter
    // or a CR LF in the sheet, the converted and unconverted forms would be equal and a wrong
    // choice would go unnoticed.
    ASSERT_NE(cp1252.find("Table de cl\xE9s"), std::string::npos);
    ASSERT_NE(cp1252.find("\r\n"), std::string::npos);
    ASSERT_NE(utf8, cp1252);
    // Read by people on a terminal or through a pipe: the system's LF line ends too.
    std::string forPeople = utf8;
    // Erases only the CR of a pair and searches again, until no CR LF is left; the LF stays as the
    // line end.
    for (std::size_t at; (at = forPeople.find("\r\n")) != std::string::npos;)
        forPeople.erase(at, 1);

    // RunCli captures standard output in a file, so the sheet keeps its file form. RunCliOnStream
    // uses a pipe when given false and a terminal when given true.
    EXPECT_EQ(RunCli(sheet).Out, cp1252) << "standard output on a file";
    EXPECT_EQ(RunCliOnStream(sheet, false).Out, forPeople) << "a pipe";
    EXPECT_EQ(RunCliOnStream(with({"-o", "-"}), false).Out, forPeople) << "-o - on a pipe";
    EXPECT_EQ(RunCliOnStream(with({"--encoding", "utf-8"}), false).Out, forPeople);
    // Asking for cp1252 on a pipe brings back the file's exact bytes, CR LF included. In the next
    // line UTF-8 goes to a file and keeps CR LF as well, so only the UTF-8 text on a pipe has bare
    // LF.
    EXPECT_EQ(RunCliOnStream(with({"--encoding", "cp1252"}), false).Out, cp1252);
    EXPECT_EQ(RunCli(with({"--encoding=utf-8"})).Out, utf8);
    EXPECT_EQ(fileBytes({"--encoding", "utf-8"}), utf8);
    EXPECT_EQ(fileBytes({"--encoding", "cp1252"}), cp1252);

    const cli_testing::CliRun bad = RunCli(with({"--encoding", "latin1"}));
    EXPECT_EQ(bad.ExitCode, 2);
    EXPECT_NE(bad.Err.find("--encoding attend cp1252 ou utf-8"), std::string::npos) << bad.Err;

    const cli_testing::CliRun terminal = RunCliOnStream(sheet, true);
    // An exit code of -1 means that no terminal could be set up, not that the tool failed.
    // GTEST_SKIP leaves the test at once, so the terminal part has to stay last.
    if (terminal.ExitCode == -1) GTEST_SKIP() << "no pseudo-terminal on this machine";
    EXPECT_EQ(terminal.ExitCode, 0) << terminal.Err;
    // The terminal itself turns each LF written to it into CR LF, so the pair is expected here
    // although the tool sends LF alone. Had the sheet kept its own CR, the output would hold CR CR
    // LF, which the last check looks for.
    EXPECT_NE(terminal.Out.find("VEXMAL - Table de cl\u00e9s - 2026-05\r\n"), std::string::npos)
        << terminal.Out.substr(0, 80);
    EXPECT_EQ(terminal.Out.find("\r\r"), std::string::npos) << "CR LF on a terminal";
}

}  // namespace
}  // namespace vexmal
