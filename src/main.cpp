#include <QApplication>
#include <QFileInfo>
#include <QScreen>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "analysis/frm_cryptanalyse.h"
#include "console/frm_enigma.h"
#include "console/frm_init.h"
#include "state/program_state.h"
#include "ui/artwork.h"
#include "ui/first_paint.h"
#include "ui/guarded_application.h"
#include "ui/qt_prompter.h"
#include "ui/system_close.h"
#include "ui/translation.h"
#include "ui/twips.h"
#include "ui/zoom.h"

namespace {

// The main window as the desktop shows it at 100 %: its client area, the menu bar above it and
// a title bar and border of common size.
constexpr int kFrameAllowanceWidth = 12;
constexpr int kFrameAllowanceHeight = 60;

QStringList Arguments(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// The screen the main window opens on, as the application sees it before any zoom.
QSize AvailableScreenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry().size() : QSize();
}

}  // namespace

int main(int argc, char* argv[]) {
    const vexmal::ui::ProgramRequest zoom =
        vexmal::ui::ParseProgramArguments(Arguments(argc, argv));
    if (!zoom.Error.isEmpty()) {
        std::fprintf(stderr, "%s\n\n%s", zoom.Error.toLocal8Bit().constData(),
                     vexmal::ui::ProgramUsage().toLocal8Bit().constData());
        return 2;
    }
    if (zoom.HelpAsked) {
        std::fputs(vexmal::ui::ProgramUsage().toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (zoom.VersionAsked) {
        std::fputs(vexmal::ui::ProgramVersion(VEXMAL_VERSION).toLocal8Bit().constData(), stdout);
        return 0;
    }
    // Named before anything could change the working folder.
    const std::string file =
        zoom.File.isEmpty() ? std::string() : QFileInfo(zoom.File).absoluteFilePath().toStdString();
    vexmal::ui::QtPrompter prompter;
    vexmal::ui::GuardedApplication app(argc, argv, [&prompter](const std::string& message) {
        prompter.ShowMessage(message, vexmal::ui::MessageIcon::Critical, {});
    });
    const QSize screen = AvailableScreenSize();
    const QSize allowance(kFrameAllowanceWidth, kFrameAllowanceHeight);
    int percent = vexmal::ui::ChooseZoomPercent(
        screen,
        vexmal::ui::PxSize(vexmal::kMainClientWidth, vexmal::kMainClientHeight) + allowance);
    if (zoom.Percent) {
        // The largest window must fit whole, or some of its buttons would be off the screen.
        const QSize largest =
            vexmal::ui::PxSize(
                std::max(vexmal::kMainClientWidth, vexmal::kCryptanalyseWidthTwips),
                std::max(vexmal::kMainClientHeight, vexmal::kCryptanalyseHeightTwips)) +
            allowance;
        percent = vexmal::ui::FittingZoomPercent(screen, largest, *zoom.Percent);
        if (percent != *zoom.Percent) {
            std::fprintf(stderr, "%s\n",
                         vexmal::ui::ZoomDoesNotFitMessage(*zoom.Percent, percent)
                             .toLocal8Bit()
                             .constData());
        }
    }
    if (percent != 100) vexmal::ui::ApplyZoom(percent);
    QApplication::setApplicationName("Simulateur Enigma");
    QGuiApplication::setDesktopFileName("vexmal");  // the menu entry's name, for its icon

    // The standard dialogs speak French like the rest of the program.
    vexmal::ui::InstallFrenchTranslation(app);

    vexmal::ProgramState state;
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
        if (!file.empty()) mainWindow->OpenFile(file);
    });
    splash->show();
    // Drawing the icon at every size takes longer than the whole splash: it follows the splash's
    // first frame.
    vexmal::ui::AfterFirstPaint(*splash,
                                [] { QApplication::setWindowIcon(vexmal::ui::ProgramIcon()); });
    return QApplication::exec();
}
