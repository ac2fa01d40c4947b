#pragma once

class QWidget;

namespace vexmal::ui {

// On X11 a window manager asks a window to close with a WM_DELETE_WINDOW message, which Qt
// drops while a modal dialog blocks that window. For the main window the request must still
// end the program, so it is passed on as close(), which closes the dialogs first. Qt delivers
// the unblocked case itself; on other platforms this does nothing.
void AcceptSystemCloseWhileBlocked(QWidget& window);

}  // namespace vexmal::ui
