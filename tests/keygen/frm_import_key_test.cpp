/*
 * Drives the key table import window from its controls to the resulting machine. A slot usually
 * writes a table and any personal rotor and reflector files, OpenImport sets the controls and
 * queues the file dialog's answer, and ClickOk runs the import. Three results are told apart: the
 * day's key is taken over, an error resets the machine to kDefaultKey, or nothing changes. In the
 * last case the window closes if the date was not in the table and stays open if no table was
 * read. The prompt's log and the fixture's counters record messages and window changes.
 */
#include "keygen/frm_import_key.h"

#include <sys/stat.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <memory>

#include "components/component_files.h"
#include "components/file_io.h"
#include "keygen/keygen_window_fixture.h"
#include "keygen/personal_folders.h"

namespace vexmal {

using testing::Find;
using testing::KeygenFixture;
using testing_support::KeySummary;

namespace {

// The state an import error must lead back to. The field between the last two bars is empty
// because no cable is plugged.
constexpr const char* kDefaultKey = "B | I II III | AAA | | AAA";

// The folder's path is compiled in as a string literal, which QStringLiteral requires.
QString ExamplesDir() {
    return QStringLiteral(VEXMAL_EXAMPLES_DIR);
}

// The file is opened without text translation, so the line ends are written as given. A failed
// check returns from this helper only: the failure is recorded, but the calling slot carries on.
void WriteFile(const QString& path, std::string_view bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes.data(), static_cast<qint64>(bytes.size())),
             static_cast<qint64>(bytes.size()));
}

// The day line comes after a title and a blank line, so the import has to search for it. Lines end
// in CR LF.
std::string TableWith(std::string_view dayLine) {
    return "Table de test\r\n\r\n" + std::string(dayLine) + "\r\n";
}

// The personal files of the day-five line (II, IV, V, reflector B), made from the built-in
// components so that the import has something recognisable to store.
void WriteDayFivePersonalFiles(const QString& folder, const ComponentCatalogue& catalogue) {
    // Built-in rotor n is written under its own number, as the table line names it. The results
    // are dereferenced without a test, so this relies on the built-in components being ones that
    // can be written as files.
    for (int rotor : {2, 4, 5}) {
        WriteFile(QDir(folder).filePath(QStringLiteral("ROTOR%1.ROT").arg(rotor)),
                  *RotorFileBytes(catalogue.BuiltinRotors[rotor]));
    }
    WriteFile(QDir(folder).filePath("REFB.REF"),
              *ReflectorFileBytes(catalogue.BuiltinReflectors[kReflectorTableB]));
}

// Parses the file apart from the import, so that the expected wiring comes from the file and not
// from the machine under test. Neither the read nor the parse status is looked at.
RotorWiring RotorFileWiring(const QString& path) {
    return ParseRotorFile(ReadFileBytes(path.toStdString(), kTextFileSizeLimit).Bytes).Wiring;
}

// Opens the window and sets its controls as a user would; the file dialog will answer path.
frmImportKey& OpenImport(KeygenFixture& f, const QString& day, const QString& group, bool personal,
                         const QString& path) {
    f.Windows.ShowImportKey();
    frmImportKey& window = *f.Windows.ImportKeyWindow();
    testing::TypeIntoCombo(*Find<QComboBox>(window, "Day"), day);
    testing::PickFromList(*Find<QComboBox>(window, "RotorPos"), group);
    if (personal) QTest::mouseClick(Find<QCheckBox>(window, "Import"), Qt::LeftButton);
    // The answer has to be queued before OK is clicked, because that click is what opens the file
    // dialog.
    f.Prompt.FileNames.push_back(path.toStdString());
    return window;
}

// Deferred deletes are flushed here too, so a window that closed reads as null afterwards, while
// one that was kept open is still there.
void ClickOk(frmImportKey& window) {
    QTest::mouseClick(Find<QPushButton>(window, "Command1"), Qt::LeftButton);
    testing::FlushDeletes();
}

