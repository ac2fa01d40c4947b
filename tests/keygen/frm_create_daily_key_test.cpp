/*
 * Drives the key creation window with simulated clicks and keys and checks the machine it leaves
 * behind. A slot opens the window through the fixture, chooses a random or a password key and the
 * options, then clicks OK; KeySummary reads the key back from the machine and DialogSummary from
 * the settings dialogs. A random key is made from State.Console.EntropyPool, so a slot that needs
 * a known one fills the pool first. The number box slots cover the import window as well. Deferred
 * deletes have to be flushed before a window can be checked as gone.
 */
#include "keygen/frm_create_daily_key.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

#include "core/codepage.h"
#include "core/keystream.h"
#include "keygen/keygen_window_fixture.h"

namespace vexmal {

using testing::Find;
using testing::KeygenFixture;
using testing_support::KeySummary;

namespace {

// The parts are reflector, rotors from the left, positions, cables and a letter group. Two routes
// lead to this key: an empty password, and a random key drawn while the pool holds
// PasswordKey("").
constexpr const char* kEmptyPasswordKey = "C | II IV I | WIN | AY BO DJ EK GX HN LV PU QT RW | DTX";

// The window belongs to f.Windows. Once ClickOk has run, the owner no longer holds it, so the
// returned reference must not be used after that.
frmCreateDailyKey& OpenCreateKey(KeygenFixture& f) {
    f.Windows.ShowCreateKey();
    return *f.Windows.CreateKeyWindow();
}

// The option is clicked even though typing would select it as well: with an empty password nothing
// is typed, and Random would stay selected.
void UsePassword(frmCreateDailyKey& window, const QString& password) {
    QTest::mouseClick(Find<QRadioButton>(window, "Password"), Qt::LeftButton);
    QLineEdit* pass = Find<QLineEdit>(window, "Pass");
    pass->setFocus();
    testing::TypeKeys(*pass, password);
}

// Clicks the box itself: a check box takes clicks on its box and caption only.
void Tick(QCheckBox* box) {
    // Without a point mouseClick aims at the widget's centre, which in a wide check box can lie to
    // the right of the caption, where a click has no effect.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

// The click runs the whole creation. FlushDeletes then lets the closed window's deferred deletion
// happen, so that CreateKeyWindow() is null for the checks that follow.
void ClickOk(frmCreateDailyKey& window) {
    QTest::mouseClick(Find<QPushButton>(window, "OKButton"), Qt::LeftButton);
    testing::FlushDeletes();
}

// One creation from a password through a freshly opened window.
void CreateFromPassword(KeygenFixture& f, const QString& password) {
    frmCreateDailyKey& window = OpenCreateKey(f);
    UsePassword(window, password);
    ClickOk(window);
}

// The order matters: ShowR is disabled until CreateR is ticked, so a click on it before that would
// be lost.
void TickComponents(frmCreateDailyKey& window, const QString& notches, bool showResult) {
    Tick(Find<QCheckBox>(window, "CreateR"));
    testing::TypeIntoCombo(*Find<QComboBox>(window, "Notch"), notches);
    if (showResult) Tick(Find<QCheckBox>(window, "ShowR"));
}

QString LabelText(const QWidget& window, const char* name) {
    return Find<QLabel>(window, name)->text();
}

// The table of a number combo box test: which window, which box, what is typed, what it shows.
void NumberComboColumns() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
}
// The row's name is built from its values, for example "create Notch '3'", so a failure names the
// window, the box and the typed text.
void NumberComboRow(const char* window, const char* combo, const char* typed, const char* shown) {
    QTest::addRow("%s %s '%s'", window, combo, typed) << window << combo << typed << shown;
}

// Opens "create" (key creation) or "import" (key-table import).
QWidget& OpenKeygenWindow(KeygenFixture& f, const QString& window) {
    // Any name other than "create" leads to the import window, so a misspelt row would open that
    // one.
    if (window == "create") {
        f.Windows.ShowCreateKey();
        return *f.Windows.CreateKeyWindow();
    }
    f.Windows.ShowImportKey();
    return *f.Windows.ImportKeyWindow();
}

// The box lives inside a window owned by the fixture, so the pointer is good only while f and that
// window exist.
QComboBox* OpenNumberCombo(KeygenFixture& f, const QString& window, const QString& combo) {
    return Find<QComboBox>(OpenKeygenWindow(f, window), combo);
}

}  // namespace

// A slot whose name ends in _data fills the table for the slot of the same name without the
// ending, which then runs once for each row. Each test slot builds its own fixture, so machine,
// pool and counters start afresh, for each row too.
class FrmCreateDailyKeyTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void opensWithTheDefaultsAndMasksThePassword() {
        KeygenFixture f;
        frmCreateDailyKey& window = OpenCreateKey(f);
        QVERIFY(QApplication::overrideCursor() == nullptr);  // the hourglass is gone again
        testing::ShowAndWait(window);
        testing::SaveShot(window, "frmCreateDailyKey");
        QCOMPARE(window.windowTitle(), QStringLiteral("Enigma - Suppléments"));
        QVERIFY(Find<QLabel>(window, QStringLiteral("ÜberPlaintext")) != nullptr);
        QVERIFY(Find<QRadioButton>(window, "Random")->isChecked());
        QVERIFY(Find<QCheckBox>(window, "RotorPos")->isChecked());
        QCOMPARE(Find<QComboBox>(window, "Plugboard")->currentText(), QString("10"));
        // Fifteen entries are what a list from -1 to 13 comes to.
        QCOMPARE(Find<QComboBox>(window, "Plugboard")->count(), 15);
        QCOMPARE(Find<QComboBox>(window, "Notch")->currentText(), QString("1"));
        QVERIFY(!Find<QCheckBox>(window, "CreateR")->isChecked());
        QVERIFY(!Find<QCheckBox>(window, "ShowR")->isEnabled());

