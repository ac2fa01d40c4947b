/*
 * Drives the rotor editor, the reflector editor and the modal file window with synthetic clicks
 * and keys, then checks the program state, the files on disk and the prompter's log. Each test
 * builds its own Fixture and queues file names and answers in the prompter before the step that
 * uses them. Controls are found by object name. A command that shows the file window blocks until
 * that window closes, so its checks run from a timer callback inside the call. Editors are
 * destroyed through the event loop, so tests watch them with a QPointer or flush the pending
 * deletions before looking again.
 */
#include "components/component_windows.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <functional>

#include "components/component_files.h"
#include "components/file_commands.h"
#include "components/frm_new_reflektor.h"
#include "components/frm_new_rotor.h"
#include "components/frm_open_dialog.h"
#include "state/program_state.h"
#include "support/scripted_prompter.h"
#include "support/wait_limit.h"
#include "ui/twips.h"

namespace vexmal {

namespace {

using testing_support::kWaitLimitMs;

constexpr const char* kRotorIFile =
    "EJKCHBXJNQDICJKSHDAWGNFUEK\r\nUVWDWYZINQRTQXYERGASXNRTQK\r\nQ,Q\r\n";
// The letters as typed into the boxes, each the letter that A, B, C and so on are wired to. The
// file holds distances instead: the K under B is saved as 'J', since K lies 9 places after B.
constexpr const char* kRotorIWiring = "EKMFLGDQVZNTOWYHXUSPAIBRCJ";
constexpr const char* kReflectorBFile = "YQSEMNFWHODVCXYTOKNGIBZMCU\r\n";
// In each pair the first letter names the box and the second the key typed into it. The 13 pairs
// use each letter once, so the box typed into is still empty when its turn comes.
constexpr const char* kReflectorBPairs[] = {"AY", "BR", "CU", "DH", "EQ", "FS", "GL",
                                            "IP", "JX", "KN", "MO", "TZ", "VW"};

// A scripted prompter that also lets a test look around when a file dialog would open.
class WatchingPrompter : public testing_support::ScriptedPrompter {
  public:
    // Runs inside AskOpenFileName, before the scripted answer is given, so a test can see the
    // state of the windows at that moment. It may be left empty.
    std::function<void()> OnOpenDialog;
    std::string AskOpenFileName(const ui::FileDialogRequest& request) override {
        if (OnOpenDialog) OnOpenDialog();
        return ScriptedPrompter::AskOpenFileName(request);
    }
};

// Ends the program when no child has both this name and this widget type, so callers can use the
// result without a null check.
template <typename Widget>
Widget* Child(const QWidget& window, const QString& name) {
    auto* child = window.findChild<Widget*>(name);
    if (child == nullptr) qFatal("no control %s", qPrintable(name));
    return child;
}

// The number in the object name is the position of the letter the box belongs to, 0 for A up to 25
// for Z.
QLineEdit* Box(const QWidget& editor, int box) {
    return Child<QLineEdit>(editor, QStringLiteral("ABC_Neu(%1)").arg(box));
}

// Reads the 26 boxes as one string with '_' for an empty one, so that a single comparison checks
// both letters and gaps: "C_A" means A and C filled, B empty.
QString Boxes(const QWidget& editor) {
    QString shown;
    for (int box = 0; box < kLetters; ++box) {
        const QString text = Box(editor, box)->text();
        shown += text.isEmpty() ? QString("_") : text;
    }
    return shown;
}

// A failed QVERIFY returns from this helper alone; the test is marked as failed but its later
// steps still run.
void SaveShot(QWidget& window, const char* name) {
    QDir().mkpath(VEXMAL_SHOTS_DIR);
    QVERIFY(window.grab().save(QString(VEXMAL_SHOTS_DIR "/") + name));
}

// The surroundings of one test: program state, prompter, the windows under test and a temporary
// folder that is removed at the end.
struct Fixture {
    ProgramState state;
    WatchingPrompter prompter;
    // Built from state and prompter, so it must be declared after them. Members are destroyed in
    // reverse order, so the windows also go before the two they work with.
    ComponentWindows windows{ui::AppContext{state, prompter}};
    QTemporaryDir dir;

    Fixture() {
        InitMachineTables(state.Machine);
        // The folder where file dialogs start; loadsARotorIntoTheChosenSlot checks that it reaches
        // the request.
        state.Console.InitialDirectory = dir.path().toStdString();
    }
    std::string Path(const char* name) const { return dir.filePath(name).toStdString(); }
    // Creates the file or replaces its content, and returns the full path ready to be queued in
    // the prompter. A short write ends the program, so no test runs on half a file.
    std::string Write(const char* name, const std::string& bytes) const {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
                static_cast<qint64>(bytes.size())) {
            qFatal("cannot write the fixture %s", name);
        }
        return Path(name);
    }
    std::string Read(const char* name) const {
        QFile file(dir.filePath(name));
        // A marker instead of an empty string, so that a file that was not written cannot pass for
        // an empty one in a comparison.
        if (!file.open(QIODevice::ReadOnly)) return "<missing>";
        return file.readAll().toStdString();
    }
    ComponentCatalogue& Catalogue() { return state.Machine.Catalogue; }

