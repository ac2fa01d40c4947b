#pragma once

#include <QSize>
#include <QStringList>
#include <array>
#include <optional>

namespace vexmal::ui {

// The whole program is drawn at one zoom factor, in per cent: the windows keep their sizes in
// logical pixels and Qt scales every logical pixel, so that fonts and the vector artwork stay
// sharp at any factor.
inline constexpr std::array<int, 5> kZoomSteps{100, 125, 150, 175, 200};
// Qt draws widgets at the wrong places and clips them at a scale factor below 1: nothing smaller
// than the windows' own size.
inline constexpr int kMinimumZoom = 100;
inline constexpr int kMaximumZoom = 400;

// The largest step at which a window of the given size stays within 80 % of the available screen
// in both directions; 100 when none does or the screen is unknown.
int ChooseZoomPercent(QSize availableScreen, QSize window);

// The largest zoom up to `asked` at which a window of the given size fits whole on the available
// screen: `asked` itself when it fits or the screen is unknown, never below the smallest zoom.
int FittingZoomPercent(QSize availableScreen, QSize window, int asked);
// What standard error says when the zoom asked for does not fit and `taken` is drawn instead.
QString ZoomDoesNotFitMessage(int asked, int taken);

// What the command line asks for: "--zoom N" or "--zoom=N" (N in per cent), "--help" or "-h",
// "--version", and one file to open. Qt's own options ("-platform xcb", "-style", ...) are left
// to Qt; any other option, or a second file, is bad usage.
struct ProgramRequest {
    std::optional<int> Percent;
    bool HelpAsked = false;
    bool VersionAsked = false;
    QString File;   // a key file or a text to open, as the menu commands open them
    QString Error;  // bad usage, said with the usage text: --zoom without a good number, ...
};
ProgramRequest ParseProgramArguments(const QStringList& arguments);

// The usage text of `vexmal --help`.
QString ProgramUsage();
// What `vexmal --version` prints.
QString ProgramVersion(const char* version);

// The value of QT_SCALE_FACTOR that draws at `percent` on top of a factor already set (0 or less
// when none was).
QByteArray ScaleFactorSetting(int percent, double alreadySet);

// Draws the whole program at `percent` on top of the QT_SCALE_FACTOR that the application started
// with, as if that variable had held ScaleFactorSetting's value from the start. Called once the
// application exists, whose screen chose the zoom, and before its first window.
void ApplyZoom(int percent);

}  // namespace vexmal::ui
