/*
 * Runs test classes from separate source files in one process, getting each object from a factory
 * function so that the classes need no shared header.
 */
#include <QApplication>
#include <QtTest>
#include <memory>

namespace vexmal {
std::unique_ptr<QObject> MakeFrmSelectRotorsTest();
std::unique_ptr<QObject> MakeFrmSelectReflektorTest();
std::unique_ptr<QObject> MakeFrmRotorPosTest();
std::unique_ptr<QObject> MakeFrmSteckerbrettTest();
std::unique_ptr<QObject> MakeSettingsWindowsTest();
}  // namespace vexmal

// The settings windows' test classes, run one after the other in one application.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int status = 0;
    for (auto make : {&vexmal::MakeFrmSelectRotorsTest, &vexmal::MakeFrmSelectReflektorTest,
                      &vexmal::MakeFrmRotorPosTest, &vexmal::MakeFrmSteckerbrettTest,
                      &vexmal::MakeSettingsWindowsTest}) {
        const std::unique_ptr<QObject> test = make();
        // qExec returns 0 on success, so OR-ing keeps an earlier failure even when later classes
        // pass.
        status |= QTest::qExec(test.get(), argc, argv);
    }
    return status;
}
