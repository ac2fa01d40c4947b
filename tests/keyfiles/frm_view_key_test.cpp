#include "keyfiles/frm_view_key.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "key_window_support.h"
#include "keyfiles/key_file_commands.h"
#include "settings/settings_windows.h"
#include "settings/window_test_support.h"

namespace vexmal {

using namespace keyfiles_testing;
using testing::Find;
using testing_support::SetPositions;
using testing_support::StartedMachine;

namespace {

const QStringList kValueLabels{"W1",       "Z1",        "W2",     "Z2",   "W3",   "Z3",   "Zr",
                               "Position", "Reflector", "Rotors", "Ring", "Plug", "PlugN"};

// The value labels' texts by name, from a window made for the machine.
QMap<QString, QString> Shown(const MachineState& machine) {
    // Lives on the stack because it is never shown or closed here; the labels are already filled
    // by the constructor. The texts are copied out before the window goes.
    frmViewKey window(machine);
    QMap<QString, QString> texts;
    for (const QString& name : kValueLabels) texts[name] = Find<QLabel>(window, name)->text();
    return texts;
}

// Every value label empty but the ones given.
QMap<QString, QString> Expected(const QMap<QString, QString>& filled) {
    QMap<QString, QString> texts;
    // A name that was not given yields an empty string, so the caller lists just the labels that
    // should be filled.
    for (const QString& name : kValueLabels) texts[name] = filled.value(name);
    return texts;
}

}  // namespace

class FrmViewKeyTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // Without cables Plug reads "None" while PlugN stays empty.
    void theStartKey() {
        QCOMPARE(Shown(StartedMachine()), Expected({{"Position", "A-01 A-01 A-01"},
                                                    {"Reflector", "B"},
                                                    {"Rotors", "I II III"},
                                                    {"Ring", "A-01 A-01 A-01"},
                                                    {"Plug", "None"}}));
    }

    // Each pair is followed by a blank, the last one too, so the expected texts end in one.
    // Numbers are the letters' places in the alphabet on two digits: A-Z gives 01/26 and B-Y gives
    // 02/25.
    void cablesInRecordOrderWithTheirTrailingBlanks() {
        MachineState machine = StartedMachine();
        Cable(machine, "A", "Z");
        Cable(machine, "B", "Y");
        const auto texts = Shown(machine);
        QCOMPARE(texts["Plug"], QString("AZ BY "));
        QCOMPARE(texts["PlugN"], QString("01/26 02/25 "));
    }

    void eachCustomPartInItsOwnRow() {
        MachineState machine = StartedMachine();
        LoadAllCustomComponents(machine);
        Install(machine, 11, 12, 13, "BAZ");
        SelectReflector(machine, ModelReflector::Custom);
        SetPositions(machine, "QEV");
        QCOMPARE(Shown(machine), Expected({{"W1", "Q,E"},
                                           {"Z1", "QWERTZUIOASDFGHJKPYXCVBNML"},
                                           {"W2", " M"},
                                           {"Z2", "LPOKMIJNUHBZGVTFCRDXESYWAQ"},
                                           {"W3", "A,N"},
                                           {"Z3", "ZYXWVUTSRQPONMLKJIHGFEDCBA"},
                                           {"Zr", "YRUHQSLDPXNGOKMIEBFZCWVJAT"},
                                           {"Position", "Q-17 E-05 V-22"},
                                           {"Reflector", "Rp"},
                                           {"Rotors", "R1 R2 R3"},
                                           {"Ring", "B-02 A-01 Z-26"},
                                           {"Plug", "None"}}));
    }

