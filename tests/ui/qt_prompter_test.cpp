/*
 * Checks the real Qt dialogs that QtPrompter opens: French columns in the file list, the filter
 * list, and line breaks in messages. The calls block until their dialog closes, so each test first
 * queues a zero timer whose code runs inside the dialog's own event loop, finds the active modal
 * widget, copies what it needs and closes it. The comparisons come after the call returns, on
 * those copies.
 */
#include "ui/qt_prompter.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <QTreeView>
#include <QtTest>

#include "support/wait_limit.h"
#include "ui/translation.h"

namespace vexmal::ui {

class QtPrompterTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // Qt Test runs this once before the other tests, so the translation is in place when the first
    // dialog is built.
    void initTestCase() { QVERIFY(InstallFrenchTranslation(*QCoreApplication::instance())); }

    // The test runs with an English system locale (see its CMake entry).
    void fileDialogsShowSizesKindsAndDatesInFrench() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QFile file(folder.filePath("texte.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(61, 'A'));
        file.close();
        // Day 5 and month 3 differ, so a date shown month first would not match.
        const QDateTime modified(QDate(2026, 3, 5), QTime(14, 7));
        {
            // The time is set through a second handle after the first is closed, so that writing
            // the text can't change it again.
            QFile touched(folder.filePath("texte.txt"));
            QVERIFY(touched.open(QIODevice::ReadWrite));
            QVERIFY(touched.setFileTime(modified, QFileDevice::FileModificationTime));
        }
        QVERIFY(QDir(folder.path()).mkdir("dossier"));

        QtPrompter prompter;
        FileDialogRequest request;
        request.Title = "Load Plaintext";
        request.Filters = {{"Tous les documents (*.*)", "*.*"}};
        request.InitialDirectory = folder.path().toStdString();
        QMap<QString, QStringList> rows;  // name -> size, kind, date
        QStringList cutHeaders;
        bool everyColumnInView = false;
        // Must be queued before AskOpenFileName, which doesn't return while the dialog is open.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            auto* view = dialog->findChild<QTreeView*>("treeView");
            QVERIFY(view != nullptr);
            QAbstractItemModel* model = view->model();
            // The file list is filled in the background, so the rows may not be there yet; the two
            // expected are the file and the folder.
            QVERIFY(QTest::qWaitFor([&] { return model->rowCount(view->rootIndex()) == 2; },
                                    testing_support::kWaitLimitMs));
            for (int row = 0; row < 2; ++row) {
                QStringList columns;
                // Column 0 is the name, used as the key of the map; columns 1 to 3 follow the
                // order noted at rows.
                for (int column = 1; column < 4; ++column) {
                    columns << model->index(row, column, view->rootIndex()).data().toString();
                }
                rows[model->index(row, 0, view->rootIndex()).data().toString()] = columns;
            }
            QHeaderView* header = view->header();
            // The header's length is the sum of its sections, so fitting in the viewport means no
            // sideways scrolling is needed.
            everyColumnInView = header->length() <= view->viewport()->width();
            for (int column = 0; column < header->count(); ++column) {
                // A section narrower than its hint would cut off its title.
                if (header->sectionSize(column) < header->sectionSizeHint(column)) {
                    cutHeaders << model->headerData(column, Qt::Horizontal).toString();
                }
            }
            QDir().mkpath(VEXMAL_SHOTS_DIR);
            QVERIFY(dialog->grab().save(VEXMAL_SHOTS_DIR "/file_dialog_open.png"));
            dialog->reject();
        });
        // A rejected dialog gives an empty name.
        QCOMPARE(prompter.AskOpenFileName(request), std::string());
        QCOMPARE(rows.value("texte.txt"),
                 QStringList({"61 octets", "document texte brut", "05/03/2026 14:07"}));
        // Index 1 is the kind.
        QCOMPARE(rows.value("dossier").value(1), QString("Dossier"));
        QCOMPARE(cutHeaders, QStringList());
        QVERIFY(everyColumnInView);
    }

    void fileDialogsShowEachFilterOnceWithTheFirstSelected() {
        QtPrompter prompter;
        FileDialogRequest request;
        request.Title = "Save Key";
        // Two descriptions already end in their pattern and must not get it twice; the third has
        // none, so "Sans motif" is expected as "Sans motif (*.txt)".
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
        // Only the carriage return is replaced; the space before it stays.
        QCOMPARE(text, QString("Permutation cyclique \nincorrecte"));
    }
};

}  // namespace vexmal::ui

QTEST_MAIN(vexmal::ui::QtPrompterTest)
#include "qt_prompter_test.moc"
