#include <QFileDialog>
#include <QMessageBox>
#include <QtTest>

#include "ui/qt_prompter.h"

namespace vexmal::ui {

class QtPrompterTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fileDialogsShowEachFilterOnceWithTheFirstSelected() {
        QtPrompter prompter;
        FileDialogRequest request;
        request.Title = "Save Key";
        request.Filters = {{"Simulateur Vexmal clé complète (*.vmk)", "*.vmk"},
                           {"Enigma T (*.tir)", "*.tir"},
                           {"Sans motif", "*.txt"}};
        request.DefaultExtension = "vmk";
        request.InitialDirectory = QDir::tempPath().toStdString();
        QStringList shown;
        QString selected;
        QString title;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            shown = dialog->nameFilters();
            selected = dialog->selectedNameFilter();
            title = dialog->windowTitle();
            dialog->reject();
        });
        QCOMPARE(prompter.AskSaveFileName(request), std::string());
        QCOMPARE(title, QString("Save Key"));
        QCOMPARE(shown, QStringList({"Simulateur Vexmal clé complète (*.vmk)", "Enigma T (*.tir)",
                                     "Sans motif (*.txt)"}));
        QCOMPARE(selected, shown.front());
    }

    void aCarriageReturnBreaksTheMessageLine() {
        QtPrompter prompter;
        QString text;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box != nullptr);
            text = box->text();
            box->accept();
        });
        prompter.ShowMessage("Permutation cyclique \rincorrecte", MessageIcon::None, {});
        QCOMPARE(text, QString("Permutation cyclique \nincorrecte"));
    }
};

}  // namespace vexmal::ui

QTEST_MAIN(vexmal::ui::QtPrompterTest)
#include "qt_prompter_test.moc"