        // Only characters of the Windows-1252 code page get into the box.
        QLineEdit* pass = Find<QLineEdit>(window, "Pass");
        QCOMPARE(pass->echoMode(), QLineEdit::Password);
        pass->setFocus();
        // Two of the six characters are outside the code page. They are dropped one at a time, so
        // the b typed after the first of them still arrives and four characters remain.
        testing::TypeKeys(*pass, QStringLiteral("aé€Ωb中"));
        QCOMPARE(pass->text(), QStringLiteral("aé€b"));
    }

    void createsTheKnownKeyFromAnEmptyPassword() {
        KeygenFixture f;
        // An earlier cable and custom reflector choice, which the new key replaces.
        RecordCable(f.State.Machine, LetterToIndex("Z"), LetterToIndex("C"));
        f.Settings.SelectReflectorChoice(ModelReflector::B);
        CreateFromPassword(f, "");

        QCOMPARE(KeySummary(f.State.Machine), std::string(kEmptyPasswordKey));
        // The settings dialogs take over the new key as well, but they are only filled in and stay
        // hidden.
        QCOMPARE(f.DialogSummary(), std::string("C | II IV I | WIN"));
        QVERIFY(!f.Settings.SelectRotorsWindow()->isVisible());
        QVERIFY(!f.Settings.SelectReflektorWindow()->isVisible());
        QVERIFY(f.Windows.CreateKeyWindow() == nullptr);
        QVERIFY(f.Windows.ResultWindow() == nullptr);
        // The main window has to come back exactly once. The positions may be shown more than once
        // on the way, so that check sets only a lower limit.
        QCOMPARE(f.MainWindowShown, 1);
        QVERIFY(f.PositionsShown >= 1);
        QVERIFY(f.Prompt.Log.empty());
    }

