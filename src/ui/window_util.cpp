/*
 * Places windows on the screen and gives dialogs and headings their common setup. The placing is
 * split in two: PlaceBeside is pure arithmetic on rectangles and touches no window, while
 * MoveBeside measures the real windows, calls it and applies the result. All its rectangles are
 * outer frames, title bar included, because QWidget::move positions the frame; QWidget::resize
 * takes the inside size, so the frame is subtracted again there.
 */
#include "ui/window_util.h"

#include <QDialog>
#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "ui/twips.h"

namespace vexmal::ui {

namespace {

// Can still be null when the application has no screen at all, so callers test the result.
const QScreen* ScreenOf(const QWidget& window) {
    return window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
}

// The frame's size when the window has the given size inside it, taking the frame of a window
// that has one when this one has not been shown yet.
QSize FrameAround(QSize inside, const QWidget& framed) {
    return inside + (framed.frameGeometry().size() - framed.size());
}

}  // namespace

void CentreOnScreen(QWidget& window) {
    const QScreen* screen = ScreenOf(window);
    if (screen == nullptr) return;
    const QRect available = screen->availableGeometry();
    QRect frame = window.frameGeometry();
    frame.moveCenter(available.center());
    // Only the left and top edges are held, after centring: a frame 1200 wide on an area 1000 wide
    // starting at 0 would begin at -100 and is brought back to 0, so the excess runs off to the
    // right.
    frame.moveLeft(std::max(frame.left(), available.left()));
    frame.moveTop(std::max(frame.top(), available.top()));
    window.move(frame.topLeft());
}

SideBySide PlaceBeside(const QRect& available, const QRect& mainFrame, QSize wanted,
                       QSize smallest) {
    // The smallest size is cut to the screen first, which keeps least no larger than most;
    // std::clamp below requires that order.
    const QSize least = smallest.boundedTo(available.size());
    const QSize most = wanted.expandedTo(least).boundedTo(available.size());
    // Shifts a start so that the whole length stays in the area. QRect's right and bottom are the
    // last pixels inside, hence the + 1: in 0 to 999, a length of 300 can start at 700 at the
    // latest.
    const auto within = [&available](int start, int length, bool horizontal) {
        const int low = horizontal ? available.left() : available.top();
        const int high = (horizontal ? available.right() : available.bottom()) - length + 1;
        return std::clamp(start, low, std::max(low, high));
    };
    SideBySide placed{mainFrame, {}};
    const int rightRoom = available.right() - mainFrame.right();
    const int leftRoom = mainFrame.left() - available.left();
    const bool toTheRight = rightRoom >= leftRoom;
    if (mainFrame.width() + least.width() <= available.width()) {
        int room = std::max(rightRoom, leftRoom);
        if (room < least.width()) {
            // With an area of 0 to 999, a main frame 700 wide at 150 and a least width of 250,
            // both sides have 150 free. The main frame moves left by 100, to 50, which frees
            // exactly 250 on the right.
            placed.Main.translate(toTheRight ? room - least.width() : least.width() - room, 0);
            room = least.width();
        }
        // For 600×400 wanted and 450 of room, the width is 450 and the height below comes to 300,
        // before its limits.
        const int width = std::min(most.width(), room);
        // Narrower than wanted: lower too, so that the drawing keeps its proportions.
        const int height = std::clamp(width * wanted.height() / std::max(1, wanted.width()),
                                      least.height(), most.height());
        // Measured from placed.Main, not mainFrame, since it may just have moved.
        const int x = toTheRight ? placed.Main.right() + 1 : placed.Main.left() - width;
        placed.Beside = QRect(x, within(placed.Main.top(), height, false), width, height);
        return placed;
    }
    const int belowRoom = available.bottom() - mainFrame.bottom();
    const int aboveRoom = mainFrame.top() - available.top();
    const bool below = belowRoom >= aboveRoom;
    const int x = within(mainFrame.left(), most.width(), true);
    if (std::max(belowRoom, aboveRoom) >= least.height()) {
        // Here only the height gives way to the room; the width stays as wanted, unlike beside the
        // main window.
        const int height = std::min(most.height(), std::max(belowRoom, aboveRoom));
        const int y = below ? mainFrame.bottom() + 1 : mainFrame.top() - height;
        placed.Beside = QRect(x, y, most.width(), height);
        return placed;
    }
    // Nothing fits clear of the main window, so the smallest size is used to cover the least of
    // it.
    const int edge = toTheRight ? available.right() - least.width() + 1 : available.left();
    placed.Beside =
        QRect(edge, within(mainFrame.top(), least.height(), false), least.width(), least.height());
    return placed;
}

void MoveBeside(QWidget& window, QWidget& main, QSize wanted) {
    const QScreen* screen = ScreenOf(main);
    if (screen == nullptr) return;
    // Around an empty size, this is the thickness of the frame alone. The main window's serves for
    // both, as a window not yet shown has none to measure.
    const QSize frame = FrameAround(QSize(0, 0), main);
    const SideBySide placed =
        PlaceBeside(screen->availableGeometry(), main.frameGeometry(), FrameAround(wanted, main),
                    FrameAround(window.minimumSizeHint().expandedTo(window.minimumSize()), main));
    if (placed.Main != main.frameGeometry()) main.move(placed.Main.topLeft());
    window.resize(placed.Beside.size() - frame);
    window.move(placed.Beside.topLeft());
}

void MakeFixedDialog(QDialog& dialog, const QString& title, int widthTwips, int heightTwips) {
    dialog.setWindowTitle(title);
    // CustomizeWindowHint drops the default title bar buttons and leaves the title. Setting flags
    // hides a visible widget, so this belongs before show.
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint);
    dialog.setFixedSize(ui::PxSize(widthTwips, heightTwips));
    // Closing deletes the dialog, so it must be allocated with new, and a plain pointer to it
    // dangles afterwards.
    dialog.setAttribute(Qt::WA_DeleteOnClose);
}

void ShowModeless(QWidget& window) {
    window.show();
    // For a window already open, show changes nothing; these two calls bring it forward and give
    // it the keyboard.
    window.raise();
    window.activateWindow();
}

QFont HeadingFont(qreal points, bool bold) {
    QFont font("Arial");
    // The hint counts only when no Arial is found.
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

}  // namespace vexmal::ui