// A machine far from the default key: custom components loaded and in use, cables, a
// space option on, and the dialogs showing it.
void MakeNonDefault(KeygenFixture& f) {
    MachineState& machine = f.State.Machine;
    ComponentCatalogue& catalogue = machine.Catalogue;
    for (int n = 1; n <= kCustomRotorCount; ++n) {
        // The shift by 2 keeps number and wiring apart: custom rotor 1 gets the wiring of built-in
        // rotor 3, and custom rotor 2 that of rotor 4.
        StoreCustomRotor(catalogue, n, catalogue.BuiltinRotors[n + 2]);
    }
    StoreCustomReflector(catalogue, catalogue.BuiltinReflectors[kReflectorTableC]);
    // Rotor number 12 is the second custom rotor, which the summaries show as P2.
    InstallRotor(machine, RotorSlot::Left, 12, 5);
    SelectReflector(machine, ModelReflector::Custom);
    RecordCable(machine, LetterToIndex("Q"), LetterToIndex("W"));
    testing_support::SetPositions(machine, "XYZ");
    f.State.Console.XasSpaceChecked = true;
    // The calls above work on the machine directly. The dialogs are set separately, so that an
    // error exit has something to reset in them as well.
    f.Settings.SelectRotor(RotorSlot::Left, 12);
    f.Settings.SelectReflectorChoice(ModelReflector::Custom);
}

// Checks the whole state after an import error: key, flags, space options, dialogs and windows.
// The counters are compared with 1, so the fixture must have been through one import only.
void VerifyErrorExit(KeygenFixture& f) {
    const MachineState& machine = f.State.Machine;
    QCOMPARE(KeySummary(machine), std::string(kDefaultKey));
    // The summary gives only the reflector's letter; this checks that the table in use is that of
    // B too.
    QCOMPARE(machine.ReflectorTable, machine.Catalogue.BuiltinReflectors[kReflectorTableB]);
    for (int n = 1; n <= kCustomRotorCount; ++n) {
        QCOMPARE(machine.Catalogue.CustomRotorLoaded[n], std::int16_t{0});
    }
    QCOMPARE(machine.Catalogue.CustomReflectorLoaded, std::int16_t{0});
    QVERIFY(!f.State.Console.XasSpaceChecked && !f.State.Console.SpaceasXChecked);
    QCOMPARE(f.SpaceOptionsCleared, 1);
    QCOMPARE(f.DialogSummary(), std::string("B | I II III | AAA"));
    const frmSelectRotors& rotors = *f.Settings.SelectRotorsWindow();
    for (int slot = 0; slot < 3; ++slot) {
        // With the loaded flags cleared, these buttons have to be disabled in all three slots.
        QVERIFY(
            !Find<QRadioButton>(rotors, QStringLiteral("OptZusRotor2(%1)").arg(slot))->isEnabled());
    }
    QVERIFY(f.Windows.ImportKeyWindow() == nullptr);
    QCOMPARE(f.FileWindowsClosed, 1);
    QCOMPARE(f.MainWindowShown, 1);
}

std::vector<std::string> Texts(const std::vector<const char*>& texts) {
    return {texts.begin(), texts.end()};
}

}  // namespace

