#include "keyfiles/key_file_commands.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "components/file_io.h"
#include "key_window_support.h"
#include "keyfiles/key_files.h"
#include "settings/settings_windows.h"
#include "settings/window_test_support.h"

namespace vexmal {

using namespace keyfiles_testing;
using testing::Find;
using testing_support::SetPositions;
using testing_support::StartedMachine;

namespace {

// The commands over a started machine and a scripted prompter, with the callbacks of the
// other windows noted in the prompter's log so that their order against the messages shows.
struct CommandsFixture {
    testing::WindowFixture Base;
    MachineState& Machine = Base.State.Machine;
    testing_support::ScriptedPrompter& Prompt = Base.Prompt;
    // A new folder for each fixture, so Files() lists just what the test itself or the command
    // under test put there. It is deleted along with the fixture.
    QTemporaryDir Dir;
    int PositionsShown = 0;
    SettingsWindows Settings{Base.Context, Base.ShowMainWindow()};
    // The callbacks are told apart by position, and their texts are what Count() and Events() are
    // compared with. A changed text has to be changed in the expectations too.
    KeyFileCommands Commands{
        Base.Context, Settings,
        KeyFileCallbacks{Note("close file windows"), Note("close import window"),
                         Note("clear option checks"), Note("show main window")}};

