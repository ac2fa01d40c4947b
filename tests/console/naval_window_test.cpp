// The naval machines in the main window: the model dialog, the settings dialogs that follow the
// model, typing and playback against the core and vexmal-cli, and the drawn M4.

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "cli/cli_run.h"
#include "console/frm_enigma.h"
#include "console/main_window_fixture.h"
#include "console/signal_scene.h"
#include "console/text_panes.h"
#include "core/model_key_text.h"
#include "core/stepping.h"
#include "keyfiles/frm_view_key.h"
#include "keyfiles/key_file_commands.h"
#include "keyfiles/window_model_keys.h"
#include "settings/model_choice.h"
#include "state/program_state.h"
#include "support/machine_fixtures.h"
#include "support/scripted_prompter.h"
#include "support/wait_limit.h"

namespace vexmal {

namespace {
using testing_support::kWaitLimitMs;

// The key of the message U-264 sent on 19 November 1942, left to right, the thin wheel first.
constexpr const char* kU264Cipher = "NCZWVUSXPNYMINHZXMQXSFWXWLKJAHSHNMCOCCAK";
constexpr const char* kU264Plain = "VONVONJLOOKSJHFFTTTEINSEINSDREIZWOYYQNNS";

// The test plays the ticks itself.
struct Fixture : testing_support::MainWindowFixture {
    Fixture() { window.findChild<QTimer*>("Zeitgeber")->stop(); }
    template <typename T = QWidget>
    T* Find(QObject& parent, const QString& name) const {
        T* found = parent.findChild<T*>(name);
        if (found == nullptr) qWarning("no %s", qPrintable(name));
        return found;
    }
    QWidget* Bild() const { return window.findChild<QWidget*>("Bild"); }
    void Type(const QString& text) { QTest::keyClicks(Bild(), text); }
    QString Plain() const { return window.findChild<QLabel*>("LabelPlaintext")->text(); }
    QString Cipher() const { return window.findChild<QLabel*>("LabelCyphertext")->text(); }
    // The model dialog as the menu opens it, an option chosen and OK clicked.
    void ChooseModel(MachineModel model) {
        frmMachineModel& dialog = window.Settings().LoadMachineModel(
            [this](MachineModel chosen) { window.ChangeMachineModel(chosen); });
        dialog.SelectModelOption(model);
        QTest::mouseClick(Find<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
    }
    // The whole key through the rotor, reflector, plugboard and position dialogs.
    void SetKeyWithDialogs(const ModelKey& key) {
        frmSelectRotors& rotors = window.Settings().LoadSelectRotors();
        // A rotor can stand in one slot only: the slots are emptied of it first by the order.
        for (RotorSlot slot : kSlotsRightToLeft) {
            rotors.SelectRotorOption(slot, key.Rotors[ControlIndex(slot)]);
            rotors.SetRing(slot, key.Rings[ControlIndex(slot)]);
        }
        if (key.Model == MachineModel::M4) {
            rotors.SelectThinWheel(key.FourthWheel);
            rotors.SetThinWheelRing(key.FourthRing);
        }
        QTest::mouseClick(Find<QPushButton>(rotors, "cmdOk"), Qt::LeftButton);
        frmSelectReflektor& reflector = window.Settings().LoadSelectReflektor();
        reflector.SelectReflectorOption(key.Reflector);
        QTest::mouseClick(Find<QPushButton>(reflector, "cmdOK"), Qt::LeftButton);
        frmSteckerbrett& plugboard = window.Settings().LoadSteckerbrett();
        for (const auto& [a, b] : key.Plugs) plugboard.Vertauschen(a, b);
        frmRotorPos& positions = window.Settings().LoadRotorPos();
        for (RotorSlot slot : kSlotsRightToLeft) {
            Find<QLineEdit>(positions, QStringLiteral("Ring1(%1)").arg(ControlIndex(slot)))
                ->setText(QString(QChar(IndexToChar(key.Positions[ControlIndex(slot)]))));
        }
        if (key.Model == MachineModel::M4) {
            Find<QLineEdit>(positions, "Ring1(3)")
                ->setText(QString(QChar(IndexToChar(key.FourthPosition))));
        }
        QTest::mouseClick(Find<QPushButton>(positions, "cmdOk"), Qt::LeftButton);
    }
    // "Enregistrer clé" under the .vmk is refused with `refusal`, nothing written; then under
    // the .vmm, which the file dialog offers first.
    void SaveOnlyAsVmm(const std::string& vmk, const std::string& vmm, const char* refusal) {
        prompter.FileNames = {vmk, vmm};
        window.MenuAction("mnuSaveKey")->trigger();
        QCOMPARE(prompter.Texts(), std::vector<std::string>{refusal});
        QVERIFY(!QFileInfo::exists(QString::fromStdString(vmk)));
        QCOMPARE(prompter.FileRequests.back().Filters.front().Pattern, std::string("*.vmm"));
        window.MenuAction("mnuSaveKey")->trigger();
        QCOMPARE(prompter.Texts().size(), std::size_t{1});
    }
    void SaveShot(QWidget& widget, const QString& name) {
        QDir().mkpath(VEXMAL_SHOTS_DIR "/naval");
        QVERIFY(widget.grab().save(QStringLiteral(VEXMAL_SHOTS_DIR "/naval/") + name));
    }
};

// A key as the command line writes it, left to right, the thin wheel first.
ModelKey KeyFromText(MachineModel model, const char* rotors, const char* reflector,
                     const char* rings, const char* plugs, const char* positions) {
    ModelKey key = DefaultModelKey(model);
    for (const auto& problem :
         {SetRotorsFromText(key, rotors), SetReflectorFromText(key, reflector),
          SetRingsFromText(key, rings), SetPlugsFromText(key, plugs),
          SetPositionsFromText(key, positions)}) {
        if (problem) qWarning("bad key: %s", problem->c_str());
    }
    return key;
}

std::string LettersOnly(const QString& pane) {
    std::string letters;
    for (QChar c : pane) {
        if (c.isLetter()) letters += static_cast<char>(c.toLatin1());
    }
    return letters;
}

}  // namespace

class NavalWindowTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void theModelDialogChangesTheMachineAndAsksBeforeClearingThePanes() {
        Fixture f;
        QAction* menu = f.window.MenuAction("mnuModel");
        QVERIFY(menu != nullptr);
        QCOMPARE(menu->text(), QString::fromUtf8("Modèle de machine"));
        frmMachineModel& dialog = f.window.Settings().LoadMachineModel({});
        QCOMPARE(dialog.windowTitle(), QString::fromUtf8("Enigma - Modèle de machine"));
        QStringList captions;
        for (int n = 0; n < 3; ++n) {
            captions << f.Find<QRadioButton>(dialog, QStringLiteral("optModel(%1)").arg(n))->text();
        }
        QCOMPARE(captions, QStringList({"Enigma I", "M3 (marine)", "M4 (marine, quatre rotors)"}));
        QCOMPARE(dialog.SelectedModel(), MachineModel::EnigmaI);
        f.SaveShot(dialog, "model_dialog.png");
        const QPointer<frmMachineModel> cancelled(&dialog);
        QTest::mouseClick(f.Find<QPushButton>(dialog, "cmdCancel"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(cancelled.isNull(), kWaitLimitMs);
        QCOMPARE(f.state.Machine.Model, MachineModel::EnigmaI);

        // Empty panes: no question.
        f.ChooseModel(MachineModel::M4);
        QVERIFY(f.prompter.Log.empty());
        QCOMPARE(f.state.Machine.Model, MachineModel::M4);
        QCOMPARE(CurrentModelKey(f.state.Machine), DefaultModelKey(MachineModel::M4));
        QCOMPARE(f.window.windowTitle(), QString("Simulateur Enigma - M4 (marine, quatre rotors)"));
        QVERIFY(f.Find(f.window, "Rotor_Window(3)")->isVisible());
        QVERIFY(f.Find(f.window, "picModellschild(1)")->isVisible());
        QVERIFY(!f.Find(f.window, "picModellschild(0)")->isVisible());

        // Text in the panes: No keeps machine and text, Yes clears both and changes the machine.
        f.Type("abc");
        const QString typed = f.Plain();
        f.prompter.Answers = {ui::Answer::No};
        f.ChooseModel(MachineModel::M3);
        QCOMPARE(f.prompter.Texts(), std::vector<std::string>{kModelClearsPanesQuestion});
        QCOMPARE(f.state.Machine.Model, MachineModel::M4);
        QCOMPARE(f.Plain(), typed);
        f.prompter.Answers = {ui::Answer::Yes};
        f.ChooseModel(MachineModel::M3);
        QCOMPARE(f.state.Machine.Model, MachineModel::M3);
        QCOMPARE(f.Plain(), QString());
        QCOMPARE(f.Cipher(), QString());
        QCOMPARE(CurrentModelKey(f.state.Machine), DefaultModelKey(MachineModel::M3));
        QVERIFY(!f.Find(f.window, "Rotor_Window(3)")->isVisible());
        QVERIFY(f.Find(f.window, "picModellschild(0)")->isVisible());
        QCOMPARE(f.window.windowTitle(), QString("Simulateur Enigma - M3 (marine)"));
        f.SaveShot(f.window, "m3_machine.png");

        f.ChooseModel(MachineModel::EnigmaI);
        QCOMPARE(f.window.windowTitle(), QString("Simulateur Enigma"));
        QVERIFY(!f.Find(f.window, "picModellschild(0)")->isVisible());
        QVERIFY(!f.state.Machine.Fourth.Present);
        f.Type("aaaaa");
        QCOMPARE(f.Cipher(), QString("BDZGO"));  // the Enigma I's default key again
    }

    void theSettingsDialogsOfferWhatTheModelTakes() {
        Fixture f;
        f.ChooseModel(MachineModel::M3);
        frmSelectRotors& rotors = f.window.Settings().LoadSelectRotors();
        const int threeColumns = rotors.width();
        QStringList captions;
        for (int n = 1; n <= 8; ++n) {
            auto* option = f.Find<QRadioButton>(rotors, QStringLiteral("OptRotor%1(0)").arg(n));
            captions << option->text();
        }
        QCOMPARE(captions, QStringList({"Rotor I", "Rotor II", "Rotor III", "Rotor IV", "Rotor V",
                                        "Rotor VI", "Rotor VII", "Rotor VIII"}));
        QVERIFY(rotors.findChild<QRadioButton*>("OptZusRotor1(0)") == nullptr);
        QVERIFY(rotors.findChild<QGroupBox*>("OptBoxThin") == nullptr);
        // A rotor chosen in one slot cannot be chosen in another.
        rotors.SelectRotorOption(RotorSlot::Right, 8);
        QVERIFY(!f.Find<QRadioButton>(rotors, "OptRotor8(2)")->isEnabled());
        rotors.SelectRotorOption(RotorSlot::Middle, 6);
        rotors.SetRing(RotorSlot::Middle, 7);
        f.SaveShot(rotors, "rotors_m3.png");
        QTest::mouseClick(f.Find<QPushButton>(rotors, "cmdOk"), Qt::LeftButton);
        QCOMPARE(f.state.Machine.SlotRotor, (PerSlot<std::int16_t>{8, 6, 1}));
        QCOMPARE(f.state.Machine.RingSetting[1], LetterIndex{7});
        QCOMPARE(f.state.Machine.Installed[0].Notch2, std::string("M"));

        frmSelectReflektor& m3Reflector = f.window.Settings().LoadSelectReflektor();
        QVERIFY(!f.Find<QRadioButton>(m3Reflector, "OptReflektor(2)")->isVisibleTo(&m3Reflector));
        m3Reflector.SelectReflectorOption(ModelReflector::C);
        QTest::mouseClick(f.Find<QPushButton>(m3Reflector, "cmdOK"), Qt::LeftButton);
        QCOMPARE(CurrentModelKey(f.state.Machine)->Reflector, ModelReflector::C);

        f.ChooseModel(MachineModel::M4);
        frmSelectRotors& m4Rotors = f.window.Settings().LoadSelectRotors();
        QVERIFY(m4Rotors.width() > threeColumns);  // the thin wheel's column beside the rotors
        QCOMPARE(f.Find<QRadioButton>(m4Rotors, "OptThinWheel(0)")->text(), QString("Roue Beta"));
        QCOMPARE(m4Rotors.SelectedThinWheel(), int{kRotorBeta});
        m4Rotors.SelectThinWheel(kRotorGamma);
        f.Find<QLineEdit>(m4Rotors, "RingThin")->setText("q");
        QCOMPARE(f.Find<QLineEdit>(m4Rotors, "RingThin")->text(), QString("Q"));
        f.SaveShot(m4Rotors, "rotors_m4.png");
        QTest::mouseClick(f.Find<QPushButton>(m4Rotors, "cmdOk"), Qt::LeftButton);
        QCOMPARE(f.state.Machine.Fourth.WheelNumber, kRotorGamma);
        QCOMPARE(f.state.Machine.Fourth.Ring, LetterIndex{16});

        frmSelectReflektor& m4Reflector = f.window.Settings().LoadSelectReflektor();
        QCOMPARE(f.Find<QRadioButton>(m4Reflector, "OptReflektor(0)")->text(),
                 QString::fromUtf8("Réflecteur B &mince"));
        QCOMPARE(m4Reflector.SelectedChoice(), std::optional(ModelReflector::BThin));
        f.SaveShot(m4Reflector, "reflector_m4.png");
        m4Reflector.SelectReflectorOption(ModelReflector::CThin);
        QTest::mouseClick(f.Find<QPushButton>(m4Reflector, "cmdOK"), Qt::LeftButton);
        QCOMPARE(CurrentModelKey(f.state.Machine)->Reflector, ModelReflector::CThin);

        frmRotorPos& positions = f.window.Settings().LoadRotorPos();
        f.Find<QLineEdit>(positions, "Ring1(3)")->setText("k");
        f.SaveShot(positions, "positions_m4.png");
        QTest::mouseClick(f.Find<QPushButton>(positions, "cmdOk"), Qt::LeftButton);
        QCOMPARE(f.state.Machine.Fourth.Wheel.Position, LetterIndex{10});
        QCOMPARE(f.Find<QLabel>(f.window, "Rotor_Window(3)")->text(), QString(" K"));
        QVERIFY(f.prompter.Log.empty());
    }

    // The message of U-264, typed through the window with the key set by the dialogs.
    void theU264MessageDeciphersInTheWindow() {
        Fixture f;
        f.ChooseModel(MachineModel::M4);
        f.SetKeyWithDialogs(KeyFromText(MachineModel::M4, "Beta II IV I", "B-thin", "AAAV",
                                        "AT BL DF GJ HM NW OP QY RZ VX", "VJNA"));
        QCOMPARE(f.Find<QLabel>(f.window, "Rotor_Window(3)")->text(), QString(" V"));
        f.Type(kU264Cipher);
        QCOMPARE(LettersOnly(f.Cipher()), std::string(kU264Plain));
        QCOMPARE(f.state.Machine.Fourth.Wheel.Position, LetterIndex{21});  // it never stepped
        f.SaveShot(f.window, "m4_u264.png");  // run with QT_SCALE_FACTOR for other zooms
    }

    // Keys typed through the window, with backspaces over the two-notch rotors' double steps,
    // give what the core gives; one of them also what vexmal-cli gives.
    void typingAndBackspaceAgreeWithTheCore_data() {
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("rotors");
        QTest::addColumn<QString>("reflector");
        QTest::addColumn<QString>("rings");
        QTest::addColumn<QString>("plugs");
        QTest::addColumn<QString>("positions");
        QTest::addColumn<bool>("doubleStep");  // among the letters typed again
        // The right rotor reaches its notch M on the 13th letter; the middle rotor, one before
        // its notch Z or M, double steps on the 14th and turns the left one.
        const struct {
            const char* Name;
            MachineModel Model;
            const char* Rotors;
            const char* Reflector;
            const char* Rings;
            const char* Plugs;
            const char* Positions;
            bool DoubleStep;
        } rows[]{
            {"M3 VI VII VIII, double step at Z", MachineModel::M3, "VI VII VIII", "B", "AAA",
             "AN EZ", "AYA", true},
            {"M3 III VI VIII", MachineModel::M3, "III VI VIII", "C", "AHM", "", "UZV", false},
            {"M4 Gamma VIII I VI", MachineModel::M4, "Gamma VIII I VI", "C-thin", "QBCD", "AT BL",
             "KLYX", false},
            {"M4 Beta V VII VI, double step at M", MachineModel::M4, "Beta V VII VI", "B-thin",
             "AAAA", "", "AALA", true},
        };
        for (const auto& row : rows) {
            QTest::newRow(row.Name) << int(row.Model) << row.Rotors << row.Reflector << row.Rings
                                    << row.Plugs << row.Positions << row.DoubleStep;
        }
    }
    void typingAndBackspaceAgreeWithTheCore() {
        QFETCH(int, model);
        QFETCH(QString, rotors);
        QFETCH(QString, reflector);
        QFETCH(QString, rings);
        QFETCH(QString, plugs);
        QFETCH(QString, positions);
        QFETCH(bool, doubleStep);
        const auto machineModel = static_cast<MachineModel>(model);
        const ModelKey key =
            KeyFromText(machineModel, qPrintable(rotors), qPrintable(reflector), qPrintable(rings),
                        qPrintable(plugs), qPrintable(positions));
        Fixture f;
        f.ChooseModel(machineModel);
        f.SetKeyWithDialogs(key);
        QCOMPARE(CurrentModelKey(f.state.Machine), key);
        const std::string text = "WETTERVORHERSAGEBISKAYAXXNORDWESTSECHS";
        MachineState core;
        InitMachineTables(core);
        core.Model = key.Model;
        ApplyModelKey(core, key);
        std::string expected;
        for (char c : text.substr(0, 10)) expected += EncipherLetter(core, std::string(1, c));
        const LetterIndex leftBefore = core.Position(RotorSlot::Left);
        for (char c : text.substr(10)) expected += EncipherLetter(core, std::string(1, c));
        QCOMPARE(core.Position(RotorSlot::Left) != leftBefore, doubleStep);

        f.Type(QString::fromStdString(text.substr(0, 30)));
        // Back over the last 20 letters (the double steps among them) and type them again.
        for (int n = 0; n < 20; ++n) QTest::keyClick(f.Bild(), Qt::Key_Backspace);
        QCOMPARE(LettersOnly(f.Cipher()), expected.substr(0, 10));
        f.Type(QString::fromStdString(text.substr(10)));
        QCOMPARE(LettersOnly(f.Cipher()), expected);
        QCOMPARE(CurrentModelKey(f.state.Machine)->Positions, CurrentModelKey(core)->Positions);
        QVERIFY(f.prompter.Log.empty());

        if (machineModel == MachineModel::M4 && plugs.isEmpty()) {
            const cli_testing::CliRun run = cli_testing::RunCli(
                {"encipher", "--model", "M4", "--rotors", rotors.toStdString(), "--reflector",
                 reflector.toStdString(), "--rings", rings.toStdString(), "--positions",
                 positions.toStdString(), "--groups", "0", "--width", "0"},
                text);
            QCOMPARE(run.ExitCode, 0);
            QCOMPARE(run.Out, expected + "\n");
        }
    }

    // Slow and fast playback, and "Coller et chiffrer", play a naval key as typing does.
    void playbackAndPasteEncipherWithTheNavalKey() {
        const ModelKey key = KeyFromText(MachineModel::M4, "Beta II IV I", "B-thin", "AAAV",
                                         "AT BL DF GJ HM NW OP QY RZ VX", "VJNA");
        for (const bool fast : {false, true}) {
            Fixture f;
            f.ChooseModel(MachineModel::M4);
            f.SetKeyWithDialogs(key);
            QGuiApplication::clipboard()->setText(kU264Cipher);
            if (fast) {
                f.window.PasteAndEncipher();
            } else {
                f.state.Console.LoadedText = kU264Cipher;
                f.state.Console.Operation = FileOperation::PlaybackReady;
                f.state.Console.Playback = PlaybackMode::Slow;
            }
            for (int tick = 0; tick < 200 && f.state.Console.Operation != FileOperation::None;
                 ++tick) {
                f.window.PlaybackTick();
            }
            QCOMPARE(LettersOnly(f.Cipher()), std::string(kU264Plain));
            // Backspace steps back over every played letter to the key's positions.
            for (int n = 0; n < 40; ++n) QTest::keyClick(f.Bild(), Qt::Key_Backspace);
            QCOMPARE(CurrentModelKey(f.state.Machine), key);
            QVERIFY(f.prompter.Log.empty());
        }
    }

    // The U-264 key saved as .vmm from the window reads in vexmal-cli; a key vexmal-cli wrote
    // opens on its model; an Enigma I key opened on a naval model brings the Enigma I back.
    void keyFilesCarryTheModel() {
        QTemporaryDir folder;
        const std::string vmm = folder.filePath("u264.vmm").toStdString();
        const ModelKey u264 = KeyFromText(MachineModel::M4, "Beta II IV I", "B-thin", "AAAV",
                                          "AT BL DF GJ HM NW OP QY RZ VX", "VJNA");
        Fixture f;
        f.ChooseModel(MachineModel::M4);
        f.SetKeyWithDialogs(u264);
        // Another format cannot hold the naval key: refused, nothing written.
        f.SaveOnlyAsVmm(folder.filePath("u264.vmk").toStdString(), vmm, kNavalKeyNeedsVmmMessage);
        const cli_testing::CliRun shown = cli_testing::RunCli({"showkey", vmm});
        QCOMPARE(shown.ExitCode, 0);
        QCOMPARE(shown.Out, std::string("Modèle : M4\n"
                                        "Rotors : Beta II IV I\n"
                                        "Bagues : A A A V\n"
                                        "Positions : V J N A\n"
                                        "Réflecteur : B-thin\n"
                                        "Câbles : AT BL DF GJ HM NW OP QY RZ VX\n"));

        // "Afficher la clé" names the model and the thin wheel first.
        frmViewKey shownKey(f.state.Machine);
        QCOMPARE(f.Find<QLabel>(shownKey, "Model")->text(), QString("M4 (marine, quatre rotors)"));
        QCOMPARE(f.Find<QLabel>(shownKey, "Rotors")->text(), QString("Beta II IV I"));
        QCOMPARE(f.Find<QLabel>(shownKey, "Position")->text(), QString("V-22 J-10 N-14 A-01"));
        QCOMPARE(f.Find<QLabel>(shownKey, "Reflector")->text(), QString("B mince"));
        QVERIFY(shownKey.findChild<QLabel*>("Label6") == nullptr);
        f.SaveShot(shownKey, "view_key_m4.png");

        // The reverse: vexmal-cli's M3 key opened in an Enigma I window.
        const std::string m3 = folder.filePath("m3.vmm").toStdString();
        QCOMPARE(cli_testing::RunCli({"convert", "--model", "M3", "--rotors", "III VI VIII",
                                      "--rings", "AHM", "--positions", "UZV", "-o", m3})
                     .ExitCode,
                 0);
        Fixture enigmaI;
        enigmaI.prompter.FileNames = {m3};
        enigmaI.window.MenuAction("mnuLoadKey")->trigger();
        QVERIFY(enigmaI.prompter.Texts().empty());
        QCOMPARE(enigmaI.state.Machine.Model, MachineModel::M3);
        QCOMPARE(enigmaI.window.windowTitle(), QString("Simulateur Enigma - M3 (marine)"));
        QCOMPARE(CurrentModelKey(enigmaI.state.Machine),
                 KeyFromText(MachineModel::M3, "III VI VIII", "B", "AHM", "", "UZV"));
        QCOMPARE(enigmaI.window.Settings().LoadSelectRotors().SelectedRotor(RotorSlot::Right), 8);

        // An Enigma I key on the M3 window: the Enigma I comes back with that key.
        const std::string day = folder.filePath("day.vmk").toStdString();
        QCOMPARE(cli_testing::RunCli({"createkey", "--password", "jour", "-o", day}).ExitCode, 0);
        enigmaI.prompter.FileNames = {day};
        enigmaI.window.MenuAction("mnuLoadKey")->trigger();
        QCOMPARE(enigmaI.state.Machine.Model, MachineModel::EnigmaI);
        QCOMPARE(enigmaI.window.windowTitle(), QString("Simulateur Enigma"));
        QVERIFY(!enigmaI.state.Machine.Fourth.Present);
        QVERIFY(enigmaI.prompter.Texts().empty());
        const cli_testing::CliRun dayKey = cli_testing::RunCli({"showkey", day});
        QVERIFY(dayKey.Out.find("Rotors : " + RotorsText(*CurrentModelKey(
                                                  enigmaI.state.Machine))) != std::string::npos);

        // A broken .vmm changes nothing and says why.
        const std::string broken = folder.filePath("broken.vmm").toStdString();
        QVERIFY(WriteFileAtomically(broken, "VEXMAL-CLE-MODELE 1\r\nmodele=M5\r\n").Ok());
        enigmaI.prompter.FileNames = {broken};
        enigmaI.window.MenuAction("mnuLoadKey")->trigger();
        QCOMPARE(enigmaI.state.Machine.Model, MachineModel::EnigmaI);
        QCOMPARE(enigmaI.prompter.Texts().size(), std::size_t{1});
        QVERIFY(enigmaI.prompter.Texts().front().rfind("Fichier incorrect\rligne 2", 0) == 0);
    }

    // The Enigma I's reflector D, wired in the reflector dialog, enciphers as vexmal-cli does;
    // its key saves only as .vmm, which vexmal-cli reads and the window opens again; a .vmm of
    // reflector A that vexmal-cli wrote opens on the Enigma I and enciphers as vexmal-cli does.
    void theEnigmaIReflectorsAAndDWorkAsOnTheCommandLine() {
        QTemporaryDir folder;
        const char* pairs = "AV CQ DX EJ FN GL HI KS MW PR TZ UY";
        const std::string text = "WETTERVORHERSAGEBISKAYA";
        const auto cliCipher = [&](std::vector<std::string> key) {
            for (const char* option : {"--groups", "0", "--width", "0"}) key.push_back(option);
            key.insert(key.begin(), "encipher");
            const cli_testing::CliRun run = cli_testing::RunCli(key, text);
            if (run.ExitCode != 0) qWarning("%s", run.Err.c_str());
            return run.Out;
        };
        Fixture f;
        frmSelectReflektor& reflector = f.window.Settings().LoadSelectReflektor();
        reflector.SelectReflectorOption(ModelReflector::D);
        reflector.SetReflectorDText(pairs);
        QTest::mouseClick(f.Find<QPushButton>(reflector, "cmdOK"), Qt::LeftButton);
        f.Type(QString::fromStdString(text));
        QCOMPARE(LettersOnly(f.Cipher()) + "\n",
                 cliCipher({"--rotors", "I II III", "--reflector", "D", "--ukwd", pairs}));
        frmViewKey shownKey(f.state.Machine);
        QCOMPARE(f.Find<QLabel>(shownKey, "Reflector")->text(), QString("D ") + pairs);
        f.SaveShot(shownKey, "view_key_reflector_d.png");
        for (std::size_t n = 0; n < text.size(); ++n) QTest::keyClick(f.Bild(), Qt::Key_Backspace);

        const std::string vmm = folder.filePath("d.vmm").toStdString();
        f.SaveOnlyAsVmm(folder.filePath("d.vmk").toStdString(), vmm, kReflectorNeedsVmmMessage);
        const cli_testing::CliRun shown = cli_testing::RunCli({"showkey", vmm});
        QCOMPARE(shown.ExitCode, 0);
        QCOMPARE(shown.Out,
                 "Modèle : Enigma I\n"
                 "Rotors : I II III\n"
                 "Bagues : A A A\n"
                 "Positions : A A A\n"
                 "Réflecteur : D\n"
                 "Câblage D : " +
                     std::string(pairs) +
                     "\n"
                     "Câbles :\n");

        Fixture reopened;
        reopened.prompter.FileNames = {vmm};
        reopened.window.MenuAction("mnuLoadKey")->trigger();
        QVERIFY(reopened.prompter.Texts().empty());
        QCOMPARE(reopened.state.Machine.ReflectorChoice, ModelReflector::D);
        QCOMPARE(CurrentModelKey(reopened.state.Machine), CurrentModelKey(f.state.Machine));

        const std::string a = folder.filePath("a.vmm").toStdString();
        QCOMPARE(
            cli_testing::RunCli({"convert", "--model", "I", "--rotors", "II IV V", "--reflector",
                                 "A", "--rings", "BUL", "--positions", "BLA", "-o", a})
                .ExitCode,
            0);
        reopened.ChooseModel(MachineModel::M4);
        reopened.prompter.FileNames = {a};
        reopened.window.MenuAction("mnuLoadKey")->trigger();
        QCOMPARE(reopened.state.Machine.Model, MachineModel::EnigmaI);
        QCOMPARE(reopened.state.Machine.ReflectorChoice, ModelReflector::A);
        QCOMPARE(reopened.window.windowTitle(), QString("Simulateur Enigma"));
        reopened.Type(QString::fromStdString(text));
        QCOMPARE(LettersOnly(reopened.Cipher()) + "\n",
                 cliCipher({"--rotors", "II IV V", "--reflector", "A", "--rings", "BUL",
                            "--positions", "BLA"}));
        QVERIFY(reopened.prompter.Texts().empty());
    }

    // Key making is the Enigma I's: it says so on a naval model. The codebreaker opens on the
    // machine's model without a word, and an Enigma I key put in from elsewhere brings the
    // Enigma I back.
    void theEnigmaIOnlyCommandsSaySo() {
        Fixture f;
        f.ChooseModel(MachineModel::M3);
        f.window.MenuAction("mnuCreateKey")->trigger();
        f.window.MenuAction("mnuImportKey")->trigger();
        QCOMPARE(f.prompter.Texts(), (std::vector<std::string>{kKeyMakingIsEnigmaIMessage,
                                                               kKeyMakingIsEnigmaIMessage}));
        QVERIFY(f.window.findChild<QDialog*>("frmCreateDailyKey") == nullptr);
        f.window.MenuAction("mnuCryptanalyse")->trigger();
        QCOMPARE(f.prompter.Texts().size(), std::size_t{2});
        QWidget* cryptanalyse = f.window.findChild<QDialog*>("frmCryptanalyse");
        QVERIFY(cryptanalyse != nullptr);
        QCOMPARE(cryptanalyse->findChild<QComboBox*>("cboModele")->currentText(),
                 QString("M3 (marine)"));
        cryptanalyse->close();

        MachineState found = testing_support::StartedMachine();
        found.SlotRotor = {5, 4, 3};
        f.state.Machine.Position(RotorSlot::Right) = 4;
        KeyFileCommands keys(ui::AppContext{f.state, f.prompter}, f.window.Settings());
        keys.InstallKey(found);
        QCOMPARE(f.state.Machine.Model, MachineModel::EnigmaI);
        QCOMPARE(f.state.Machine.SlotRotor, (PerSlot<std::int16_t>{5, 4, 3}));
        // Opened again, the window follows the machine's model.
        f.window.MenuAction("mnuCryptanalyse")->trigger();
        QCOMPARE(cryptanalyse->findChild<QComboBox*>("cboModele")->currentText(),
                 QString("Enigma I"));
    }

    // "Parcours du courant" draws the thin wheel, and names the two notches of VI-VIII.
    void theSignalPathShowsTheNavalParts() {
        Fixture f;
        f.ChooseModel(MachineModel::M4);
        f.SetKeyWithDialogs(
            KeyFromText(MachineModel::M4, "Gamma VI VII VIII", "C-thin", "ABCD", "", "ZZMA"));
        f.window.MenuAction("mnuParcours")->trigger();
        auto* parcours = f.window.findChild<frmParcours*>();
        QVERIFY(parcours != nullptr);
        f.Type("A");
        QTest::keyRelease(f.Bild(), Qt::Key_A);
        const SignalScene scene = BuildSignalScene(f.state.Machine, &f.state.Console.LastKeyPath,
                                                   kMaxSignalStages, QSizeF(1000, 600));
        QCOMPARE(scene.Columns[6].Title, QString("Roue fine"));
        QCOMPARE(scene.Columns[6].Detail, QString("Gamma, bague A"));
        QCOMPARE(scene.Columns[3].Detail, QString("VIII, bague D"));
        // The right rotor VIII stands at M: its notches M and Z are marked on its ring.
        std::string marked;
        for (int r = 0; r < kLetters; ++r) {
            if (scene.Columns[3].Notch[r])
                marked += static_cast<char>(scene.Columns[3].Letters[r].unicode());
        }
        QCOMPARE(marked, std::string("MZ"));
        QVERIFY(std::none_of(scene.Columns[6].Notch.begin(), scene.Columns[6].Notch.end(),
                             [](bool notch) { return notch; }));
        QCOMPARE(scene.Stages.size(), std::size_t{14});
        f.SaveShot(*parcours, "parcours_m4.png");
    }

    // The thin wheel turns by its own buttons and thumbwheel only, the rotors stay.
    void theThinWheelTurnsByHandOnly() {
        Fixture f;
        f.ChooseModel(MachineModel::M4);
        auto* window = f.Find<QLabel>(f.window, "Rotor_Window(3)");
        QCOMPARE(window->text(), QString(" A"));
        QTest::mouseClick(f.Find<QPushButton>(f.window, "Rotor_up(3)"), Qt::LeftButton);
        QTest::mouseClick(f.Find<QPushButton>(f.window, "Rotor_up(3)"), Qt::LeftButton);
        QTest::mouseClick(f.Find<QPushButton>(f.window, "Rotor_down(3)"), Qt::LeftButton);
        QCOMPARE(window->text(), QString(" B"));
        QCOMPARE(CurrentModelKey(f.state.Machine)->Positions, (PerSlot<LetterIndex>{0, 0, 0}));
        QTest::mouseClick(f.Find<QPushButton>(f.window, "Rotor_down(3)"), Qt::LeftButton);
        QTest::mouseClick(f.Find<QPushButton>(f.window, "Rotor_down(3)"), Qt::LeftButton);
        QCOMPARE(window->text(), QString(" Z"));
        f.Type("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA");
        QCOMPARE(window->text(), QString(" Z"));
        QCOMPARE(f.state.Machine.Fourth.Wheel.Position, LetterIndex{25});
        // The lid open hides the thin wheel's controls with the rotors'.
        f.window.OpenMachine();
        QVERIFY(!window->isVisible());
        QVERIFY(!f.Find(f.window, "Rotor_up(3)")->isVisible());
        f.window.CloseMachine();
        QVERIFY(window->isVisible());
        // Clear all gives the model's default key back.
        f.window.MenuAction("mnuClearAll")->trigger();
        QCOMPARE(CurrentModelKey(f.state.Machine), DefaultModelKey(MachineModel::M4));
        QCOMPARE(window->text(), QString(" A"));
    }
};

}  // namespace vexmal

QTEST_MAIN(vexmal::NavalWindowTest)
#include "naval_window_test.moc"
