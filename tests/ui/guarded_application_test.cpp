/*
 * Checks that an exception thrown in an event handler is reported and doesn't stop the event loop.
 * FailingObject throws a standard exception for one event and a plain int for another; main hands
 * the application a callback that collects the messages in reports, which the test then reads.
 */
#include "ui/guarded_application.h"

#include <QTimer>
#include <QtTest>
#include <new>
#include <stdexcept>

#include "support/wait_limit.h"

namespace vexmal::ui {
namespace {

std::vector<std::string> reports;

// A handler that fails the way a reader out of memory would.
class FailingObject : public QObject {
  public:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User) throw std::bad_alloc();
        if (event->type() == QEvent::User + 1) throw 42;
        return QObject::event(event);
    }
};

}  // namespace

class GuardedApplicationTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void failingHandlerIsReportedAndTheLoopGoesOn() {
        reports.clear();
        FailingObject failing;
        QCoreApplication::postEvent(&failing, new QEvent(QEvent::User));
        QCoreApplication::postEvent(&failing, new QEvent(QEvent::Type(QEvent::User + 1)));
        bool laterEventRan = false;
        // Runs only if the loop outlives both exceptions.
        QTimer::singleShot(0, [&] { laterEventRan = true; });
        QTRY_VERIFY_WITH_TIMEOUT(laterEventRan, testing_support::kWaitLimitMs);
        QCOMPARE(reports.size(), std::size_t{2});
        QVERIFY(reports[0].starts_with("Erreur inattendue : "));
        QVERIFY(reports[0].find("bad_alloc") != std::string::npos);
        // An int carries no text, so a fixed message is expected.
        QCOMPARE(reports[1],
                 std::string("Erreur inattendue\rL'opération en cours a été abandonnée."));
    }
};

}  // namespace vexmal::ui

// Written out because QTEST_MAIN would create a plain application without the callback.
int main(int argc, char** argv) {
    vexmal::ui::GuardedApplication app(
        argc, argv, [](const std::string& message) { vexmal::ui::reports.push_back(message); });
    vexmal::ui::GuardedApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "guarded_application_test.moc"