    CommandsFixture() {
        Machine.PositionsChanged = [this] { ++PositionsShown; };
        Base.State.Console.InitialDirectory = Dir.path().toStdString();
    }
    std::function<void()> Note(const char* what) {
        // The lambda keeps the pointer, not a copy of the text, so the argument has to outlive the
        // fixture. String literals do.
        return [this, what] {
            Prompt.Log.push_back({"callback", what, {}, ui::MessageIcon::None, ui::Answer::No});
        };
    }
    std::string PathOf(const char* name) const { return Dir.filePath(name).toStdString(); }
    int Count(const char* what) const {
        // Counts over the whole life of the fixture: after one save and one load, "close file
        // windows" stands at 2.
        int n = 0;
        for (const auto& shown : Prompt.Log) n += shown.Text == what ? 1 : 0;
        return n;
    }
    // Messages, questions and callbacks in the order they came.
    QStringList Events() const {
        QStringList events;
        for (const auto& shown : Prompt.Log) {
            // The file dialogs are logged as well, under the kinds "open" and "save". They are
            // left out here, so an index into Events() is not an index into Prompt.Log.
            if (shown.Kind != "open" && shown.Kind != "save") events << Q(shown.Text);
        }
        return events;
    }
    QStringList Messages() const {
        QStringList texts;
        // Unlike Events(), this holds no callback notes: after a save without trouble it is empty
        // although "close file windows" was logged.
        for (const std::string& text : Prompt.Texts()) texts << Q(text);
        return texts;
    }
    QStringList Files() const { return QDir(Dir.path()).entryList(QDir::Files); }
    QByteArray Contents(const char* name) const {
        QFile file(Dir.filePath(name));
        // A file that cannot be opened gives the same empty array as an empty file, so Files() is
        // the check for existence.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void Write(const char* name, const std::string& bytes) const {
        QVERIFY(WriteFileAtomically(PathOf(name), bytes).Ok());
    }
    void Load(const std::string& path) {
        // The path is the scripted answer to the file dialog that LoadKey opens, so it has to be
        // queued first. An empty path plays the cancelled dialog.
        Prompt.FileNames.push_back(path);
        Commands.LoadKey();
    }
    void Save(const std::string& path) {
        Prompt.FileNames.push_back(path);
        Commands.SaveKey();
    }
    QRadioButton* Option(const char* name, int slot) const {
        // Dereferences the rotor dialog, which is null until something has created it. The control
        // names carry the slot in brackets, for example "OptZusRotor1(0)" for slot 0.
        return Find<QRadioButton>(*Settings.SelectRotorsWindow(),
                                  QStringLiteral("%1(%2)").arg(name).arg(slot));
    }
};

// A key that uses every custom part the file holds: custom rotors 2 and 1 installed, custom
// rotor 3 loaded but not installed, the custom reflector in use, three cables.
void MakeCustomKey(MachineState& machine) {
    LoadAllCustomComponents(machine);
    Install(machine, 12, 5, 11, "CQZ");
    SelectReflector(machine, ModelReflector::Custom);
    Cable(machine, "A", "M");
    Cable(machine, "W", "Q");
    Cable(machine, "E", "X");
    SetPositions(machine, "XKD");
}

// Everything of the key but the order and orientation of the cable records.
void CompareKeys(const MachineState& actual, const MachineState& expected) {
    // QVERIFY and QCOMPARE return from this helper alone when they fail. The calling test is
    // marked as failed but runs on.
    QVERIFY(actual.Catalogue == expected.Catalogue);
    QVERIFY(actual.SlotRotor == expected.SlotRotor);
    QVERIFY(actual.RingSetting == expected.RingSetting);
    QCOMPARE(actual.ReflectorChoice, expected.ReflectorChoice);
    QVERIFY(actual.ReflectorTable == expected.ReflectorTable);
    QVERIFY(actual.Installed == expected.Installed);
    QVERIFY(actual.Plugboard == expected.Plugboard);
    // Plugboard already tells which letters are joined. Comparing the number of records as well
    // catches a record that is missing or surplus, without fixing the order of the cables.
    QCOMPARE(PlugPairList(actual).size(), PlugPairList(expected).size());
    QVERIFY(PlugboardIsConsistent(actual));
}

void ExpectDefaultKey(const MachineState& machine) {
    MachineState expected = StartedMachine();
    // The custom tables are copied from the machine under test, so wirings left behind after an
    // error do not count as a difference. The rest of the catalogue has to equal that of a started
    // machine.
    expected.Catalogue.CustomRotors = machine.Catalogue.CustomRotors;
    expected.Catalogue.CustomReflector = machine.Catalogue.CustomReflector;
    CompareKeys(machine, expected);
    QVERIFY(PlugPairList(machine).empty());
}

// The rotor dialog shows rotor numbers left, middle, right with the rings.
void ExpectRotorDialog(const SettingsWindows& settings, std::array<int, 3> leftMiddleRight,
                       const QString& ringsLeftMiddleRight) {
    frmSelectRotors* rotors = settings.SelectRotorsWindow();
    // The dialog pointer is null if no command or test has created the window; stopping here keeps
    // the loop from dereferencing it.
    QVERIFY(rotors != nullptr);
    for (int s = 0; s < 3; ++s) {
        // Slots count from the right while the arguments read from the left, hence 2 - s. With
        // {12, 5, 11} and "CQZ", slot 0 expects rotor 11 and ring Z, slot 2 expects rotor 12 and
        // ring C.
        QCOMPARE(rotors->SelectedRotor(static_cast<RotorSlot>(s)), leftMiddleRight[2 - s]);
        QCOMPARE(Find<QLineEdit>(*rotors, QStringLiteral("Ring(%1)").arg(s))->text(),
                 ringsLeftMiddleRight.mid(2 - s, 1));
    }
}

std::string Replaced(std::string text, std::string_view from, std::string_view to) {
    // Replaces the first occurrence and returns the text unchanged if there is none. A damage row
    // whose pattern no longer occurs would thus load as a good key and fail on its expected
    // messages.
    const std::size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

}  // namespace

class KeyFileCommandsTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void aSavedCustomKeyLoadsBackWhole() {
        CommandsFixture f;
        MakeCustomKey(f.Machine);
        const MachineState saved = f.Machine;
        const std::string plain = "DERFEINDSTEHTAMRHEINXXBEREITHALTEN";
        f.Save(f.PathOf("tag.vmk"));
        QCOMPARE(f.Messages(), QStringList());
        QCOMPARE(f.Prompt.FileRequests.at(0).Title, std::string("Save Key"));
        QCOMPARE(f.Prompt.FileRequests.at(0).InitialDirectory, f.Dir.path().toStdString());
        QCOMPARE(f.Files(), QStringList({"tag.vmk"}));
        QCOMPARE(f.Count("close file windows"), 1);
        QCOMPARE(f.Base.State.Console.Operation, FileOperation::None);

        f.Machine = StartedMachine();
        f.Machine.PositionsChanged = [&f] { ++f.PositionsShown; };
        f.Settings.ShowClearedRotors();  // the dialogs exist and show the cleared key
        f.Settings.SelectReflectorChoice(ModelReflector::B);
        f.Load(f.PathOf("tag.vmk"));
        QCOMPARE(f.Messages(), QStringList());
        QCOMPARE(f.Prompt.FileRequests.at(1).Title, std::string("LoadKey"));
        CompareKeys(f.Machine, saved);
        QCOMPARE(Q(Enciphered(f.Machine, plain)), Q(Enciphered(saved, plain)));
        QCOMPARE(f.Base.State.Console.Operation, FileOperation::None);
        QCOMPARE(f.Count("close file windows"), 2);
        QCOMPARE(f.Count("clear option checks"), 0);
        QVERIFY(f.PositionsShown > 0);

