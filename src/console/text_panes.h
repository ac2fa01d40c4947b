#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <functional>

#include "console/panes.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QScrollBar;
class QWidget;

namespace vexmal {

// The two text panes of the main window with their captions, scroll bars, buttons and context
// menus. Index 0 is the plaintext side, 1 the output side. A pane can be selected with the
// mouse but never takes the keyboard: typing always reaches the machine.
class TextPanes : public QObject {
    Q_OBJECT
  public:
    TextPanes(QWidget* client, ConsoleState& console, std::function<void()> focusSink);

    // Shows one side's text from its scroll position; the scroll bar spans the side's lines.
    void RefreshPane(PaneSide side);
    // After a letter was appended: both panes go back to the end of their text; slow mode
    // redraws them at once, fast mode when the playback ends.
    void AfterAppend();

    void Clear(int index);                         // cmdLöschen(index)
    void SetPaneVisible(int index, bool visible);  // cmdTextVisible / cmdTextInvisible

    // The context menu's commands. Copy puts the selection on the clipboard as the pane shows
    // it; with nothing or everything selected, the side's whole text in the pane's lines.
    void Copy(int index);
    void SelectAll(int index);
    QString WholeText(int index) const;
    QMenu* ContextMenu(int index) const { return menu_[index]; }

  Q_SIGNALS:
    // "Coller et chiffrer" on the plaintext pane.
    void pasteAndEncipherRequested();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void OnScrolled(PaneSide side, int value);
    void BuildContextMenu(int index);

    ConsoleState& console_;
    std::function<void()> focusSink_;
    std::array<QLabel*, 2> caption_{};
    std::array<QLabel*, 2> pane_{};
    std::array<QScrollBar*, 2> scrollBar_{};
    std::array<QPushButton*, 2> clear_{};
    std::array<QPushButton*, 2> invisible_{};
    std::array<QPushButton*, 2> visible_{};
    std::array<QMenu*, 2> menu_{};
    QAction* paste_ = nullptr;
    // The first line shown, and whether the pane stays at the end of its text as it grows.
    std::array<int, 2> firstLine_{};
    std::array<bool, 2> followEnd_{true, true};
    std::array<PaneLineBreaks, 2> breaks_{};
    bool syncing_ = false;
};

}  // namespace vexmal
