#include <QApplication>
#include <memory>

#include "console/frm_enigma.h"
#include "console/frm_init.h"
#include "state/program_state.h"
#include "ui/qt_prompter.h"
#include "ui/system_close.h"
#include "ui/translation.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Simulateur Enigma");

    // The standard dialogs speak French like the rest of the program.
    vexmal::ui::InstallFrenchTranslation(app);

    vexmal::ProgramState state;
    vexmal::ui::QtPrompter prompter;
    std::unique_ptr<vexmal::frmEnigma> mainWindow;
    std::unique_ptr<vexmal::frmInit> splash;
    splash = std::make_unique<vexmal::frmInit>(state, [&] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        mainWindow = std::make_unique<vexmal::frmEnigma>(vexmal::ui::AppContext{state, prompter});
        vexmal::ui::AcceptSystemCloseWhileBlocked(*mainWindow);
        splash->hide();
        splash->close();
        mainWindow->show();
        QApplication::restoreOverrideCursor();
    });
    splash->show();
    return QApplication::exec();
}