    void showsTheCreatedComponents() {
        KeygenFixture f;
        frmCreateDailyKey& window = OpenCreateKey(f);
        // The password is selected and left empty, so that the result can be held against
        // kEmptyPasswordKey.
        QTest::mouseClick(Find<QRadioButton>(window, "Password"), Qt::LeftButton);
        TickComponents(window, "2", true);
        ClickOk(window);

        frmResult* result = f.Windows.ResultWindow();
        QVERIFY(result != nullptr && result->isVisible());
        QCOMPARE(result->windowTitle(), QStringLiteral("Création des rotors et du réflecteur"));
        QCOMPARE(LabelText(*result, "Z1"), QString("QXRSKFLYBACZDUTHONIGEMWJVP"));
        QCOMPARE(LabelText(*result, "N1"), QString("G,Z"));
        QCOMPARE(LabelText(*result, "Z2"), QString("YWPDGIASBHFJTZUVXCMRKONQEL"));
        QCOMPARE(LabelText(*result, "N2"), QString("V,D"));
        QCOMPARE(LabelText(*result, "Z3"), QString("XNZEWMLHQIGYDRBJPFAUVSOCKT"));
        QCOMPARE(LabelText(*result, "N3"), QString("H,P"));
        QCOMPARE(LabelText(*result, "R1"), QString("QVMXNTIYGROUCEKSAJPFLBZDHW"));
        testing::SaveShot(*result, "frmResult");

        // Compared with kEmptyPasswordKey only the component names differ. Positions, cables and
        // the letter group are the same, so drawing components must not disturb the draws for the
        // rest of the key.
        QCOMPARE(KeySummary(f.State.Machine),
                 std::string("P | P2 P3 P1 | WIN | AY BO DJ EK GX HN LV PU QT RW | DTX"));
        QCOMPARE(f.DialogSummary(), std::string("P | P2 P3 P1 | WIN"));
        for (int n = 1; n <= kCustomRotorCount; ++n) {
            QCOMPARE(f.State.Machine.Catalogue.CustomRotorLoaded[n], std::int16_t{1});
        }

        // A later creation fills the same window with its own components.
        frmCreateDailyKey& again = OpenCreateKey(f);
        UsePassword(again, "autre");
        TickComponents(again, "1", true);
        ClickOk(again);
        // The pointers are compared: the result window left open is used again, and no second one
        // is made.
        QCOMPARE(f.Windows.ResultWindow(), result);
        const ComponentCatalogue& catalogue = f.State.Machine.Catalogue;
        for (int n = 1; n <= kCustomRotorCount; ++n) {
            const QString name = QStringLiteral("Z%1").arg(n);
            // Expected texts come from the catalogue the machine now uses, so what is shown cannot
            // drift from what is stored. WiringFromDisplacements turns the stored displacements
            // back into the letters of the label.
            QCOMPARE(Find<QLabel>(*result, name)->text().toStdString(),
                     WiringFromDisplacements(catalogue.CustomRotors[n].Forward));
            QCOMPARE(Find<QLabel>(*result, QStringLiteral("N%1").arg(n))->text().toStdString(),
                     catalogue.CustomRotors[n].Notch1);
        }
        // Rules out that the loop above passed only because the second creation had changed
        // nothing.
        QVERIFY(LabelText(*result, "Z1") != QString("QXRSKFLYBACZDUTHONIGEMWJVP"));

        QTest::mouseClick(Find<QPushButton>(*result, "Command1"), Qt::LeftButton);
        testing::FlushDeletes();
        QVERIFY(f.Windows.ResultWindow() == nullptr);
    }