    // Opens the editor by the same command the program uses and waits until it is on screen. The
    // reference is good until the editor closes, because closing destroys it.
    frmNewRotor& RotorEditor() {
        windows.DefineRotor();
        frmNewRotor* editor = windows.NewRotorWindow();
        if (editor == nullptr || !QTest::qWaitForWindowExposed(editor, kWaitLimitMs)) {
            qFatal("no rotor editor");
        }
        return *editor;
    }
    frmNewReflektor& ReflectorEditor() {
        windows.DefineReflector();
        frmNewReflektor* editor = windows.NewReflektorWindow();
        if (editor == nullptr || !QTest::qWaitForWindowExposed(editor, kWaitLimitMs)) {
            qFatal("no reflector editor");
        }
        return *editor;
    }
};

struct ModalRun {
    bool Reached = false;     // the file window was up when the steps ran
    bool StayedOpen = false;  // and still open after them (then the run closed it)
};

// Runs a command that shows frmOpenDialog modally, doing `steps` once the window is up.
ModalRun WithOpenDialog(Fixture& f, void (ComponentWindows::*command)(),
                        const std::function<void(frmOpenDialog&)>& steps) {
    // Filled in by the callback below. If the window never came up, Reached stays false, so
    // callers check it to be sure that their steps ran.
    ModalRun run;
    // Queued before the command starts, because the command does not return while the window is
    // up; the window's own event loop then fires the timer. The callback refers to locals of this
    // function, so the command has to run an event loop before it returns.
    QTimer::singleShot(0, [&] {
        // The steps may close the window and have it destroyed. The QPointer then turns null,
        // which the test after the steps relies on.
        const QPointer<frmOpenDialog> dialog = f.windows.OpenDialogWindow();
        if (dialog.isNull() || !dialog->isVisible()) return;
        run.Reached = true;
        steps(*dialog);
        // Closes a window that the steps left open, for instance after a check failed and returned
        // early. Without this the command would go on waiting and the test would hang.
        if (!dialog.isNull() && dialog->isVisible()) {
            run.StayedOpen = true;
            dialog->reject();
        }
    });
    (f.windows.*command)();
    return run;
}

// Looks for the common base class, so the same call serves push buttons and radio buttons. The
// click is handled before this returns, so its effects can be checked at once.
void Click(const QWidget& window, const QString& name) {
    QTest::mouseClick(Child<QAbstractButton>(window, name), Qt::LeftButton);
}

// Sends the key straight to the given box, whichever one has the focus. '\b' arrives as Backspace.
void TypeInto(QWidget* box, char letter) {
    QTest::keyClick(box, letter);
}

// The last question asked was this warning with this answer preselected.
void CheckLastQuestion(const testing_support::ScriptedPrompter& prompter, const char* text,
                       ui::Answer preselected, const char* title = "") {
    // The log must hold an entry before its last one is taken. As in SaveShot, a failure here
    // returns from the helper and not from the calling test.
    QVERIFY(!prompter.Log.empty());
    const testing_support::ScriptedPrompter::Shown& question = prompter.Log.back();
    QCOMPARE(question.Kind, std::string("question"));
    QCOMPARE(question.Text, std::string(text));
    QCOMPARE(question.Title, std::string(title));
    QCOMPARE(question.Icon, ui::MessageIcon::Warning);
    QVERIFY(question.Preselected == preselected);
}

}  // namespace

class ComponentWindowsTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // Supplies the same window in its two forms. The plaintext row lists cmdOk and cmdCancel as
    // neither shown nor hidden, since the test checks them there by position. tabOrder holds the
    // first two tab stops, and its first entry is also the expected default button.
    void openDialogShapes_data() {
        QTest::addColumn<FileOperation>("operation");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<QStringList>("tabOrder");
        QTest::addColumn<FileOperation>("operationAfter");
        QTest::newRow("rotor") << FileOperation::Rotor << "Charger Rotor" << ui::PxSize(3740, 3500)
                               << "Charger rotor ..?"
                               << QStringList{"Rotor(0)", "Rotor(1)", "Rotor(2)", "cmdOk",
                                              "cmdCancel"}
                               << QStringList{"cmdYes", "cmdNo"}
                               << QStringList{"cmdOk", "cmdCancel"} << FileOperation::None;
        QTest::newRow("plaintext")
            << FileOperation::LoadPlainText << "Ouvrir texte" << ui::PxSize(3700, 1900)
            << "Simulation lente ?" << QStringList{"cmdYes", "cmdNo"}
            << QStringList{"Rotor(0)", "Rotor(1)", "Rotor(2)"} << QStringList{"cmdYes", "cmdNo"}
            << FileOperation::LoadPlainText;
    }
    // A check that fails inside the callback leaves just the callback. WithOpenDialog then closes
    // the window, and StayedOpen reports it as well.
    void openDialogShapes() {
        QFETCH(FileOperation, operation);
        QFETCH(QString, caption);
        QFETCH(QSize, size);
        QFETCH(QString, heading);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, hidden);
        QFETCH(QStringList, tabOrder);
        QFETCH(FileOperation, operationAfter);
        Fixture f;
        const auto command = operation == FileOperation::Rotor ? &ComponentWindows::LoadRotor
                                                               : &ComponentWindows::OpenPlainText;
        const ModalRun run = WithOpenDialog(f, command, [&](frmOpenDialog& dialog) {
            QCOMPARE(dialog.windowTitle(), caption);
            QCOMPARE(dialog.size(), size);
            auto* label = Child<QLabel>(dialog, QString::fromUtf8("lblÜberschrift"));
            QVERIFY(label->isVisible());
            QCOMPARE(label->text(), heading);
            for (const QString& name : shown) {
                QVERIFY2(Child<QWidget>(dialog, name)->isVisible(), qPrintable(name));
                QVERIFY2(Child<QWidget>(dialog, name)->isEnabled(), qPrintable(name));
            }
            for (const QString& name : hidden) {
                QVERIFY2(!Child<QWidget>(dialog, name)->isVisible(), qPrintable(name));
            }
            QCOMPARE(Child<QRadioButton>(dialog, "Rotor(1)")->text(), QString("Rotor perso &2"));
            QVERIFY(Child<QRadioButton>(dialog, "Rotor(0)")->isChecked());
            // Custom slots count from 1 and the radio buttons from 0, so Rotor(0), checked at the
            // start, means slot 1.
            QCOMPARE(dialog.ChosenCustomSlot(), 1);
            for (const char* name : {"cmdOk", "cmdYes", "cmdNo"}) {
                // Exactly one of the three may be the default button: cmdOk when loading a rotor,
                // cmdYes for the slow simulation question.
                QCOMPARE(Child<QPushButton>(dialog, name)->isDefault(), name == tabOrder[0]);
            }
            if (operation == FileOperation::LoadPlainText) {
                // OK and Annuler lie below the reduced window and take no tab stop.
                for (const char* name : {"cmdOk", "cmdCancel"}) {
                    auto* button = Child<QPushButton>(dialog, name);
                    QVERIFY(button->y() >= dialog.height());
                    QCOMPARE(button->focusPolicy(), Qt::NoFocus);
                }
            }
            dialog.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&dialog, kWaitLimitMs));
            QCOMPARE(dialog.focusWidget()->objectName(), tabOrder[0]);
            // Tab goes to whichever control has the focus, so this follows the real tab order
            // instead of reading it from properties.
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
            QCOMPARE(dialog.focusWidget()->objectName(), tabOrder[1]);
            SaveShot(dialog, qPrintable(QStringLiteral("frmOpenDialog_%1.png")
                                            .arg(QString::fromUtf8(QTest::currentDataTag()))));
            QTest::keyClick(&dialog, Qt::Key_Escape);  // Annuler is the cancel button
        });
        QVERIFY(run.Reached);
        QVERIFY(!run.StayedOpen);
        QVERIFY(f.prompter.Log.empty());
        // Cancelling the rotor load resets the operation to None, while cancelling the plaintext
        // question leaves LoadPlainText standing.
        QCOMPARE(f.state.Console.Operation, operationAfter);
        // The window must be gone by the time the command returns, not just hidden.
        QVERIFY(f.windows.OpenDialogWindow() == nullptr);
    }

    void loadsARotorIntoTheChosenSlot() {
        Fixture f;
        const std::string path = f.Write("rotor1.rot", kRotorIFile);
        const ModalRun run = WithOpenDialog(f, &ComponentWindows::LoadRotor, [&](frmOpenDialog& d) {
            Click(d, "Rotor(1)");
            QCOMPARE(d.ChosenCustomSlot(), 2);
            // Queued before the click on OK, because that click asks for the file and loads it
            // before it returns.
            f.prompter.FileNames.push_back(path);
            Click(d, "cmdOk");
        });
        QVERIFY(run.Reached);
        QVERIFY(!run.StayedOpen);
        const ComponentCatalogue& catalogue = f.Catalogue();
        QCOMPARE(catalogue.CustomRotorLoaded[2], std::int16_t{1});
        QCOMPARE(catalogue.CustomRotorLoaded[1], std::int16_t{0});
        QCOMPARE(catalogue.CustomRotorLoaded[3], std::int16_t{0});
        QVERIFY(catalogue.CustomRotors[2].Forward == catalogue.BuiltinRotors[1].Forward);
        QVERIFY(catalogue.CustomRotors[2].Inverse == catalogue.BuiltinRotors[1].Inverse);
        QCOMPARE(catalogue.CustomRotors[2].Notch1, std::string("Q"));
        QCOMPARE(catalogue.CustomRotors[2].Notch2, std::string("Q"));
        QCOMPARE(f.state.Console.Operation, FileOperation::None);
        QCOMPARE(f.prompter.FileRequests.size(), std::size_t{1});
        QCOMPARE(f.prompter.FileRequests[0].Title, std::string("Load additional rotor"));
        QCOMPARE(f.prompter.FileRequests[0].InitialDirectory, f.dir.path().toStdString());
    }

    void anIncorrectFileKeepsTheWindowForAnotherTry() {
        Fixture f;
        // The forward line has an extra 'A', 27 letters in all, which makes the file too long in
        // its first line.
        const std::string bad = f.Write("long.rot",
                                        "EJKCHBXJNQDICJKSHDAWGNFUEKA\r\n"
                                        "UVWDWYZINQRTQXYERGASXNRTQK\r\nQ,Q\r\n");
        const std::string good = f.Write("rotor1.rot", kRotorIFile);
        const ModalRun run = WithOpenDialog(f, &ComponentWindows::LoadRotor, [&](frmOpenDialog& d) {
            f.prompter.FileNames.push_back(bad);
            Click(d, "cmdOk");
            QVERIFY(d.isVisible());
            // The refusal is shown once, with nothing else before it. The window stays up and slot
            // 1 stays unloaded, so the second click can start again in the same window.
            QCOMPARE(f.prompter.Texts(), std::vector<std::string>{"Fichier incorrect"});
            QCOMPARE(f.Catalogue().CustomRotorLoaded[1], std::int16_t{0});
            f.prompter.FileNames.push_back(good);
            Click(d, "cmdOk");
        });
        QVERIFY(run.Reached);
        QVERIFY(!run.StayedOpen);
        QCOMPARE(f.Catalogue().CustomRotorLoaded[1], std::int16_t{1});
        QVERIFY(f.Catalogue().CustomRotors[1].Forward == f.Catalogue().BuiltinRotors[1].Forward);
    }

    void aRotorAlreadyUsedAsksFirst_data() {
        QTest::addColumn<bool>("replace");
        QTest::newRow("Non keeps it") << false;
        QTest::newRow("Oui replaces it") << true;
    }
    void aRotorAlreadyUsedAsksFirst() {
        QFETCH(bool, replace);
        Fixture f;
        ComponentCatalogue& catalogue = f.Catalogue();
        QVERIFY(StoreCustomRotor(catalogue, 1, catalogue.BuiltinRotors[2]));
        f.prompter.FileNames.push_back(f.Write("rotor1.rot", kRotorIFile));
        f.prompter.Answers.push_back(replace ? ui::Answer::Yes : ui::Answer::No);
        const ModalRun run = WithOpenDialog(f, &ComponentWindows::LoadRotor,
                                            [&](frmOpenDialog& d) { Click(d, "cmdOk"); });
        QVERIFY(run.Reached);
        // Non returns to the file window so that another slot or file can be chosen; Oui loads the
        // file and closes the window.
        QCOMPARE(run.StayedOpen, !replace);
        CheckLastQuestion(f.prompter, kRotorAlreadyUsedQuestion, ui::Answer::No);
        const int expected = replace ? 1 : 2;
        QVERIFY(catalogue.CustomRotors[1].Forward == catalogue.BuiltinRotors[expected].Forward);
    }

    // This command needs no WithOpenDialog: the file window stays unseen and the prompter is asked
    // straight away, so the call returns by itself. What the window looks like in between is seen
    // through OnOpenDialog.
    void theReflectorLoadGoesStraightToTheOpenDialog() {
        Fixture f;
        bool hiddenWhileAsking = false;
        f.prompter.OnOpenDialog = [&] {
            frmOpenDialog* dialog = f.windows.OpenDialogWindow();
            // Holds when the window object exists but has no title and has not appeared on screen.
            // A missing window gives false, so the check after the load fails in that case too.
            hiddenWhileAsking =
                dialog != nullptr && dialog->windowTitle().isEmpty() &&
                (dialog->windowHandle() == nullptr || !dialog->windowHandle()->isExposed());
        };
        f.prompter.FileNames.push_back(f.Write("b.ref", kReflectorBFile));
        f.windows.LoadReflector();
        QVERIFY(hiddenWhileAsking);
        ComponentCatalogue& catalogue = f.Catalogue();
        QCOMPARE(catalogue.CustomReflectorLoaded, std::int16_t{1});
        QVERIFY(catalogue.CustomReflector == catalogue.BuiltinReflectors[1]);
        QCOMPARE(f.prompter.FileRequests.back().Title, std::string("Load additional reflector"));
        QCOMPARE(f.state.Console.Operation, FileOperation::None);

        // Declining the replacement still closes the invisible window.
        f.prompter.FileNames.push_back(
            f.Write("c.ref", *ReflectorFileBytes(catalogue.BuiltinReflectors[2])));
        f.prompter.Answers.push_back(ui::Answer::No);
        f.windows.LoadReflector();
        CheckLastQuestion(f.prompter, kReflectorAlreadyUsedQuestion, ui::Answer::No);
        QVERIFY(catalogue.CustomReflector == catalogue.BuiltinReflectors[1]);
        QVERIFY(f.windows.OpenDialogWindow() == nullptr);
        QCOMPARE(f.state.Console.Operation, FileOperation::None);
    }

    // Oui sets Slow even if no file is chosen afterwards. Non ends in Fast just when a text was
    // loaded; after a cancelled dialog or a failed read the mode is still Slow. In both of those
    // cases the operation stays at LoadPlainText instead of moving on to PlaybackReady.
    void theSlowSimulationQuestion_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("file");  // "text", "cancel" or "folder"
        QTest::addColumn<PlaybackMode>("modeAfter");
        QTest::addColumn<FileOperation>("operationAfter");
        QTest::newRow("Oui, a file")
            << "cmdYes"
            << "text" << PlaybackMode::Slow << FileOperation::PlaybackReady;
        QTest::newRow("Non, a file")
            << "cmdNo"
            << "text" << PlaybackMode::Fast << FileOperation::PlaybackReady;
        QTest::newRow("Oui, cancelled")
            << "cmdYes"
            << "cancel" << PlaybackMode::Slow << FileOperation::LoadPlainText;
        QTest::newRow("Non, cancelled")
            << "cmdNo"
            << "cancel" << PlaybackMode::Slow << FileOperation::LoadPlainText;
        QTest::newRow("Non, unreadable")
            << "cmdNo"
            << "folder" << PlaybackMode::Slow << FileOperation::LoadPlainText;
    }
    void theSlowSimulationQuestion() {
        QFETCH(QString, button);
        QFETCH(QString, file);
        QFETCH(PlaybackMode, modeAfter);
        QFETCH(FileOperation, operationAfter);
        Fixture f;
        // Start from the other mode, so that the button's own setting shows.
        f.state.Console.Playback = button == "cmdYes" ? PlaybackMode::Fast : PlaybackMode::Slow;
        const std::string text = f.Write("text.txt", "  HALLO WELT \r\n");
        // An empty name stands for a cancelled dialog. The folder path is a name that exists but
        // cannot be read as a file, which brings up the failure message.
        f.prompter.FileNames.push_back(file == "text"     ? text
                                       : file == "folder" ? f.dir.path().toStdString()
                                                          : std::string());
        const ModalRun run = WithOpenDialog(f, &ComponentWindows::OpenPlainText,
                                            [&](frmOpenDialog& d) { Click(d, button); });
        QVERIFY(run.Reached);
        QVERIFY(!run.StayedOpen);
        QCOMPARE(f.state.Console.Playback, modeAfter);
        QCOMPARE(f.state.Console.Operation, operationAfter);
        // The leading blanks of the file are dropped, while the blank before the line end and the
        // line end itself are kept.
        QCOMPARE(f.state.Console.LoadedText, std::string(file == "text" ? "HALLO WELT \r\n" : ""));
        QCOMPARE(f.prompter.FileRequests.front().Title, std::string("Load Plaintext"));
        // Just the folder case may show a message; a cancelled dialog passes without one.
        QCOMPARE(f.prompter.Texts().empty(), file != "folder");
    }

    void savingTheCipherText_data() {
        QTest::addColumn<bool>("spaceForX");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("as displayed") << false << QByteArray("QBLTW LDAHH YEOEF\r\n");
        QTest::newRow("X as space") << true << QByteArray("QBLTW LDAH YEOEF\r\n");
    }
    // The two texts differ by one letter ("LDAHH" against "LDAH"), so the saved bytes tell which
    // was taken: CipherRaw when SpaceasXChecked is set, CipherDisplay otherwise. The save adds the
    // "\r\n".
    void savingTheCipherText() {
        QFETCH(bool, spaceForX);
        QFETCH(QByteArray, expected);
        Fixture f;
        f.state.Console.CipherDisplay = "QBLTW LDAHH YEOEF";
        f.state.Console.CipherRaw = "QBLTW LDAH YEOEF";
        f.state.Console.SpaceasXChecked = spaceForX;
        f.prompter.FileNames.push_back(f.Path("out.cyp"));
        f.windows.SaveCypherText();
        QCOMPARE(QByteArray::fromStdString(f.Read("out.cyp")), expected);
        QCOMPARE(f.prompter.FileRequests[0].Title, std::string("Save Cyphertext"));
        QCOMPARE(f.prompter.FileRequests[0].DefaultExtension, std::string("cyp"));
        QCOMPARE(f.state.Console.Operation, FileOperation::None);
    }

    void savingThePlainTextLeavesThePlaybackTextAlone() {
        Fixture f;
        f.state.Console.PlainDisplay = "HALLO WELT";
        // Stands for text still waiting to be played back. Saving must take PlainDisplay and leave
        // this alone.
        f.state.Console.LoadedText = "REST DER WIEDERGABE";
        f.prompter.FileNames.push_back(f.Path("klar.txt"));
        f.windows.SavePlainText();
        QCOMPARE(f.Read("klar.txt"), std::string("HALLO WELT\r\n"));
        QCOMPARE(f.state.Console.LoadedText, std::string("REST DER WIEDERGABE"));
        QCOMPARE(f.prompter.FileRequests[0].Title, std::string("Save Plaintext"));
        QCOMPARE(f.state.Console.Operation, FileOperation::None);
    }

    void aCancelledTextSaveClosesTheEditorsOnlyForTheCipherText_data() {
        QTest::addColumn<bool>("cipher");
        QTest::newRow("plain text") << false;
        QTest::newRow("cipher text") << true;
    }
    // Both editors are opened first. Cancelling the cipher text save closes them, cancelling the
    // plain text save does not, and the operation returns to None either way.
    void aCancelledTextSaveClosesTheEditorsOnlyForTheCipherText() {
        QFETCH(bool, cipher);
        Fixture f;
        f.RotorEditor();
        f.ReflectorEditor();
        f.prompter.FileNames.push_back("");
        cipher ? f.windows.SaveCypherText() : f.windows.SavePlainText();
        // Closed windows are destroyed once back in the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(f.windows.NewRotorWindow() == nullptr, cipher);
        QCOMPARE(f.windows.NewReflektorWindow() == nullptr, cipher);
        QCOMPARE(f.state.Console.Operation, FileOperation::None);
    }

    void theRotorEditorShowsItsControls() {
        Fixture f;
        frmNewRotor& editor = f.RotorEditor();
        QCOMPARE(editor.windowTitle(), QString("Enigma - Suppléments"));
        QCOMPARE(editor.size(), ui::PxSize(7350, 4365));
        QCOMPARE(Child<QLabel>(editor, "Bezeichnung1")->text(), QString("Créer nouveau rotor"));
        QCOMPARE(Child<QLineEdit>(editor, "txtWindow(0)")->text(), QString("Fenêtre 1:"));
        // The second caption is txtWindow(2), not txtWindow(1), although the letter boxes beside
        // the captions are txtInhalt(0) and txtInhalt(1).
        QCOMPARE(Child<QLineEdit>(editor, "txtWindow(2)")->text(), QString("Fenêtre 2:"));
        QCOMPARE(Child<QPushButton>(editor, "Command1")->text(), QString("Aléatoire"));
        CheckEditorCommon(editor);
        QCOMPARE(Boxes(editor), QString(26, '_'));
        SaveShot(editor, "frmNewRotor_empty.png");
    }

    void theReflectorEditorShowsItsControls() {
        Fixture f;
        frmNewReflektor& editor = f.ReflectorEditor();
        QCOMPARE(editor.windowTitle(), QString("Enigma - Suppléments"));
        QCOMPARE(editor.size(), ui::PxSize(7935, 4065));
        QCOMPARE(Child<QLabel>(editor, "txtÜberschrift")->text(),
                 QString("Créer nouveau réflecteur"));
        QCOMPARE(Child<QPushButton>(editor, "Random")->text(), QString("Aléatoire"));
        CheckEditorCommon(editor);
        // The boxes take no ordinary text input here; the editor handles the keys itself, because
        // one letter changes two boxes.
        QVERIFY(Box(editor, 0)->isReadOnly());
        QCOMPARE(Boxes(editor), QString(26, '_'));
    }

    // Takes one editor through the typing rules in order; each step builds on the letters left by
    // the one before. A letter may stand in one box at a time, while the two window letters may be
    // equal.
    void rotorEditorTyping() {
        Fixture f;
        frmNewRotor& editor = f.RotorEditor();
        auto* ok = Child<QPushButton>(editor, "cmdFertig");
        editor.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&editor, kWaitLimitMs));
        TypeInto(Box(editor, 0), 'e');
        QCOMPARE(editor.focusWidget(), Box(editor, 1));
        TypeInto(Box(editor, 1), 'K');
        TypeInto(Box(editor, 2), 'm');
        QCOMPARE(editor.focusWidget(), Box(editor, 3));
        // A refused key leaves the box empty and the focus where it is, so the next try goes to
        // the same place.
        TypeInto(Box(editor, 3), 'E');  // E is wired already
        TypeInto(Box(editor, 3), '7');
        QCOMPARE(Boxes(editor).left(4), QString("EKM_"));
        QCOMPARE(editor.focusWidget(), Box(editor, 3));
        TypeInto(Box(editor, 1), 'Z');  // replaces K, which becomes free again
        TypeInto(Box(editor, 3), 'K');
        QCOMPARE(Boxes(editor).left(4), QString("EZMK"));
        Box(editor, 2)->setText("Q");  // a change by any other means does not stay
        QCOMPARE(Box(editor, 2)->text(), QString("M"));

        auto* window1 = Child<QLineEdit>(editor, "txtInhalt(0)");
        auto* window2 = Child<QLineEdit>(editor, "txtInhalt(1)");
        TypeInto(window1, 'q');
        QCOMPARE(window1->text(), QString("Q"));
        TypeInto(window1, '5');
        // A key that is no letter clears a window box, whereas the wiring boxes ignore such a key.
        QCOMPARE(window1->text(), QString());
        TypeInto(window1, 'q');
        TypeInto(window2, 'q');  // two equal window letters are accepted

        const QString rest = "LGDQVZNTOWYHXUSPAIBRCJ";  // after EKMF, with Z typed at B
        // The order matters: F takes the place of K in box 3 and sets K free, so that K can go
        // into box 1. That in turn frees Z, which the rest of the wiring needs in box 9.
        TypeInto(Box(editor, 3), 'F');
        TypeInto(Box(editor, 1), 'K');
        TypeInto(Box(editor, 1), '\b');
        QCOMPARE(Box(editor, 1)->text(), QString());
        TypeInto(Box(editor, 1), 'K');
        for (int box = 4; box < kLetters - 1; ++box) {
            // Box 4 takes the first letter of rest. OK has to stay off up to box 24, since box 25
            // is still empty.
            TypeInto(Box(editor, box), rest[box - 4].toLatin1());
            QVERIFY(!ok->isEnabled());
        }
        TypeInto(Box(editor, 25), 'J');
        QCOMPARE(Boxes(editor), QString(kRotorIWiring));
        QVERIFY(ok->isEnabled());
        QTest::keyClick(Box(editor, 2), Qt::Key_Backspace);
        QCOMPARE(Box(editor, 2)->text(), QString());
        QVERIFY(!ok->isEnabled());
        TypeInto(Box(editor, 2), 'M');
        QVERIFY(ok->isEnabled());
        TypeInto(window2, '#');
        // The 26 boxes are full again, so this shows that OK also depends on the window letters.
        QVERIFY(!ok->isEnabled());
        SaveShot(editor, "frmNewRotor_typed.png");
    }

    void theRotorEditorSavesAfterAskingBeforeReplacing() {
        Fixture f;
        frmNewRotor& editor = f.RotorEditor();
        // Each key adds a letter not used so far, so none is refused and the boxes end up as rotor
        // I.
        for (int box = 0; box < kLetters; ++box) TypeInto(Box(editor, box), kRotorIWiring[box]);
        TypeInto(Child<QLineEdit>(editor, "txtInhalt(0)"), 'Q');
        TypeInto(Child<QLineEdit>(editor, "txtInhalt(1)"), 'Q');
        const RotorEditorEntry entry = editor.Entry();
        const std::string path = f.Write("mein.rot", "old");
        const QPointer<frmNewRotor> alive(&editor);

        // A cancelled dialog and a refused replacement are tried one after the other. Both must
        // keep the editor open with its letters, so that the user can save under another name.
        f.prompter.FileNames.push_back("");  // cancelled
        Click(editor, "cmdFertig");
        f.prompter.FileNames.push_back(path);
        f.prompter.Answers.push_back(ui::Answer::No);
        Click(editor, "cmdFertig");
        // What the click left for the event loop has run: a close or a deletion would show.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Tested through the QPointer, because the reference would dangle if the editor had been
        // destroyed.
        QVERIFY(!alive.isNull() && alive->isVisible());
        QVERIFY(editor.Entry() == entry);
        QCOMPARE(f.Read("mein.rot"), std::string("old"));
        CheckLastQuestion(f.prompter, kFileExistsQuestion, ui::Answer::No, "Attention");
        QCOMPARE(f.prompter.FileRequests[0].Title, std::string("Save rotor"));

        f.prompter.FileNames.push_back(path);
        f.prompter.Answers.push_back(ui::Answer::Yes);
        Click(editor, "cmdFertig");
        QCOMPARE(f.Read("mein.rot"), std::string(kRotorIFile));
        // Closing and deletion happen later in the event loop, so this waits for them. From here
        // on the editor reference must not be used.
        QTRY_VERIFY_WITH_TIMEOUT(alive.isNull(), kWaitLimitMs);
        QCOMPARE(f.state.Console.Operation, FileOperation::None);
        QCOMPARE(f.Catalogue().CustomRotorLoaded[1], std::int16_t{0});  // a file, not a load
    }

    void reflectorEditorTyping() {
        Fixture f;
        frmNewReflektor& editor = f.ReflectorEditor();
        editor.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&editor, kWaitLimitMs));
        TypeInto(Box(editor, 0), 'A');  // not its own partner
        QCOMPARE(Boxes(editor).left(3), QString("___"));
        // One key fills two boxes: C under A and, as its counterpart, A under C.
        TypeInto(Box(editor, 0), 'c');
        QCOMPARE(Boxes(editor).left(3), QString("C_A"));
        QCOMPARE(editor.focusWidget(), Box(editor, 1));
        struct Discarded {
            int Box;
            char Key;
        };
        // A paired box reacts to nothing but its partner's letter. C is taken, so B cannot have
        // it; A keeps C against another letter, a digit and Backspace, and Backspace does not work
        // from C's side either.
        for (const Discarded d : {Discarded{1, 'C'}, Discarded{0, 'B'}, Discarded{0, '4'},
                                  Discarded{0, '\b'}, Discarded{2, '\b'}}) {
            TypeInto(Box(editor, d.Box), d.Key);
            QCOMPARE(Boxes(editor).left(3), QString("C_A"));
        }
        // Typed at the other end of the pair, which shows that either box can part it and that
        // both are emptied together.
        TypeInto(Box(editor, 2), 'a');  // the partner again parts them
        QCOMPARE(Boxes(editor).left(3), QString("___"));
        QVERIFY(PartnerOf(editor.Pairs(), 0) == std::nullopt);
        QVERIFY(PartnerOf(editor.Pairs(), 2) == std::nullopt);
    }

    // The boxes are read-only, so Qt draws no caret in them: the box that takes the next
    // letter shows itself, empty or filled.
    void theReflectorEditorShowsWhichBoxHasTheFocus() {
        Fixture f;
        frmNewReflektor& editor = f.ReflectorEditor();
        editor.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&editor, kWaitLimitMs));
        TypeInto(Box(editor, 0), 'c');  // fills A and C, the focus goes to B
        // Box 1 is empty and box 2 holds the A paired with C, so both looks are covered. Box 3
        // serves as a place to send the focus while the same box is drawn again without it.
        for (const int box : {1, 2}) {
            Box(editor, box)->setFocus();
            const QImage focused = Box(editor, box)->grab().toImage();
            Box(editor, 3)->setFocus();
            QVERIFY(focused != Box(editor, box)->grab().toImage());
        }
        Box(editor, 2)->setFocus();
        SaveShot(editor, "frmNewReflektor_focus.png");
    }

    void theReflectorEditorSavesReflectorB() {
        Fixture f;
        frmNewReflektor& editor = f.ReflectorEditor();
        auto* ok = Child<QPushButton>(editor, "cmdFertig");
        editor.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&editor, kWaitLimitMs));
        for (const char* pair : kReflectorBPairs) {
            QVERIFY(!ok->isEnabled());
            // The first letter of the pair gives the box number: "VW" goes to box 21 with the key
            // W.
            TypeInto(Box(editor, pair[0] - 'A'), pair[1]);
        }
        QVERIFY(ok->isEnabled());
        // After the pair VW the focus is on W, which is already filled: it moves on by one box and
        // does not search for an empty one.
        QCOMPARE(editor.focusWidget(), Box(editor, 'V' - 'A' + 1));
        QCOMPARE(Boxes(editor), QString("YRUHQSLDPXNGOKMIEBFZCWVJAT"));
        SaveShot(editor, "frmNewReflektor_B.png");
        const QPointer<frmNewReflektor> alive(&editor);
        // The name is new in the folder, so no question about replacing a file comes up and no
        // answer is queued.
        f.prompter.FileNames.push_back(f.Path("b.ref"));
        Click(editor, "cmdFertig");
        QCOMPARE(f.Read("b.ref"), std::string(kReflectorBFile));
        QCOMPARE(f.prompter.FileRequests[0].Title, std::string("Save reflector"));
        QTRY_VERIFY_WITH_TIMEOUT(alive.isNull(), kWaitLimitMs);
    }

    void theRotorDrawFollowsThePoolOneDrawAtATime() {
        Fixture f;
        frmNewRotor& editor = f.RotorEditor();
        auto* random = Child<QPushButton>(editor, "Command1");
        // Each byte keeps the low 8 bits of i * 7, so the 256 entries are all different and the
        // same on each run, which makes the draw repeatable.
        for (int i = 0; i < 256; ++i) f.state.Console.EntropyPool[i] = static_cast<uint8_t>(i * 7);
        // A click that arrives while the draw runs finds the buttons disabled, and even a
        // direct second start changes nothing.
        bool disabledDuringDraw = false;
        // The timer fires inside the draw, because the draw lets events through while it runs. If
        // it did not, disabledDuringDraw would still be false after the click and the check below
        // would fail.
        QTimer::singleShot(0, &editor, [&] {
            disabledDuringDraw = editor.Drawing() && !random->isEnabled() &&
                                 !Child<QPushButton>(editor, "cmdFertig")->isEnabled();
            editor.Command1_Click();
        });
        Click(editor, "Command1");
        QVERIFY(disabledDuringDraw);
        QVERIFY(random->isEnabled());
        for (int round = 0; round < 2; ++round) {
            if (round == 1) {
                f.state.Console.EntropyPool[0] ^= 0x5a;  // the pool stirred in the meantime
                Click(editor, "Command1");
            }
            // A new generator in each round reproduces the draw from the pool alone. Round 0 shows
            // that the second start during the draw left no trace, and round 1 that nothing
            // carries over from the first draw.
            KeystreamGenerator generator;
            RotorEditorEntry expected;
            DrawRandomRotor(expected, generator, f.state.Console.EntropyPool);
            QVERIFY(editor.Entry() == expected);
            QString letters;
            for (const std::string& letter : expected.BoxLetters) letters += letter.c_str();
            QCOMPARE(Boxes(editor), letters);
            const QString w1 = Child<QLineEdit>(editor, "txtInhalt(0)")->text();
            const QString w2 = Child<QLineEdit>(editor, "txtInhalt(1)")->text();
            QCOMPARE(w1.toStdString(), expected.WindowLetters[0]);
            QCOMPARE(w2.toStdString(), expected.WindowLetters[1]);
            // The draw gives two different window letters, although equal ones are accepted when
            // typed.
            QVERIFY(w1 != w2);
            QVERIFY(Child<QPushButton>(editor, "cmdFertig")->isEnabled());
        }
        SaveShot(editor, "frmNewRotor_random.png");
    }

    void theReflectorDrawPairsEveryLetter() {
        Fixture f;
        frmNewReflektor& editor = f.ReflectorEditor();
        // A pool of equal bytes must still give a full set of pairs.
        f.state.Console.EntropyPool.fill(0x33);
        Click(editor, "Random");
        const QString shown = Boxes(editor);
        for (int letter = 0; letter < kLetters; ++letter) {
            // An empty box would show as '_', which lies 30 above 'A' and so fails the range
            // check.
            const int partner = shown[letter].unicode() - 'A';
            QVERIFY(partner >= 0 && partner < kLetters && partner != letter);
            // The partner's box must name this letter in turn, so no letter can belong to two
            // pairs.
            QCOMPARE(shown[partner], QChar('A' + letter));
        }
        KeystreamGenerator generator;
        EditedReflector expected = EmptyEditedReflector();
        DrawRandomReflector(expected, generator, f.state.Console.EntropyPool);
        // The same draw, made directly from the pool with a new generator, must agree with the
        // pairs held by the editor and not just with the letters it shows.
        QVERIFY(editor.Pairs() == expected);
        QVERIFY(Child<QPushButton>(editor, "cmdFertig")->isEnabled());
        SaveShot(editor, "frmNewReflektor_random.png");
    }

  private:
    // Checks what both editors share, as they stand when just opened: OK is the default button but
    // disabled, since nothing has been entered. It is no slot, so QtTest does not run it as a
    // test.
    static void CheckEditorCommon(const QDialog& editor) {
        auto* ok = Child<QPushButton>(editor, "cmdFertig");
        QCOMPARE(ok->text(), QString("&OK"));
        QVERIFY(ok->isDefault());
        QVERIFY(!ok->isEnabled());
        QCOMPARE(Child<QPushButton>(editor, "cmdCancel")->text(), QString("Annuler"));
        // The labels read A..Z from left to right although the last three indexes run back.
        QCOMPARE(Child<QLabel>(editor, "ABC_Reihenfolge(23)")->text(), QString("Z"));
        QCOMPARE(Child<QLabel>(editor, "ABC_Reihenfolge(25)")->text(), QString("X"));
        int lastX = -1;
        for (int letter = 0; letter < kLetters; ++letter) {
            // X, Y and Z have the indexes 25, 24 and 23: for X, 48 - 23 gives 25. The letter boxes
            // are numbered straight through, so box and label numbers part after W.
            const int index = letter < 23 ? letter : 48 - letter;
            auto* label = Child<QLabel>(editor, QStringLiteral("ABC_Reihenfolge(%1)").arg(index));
            QCOMPARE(label->text(), QString(QChar('A' + letter)));
            // Each label must lie to the right of the one before, and the box of the same letter
            // must start at the same x, so that a letter is typed under its own label. Starting
            // from -1 lets the first label sit at 0.
            QVERIFY(label->x() > lastX);
            QCOMPARE(Box(editor, letter)->x(), label->x());
            lastX = label->x();
        }
    }
};

}  // namespace vexmal

// Supplies main with a QApplication, which the widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(vexmal::ComponentWindowsTest)
#include "component_windows_test.moc"