    void theWindowAsItIsDrawn() {
        MachineState machine = StartedMachine();
        LoadAllCustomComponents(machine);
        Install(machine, 13, 11, 12, "KEY");
        SelectReflector(machine, ModelReflector::Custom);
        const char* pairs = "AZBYCXDWEVFUGTHSIRJQKPLOMN";  // thirteen cables, both lines of PlugN
        for (int i = 0; i < 26; i += 2) {
            Cable(machine, std::string(1, pairs[i]).c_str(), std::string(1, pairs[i + 1]).c_str());
        }
        QPointer<frmViewKey> window = new frmViewKey(machine);
        QCOMPARE(window->windowTitle(), QString("Clé d'Enigma"));
        QCOMPARE(window->size(), QSize(397, 363));
        QVERIFY(!(window->windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(window->windowFlags() & Qt::WindowSystemMenuHint));
        const QStringList captions{"Label6", "Label7", "Label8", "Label9", "Label4",
                                   "Label1", "Label2", "Label5", "Label3"};
        QStringList texts;
        for (const QString& name : captions) texts << Find<QLabel>(*window, name)->text();
        QCOMPARE(texts, QStringList({"R1 :", "R2 :", "R3 :", "Rp :", "Position rotors :",
                                     "Réflecteur :", "Rotors :", "Bague :", "Tableau lettres :"}));
        QCOMPARE(Find<QLabel>(*window, "PlugN")->geometry(), QRect(104, 248, 281, 41));
        QCOMPARE(Find<QLabel>(*window, "Z1")->font().family(), QString("Courier New"));
        auto* ok = Find<QPushButton>(*window, "Command1");
        QCOMPARE(ok->text(), QString("OK"));
        QVERIFY(ok->font().bold());
        QCOMPARE(ok->geometry(), QRect(160, 312, 81, 33));

        // Every text fits inside its label, PlugN on its two lines.
        for (const QString& name : kValueLabels + captions) {
            QLabel* label = Find<QLabel>(*window, name);
            const QRect needed = label->fontMetrics().boundingRect(
                QRect(0, 0, label->width(), 1000), Qt::TextWordWrap, label->text());
            QVERIFY2(needed.width() <= label->width() && needed.height() <= label->height(),
                     qPrintable(name));
        }
        testing::ShowAndWait(*window);
        testing::SaveShot(*window, "frmViewKey");
        QTest::mouseClick(ok, Qt::LeftButton);
        testing::FlushDeletes();
        QVERIFY(window.isNull());
    }

    void theCommandShowsItModalAndReturnsWhenClosed() {
        testing::WindowFixture f;
        Cable(f.State.Machine, "A", "Z");
        SettingsWindows settings(f.Context);
        KeyFileCommands commands(f.Context, settings);
        QString plugShown;
        bool modal = false;
        // Must be queued before ViewKey, which does not return until the window closes. The timer
        // then fires inside the window's own event loop, reads the label and clicks OK, which lets
        // the call return.
        QTimer::singleShot(0, [&] {
            auto* window = qobject_cast<frmViewKey*>(QApplication::activeModalWidget());
            if (window == nullptr) return;  // fails below, as nothing was seen
            // Also asks that no override cursor, such as a wait cursor, is in force while the user
            // reads the key.
            modal = window->isVisible() && QApplication::overrideCursor() == nullptr;
            plugShown = Find<QLabel>(*window, "Plug")->text();
            QTest::mouseClick(Find<QPushButton>(*window, "Command1"), Qt::LeftButton);
        });
        commands.ViewKey();
        QVERIFY(modal);
        QCOMPARE(plugShown, QString("AZ "));
        testing::FlushDeletes();
        QVERIFY(QApplication::topLevelWidgets().empty() ||
                std::none_of(QApplication::topLevelWidgets().begin(),
                             QApplication::topLevelWidgets().end(),
                             [](QWidget* w) { return qobject_cast<frmViewKey*>(w) != nullptr; }));
        // Viewing a key must not raise a prompt.
        QVERIFY(f.Prompt.Log.empty());
    }
};

// Hands the test out as a plain QObject owned by the caller, so the class can stay in this source
// file. That is also why the generated moc file is included at the end.
std::unique_ptr<QObject> MakeFrmViewKeyTest() {
    return std::make_unique<FrmViewKeyTest>();
}

}  // namespace vexmal

#include "frm_view_key_test.moc"