        // The dialogs show the loaded key when they are next opened, and were not shown now.
        ExpectRotorDialog(f.Settings, {12, 5, 11}, "CQZ");
        QVERIFY(!f.Settings.SelectRotorsWindow()->isVisible());
        QCOMPARE(f.Settings.SelectReflektorWindow()->SelectedChoice(),
                 std::optional(ModelReflector::Custom));
        QVERIFY(f.Machine.RingSetting == saved.RingSetting);  // the ring boxes wrote the same
    }

    void aForeignKeyMovesTheDialogsOffTheCustomRotors() {
        CommandsFixture f;
        LoadAllCustomComponents(f.Machine);
        Install(f.Machine, 12, 11, 13, "AAA");
        f.Settings.SelectRotor(RotorSlot::Left, 12);
        f.Settings.SelectRotor(RotorSlot::Middle, 11);
        f.Settings.SelectRotor(RotorSlot::Right, 13);
        f.Settings.SelectReflectorChoice(ModelReflector::Custom);
        // Rotors V, I, IV from left to right, rings C, B, Z, reflector C.
        f.Write("day.eni", "ENIGMASIMABCDEFGHIJKLMNOPQRSTUVWXYZ020401050025010200");
        f.Load(f.PathOf("day.eni"));
        QCOMPARE(f.Messages(), QStringList());
        ExpectRotorDialog(f.Settings, {5, 1, 4}, "CBZ");
        QCOMPARE(f.Settings.SelectReflektorWindow()->SelectedChoice(),
                 std::optional(ModelReflector::C));
        QCOMPARE(f.Machine.ReflectorChoice, ModelReflector::C);
        QVERIFY(f.Machine.Catalogue.CustomRotorLoaded == (std::array<std::int16_t, 4>{0, 1, 1, 1}));
    }

    void aDamagedFileEndsInTheDefaultKey_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("messages");

        const std::string plain = CompleteKeyBytes(StartedMachine());
        QTest::newRow("header year changed")
            << "a.vmk" << QByteArray::fromStdString(Replaced(plain, "2008", "2009"))
            << QStringList{kKeyFormatErrorMessage};
        QTest::newRow("rotor 26") << "a.VMK"
                                  << QByteArray::fromStdString(Replaced(plain, "010302", "010326"))
                                  << QStringList{kKeyFormatErrorMessage};
        QTest::newRow("rotor III twice")
            << "a.vmk" << QByteArray::fromStdString(Replaced(plain, "010302", "010303"))
            << QStringList{QString::fromUtf8("Fichier incorrect\rLe rotor III est nommé deux fois "
                                             ": une machine n'a qu'un rotor de chaque sorte."),
                           kKeyFormatErrorMessage};

        MachineState custom = StartedMachine();
        LoadAllCustomComponents(custom);
        std::string lowered = CompleteKeyBytes(custom);
        lowered[lowered.find("\r\n01010101\r\n") + 12] = 'q';  // first letter of custom rotor 1
        QTest::newRow("custom wiring not capitals")
            << "b.vmk" << QByteArray::fromStdString(lowered)
            << QStringList{kIncorrectCustomBlockMessage, kKeyFormatErrorMessage};

