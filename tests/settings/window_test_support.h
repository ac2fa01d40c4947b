#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>
#include <QtTest>
#include <string>

#include "state/program_state.h"
#include "support/scripted_prompter.h"
#include "support/wait_limit.h"
#include "ui/app_context.h"

namespace vexmal::testing {

using testing_support::kWaitLimitMs;

// A started machine, a scripted prompter and a count of "show the main window" calls.
struct WindowFixture {
    ProgramState State;
    testing_support::ScriptedPrompter Prompt;
    ui::AppContext Context{State, Prompt};
    int MainWindowShown = 0;

    WindowFixture() { InitMachineTables(State.Machine); }
    std::function<void()> ShowMainWindow() {
        return [this] { ++MainWindowShown; };
    }
};

template <typename T>
T* Find(const QWidget& window, const QString& name) {
    T* child = window.findChild<T*>(name);
    if (child == nullptr) qWarning("no control named %s", qPrintable(name));
    return child;
}

// Types characters one key at a time; QTest itself takes only ASCII.
inline void TypeKeys(QWidget& widget, const QString& keys) {
    for (QChar c : keys) {
        if (c.unicode() < 128) {
            QTest::keyClicks(&widget, QString(c));
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&widget, &press);
        QApplication::sendEvent(&widget, &release);
    }
}

// Replaces the selected text of a box, as a user who has tabbed into it would.
inline void TypeOverSelection(QLineEdit& box, const QString& keys) {
    box.setFocus();
    box.selectAll();
    TypeKeys(box, keys);
}

// Ends the editing of a combo box the way leaving it does.
inline void FinishTyping(QComboBox& combo) {
    combo.window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(combo.window(), kWaitLimitMs));
    combo.setFocus();
    combo.clearFocus();
}

// Types behind the text that is there.
inline void TypeBehind(QLineEdit& box, const QString& keys) {
    box.setFocus();
    box.end(false);
    TypeKeys(box, keys);
}

inline void TypeIntoCombo(QComboBox& combo, const QString& keys) {
    TypeOverSelection(*combo.lineEdit(), keys);
}

// Picks an entry from the open list with the mouse.
inline void PickFromList(QComboBox& combo, const QString& entry) {
    combo.showPopup();
    QAbstractItemView* view = combo.view();
    const QModelIndex index = combo.model()->index(combo.findText(entry), 0);
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
}

inline void ShowAndWait(QWidget& window) {
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, kWaitLimitMs));
}

inline void SaveShot(QWidget& window, const QString& name) {
    QDir().mkpath(VEXMAL_SHOTS_DIR);
    QVERIFY(window.grab().save(QStringLiteral(VEXMAL_SHOTS_DIR "/%1.png").arg(name)));
}

// Lets the deferred deletion of closed windows happen.
inline void FlushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace vexmal::testing