    void aPasswordGivesTheSameKeyEveryTimeAndLeavesThePoolAlone() {
        KeygenFixture f;
        KeyBytes pool{};
        // Gives the pool a pattern in which a changed or moved byte shows. Entry 0 is 3, entry 1
        // is 10, and entry 37 comes to 262, which the cast stores as 6. Since 7 is odd, the 256
        // values all differ.
        for (int i = 0; i < 256; ++i) pool[i] = static_cast<std::uint8_t>(i * 7 + 3);
        f.State.Console.EntropyPool = pool;
        f.State.Console.EntropyIndex = 42;
        const QString password = QStringLiteral("Clé du jour");

        // Returns the key and a copy of the catalogue. The copy is needed because the next
        // creation overwrites the catalogue in the machine.
        const auto createWithComponents = [&f](const QString& text) {
            frmCreateDailyKey& window = OpenCreateKey(f);
            UsePassword(window, text);
            TickComponents(window, "2", false);
            ClickOk(window);
            return std::make_pair(KeySummary(f.State.Machine), f.State.Machine.Catalogue);
        };
        const auto first = createWithComponents(password);
        // Moves the rotors away from where the first creation left them, so the second one has to
        // set the positions again for the summaries to agree.
        testing_support::SetPositions(f.State.Machine, "QQQ");
        const auto second = createWithComponents(password);
        QCOMPARE(second.first, first.first);
        QVERIFY(second.second == first.second);
        QVERIFY(f.State.Console.EntropyPool == pool);
        QCOMPARE(f.State.Console.EntropyIndex, std::uint8_t{42});

        // Only the case of the last letter differs, so upper and lower case must lead to different
        // keys.
        QVERIFY(createWithComponents(QStringLiteral("Clé du jouR")).first != first.first);

        // A random key is the key of whatever password spells the pool: here the same text,
        // which also shows the password reaching the generator as Windows-1252 bytes.
        f.State.Console.EntropyPool = PasswordKey(Utf8ToCp1252(password.toStdString()));
        // A freshly opened window has Random selected, so no option is clicked. The notch count
        // must be the same as before, or the drawn components could not match.
        frmCreateDailyKey& window = OpenCreateKey(f);
        TickComponents(window, "2", false);
        ClickOk(window);
        QCOMPARE(KeySummary(f.State.Machine), first.first);
        QVERIFY(f.State.Machine.Catalogue == first.second);
    }

    void okDoesNotStartASecondCreationWhileOneRuns() {
        KeygenFixture f;
        // With this pool the random creation gives kEmptyPasswordKey, a result known in advance.
        f.State.Console.EntropyPool = PasswordKey("");
        frmCreateDailyKey& window = OpenCreateKey(f);
        // A QPointer becomes null when the button is destroyed, so the callback can test it before
        // clicking.
        QPointer<QPushButton> ok = Find<QPushButton>(window, "OKButton");
        // While the first creation ends, the pool changes and OK is clicked again.
        bool clickedAgain = false;
        f.OnMainWindowShown = [&f, ok, &clickedAgain] {
            // The callback runs again if the main window is shown again. The flag is set before
            // the click, so a nested call returns at once and the clicks cannot repeat without
            // end.
            if (clickedAgain || !ok) return;
            clickedAgain = true;
            // A second creation would draw from these changed bytes and leave another key, which
            // the summary check below would show.
            f.State.Console.EntropyPool.fill(0x5a);
            ok->click();
        };
        ClickOk(window);
        QVERIFY(clickedAgain);
        QCOMPARE(KeySummary(f.State.Machine), std::string(kEmptyPasswordKey));
        QCOMPARE(f.MainWindowShown, 1);
    }

    void showResultFollowsCreateR() {
        KeygenFixture f;
        frmCreateDailyKey& window = OpenCreateKey(f);
        QCheckBox* createR = Find<QCheckBox>(window, "CreateR");
        QCheckBox* showR = Find<QCheckBox>(window, "ShowR");
        Tick(createR);
        QVERIFY(showR->isEnabled());
        Tick(showR);
        QVERIFY(showR->isChecked());
        // Unticking CreateR disables ShowR and also clears its tick. Ticking CreateR once more
        // enables ShowR again but does not bring the tick back.
        Tick(createR);
        QVERIFY(!showR->isEnabled());
        QVERIFY(!showR->isChecked());
        Tick(createR);
        QVERIFY(showR->isEnabled());
        QVERIFY(!showR->isChecked());
    }