// Where a slot uses both, the temporary folder is declared before the fixture. It is therefore
// destroyed later, and the files outlast the windows that read them.
class FrmImportKeyTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void opensWithTheDefaults() {
        KeygenFixture f;
        f.Windows.ShowImportKey();
        frmImportKey& window = *f.Windows.ImportKeyWindow();
        testing::ShowAndWait(window);
        testing::SaveShot(window, "frmImportKey");
        QCOMPARE(window.windowTitle(), QString("ImportKey"));
        QCOMPARE(Find<QComboBox>(window, "Day")->currentText(), QString("1"));
        QCOMPARE(Find<QComboBox>(window, "Day")->count(), 31);
        QCOMPARE(Find<QComboBox>(window, "RotorPos")->currentText(), QString("1"));
        QCOMPARE(Find<QComboBox>(window, "RotorPos")->count(), 4);
        QVERIFY(!Find<QCheckBox>(window, "Import")->isChecked());
        QCOMPARE(Find<QLabel>(window, "Label4")->text(),
                 QStringLiteral("Importer rotors et réflecteurs personnels"));
        QCOMPARE(Find<QPushButton>(window, "Command2")->text(), QString("Cancel"));
    }

    void importsADayOfTheExampleTable() {
        const QString table = QDir(ExamplesDir()).filePath("table_de_cles.txt");
        // The table is read from the examples folder and not made here, so without it the slot is
        // skipped and does not fail.
        if (!QFile::exists(table)) QSKIP("no example key table");
        KeygenFixture f;
        ComponentCatalogue& catalogue = f.State.Machine.Catalogue;
        // One custom rotor is loaded beforehand, so that tables left alone can be told from tables
        // that were cleared.
        StoreCustomRotor(catalogue, 2, catalogue.BuiltinRotors[5]);
        const ComponentCatalogue customBefore = catalogue;
        f.State.Console.PlainDisplay = "HALLO";
        // The line's positions 15 19 06 become the letters OSF, and group 3 picks the third of the
        // day's four letter groups, WZU.
        frmImportKey& window = OpenImport(f, "31", "3", false, table);
        ClickOk(window);

        // | 31 | C |  IV   II   III   |  15 19 06 |  AJ BT CF DY GO IR LW MX NS PU | BCD HTG WZU
        // WXR |
        QCOMPARE(KeySummary(f.State.Machine),
                 std::string("C | IV II III | OSF | AJ BT CF DY GO IR LW MX NS PU | WZU"));
        QCOMPARE(f.DialogSummary(), std::string("C | IV II III | OSF"));
        QVERIFY(!f.Settings.SelectRotorsWindow()->isVisible());
        // Without personal components the custom tables and their flags stay as they were.
        QVERIFY(f.State.Machine.Catalogue.CustomRotors == customBefore.CustomRotors);
        QVERIFY(f.State.Machine.Catalogue.CustomRotorLoaded == customBefore.CustomRotorLoaded);
        QCOMPARE(f.State.Console.PlainDisplay, std::string("HALLO"));

        QCOMPARE(f.State.Console.Operation, FileOperation::ImportKey);
        QCOMPARE(f.Prompt.FileRequests.size(), std::size_t{1});
        const ui::FileDialogRequest& request = f.Prompt.FileRequests.front();
        QCOMPARE(request.Filters.front().Pattern, std::string("*.txt"));
        QCOMPARE(request.DefaultExtension, std::string("txt"));
        QCOMPARE(f.Prompt.Texts(), std::vector<std::string>{});
        QVERIFY(f.Windows.ImportKeyWindow() == nullptr);
        QCOMPARE(f.MainWindowShown, 1);
        QCOMPARE(f.FileWindowsClosed, 1);
        QVERIFY(f.PositionsShown >= 1);
    }

    void importsTheExamplePersonalComponents() {
        const QString table = QDir(ExamplesDir()).filePath("table_de_cles.txt");
        const QString perso = QDir(ExamplesDir()).filePath("perso");
        if (!QFile::exists(table) || !QFile::exists(perso)) QSKIP("no example files");
        // The fixture is given the folder in which the import is to look for the personal files.
        KeygenFixture f(perso);
        frmImportKey& window = OpenImport(f, "27", "1", true, table);
        ClickOk(window);

        // | 27 | B |  I    IV   II    |  19 01 03 |  AS BK CY DI ET FL GJ MR NV PZ | AAV MCC UKI
        // KIA |
        const MachineState& machine = f.State.Machine;
        QCOMPARE(KeySummary(machine),
                 std::string("P | P1 P2 P3 | SAC | AS BK CY DI ET FL GJ MR NV PZ | AAV"));
        QCOMPARE(f.DialogSummary(), std::string("P | P1 P2 P3 | SAC"));
        const QDir folder(perso);
        // The custom rotors are filled in the order of the slots, not by rotor number. The line
        // has I, IV and II, so custom rotor 1 comes from ROTOR1.ROT, rotor 2 from ROTOR4.ROT and
        // rotor 3 from ROTOR2.ROT.
        QVERIFY(machine.Catalogue.CustomRotors[1] ==
                RotorFileWiring(folder.filePath("ROTOR1.ROT")));
        QVERIFY(machine.Catalogue.CustomRotors[2] ==
                RotorFileWiring(folder.filePath("ROTOR4.ROT")));
        QVERIFY(machine.Catalogue.CustomRotors[3] ==
                RotorFileWiring(folder.filePath("ROTOR2.ROT")));
        const std::string reflector =
            ReadFileBytes(folder.filePath("REFB.REF").toStdString(), kTextFileSizeLimit).Bytes;
        // The table in use is compared, so the personal reflector has to be switched in and not
        // just loaded.
        QVERIFY(machine.ReflectorTable == ParseReflectorFile(reflector).Table);
        QCOMPARE(machine.Catalogue.CustomReflectorLoaded, std::int16_t{1});
        QCOMPARE(f.Prompt.Texts(), std::vector<std::string>{});
        QVERIFY(f.Windows.ImportKeyWindow() == nullptr);
    }

    void personalFileProblemsEndInTheErrorExit_data() {
        QTest::addColumn<QString>("problem");
        QTest::newRow("missing") << "missing";
        QTest::newRow("rejected") << "rejected";
    }
    void personalFileProblemsEndInTheErrorExit() {
        QFETCH(QString, problem);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString table = dir.filePath("cles.txt");
        WriteFile(table, TableWith(testing_support::kDayFive));
        const QString perso = dir.filePath("perso");
        QVERIFY(QDir().mkpath(perso));
        KeygenFixture f(perso);
        // A complete set is written first and one file is spoilt afterwards, so ROTOR4.ROT is the
        // only thing wrong in either row.
        WriteDayFivePersonalFiles(perso, f.State.Machine.Catalogue);
        const QString rotor4 = QDir(perso).filePath("ROTOR4.ROT");
        std::vector<std::string> expected;
        if (problem == "missing") {
            QVERIFY(QFile::remove(rotor4));
            expected = {"Fichier perso non trouvé : " + rotor4.toStdString()};
        } else {
            // The first line has 27 letters, one more than a wiring holds.
            WriteFile(rotor4,
                      "ABCDEFGHIJKLMNOPQRSTUVWXYZA\r\nABCDEFGHIJKLMNOPQRSTUVWXYZ\r\nA,B\r\n");
            // A rejected file brings two messages, in this order; a missing one brings a single
            // message with its path.
            expected = Texts({"Fichier incorrect", "Erreur format de fichier"});
        }
        // This has to come before the copy is taken, because it fills the custom tables that are
        // compared at the end.
        MakeNonDefault(f);
        const ComponentCatalogue before = f.State.Machine.Catalogue;
        frmImportKey& window = OpenImport(f, "5", "2", true, table);
        ClickOk(window);

        QCOMPARE(f.Prompt.Texts(), expected);
        VerifyErrorExit(f);
        // The wirings stay; only their flags went.
        QVERIFY(f.State.Machine.Catalogue.CustomRotors == before.CustomRotors);
        QVERIFY(f.State.Machine.Catalogue.CustomReflector == before.CustomReflector);
    }

    // An installed program's folders belong to root: the user's own data folder comes first,
    // and wins over the installed folder when both hold the files.
    void personalFilesComeFromTheUsersDataFolderFirst() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString table = dir.filePath("cles.txt");
        WriteFile(table, TableWith(testing_support::kDayFive));
        const QString installed = dir.filePath("installed");
        const QString user = dir.filePath("data/vexmal");
        QVERIFY(QDir().mkpath(installed));
        QVERIFY(QDir().mkpath(user));
        // qgetenv returns an empty array both for an unset and for an empty variable, so whether
        // it was set is remembered separately.
        const QByteArray previous = qgetenv("XDG_DATA_HOME");
        const bool hadPrevious = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        // The user's folder is "vexmal" below XDG_DATA_HOME, so the import window must list
        // data/vexmal first.
        qputenv("XDG_DATA_HOME", dir.filePath("data").toLocal8Bit());
        {
            // The inner block ends the fixture's life before the variable is put back.
            KeygenFixture f(installed);
            // A reference and not a copy, so the comparisons after the click read the imported
            // rotors.
            const ComponentCatalogue& catalogue = f.State.Machine.Catalogue;
            WriteDayFivePersonalFiles(user, catalogue);
            // The installed folder holds other rotors under the same names.
            for (int rotor : {2, 4, 5}) {
                // All three names hold rotor I. Had the import read this folder, custom rotor 1
                // would have the wiring of I, and the comparison with rotor II would fail.
                WriteFile(QDir(installed).filePath(QStringLiteral("ROTOR%1.ROT").arg(rotor)),
                          *RotorFileBytes(catalogue.BuiltinRotors[1]));
            }
            WriteFile(QDir(installed).filePath("REFB.REF"),
                      *ReflectorFileBytes(catalogue.BuiltinReflectors[kReflectorTableB]));
            frmImportKey& window = OpenImport(f, "5", "2", true, table);
            QCOMPARE(window.PersonalFolders().front(), std::filesystem::path(user.toStdString()));
            ClickOk(window);
            QCOMPARE(f.Prompt.Texts(), std::vector<std::string>{});
            QCOMPARE(catalogue.CustomRotors[1].Forward, catalogue.BuiltinRotors[2].Forward);
            QCOMPARE(catalogue.CustomRotors[3].Forward, catalogue.BuiltinRotors[5].Forward);
        }
        if (hadPrevious) {
            qputenv("XDG_DATA_HOME", previous);
        } else {
            qunsetenv("XDG_DATA_HOME");
        }
    }

    void personalFilesOfTheDayFiveLine() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString table = dir.filePath("cles.txt");
        WriteFile(table, TableWith(testing_support::kDayFive));
        KeygenFixture f(dir.path());
        WriteDayFivePersonalFiles(dir.path(), f.State.Machine.Catalogue);
        frmImportKey& window = OpenImport(f, "5", "2", true, table);
        ClickOk(window);
        // With personal files the line's reflector B and rotors II IV V turn into P and P1 P2 P3.
        // Positions, cables and letter group are the ones an import without personal files gives.
        QCOMPARE(KeySummary(f.State.Machine),
                 std::string("P | P1 P2 P3 | BUL | AV BS CG DL FU HZ IN KM OW RX | HJK"));
        const ComponentCatalogue& catalogue = f.State.Machine.Catalogue;
        QCOMPARE(catalogue.CustomRotors[1].Forward, catalogue.BuiltinRotors[2].Forward);
        QCOMPARE(catalogue.CustomRotors[2].Forward, catalogue.BuiltinRotors[4].Forward);
        QCOMPARE(catalogue.CustomRotors[3].Forward, catalogue.BuiltinRotors[5].Forward);
        QCOMPARE(f.State.Machine.ReflectorChoice, ModelReflector::Custom);
    }

    void aDayAndGroupTypedWithTheirLeadingZeroAreThoseNumbers() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString table = dir.filePath("cles.txt");
        WriteFile(table, TableWith(testing_support::kDayFive));
        KeygenFixture f(dir.path());
        frmImportKey& window = OpenImport(f, "05", "2", false, table);
        // The group too, typed with its zero.
        testing::TypeIntoCombo(*Find<QComboBox>(window, "RotorPos"), "02");
        QCOMPARE(Find<QComboBox>(window, "RotorPos")->currentText(), QString("02"));
        ClickOk(window);
        QCOMPARE(f.Prompt.Texts(), std::vector<std::string>{});
        QCOMPARE(KeySummary(f.State.Machine),
                 std::string("B | II IV V | BUL | AV BS CG DL FU HZ IN KM OW RX | HJK"));
    }

    void aFormatErrorResetsToTheDefaultKey() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        std::string line(testing_support::kDayFive);
        // Only the case of one letter changes, so the line keeps its length and its other columns
        // stay valid.
        line[8] = 'b';  // column 9: the reflector
        const QString table = dir.filePath("cles.txt");
        WriteFile(table, TableWith(line));
        KeygenFixture f;
        MakeNonDefault(f);
        frmImportKey& window = OpenImport(f, "5", "1", false, table);
        ClickOk(window);
        QCOMPARE(f.Prompt.Texts(), Texts({"Erreur format de fichier"}));
        // The personal files were not asked for here, yet the custom components loaded earlier
        // must be marked as not loaded as well.
        VerifyErrorExit(f);
    }

    void aMissingDateChangesNothing() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString table = dir.filePath("cles.txt");
        WriteFile(table, TableWith(testing_support::kDayFive));
        KeygenFixture f;
        MakeNonDefault(f);
        const std::string before = KeySummary(f.State.Machine);
        const ComponentCatalogue catalogueBefore = f.State.Machine.Catalogue;
        // The table holds day 5 only. Unlike a format error, a date that is not found leaves the
        // key, the catalogue and the space option as they were, though the window closes in both
        // cases.
        frmImportKey& window = OpenImport(f, "6", "1", true, table);
        ClickOk(window);
        QCOMPARE(f.Prompt.Texts(), Texts({"Date non trouvée"}));
        QCOMPARE(KeySummary(f.State.Machine), before);
        QVERIFY(f.State.Machine.Catalogue == catalogueBefore);
        QVERIFY(f.State.Console.XasSpaceChecked);
        // The dialogs show AAA while the machine stands at XYZ, because MakeNonDefault set the
        // positions on the machine alone.
        QCOMPARE(f.DialogSummary(), std::string("P | P2 II III | AAA"));
        QVERIFY(f.Windows.ImportKeyWindow() == nullptr);
        QCOMPARE(f.MainWindowShown, 1);
    }

    void aCancelledFileDialogKeepsTheWindowOpen() {
        KeygenFixture f;
        MakeNonDefault(f);
        const std::string before = KeySummary(f.State.Machine);
        // An empty file name is the prompt's answer for a cancelled dialog.
        frmImportKey& window = OpenImport(f, "5", "1", false, "");
        testing::ShowAndWait(window);
        ClickOk(window);
        QVERIFY(f.Windows.ImportKeyWindow() != nullptr);
        QVERIFY(f.Windows.ImportKeyWindow()->isVisible());
        QCOMPARE(KeySummary(f.State.Machine), before);
        QVERIFY(f.Prompt.Texts().empty());
        // The file windows are closed even though the dialog was cancelled, but the main window
        // must not come back while the import window is still open.
        QCOMPARE(f.FileWindowsClosed, 1);
        QCOMPARE(f.MainWindowShown, 0);

        // Cancel closes it and brings the main window back.
        QTest::mouseClick(Find<QPushButton>(window, "Command2"), Qt::LeftButton);
        testing::FlushDeletes();
        QVERIFY(f.Windows.ImportKeyWindow() == nullptr);
        QCOMPARE(f.MainWindowShown, 1);
    }

    // A folder, a pipe (which would wait for a writer) and a device that never ends are
    // refused at once; the window stays open and nothing changes.
    void aTableThatCannotBeReadKeepsTheWindowOpen() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString fifo = dir.filePath("pipe.txt");
        QCOMPARE(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
        const QString zero = dir.filePath("zero.txt");
        QVERIFY(QFile::link("/dev/zero", zero));
        // A new fixture for each path, so that the message log holds this path's message alone.
        for (const QString& path : {dir.path(), fifo, zero}) {
            KeygenFixture f;
            MakeNonDefault(f);
            const std::string before = KeySummary(f.State.Machine);
            frmImportKey& window = OpenImport(f, "5", "1", false, path);
            ClickOk(window);
            // All three count as not being a regular file. The link is judged by the device it
            // points to, not by its own name ending in .txt.
            QCOMPARE(f.Prompt.Texts(),
                     std::vector<std::string>{FileReadMessage(FileReadStatus::NotRegularFile, 0)});
            QVERIFY(f.Windows.ImportKeyWindow() != nullptr);
            QCOMPARE(KeySummary(f.State.Machine), before);
            QVERIFY(f.State.Console.XasSpaceChecked);
        }
    }

    void theOwnerKeepsOneImportWindowAndClosesIt() {
        KeygenFixture f;
        f.Windows.ShowImportKey();
        frmImportKey* first = f.Windows.ImportKeyWindow();
        // A day other than the default shows whether the second ShowImportKey kept the window's
        // contents or started over.
        testing::TypeIntoCombo(*Find<QComboBox>(*first, "Day"), "12");
        f.Windows.ShowImportKey();
        QCOMPARE(f.Windows.ImportKeyWindow(), first);
        QCOMPARE(Find<QComboBox>(*first, "Day")->currentText(), QString("12"));
        // Closing through the owner does not bring the main window back, whereas the Cancel button
        // does.
        f.Windows.CloseImportWindow();
        testing::FlushDeletes();
        QVERIFY(f.Windows.ImportKeyWindow() == nullptr);
        QCOMPARE(f.MainWindowShown, 0);
        // Every opening starts again from the defaults.
        f.Windows.ShowImportKey();
        QCOMPARE(Find<QComboBox>(*f.Windows.ImportKeyWindow(), "Day")->currentText(), QString("1"));
    }

    void aDayThatIsNoWholeNumberDoesNothing() {
        KeygenFixture f;
        // "1a" passes the rule of the box and stays there, but DayFromText gives no day for it. OK
        // therefore has to stop before the file dialog, and the queued name is never asked for.
        frmImportKey& window = OpenImport(f, "1a", "1", false, "unused.txt");
        ClickOk(window);
        QVERIFY(f.Prompt.FileRequests.empty());
        QVERIFY(f.Windows.ImportKeyWindow() != nullptr);
        QVERIFY(f.Prompt.Texts().empty());
    }

    void choosesTheFolderThatHoldsThePersonalFiles_data() {
        QTest::addColumn<QStringList>("inProgram");  // files in the program's folder
        QTest::addColumn<QStringList>("inData");     // files in the installed data folder
        QTest::addColumn<QString>("chosen");
        // The day-five line needs rotors II, IV, V and reflector B.
        const QStringList all{"ROTOR2.ROT", "ROTOR4.ROT", "ROTOR5.ROT", "REFB.REF"};
        const QStringList allButOne{"ROTOR2.ROT", "ROTOR5.ROT", "REFB.REF"};
        const QStringList unneeded{"ROTOR1.ROT", "REFC.REF"};
        // In these rows the folder with more of the needed files is chosen, and a tie goes to the
        // first one. With three of four files against all four the data folder is taken; with
        // three against three it is the program's.
        QTest::newRow("both complete") << all << all << "program";
        QTest::newRow("program short") << allButOne << all << "data";
        QTest::newRow("only data") << QStringList{} << all << "data";
        QTest::newRow("data short, program empty") << QStringList{} << allButOne << "data";
        QTest::newRow("both short") << allButOne << allButOne << "program";
        QTest::newRow("unneeded files do not count") << unneeded << allButOne << "data";
        QTest::newRow("none") << QStringList{} << QStringList{} << "program";
    }
    void choosesTheFolderThatHoldsThePersonalFiles() {
        QFETCH(QStringList, inProgram);
        QFETCH(QStringList, inData);
        QFETCH(QString, chosen);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString program = dir.filePath("program");
        const QString data = dir.filePath("data");
        // Both folders are created even when their list is empty, so an empty folder is tested and
        // not a missing one.
        for (const auto& [folder, files] : {std::pair{program, inProgram}, {data, inData}}) {
            QVERIFY(QDir().mkpath(folder));
            // The content "x" is no rotor or reflector, so the choice has to rest on which files
            // are there, not on what they hold.
            for (const QString& file : files) WriteFile(QDir(folder).filePath(file), "x");
        }
        const std::filesystem::path programPath = program.toStdString();
        const std::filesystem::path dataPath = data.toStdString();
        // The candidates are given in order of preference, which decides the rows where neither
        // folder holds more than the other.
        QCOMPARE(ChoosePersonalFolder(testing_support::kDayFive, 2, {programPath, dataPath}),
                 chosen == "program" ? programPath : dataPath);
        // A day without a line needs no file: the first candidate.
        QCOMPARE(ChoosePersonalFolder(std::nullopt, 2, {dataPath, programPath}), dataPath);
    }
};

// Ownership passes to the caller, which sees the test only as a QObject.
std::unique_ptr<QObject> MakeFrmImportKeyTest() {
    return std::make_unique<FrmImportKeyTest>();
}

}  // namespace vexmal

#include "frm_import_key_test.moc"