        QTest::newRow("naval M4") << "c.eni"
                                  << QByteArray(
                                         "ENIGMASIMABCDEFGHIJKLMNOPQRSTUVWXYZ050302010000000000")
                                  << QStringList{QString::fromUtf8(kNavalM4Message)};
        QTest::newRow("empty eni")
            << "d.eni" << QByteArray() << QStringList{kKeyFormatErrorMessage};
    }
    void aDamagedFileEndsInTheDefaultKey() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, messages);
        CommandsFixture f;
        MakeCustomKey(f.Machine);
        f.Base.State.Console.XasSpaceChecked = true;
        f.Settings.SelectRotor(RotorSlot::Left, 12);
        f.Settings.SelectRotor(RotorSlot::Right, 11);
        f.Settings.SetRing(RotorSlot::Middle, 16);
        f.Settings.SelectReflectorChoice(ModelReflector::Custom);
        const QByteArray fileName = name.toUtf8();
        f.Write(fileName.constData(), bytes.toStdString());

        f.Load(f.PathOf(fileName.constData()));

        QCOMPARE(f.Messages(), messages);
        ExpectDefaultKey(f.Machine);
        QVERIFY(f.Machine.Catalogue.CustomRotorLoaded == (std::array<std::int16_t, 4>{}));
        QCOMPARE(f.Machine.Catalogue.CustomReflectorLoaded, std::int16_t{0});
        QVERIFY(!f.Base.State.Console.XasSpaceChecked && !f.Base.State.Console.SpaceasXChecked);

        ExpectRotorDialog(f.Settings, {1, 2, 3}, "AAA");
        for (int s = 0; s < 3; ++s) {
            for (const char* perso : {"OptZusRotor1", "OptZusRotor2", "OptZusRotor3"}) {
                QVERIFY(!f.Option(perso, s)->isEnabled());
                QVERIFY(!f.Option(perso, s)->isChecked());
            }
        }
        QCOMPARE(f.Settings.SelectReflektorWindow()->SelectedChoice(),
                 std::optional(ModelReflector::B));
        QVERIFY(f.PositionsShown > 0);

        // The order of the exit: checks, main window, the message, then the windows closed.
        const bool general = messages.last() == kKeyFormatErrorMessage;
        QStringList expected = messages.mid(0, general ? messages.size() - 1 : messages.size());
        expected << "clear option checks"
                 << "show main window";
        if (general) expected << messages.last();
        expected << "close import window"
                 << "close file windows"
                 << "close file windows";
        QCOMPARE(f.Events(), expected);
        QCOMPARE(f.Base.State.Console.Operation, FileOperation::None);
    }

    void endingsThatAreNotLoadedChangeNothing_data() {
        QTest::addColumn<QString>("name");
        // An ending in capitals or in small letters is accepted for .vmk, but a mixture is not.
        QTest::newRow("mixed case") << "key.Vmk";
        // The .tir format can be saved but not loaded.
        QTest::newRow("tir") << "key.tir";
        QTest::newRow("text file") << "key.txt";
    }
    void endingsThatAreNotLoadedChangeNothing() {
        QFETCH(QString, name);
        CommandsFixture f;
        MakeCustomKey(f.Machine);
        const MachineState before = f.Machine;
        f.Write(name.toUtf8().constData(), "not a key");
        f.Load(f.PathOf(name.toUtf8().constData()));
        QCOMPARE(f.Events(), QStringList({kNotLoadedKeyNameMessage, "close file windows"}));
        CompareKeys(f.Machine, before);
        // A null pointer shows that the command did not even create the rotor dialog, let alone
        // change it.
        QVERIFY(f.Settings.SelectRotorsWindow() == nullptr);
    }

    void aNameWithoutAKeyEndingSavesNothingAndSaysSo() {
        CommandsFixture f;
        MakeCustomKey(f.Machine);
        f.Save(f.PathOf("key.Vmk"));
        QCOMPARE(f.Messages(), QStringList({kNotSavedKeyNameMessage}));
        QCOMPARE(f.Files(), QStringList());
    }

    void aFileThatCannotBeReadIsReportedAndChangesNothing() {
        CommandsFixture f;
        MakeCustomKey(f.Machine);
        const MachineState before = f.Machine;
        f.Load(f.PathOf("gone.vmk"));
        QCOMPARE(f.Messages(),
                 QStringList({Q(FileReadMessage(FileReadStatus::NotFound, kKeyFileSizeLimit))}));
        QVERIFY(!f.Messages().front().isEmpty());
        CompareKeys(f.Machine, before);
        QCOMPARE(f.Count("clear option checks"), 0);
    }

    void aKeyTheFormatCannotHoldIsRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("middle");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("reflector");
        QTest::addColumn<QString>("message");
        QTest::newRow("custom rotor in eni")
            << "k.eni" << 1 << 2 << 11 << 0 << QString::fromUtf8(kCustomInEniMessage);
        QTest::newRow("custom reflector in eni")
            << "k.ENI" << 1 << 2 << 3 << 2 << QString::fromUtf8(kCustomInEniMessage);
        QTest::newRow("custom rotor in ini")
            << "k.ini" << 13 << 2 << 3 << 1 << QString::fromUtf8(kCustomInIniMessage);
        QTest::newRow("tir with reflector B")
            << "k.tir" << 11 << 12 << 13 << 0 << QString::fromUtf8(kTirNeedsCustomMessage);
        QTest::newRow("tir with rotor I")
            << "k.tir" << 11 << 12 << 1 << 2 << QString::fromUtf8(kTirNeedsCustomMessage);
    }
    void aKeyTheFormatCannotHoldIsRefused() {
        QFETCH(QString, name);
        QFETCH(int, left);
        QFETCH(int, middle);
        QFETCH(int, right);
        QFETCH(int, reflector);
        QFETCH(QString, message);
        CommandsFixture f;
        LoadAllCustomComponents(f.Machine);
        Install(f.Machine, left, middle, right, "BCD");
        SelectReflector(f.Machine, kWindowReflectors.at(reflector));  // the dialog's option
        const MachineState before = f.Machine;
        f.Save(f.PathOf(name.toUtf8().constData()));
        QCOMPARE(f.Events(), QStringList({message, "close file windows"}));
        QCOMPARE(f.Files(), QStringList());
        CompareKeys(f.Machine, before);
    }

    void anExistingFileIsReplacedOnlyOnYes_data() {
        // "chosen" is the name given in the dialog and "target" the file really written. For .ini
        // they differ, because the key goes to ENIGMA3S.INI in the same folder, and it is that
        // file whose existence raises the question.
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("yes");
        QTest::newRow("vmk kept") << "key.vmk"
                                  << "key.vmk" << false;
        QTest::newRow("vmk replaced") << "key.vmk"
                                      << "key.vmk" << true;
        QTest::newRow("ini kept") << "keys.ini"
                                  << "ENIGMA3S.INI" << false;
        QTest::newRow("ini replaced") << "keys.ini"
                                      << "ENIGMA3S.INI" << true;
    }
    void anExistingFileIsReplacedOnlyOnYes() {
        QFETCH(QString, chosen);
        QFETCH(QString, target);
        QFETCH(bool, yes);
        CommandsFixture f;
        Install(f.Machine, 4, 5, 1, "QRS");
        Cable(f.Machine, "A", "Z");
        const QByteArray targetName = target.toUtf8();
        f.Write(targetName.constData(), "old");
        // Queued before the save, since the question is asked and answered inside the command.
        f.Prompt.Answers.push_back(yes ? ui::Answer::Yes : ui::Answer::No);
        f.Save(f.PathOf(chosen.toUtf8().constData()));

        QCOMPARE(f.Events(), QStringList({kOverwriteQuestion, "close file windows"}));
        // Entry 0 is the save dialog, which Events() leaves out, so the question is entry 1.
        const auto& question = f.Prompt.Log.at(1);
        QCOMPARE(question.Kind, std::string("question"));
        QCOMPARE(question.Title, std::string("Attention"));
        QVERIFY(question.Icon == ui::MessageIcon::Warning);
        QVERIFY(question.Preselected == ui::Answer::No);  // a plain Return keeps the file
        // The format follows from the chosen name. The expected bytes can be made after the save
        // because saving takes nothing from the machine's key.
        const std::string written = KeyFileFormatOf(chosen.toStdString()) == KeyFileFormat::Ini
                                        ? IniKeyBytes(f.Machine)
                                        : CompleteKeyBytes(f.Machine);
        QCOMPARE(f.Contents(targetName.constData()),
                 yes ? QByteArray::fromStdString(written) : QByteArray("old"));
        QCOMPARE(f.Files(), QStringList({target}));  // nothing under the chosen name for .ini
    }

    void aFailedWriteIsReportedAndKeepsNothingHalfWritten() {
        CommandsFixture f;
        // The folder does not exist and the save must not create it, so the write fails and a
        // message has to appear.
        f.Save(f.PathOf("missing-folder/key.vmk"));
        QCOMPARE(f.Messages().size(), 1);
        QVERIFY(!f.Messages().front().isEmpty());
        QCOMPARE(f.Prompt.Log.back().Text, std::string("close file windows"));
        QVERIFY(!QFile::exists(f.Dir.filePath("missing-folder")));
    }

    void aCancelledDialogDoesNothing() {
        CommandsFixture f;
        MakeCustomKey(f.Machine);
        const MachineState before = f.Machine;
        f.Load("");
        f.Save("");
        QCOMPARE(f.Messages(), QStringList());
        CompareKeys(f.Machine, before);
        QCOMPARE(f.Files(), QStringList());
        QVERIFY(f.Settings.SelectRotorsWindow() == nullptr);
        QVERIFY(f.Settings.SelectReflektorWindow() == nullptr);
        QCOMPARE(f.PositionsShown, 0);
        QCOMPARE(f.Base.State.Console.Operation, FileOperation::None);
    }
};

std::unique_ptr<QObject> MakeKeyFileCommandsTest() {
    // Handing the test out as a plain QObject lets the class stay in this file without a header.
    return std::make_unique<KeyFileCommandsTest>();
}

}  // namespace vexmal

#include "key_file_commands_test.moc"