    // A text that fails its rule gives way to the box's default, 10 for Plugboard and 1 for the
    // other boxes. A text that passes is kept character for character: "05" is not shortened to
    // "5", and "5a" keeps its letter.
    void numberCombosResetWhatIsTyped_data() {
        NumberComboColumns();
        const auto row = NumberComboRow;
        row("create", "Plugboard", "0", "10");  // once the editing ends
        row("create", "Plugboard", "05", "05");
        row("create", "Plugboard", "-1", "10");
        row("create", "Plugboard", "14", "10");
        row("create", "Plugboard", "x", "10");
        row("create", "Plugboard", "13", "13");
        row("create", "Plugboard", "5a", "5a");
        row("create", "Notch", "0", "1");
        row("create", "Notch", "3", "1");
        row("create", "Notch", "x", "1");
        row("create", "Notch", "2", "2");
        row("create", "Notch", "02", "02");
        row("import", "Day", "32", "1");
        row("import", "Day", "0", "1");
        row("import", "Day", "31", "31");
        row("import", "Day", "05", "05");
        row("import", "Day", "1a", "1a");
        row("import", "RotorPos", "5", "1");
        row("import", "RotorPos", "-", "1");
        row("import", "RotorPos", "4", "4");
        row("import", "RotorPos", "0", "1");  // one character: no second digit can follow
    }
    void numberCombosResetWhatIsTyped() {
        QFETCH(QString, window);
        QFETCH(QString, combo);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        KeygenFixture f;
        QComboBox* box = OpenNumberCombo(f, window, combo);
        testing::TypeIntoCombo(*box, typed);
        // The comparison has to wait for the end of editing: a lone "0" is left alone while a
        // second digit could still follow, and is reset only here.
        testing::FinishTyping(*box);
        QCOMPARE(box->currentText(), shown);
    }

    // A user erases the box with backspace and types the number; an empty box left as it is
    // takes the default again.
    void aNumberTypedIntoAnErasedBoxIsThatNumber_data() {
        NumberComboColumns();
        const auto row = NumberComboRow;
        row("create", "Plugboard", "7", "7");
        row("create", "Plugboard", "05", "05");
        row("create", "Plugboard", "", "10");
        row("create", "Notch", "2", "2");
        row("import", "Day", "5", "5");
        row("import", "Day", "", "1");
        row("import", "RotorPos", "3", "3");
    }
    void aNumberTypedIntoAnErasedBoxIsThatNumber() {
        QFETCH(QString, window);
        QFETCH(QString, combo);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        KeygenFixture f;
        QComboBox* box = OpenNumberCombo(f, window, combo);
        QLineEdit* edit = box->lineEdit();
        edit->setFocus();
        // Puts the cursor behind the last character without selecting anything, so that one
        // Backspace removes one character.
        edit->end(false);
        // The box is emptied key by key so that it passes through the shorter texts, as it does
        // for a user: "10" becomes "1" and then nothing. The length is read once, before the text
        // starts to shrink.
        for (qsizetype n = edit->text().size(); n > 0; --n) {
            QTest::keyClick(edit, Qt::Key_Backspace);
        }
        testing::TypeKeys(*edit, typed);
        // While the editing goes on an emptied box must stay empty. A default filled in at this
        // point would run together with the digits typed next.
        QCOMPARE(box->currentText(), typed.isEmpty() ? QString() : shown);
        testing::FinishTyping(*box);
        QCOMPARE(box->currentText(), shown);
    }

    void aCableCountTypedWithItsLeadingZeroIsThatCount() {
        KeygenFixture f;
        frmCreateDailyKey& window = OpenCreateKey(f);
        testing::TypeIntoCombo(*Find<QComboBox>(window, "Plugboard"), "05");
        ClickOk(window);
        int cables = 0;
        // PlugPairs also holds entries that are not in use, so the pairs in use are counted.
        for (const PlugPair& pair : f.State.Machine.PlugPairs) cables += pair.InUse() ? 1 : 0;
        QCOMPARE(cables, 5);
    }

    void typingAPasswordChoosesThePasswordKey() {
        KeygenFixture typed;
        frmCreateDailyKey& window = OpenCreateKey(typed);
        QLineEdit* pass = Find<QLineEdit>(window, "Pass");
        pass->setFocus();
        testing::TypeKeys(*pass, "notre phrase");  // "Aléatoire" still selected
        QVERIFY(Find<QRadioButton>(window, "Password")->isChecked());
        ClickOk(window);
        // The second fixture clicks the Password option itself. Equal keys show that typing alone
        // led to the same creation, beyond the option button merely looking selected.
        KeygenFixture chosen;
        CreateFromPassword(chosen, "notre phrase");
        QCOMPARE(KeySummary(typed.State.Machine), KeySummary(chosen.State.Machine));
    }

