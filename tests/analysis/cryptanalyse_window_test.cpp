#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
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

    explicit Fixture(const std::string& plain = analysis::testing::kGermanMessage,
                     const analysis::CrackKey& key = kKey) {
        state.Console.CipherRaw = analysis::TextOf(analysis::testing::Encipher(key, plain));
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
    QTextEdit* KeyView() const { return Find<QTextEdit>("lblCle"); }
    QTableWidget* List() const { return Find<QTableWidget>("grdCandidats"); }
    QString Cell(int row, int column) const { return List()->item(row, column)->text(); }
    // A label's text with the French digit groups written with plain spaces.
    QString Shown(const char* label) const {
        return Find<QLabel>(label)->text().replace(QLocale(QLocale::French).groupSeparator(),
                                                   QStringLiteral(" "));
    }
    // The key line as it is copied.
    QString KeyShown() const {
        QGuiApplication::clipboard()->clear();
        KeyView()->selectAll();
        KeyView()->copy();
        KeyView()->moveCursor(QTextCursor::Start);
        return QGuiApplication::clipboard()->text();
    }

    // The wheel order, reflector and rings, so that a search from the cipher text alone ends
    // soon on a slow machine too.
    void GiveWheelsReflectorAndRings() {
        Find<QLineEdit>("txtRotors")->setText("II IV V");
        Find<QComboBox>("cboReflecteur")->setCurrentIndex(1);
        Find<QLineEdit>("txtBagues")->setText("bul");
        Find<QSpinBox>("spnThreads")->setValue(2);
    }
    // Starts a search from the cipher text alone and stops it once it shows a best key.
    void StopWithABestKey() {
        GiveWheelsReflectorAndRings();
        QTest::mouseClick(Button("cmdDemarrer"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!KeyView()->toPlainText().isEmpty(), 120000);
        QTest::mouseClick(Button("cmdArreter"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(Button("cmdDemarrer")->isEnabled(), 60000);
    }
    // Nothing of an earlier search is left to see or to install.
    void ExpectNoResult() const {
        QVERIFY(KeyView()->toPlainText().isEmpty());
        QVERIFY(Find<QPlainTextEdit>("txtClair")->toPlainText().isEmpty());
        QCOMPARE(Progress(), 0);
        QCOMPARE(List()->rowCount(), 0);
        QVERIFY(!Button("cmdInstaller")->isEnabled());
    }
    // The machine holds the key, and the rotor windows show its positions.
    void ExpectInstalled(const analysis::CrackKey& key) const {
        const MachineState& machine = state.Machine;
        QCOMPARE(machine.SlotRotor, key.Rotors);
        QCOMPARE(machine.RingSetting, key.Rings);
        for (RotorSlot slot : kSlotsRightToLeft) {
            QCOMPARE(machine.Position(slot), key.Positions[ControlIndex(slot)]);
            QCOMPARE(
                main.findChild<QLabel*>(QStringLiteral("Rotor_Window(%1)").arg(ControlIndex(slot)))
                    ->text()
                    .trimmed(),
                QString(QChar('A' + key.Positions[ControlIndex(slot)])));
        }
        for (int letter = 0; letter < kLetters; ++letter) {
            QCOMPARE(static_cast<int>(machine.Plugboard[letter]),
                     static_cast<int>(key.Plugs[letter]));
        }
        QVERIFY(prompter.Texts().empty());
    }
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
        QCOMPARE(f.KeyShown().toStdString(), analysis::KeyLine(kKey));
        QVERIFY(f.Find<QPlainTextEdit>("txtClair")->toPlainText().startsWith("ANXDASXOBER"));
        QVERIFY(f.Button("cmdDemarrer")->isEnabled());
        QVERIFY(!f.Button("cmdArreter")->isEnabled());
        QDir().mkpath(VEXMAL_SHOTS_DIR);
        QVERIFY(f.window->grab().save(VEXMAL_SHOTS_DIR "/frmCryptanalyse.png"));

        QTest::mouseClick(f.Button("cmdInstaller"), Qt::LeftButton);
        f.ExpectInstalled(kKey);
    }

    // An M4 message from a crib at its place, the wheels and rings known (the thin wheel's
    // offset and the left rotor's position searched): the key found goes into the main window
    // with its model, from the Enigma I it had.
    void BreaksAnM4KeyAndInstallsItWithItsModel() {
        analysis::CrackKey m4 = analysis::testing::KeyOf(7, 3, 5, ModelReflector::CThin, "DMT",
                                                         "BLA", "AV BS CG DL FU HZ IN KM OW RX");
        m4.Model = MachineModel::M4;
        m4.FourthWheel = kRotorGamma;
        m4.FourthRing = 'C' - 'A';
        m4.FourthPosition = 'R' - 'A';
        Fixture f(analysis::testing::kGermanMessage, m4);
        QVERIFY(f.window != nullptr);
        QComboBox* model = f.Find<QComboBox>("cboModele");
        QCOMPARE(model->currentText(), QStringLiteral("Enigma I"));
        model->setCurrentText(QStringLiteral("M4 (marine, quatre rotors)"));
        QComboBox* reflector = f.Find<QComboBox>("cboReflecteur");
        QCOMPARE(reflector->count(), 3);
        reflector->setCurrentText(QStringLiteral("C mince"));
        QCOMPARE(reflector->currentIndex(), 2);
        f.Find<QLineEdit>("txtRotors")->setText("gamma VII III V");
        f.Find<QLineEdit>("txtBagues")->setText("CDMT");
        const std::string plain =
            analysis::TextOf(analysis::LettersOf(analysis::testing::kGermanMessage));
        f.Find<QLineEdit>("txtCrib")->setText(QString::fromStdString(plain.substr(42, 20)));
        f.Find<QSpinBox>("spnCribAt")->setValue(42);
        f.Find<QSpinBox>("spnThreads")->setValue(2);
        QTest::mouseClick(f.Button("cmdDemarrer"), Qt::LeftButton);
        QVERIFY(!model->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(f.Status(), QStringLiteral("Clé trouvée."), 120000);
        QVERIFY(model->isEnabled());
        const std::optional<analysis::CrackKey> found =
            analysis::KeyFromLine(f.KeyShown().toStdString());
        QVERIFY(found);
        QCOMPARE(found->Model, MachineModel::M4);
        QCOMPARE(analysis::testing::Encipher(*found, plain),
                 analysis::testing::Encipher(m4, plain));
        QDir().mkpath(VEXMAL_SHOTS_DIR);
        QVERIFY(f.window->grab().save(VEXMAL_SHOTS_DIR "/frmCryptanalyse_m4.png"));

        QTest::mouseClick(f.Button("cmdInstaller"), Qt::LeftButton);
        QCOMPARE(f.state.Machine.Model, MachineModel::M4);
        QCOMPARE(CurrentModelKey(f.state.Machine), std::optional(analysis::ModelKeyOf(*found)));
        QVERIFY(f.main.windowTitle().endsWith(QStringLiteral("M4 (marine, quatre rotors)")));
        QVERIFY(f.prompter.Texts().empty());
    }

    // Each model's known parts are read as the command line reads them, and refused with what
    // the model allows.
    void ReadsTheKnownPartsOfTheModelChosen() {
        Fixture f;
        QVERIFY(f.window != nullptr);
        QComboBox* model = f.Find<QComboBox>("cboModele");
        model->setCurrentText(QStringLiteral("M3 (marine)"));
        QCOMPARE(f.Find<QComboBox>("cboReflecteur")->itemText(2), QStringLiteral("C"));
        f.Find<QLineEdit>("txtRotors")->setText("I VI I");
        QTest::mouseClick(f.Button("cmdDemarrer"), Qt::LeftButton);
        QVERIFY2(f.Status().startsWith(QStringLiteral("Rotors : ")), qPrintable(f.Status()));
        f.Find<QLineEdit>("txtRotors")->setText("Beta II IV I");
        QTest::mouseClick(f.Button("cmdDemarrer"), Qt::LeftButton);
        QVERIFY2(f.Status().startsWith(QStringLiteral("Rotors : ")), qPrintable(f.Status()));
        // The M4 takes its thin wheel or the order alone, and four rings.
        model->setCurrentText(QStringLiteral("M4 (marine, quatre rotors)"));
        QCOMPARE(f.Find<QComboBox>("cboReflecteur")->itemText(1), QStringLiteral("B mince"));
        f.Find<QLineEdit>("txtBagues")->setText("AAV");
        QTest::mouseClick(f.Button("cmdDemarrer"), Qt::LeftButton);
        QVERIFY2(f.Status().startsWith(QStringLiteral("Bagues : ")), qPrintable(f.Status()));
        f.Find<QLineEdit>("txtBagues")->setText("AAAV");
        f.Find<QLineEdit>("txtRotors")->setText("VI VII VIII");
        f.Find<QSpinBox>("spnThreads")->setValue(1);
        QTest::mouseClick(f.Button("cmdDemarrer"), Qt::LeftButton);
        QCOMPARE(f.Status(), QStringLiteral("Recherche en cours..."));
        QTest::mouseClick(f.Button("cmdArreter"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(f.Button("cmdDemarrer")->isEnabled(), 60000);
    }

    // The search lists its 20 best keys, best first, as the command line's --candidates does;
    // the row the user picks is the key shown and installed. A crib of ten letters at its place
    // stops the bombe often enough for a full list, soon.
    void ListsTheBestKeysAndInstallsThePickedOne() {
        Fixture f;
        QVERIFY(f.window != nullptr);
        f.GiveWheelsReflectorAndRings();
        const std::string plain =
            analysis::TextOf(analysis::LettersOf(analysis::testing::kGermanMessage));
        f.Find<QLineEdit>("txtCrib")->setText(QString::fromStdString(plain.substr(40, 10)));
        f.Find<QSpinBox>("spnCribAt")->setValue(40);
        QTest::mouseClick(f.Button("cmdDemarrer"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(f.Status(), QStringLiteral("Clé trouvée."), 120000);
        QTableWidget* list = f.List();
        QCOMPARE(list->rowCount(), 20);
        QCOMPARE(f.Cell(0, 4).toStdString(), analysis::KeyLine(kKey));
        QCOMPARE(f.Cell(0, 3).toStdString(), plain.substr(0, 40));
        QStringList keyLines;
        for (int row = 0; row < list->rowCount(); ++row) {
            QCOMPARE(f.Cell(row, 0), QString::number(row + 1));
            if (row > 0) QVERIFY(f.Cell(row - 1, 1).toLong() >= f.Cell(row, 1).toLong());
            QVERIFY2(QRegularExpression(QStringLiteral("^\\d+,\\d{2}$"))
                         .match(f.Cell(row, 2))
                         .hasMatch(),
                     qPrintable(f.Cell(row, 2)));
            QCOMPARE(f.Cell(row, 3).size(), 40);
            QVERIFY(analysis::KeyFromLine(f.Cell(row, 4).toStdString()));
            keyLines << f.Cell(row, 4);
        }
        keyLines.removeDuplicates();
        QCOMPARE(keyLines.size(), 20);
        // Until a pick, the best is the one chosen.
        QCOMPARE(list->selectedItems().front()->row(), 0);
        QCOMPARE(f.Find<QLabel>("lblMeilleure")->text(),
                 QStringLiteral("Meilleure clé jusqu'ici :"));

        const QRect third = list->visualItemRect(list->item(2, 3));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third.center());
        QCOMPARE(f.KeyShown(), f.Cell(2, 4));
        QVERIFY(f.Find<QPlainTextEdit>("txtClair")->toPlainText().startsWith(f.Cell(2, 3)));
        QCOMPARE(f.Find<QLabel>("lblMeilleure")->text(),
                 QStringLiteral("Clé choisie dans la liste :"));
        QDir().mkpath(VEXMAL_SHOTS_DIR);
        QVERIFY(f.window->grab().save(VEXMAL_SHOTS_DIR "/frmCryptanalyse_liste.png"));
        QTest::mouseClick(f.Button("cmdInstaller"), Qt::LeftButton);
        f.ExpectInstalled(*analysis::KeyFromLine(f.Cell(2, 4).toStdString()));
    }

    // Before the start the window shows how big the search the controls ask for is and how
    // long it should take, measured on a moment of that search; for a search it would refuse,
    // why. Nothing of it is a result.
    void ShowsTheSearchSizeAndTimeBeforeTheStart() {
        Fixture f;
        QVERIFY(f.window != nullptr);
        f.Find<QSpinBox>("spnThreads")->setValue(2);
        struct Case {
            const char* Model;
            const char* Rotors;
            const char* Rings;
            const char* Crib;
            const char* Size;
        };
        // 26 units: one left position each. A crib at its place tries each middle and right
        // position with each right ring; the text alone each middle and right position. The
        // M4's reflector unknown: 104 reflectors, its thin wheels at each offset.
        const Case cases[] = {
            {"Enigma I", "II IV V", "", "DXFEINDLICHEXPANZERV",
             "Taille : 26 unités de recherche, 456 976 réglages des rotors en tout."},
            {"Enigma I", "II iv ii", "", "", "Le rotor II est nommé deux fois."},
            {"Enigma I", "II IV V", "bul", "",
             "Taille : 26 unités de recherche, 17 576 réglages des rotors en tout."},
            {"M4 (marine, quatre rotors)", "VII III V", "AAAV", "",
             "Taille : 2 704 unités de recherche, 1 827 904 réglages des rotors en tout."},
        };
        f.Find<QComboBox>("cboReflecteur")->setCurrentIndex(1);
        f.Find<QSpinBox>("spnCribAt")->setValue(40);
        for (const Case& c : cases) {
            f.Find<QComboBox>("cboModele")->setCurrentText(c.Model);
            f.Find<QLineEdit>("txtRotors")->setText(c.Rotors);
            f.Find<QLineEdit>("txtBagues")->setText(c.Rings);
            f.Find<QLineEdit>("txtCrib")->setText(c.Crib);
            QTRY_COMPARE_WITH_TIMEOUT(f.Shown("lblTaille"), QString::fromUtf8(c.Size), 60000);
        }
        const QRegularExpression estimate(QStringLiteral(
            "^Durée prévue avec 2 fils : (moins d'une seconde|environ \\d+:\\d\\d:\\d\\d), "
            "d'après la première seconde de recherche\\.$"));
        QTRY_VERIFY_WITH_TIMEOUT(estimate.match(f.Shown("lblDuree")).hasMatch(), 60000);
        QDir().mkpath(VEXMAL_SHOTS_DIR);
        QVERIFY(f.window->grab().save(VEXMAL_SHOTS_DIR "/frmCryptanalyse_estimation.png"));
        f.ExpectNoResult();
        QVERIFY(f.Status().isEmpty());
        QVERIFY(f.Button("cmdDemarrer")->isEnabled());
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

    // "Arrêter" ends the search with the best key so far; the text and the search buttons
    // stay as they are until then.
    void StoppingShowsTheBestKeySoFar() {
        Fixture f;
        QVERIFY(f.window != nullptr);
        auto* cipher = f.Find<QPlainTextEdit>("txtChiffre");
        f.Find<QSpinBox>("spnThreads")->setValue(2);
        QTest::mouseClick(f.Button("cmdDemarrer"), Qt::LeftButton);
        QVERIFY(cipher->isReadOnly());
        QVERIFY(!f.Button("cmdPanneau")->isEnabled() && !f.Button("cmdFichier")->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!f.KeyView()->toPlainText().isEmpty(), 120000);
        // The list fills while the search runs; its best is the key shown.
        QVERIFY(f.List()->rowCount() >= 1);
        QCOMPARE(f.KeyShown(), f.Cell(0, 4));
        QTest::mouseClick(f.Button("cmdArreter"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(f.Button("cmdDemarrer")->isEnabled(), 60000);
        QVERIFY(f.Progress() < 1000);
        QCOMPARE(f.Status(),
                 QStringLiteral("Recherche arrêtée : voici la meilleure clé jusqu'ici."));
        QVERIFY(f.KeyShown().startsWith(QStringLiteral("--rotors")));
        QVERIFY(f.Button("cmdInstaller")->isEnabled());
        QVERIFY(!cipher->isReadOnly());
        QVERIFY(f.Button("cmdPanneau")->isEnabled() && f.Button("cmdFichier")->isEnabled());
    }

    // A result belongs to its text: another text, typed, taken from the pane or from a .cyp
    // file, or a start that is refused, leaves nothing of it to see or install.
    void ANewTextOrARefusedStartClearsTheResult() {
        Fixture f;
        QVERIFY(f.window != nullptr);
        const std::string message = f.state.Console.CipherRaw;
        f.StopWithABestKey();
        QVERIFY(!f.KeyShown().isEmpty());
        f.Find<QLineEdit>("txtCrib")->setText(QStringLiteral("ABCDEFGHIJKL"));
        f.Find<QSpinBox>("spnCribAt")->setValue(100000);
        QTest::mouseClick(f.Button("cmdDemarrer"), Qt::LeftButton);
        QCOMPARE(f.Status(), QStringLiteral("Le mot probable ne tient pas à cette place."));
        f.ExpectNoResult();
        f.Find<QLineEdit>("txtCrib")->clear();

        f.StopWithABestKey();
        f.state.Console.CipherRaw = "QWERTZUIOPASDFGHJKL";
        QTest::mouseClick(f.Button("cmdPanneau"), Qt::LeftButton);
        QCOMPARE(f.Find<QPlainTextEdit>("txtChiffre")->toPlainText(),
                 QStringLiteral("QWERTZUIOPASDFGHJKL"));
        f.ExpectNoResult();
        QVERIFY(f.Status().isEmpty());

        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString file = folder.filePath(QStringLiteral("message.cyp"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("MNBVC XYLKJ\r\n");
        out.close();
        f.state.Console.CipherRaw = message;
        QTest::mouseClick(f.Button("cmdPanneau"), Qt::LeftButton);
        f.StopWithABestKey();
        f.prompter.FileNames.push_back(file.toStdString());
        QTest::mouseClick(f.Button("cmdFichier"), Qt::LeftButton);
        QCOMPARE(f.prompter.FileRequests.back().Filters.front().Pattern, std::string("*.cyp"));
        QCOMPARE(f.Find<QPlainTextEdit>("txtChiffre")->toPlainText(), QStringLiteral("MNBVCXYLKJ"));
        f.ExpectNoResult();
    }

    // The key line breaks between options only, and copies as the command line takes it.
    void TheKeyLineWrapsBetweenOptions() {
        Fixture f;
        QVERIFY(f.window != nullptr);
        f.StopWithABestKey();
        const QString copied = f.KeyShown();
        QVERIFY(copied.startsWith(QStringLiteral("--rotors \"")));
        QTextDocument* shown = f.KeyView()->document();
        const QSizeF laidOut = shown->size();  // lays the text out at the view's width
        QStringList lines;
        for (QTextBlock block = shown->begin(); block.isValid(); block = block.next()) {
            QTextLayout* layout = block.layout();
            for (int n = 0; n < layout->lineCount(); ++n) {
                const QTextLine line = layout->lineAt(n);
                lines << block.text().mid(line.textStart(), line.textLength()).trimmed();
            }
        }
        // Two lines at most: a key with few cables may fit on one.
        QVERIFY2(!lines.empty() && lines.size() <= 2, qPrintable(lines.join('|')));
        QVERIFY(laidOut.height() <= f.KeyView()->height());
        for (const QString& line : lines) {
            QVERIFY2(line.startsWith(QStringLiteral("-\u2060-\u2060")), qPrintable(line));
        }
        const QString joined = lines.join(' ').remove(QChar(0x2060)).replace(QChar::Nbsp, ' ');
        QCOMPARE(joined, copied);
    }

    // A machine has one rotor of each kind, as the command line says.
    void RefusesARotorNamedTwice() {
        Fixture f;
        QVERIFY(f.window != nullptr);
        f.Find<QLineEdit>("txtRotors")->setText("II iv ii");
        QTest::mouseClick(f.Button("cmdDemarrer"), Qt::LeftButton);
        QCOMPARE(f.Status(), QStringLiteral("Le rotor II est nommé deux fois."));
        QVERIFY(f.Button("cmdDemarrer")->isEnabled());
        QVERIFY(!f.Button("cmdArreter")->isEnabled());
    }

    // Too few letters for the search to single out one key: refused before it starts.
    void RefusesATooShortText() {
        Fixture f;
        QVERIFY(f.window != nullptr);
        f.Find<QPlainTextEdit>("txtChiffre")->setPlainText("HSREL TPUSC TAPIR HGWPR RPMUE HUEQM");
        QTest::mouseClick(f.Button("cmdDemarrer"), Qt::LeftButton);
        QVERIFY(f.Button("cmdDemarrer")->isEnabled());
        QVERIFY(
            f.Status().startsWith(QStringLiteral("Texte trop court pour cette recherche : 30")));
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
