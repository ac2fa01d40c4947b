#include <QApplication>
#include <QtTest>
#include <memory>

namespace vexmal {
std::unique_ptr<QObject> MakeFrmCreateDailyKeyTest();
std::unique_ptr<QObject> MakeFrmImportKeyTest();
}  // namespace vexmal

// The key-generation windows' test classes, run one after the other in one application.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int status = 0;
    for (auto make : {&vexmal::MakeFrmCreateDailyKeyTest, &vexmal::MakeFrmImportKeyTest}) {
        const std::unique_ptr<QObject> test = make();
        status |= QTest::qExec(test.get(), argc, argv);
    }
    return status;
}