    // A click on the caption beside a box ticks it, as a click on the box does.
    void aClickOnACheckBoxCaptionTicksIt_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("box");
        // In the import window the caption is a label separate from its box. In the other two rows
        // the caption is part of the check box, so both columns name the same widget.
        QTest::newRow("import personal files") << "import"
                                               << "Label4"
                                               << "Import";
        QTest::newRow("rotor positions") << "create"
                                         << "RotorPos"
                                         << "RotorPos";
        QTest::newRow("components") << "create"
                                    << "CreateR"
                                    << "CreateR";
    }
    void aClickOnACheckBoxCaptionTicksIt() {
        QFETCH(QString, window);
        QFETCH(QString, caption);
        QFETCH(QString, box);
        KeygenFixture f;
        QWidget* host = &OpenKeygenWindow(f, window);
        auto* captionWidget = Find<QWidget>(*host, caption);
        QCheckBox* checkBox = Find<QCheckBox>(*host, box);
        const bool before = checkBox->isChecked();
        // A sixth of the width from the left and halfway down, so that the click meets the words
        // and not the empty space behind them.
        const QPoint onText(captionWidget->width() / 6, captionWidget->height() / 2);
        QTest::mouseClick(captionWidget, Qt::LeftButton, {}, onText);
        QCOMPARE(checkBox->isChecked(), !before);
        // The second click shows that the caption toggles the box, where a single click could not
        // tell toggling from setting.
        QTest::mouseClick(captionWidget, Qt::LeftButton, {}, onText);
        QCOMPARE(checkBox->isChecked(), before);
    }

    void cableCountsPickedFromTheListAreKept() {
        KeygenFixture f;
        RecordCable(f.State.Machine, LetterToIndex("A"), LetterToIndex("B"));
        frmCreateDailyKey& window = OpenCreateKey(f);
        QComboBox* plugboard = Find<QComboBox>(window, "Plugboard");
        testing::PickFromList(*plugboard, "-1");
        QCOMPARE(plugboard->currentText(), QString("-1"));
        // A "0" picked from the list stays, while a typed "0" turns into 10 when the editing ends.
        // The reset rules must therefore not be applied to picked entries.
        testing::PickFromList(*plugboard, "0");
        QCOMPARE(plugboard->currentText(), QString("0"));
        ClickOk(window);
        // No cable at all, whatever the board held before.
        for (const PlugPair& pair : f.State.Machine.PlugPairs) QVERIFY(!pair.InUse());
        // A letter without a cable maps to itself, so an empty board is the identity. This checks
        // the letter table as well as the list of pairs.
        for (int i = 0; i < kLetters; ++i) QCOMPARE(f.State.Machine.Plugboard[i], LetterIndex(i));
    }

    void cancelChangesNothing() {
        KeygenFixture f;
        RecordCable(f.State.Machine, LetterToIndex("A"), LetterToIndex("B"));
        const std::string before = KeySummary(f.State.Machine);
        frmCreateDailyKey& window = OpenCreateKey(f);
        // Selecting and typing a password gives Cancel something to discard.
        UsePassword(window, "x");
        QTest::mouseClick(Find<QPushButton>(window, "CancelButton"), Qt::LeftButton);
        testing::FlushDeletes();
        QVERIFY(f.Windows.CreateKeyWindow() == nullptr);
        QCOMPARE(KeySummary(f.State.Machine), before);
        QCOMPARE(f.MainWindowShown, 1);
        // A creation fills in the settings dialogs, so a null pointer here shows that Cancel did
        // not get as far as making them.
        QVERIFY(f.Settings.SelectRotorsWindow() == nullptr);
    }
};

// The caller owns the returned object and needs only its QObject side to run the slots.
std::unique_ptr<QObject> MakeFrmCreateDailyKeyTest() {
    return std::make_unique<FrmCreateDailyKeyTest>();
}

}  // namespace vexmal

#include "frm_create_daily_key_test.moc"
