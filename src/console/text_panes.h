#pragma once

#include <QObject>
#include <array>
#include <functional>

#include "console/panes.h"

class QLabel;
class QPushButton;
class QScrollBar;
class QWidget;

namespace vexmal {

// The two text panes of the main window with their captions, scroll bars and buttons.
// Index 0 is the plaintext side, 1 the output side.
class TextPanes : public QObject {
    Q_OBJECT
public:
    TextPanes(QWidget* client, ConsoleState& console, std::function<void()> focusSink);

    // Shows one side's text from its scroll value.
    void RefreshPane(PaneSide side);
    // Puts a side's scroll state from the console onto its scroll bar.
    void SyncScrollBar(PaneSide side);
    // After a letter was appended: both scroll bars follow the end; slow mode redraws.
    void AfterAppend();

    void Clear(int index);           // cmdLöschen(index)
    void SetPaneVisible(int index, bool visible);  // cmdTextVisible / cmdTextInvisible

private:
    void OnScrolled(PaneSide side, int value);

    ConsoleState& console_;
    std::function<void()> focusSink_;
    std::array<QLabel*, 2> caption_{};
    std::array<QLabel*, 2> pane_{};
    std::array<QScrollBar*, 2> scrollBar_{};
    std::array<QPushButton*, 2> clear_{};
    std::array<QPushButton*, 2> invisible_{};
    std::array<QPushButton*, 2> visible_{};
    bool syncing_ = false;
};

}  // namespace vexmal
