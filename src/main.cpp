#include <QApplication>
#include <memory>

#include "console/frm_enigma.h"
#include "console/frm_init.h"
#include "console/program_state.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Simulateur Enigma");

    vexmal::ProgramState state;
    std::unique_ptr<vexmal::frmEnigma> mainWindow;
    vexmal::frmInit splash(state, [&] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        mainWindow = std::make_unique<vexmal::frmEnigma>(state);
        splash.hide();
        splash.close();
        mainWindow->show();
        QApplication::restoreOverrideCursor();
    });
    splash.show();
    return QApplication::exec();
}
