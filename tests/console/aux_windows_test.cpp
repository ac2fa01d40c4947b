/*
 * Opens the small secondary windows one by one and checks their texts, their default button and
 * how they close, then the search for the help document. The windows are built without a parent,
 * and their controls are found by object name, so renaming a control breaks these tests. The part
 * windows share one data-driven test whose rows say which of them Escape closes and which call
 * back on closing.
 */
#include "console/aux_windows.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

#include "console/help_viewer.h"
#include "support/wait_limit.h"

namespace vexmal {

class AuxWindowsTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void requirementsShowTheirTextAndFocusOk() {
        frmRequirements window(nullptr);
        window.show();
        // Focus is given only once the window is on screen, so the check of the OK button at the
        // end has to wait for this.
        QVERIFY(QTest::qWaitForWindowExposed(&window, testing_support::kWaitLimitMs));
        QCOMPARE(window.windowTitle(), QString("Configuration nécessaire"));
        QCOMPARE(window.findChild<QLabel*>("Requirements")->text(),
                 QString("Vous devriez disposer du matériel suivant: \n\n un PC\nune carte "
                         "graphique\n une résolution de 640*480, 800*600 ou 1024*768\n un système "
                         "Microsoft Windows 32 bits (98/2000/XP/Vista)\n\nil se peut qu'avec une "
                         "autre configuration ce logiciel fonctionne quand même, mais avec moins "
                         "d'options"));
        QVERIFY(window.findChild<QPushButton*>("Ok(0)")->hasFocus());
    }

    void aboutHasItsTitlesAndADefaultOk() {
        FrmInfo window(nullptr);
        QCOMPARE(window.windowTitle(), QString("Info"));
        QCOMPARE(window.findChild<QLabel*>("lblTitle")->text(), QString("ENIGMA Vexmal"));
        QCOMPARE(window.findChild<QLabel*>("lblSubtitle")->text(),
                 QString("Chiffrierverfahren der Kodiermaschine Enigma"));
        QVERIFY(window.findChild<QPushButton*>("Befehl1")->isDefault());
        window.show();
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(!window.isVisible());
    }

    void partWindowsAndTheMainWindowsVisibility_data() {
        QTest::addColumn<int>("part");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("showsMain");
        QTest::addColumn<bool>("escapeCloses");
        // The rotor window is the one that ignores Escape, and the entry wheel window is the one
        // that does not call back when it closes.
        QTest::newRow("rotor") << int(MachinePart::Rotor) << "Un rotor" << true << false;
        QTest::newRow("reflector")
            << int(MachinePart::Reflector) << "Un réflecteur" << true << true;
        QTest::newRow("entry") << int(MachinePart::EntryWheel) << "Entrée des rotors" << false
                               << true;
    }
    void partWindowsAndTheMainWindowsVisibility() {
        QFETCH(int, part);
        QFETCH(QString, caption);
        QFETCH(bool, showsMain);
        QFETCH(bool, escapeCloses);
        int shown = 0;
        // The callback only counts, so the last check catches a call that is missing as well as
        // one made twice.
        PartPictureWindow window(static_cast<MachinePart>(part), nullptr, [&] { ++shown; });
        QCOMPARE(window.windowTitle(), caption);
        window.show();
        QTest::keyClick(&window, Qt::Key_Escape);
        QCOMPARE(window.isVisible(), !escapeCloses);
        // A window that ignored Escape is closed by its button, so all rows reach the checks below
        // with a closed window.
        if (window.isVisible()) {
            QTest::mouseClick(window.findChild<QPushButton*>("cmdClose"), Qt::LeftButton);
        }
        QVERIFY(!window.isVisible());
        QCOMPARE(shown, showsMain ? 1 : 0);
    }

    void helpIsFoundBesideTheProgramThenInTheDataFolder() {
        QTemporaryDir program;
        QTemporaryDir data;
        // With both folders empty the result is an empty string, not a path to a file that does
        // not exist.
        QCOMPARE(FindHelpFile(program.path(), data.path()), QString());
        QFile dataHelp(data.filePath(kHelpFileName));
        QVERIFY(dataHelp.open(QIODevice::WriteOnly));
        dataHelp.write(
            "<html><body><h1>Sommaire</h1><a href=\"aide/page.html\">Page</a></body></html>");
        dataHelp.close();
        QCOMPARE(FindHelpFile(program.path(), data.path()), data.filePath(kHelpFileName));
        // Both folders now hold the document, and the one beside the program has to win.
        QFile programHelp(program.filePath(kHelpFileName));
        QVERIFY(programHelp.open(QIODevice::WriteOnly));
        programHelp.write("<html><body><h1>Sommaire ici</h1></body></html>");
        programHelp.close();
        QCOMPARE(FindHelpFile(program.path(), data.path()), program.filePath(kHelpFileName));

        HelpViewer viewer(data.filePath(kHelpFileName), nullptr);
        QVERIFY(viewer.Browser()->toPlainText().contains("Sommaire"));
    }
};

}  // namespace vexmal

QTEST_MAIN(vexmal::AuxWindowsTest)
#include "aux_windows_test.moc"
