/*
 * Checks that Qt's own standard buttons appear in French once the translation is installed. It
 * reads the captions from real message boxes and file dialogs.
 */
#include "ui/translation.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

namespace vexmal {

class TranslationTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // QTest calls initTestCase once before the other slots, so the translation is in place when
    // their dialogs are built.
    void initTestCase() { QVERIFY(ui::InstallFrenchTranslation(*QCoreApplication::instance())); }

    void questionsAnswerOuiOrNon() {
        QMessageBox box(QMessageBox::Warning, "Simulateur Enigma", "Changer quand même ?",
                        QMessageBox::Yes | QMessageBox::No);
        // The ampersand only marks the keyboard mnemonic, so it is removed before comparing.
        QCOMPARE(box.button(QMessageBox::Yes)->text().remove('&'), QString("Oui"));
        QCOMPARE(box.button(QMessageBox::No)->text().remove('&'), QString("Non"));
    }

    void fileDialogsSpeakFrench_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("accept");
        QTest::newRow("open") << int(QFileDialog::AcceptOpen) << "Ouvrir";
        QTest::newRow("save") << int(QFileDialog::AcceptSave) << "Enregistrer";
    }
    void fileDialogsSpeakFrench() {
        QFETCH(int, mode);
        QFETCH(QString, accept);
        QFileDialog dialog(nullptr, "Load additional rotor", QDir::tempPath());
        // A native dialog has no Qt button box to search, so Qt must draw this one itself.
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        dialog.setAcceptMode(static_cast<QFileDialog::AcceptMode>(mode));
        dialog.show();
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        QVERIFY(buttons != nullptr);
        QStringList captions;
        for (QAbstractButton* button : buttons->buttons()) captions << button->text().remove('&');
        // Button order depends on the platform; sorted, Annuler comes before both Enregistrer and
        // Ouvrir.
        captions.sort();
        QCOMPARE(captions, QStringList({"Annuler", accept}));
    }
};

}  // namespace vexmal

QTEST_MAIN(vexmal::TranslationTest)
#include "translation_test.moc"
