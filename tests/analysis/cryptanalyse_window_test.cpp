#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include "analysis_fixtures.h"
#include "console/frm_enigma.h"
#include "state/program_state.h"
#include "support/scripted_prompter.h"

namespace vexmal {
namespace {

const analysis::CrackKey kKey = analysis::testing::KeyOf(2, 4, 5, ModelReflector::B, "BUL", "BLA",
                                                         "AV BS CG DL FU HZ IN KM OW RX");

// The main window with the cipher pane holding the message, and the analysis window opened
// from its menu.
struct Fixture {
    ProgramState state;
    testing_support::ScriptedPrompter prompter;
    frmEnigma main{ui::AppContext{state, prompter}};
    QDialog* window = nullptr;

    explicit Fixture(const std::string& plain = analysis::testing::kGermanMessage) {
        state.Console.CipherRaw = analysis::TextOf(analysis::testing::Encipher(kKey, plain));
        main.show();
        QAction* menu = main.findChild<QAction*>("mnuCryptanalyse");
        if (menu == nullptr) return;
        menu->trigger();
        window = main.findChild<QDialog*>("frmCryptanalyse");
    }
    template <typename Widget>
    Widget* Find(const char* name) const {
        return window->findChild<Widget*>(name);
    }
    QPushButton* Button(const char* name) const { return Find<QPushButton>(name); }
    int Progress() const { return Find<QProgressBar>("prgRecherche")->value(); }
    QString Status() const { return Find<QLabel>("lblEtat")->text(); }
};

class CryptanalyseWindowTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    // A crib break from the cipher pane: the best key shows while the search runs, and
    // "Installer cette clé" puts it into the machine and the rotor windows.
    void CribBreakInstallsTheKey() {
        Fixture f;
        QVERIFY(f.window != nullptr);
        QVERIFY(f.window->isVisible());
        QCOMPARE(f.Find<QPlainTextEdit>("txtChiffre")->toPlainText().toStdString(),
                 f.state.Console.CipherRaw);
        QVERIFY(!f.Button("cmdInstaller")->isEnabled());
        f.Find<QLineEdit>("txtRotors")->setText("II IV V");
        f.Find<QComboBox>("cboReflecteur")->setCurrentIndex(1);
        f.Find<QLineEdit>("txtBagues")->setText("bul");
        const std::string plain =
            analysis::TextOf(analysis::LettersOf(analysis::testing::kGermanMessage));
        f.Find<QLineEdit>("txtCrib")->setText(QString::fromStdString(plain.substr(40, 20)));
        f.Find<QSpinBox>("spnCribAt")->setValue(40);
        f.Find<QSpinBox>("spnThreads")->setValue(2);
        QTest::mouseClick(f.Button("cmdDemarrer"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(f.Status(), QStringLiteral("Clé trouvée."), 120000);
        QCOMPARE(f.Progress(), 1000);
        QCOMPARE(f.Find<QLabel>("lblCle")->text().toStdString(), analysis::KeyLine(kKey));
        QVERIFY(f.Find<QPlainTextEdit>("txtClair")->toPlainText().startsWith("ANXDASXOBER"));
        QVERIFY(f.Button("cmdDemarrer")->isEnabled());
        QVERIFY(!f.Button("cmdArreter")->isEnabled());
        QDir().mkpath(VEXMAL_SHOTS_DIR);
        QVERIFY(f.window->grab().save(VEXMAL_SHOTS_DIR "/frmCryptanalyse.png"));

        QTest::mouseClick(f.Button("cmdInstaller"), Qt::LeftButton);
        const MachineState& machine = f.state.Machine;
        QCOMPARE(machine.SlotRotor, kKey.Rotors);
        QCOMPARE(machine.RingSetting, kKey.Rings);
        for (RotorSlot slot : kSlotsRightToLeft) {
            QCOMPARE(machine.Position(slot), kKey.Positions[ControlIndex(slot)]);
        }
        for (int letter = 0; letter < kLetters; ++letter) {
            QCOMPARE(static_cast<int>(machine.Plugboard[letter]),
                     static_cast<int>(kKey.Plugs[letter]));
        }
        QCOMPARE(f.main.findChild<QLabel*>("Rotor_Window(2)")->text().trimmed(),
                 QStringLiteral("B"));
        QCOMPARE(f.main.findChild<QLabel*>("Rotor_Window(0)")->text().trimmed(),
                 QStringLiteral("A"));
        QVERIFY(f.prompter.Texts().empty());
    }

    // The whole search from the cipher text alone runs far longer than this test: the bar
    // moves while the window answers, and "Arrêter" ends the search.
    void StopsALongSearch() {
        Fixture f;
        QVERIFY(f.window != nullptr);
        f.Find<QSpinBox>("spnThreads")->setValue(2);
        QTest::mouseClick(f.Button("cmdDemarrer"), Qt::LeftButton);
        QVERIFY(!f.Button("cmdDemarrer")->isEnabled());
        QVERIFY(f.Button("cmdArreter")->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(f.Progress() > 0, 120000);
        QVERIFY(!f.Find<QLabel>("lblReste")->text().isEmpty());
        QTest::mouseClick(f.Button("cmdArreter"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(f.Button("cmdDemarrer")->isEnabled(), 60000);
        QVERIFY(f.Progress() < 1000);
        QVERIFY(!f.Status().isEmpty());
    }

    void RefusesUnreadableKnownParts() {
        Fixture f;
        QVERIFY(f.window != nullptr);
        f.Find<QLineEdit>("txtRotors")->setText("II VI V");
        QTest::mouseClick(f.Button("cmdDemarrer"), Qt::LeftButton);
        QVERIFY(f.Button("cmdDemarrer")->isEnabled());
        QVERIFY(f.Status().contains(QStringLiteral("trois noms I à V")));
    }
};

}  // namespace
}  // namespace vexmal

QTEST_MAIN(vexmal::CryptanalyseWindowTest)
#include "cryptanalyse_window_test.moc"
