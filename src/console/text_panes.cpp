/*
 * Shows two texts, plain at index 0 and cypher at index 1, each in a label with its own scroll
 * bar, buttons and context menu. The text itself lives in the shared console state; what is kept
 * here is the first line shown and whether the view sticks to the end. Appending, scrolling and
 * clearing change those two values, and RefreshPane then breaks the text into lines and puts one
 * window of them in the label. User actions end by calling the focus sink, so it must hold a
 * callable before the first one arrives.
 */
#include "console/text_panes.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>

#include "core/codepage.h"
#include "ui/window_util.h"

namespace vexmal {

namespace {

struct SideLayout {
    const char* captionName;
    const char* caption;
    int captionY;
    const char* paneName;
    int paneY;
    const char* scrollName;
    int buttonY;
    int toggleX;
    int toggleWidth;
    // The ampersand marks the Alt shortcut letter. The four toggle captions use B, V, S and I, so
    // none of them clash.
    const char* invisibleCaption;
    const char* visibleCaption;
};

// The toggle ends flush with the pane: 7320 + 1215 = 8535, which is also 6000 + 2535 for the pane
// placed in the constructor.
constexpr std::array<SideLayout, 2> kSides{{
    {"ÜberPlaintext", "Texte clair", 120, "LabelPlaintext", 405, "VLeistePlain", 2400, 7320, 1215,
     "Invisi&ble", "&Visible"},
    // The lower toggle as wide as the upper one, beside its "Effacer" like it.
    {"txtÜberCyper", "Texte chiffré", 3075, "LabelCyphertext", 3360, "VLeisteCypher", 5400, 7320,
     1215, "Invi&sible", "V&isible"},
}};

// Any index other than 0 counts as the cypher side, so callers must pass only 0 or 1.
PaneSide SideOf(int index) {
    return index == 0 ? PaneSide::Plain : PaneSide::Cypher;
}
int IndexOf(PaneSide side) {
    return side == PaneSide::Plain ? 0 : 1;
}

// Lines [first, first + count) of what a side shows, one to a line.
QString JoinLines(const PaneLines& lines, std::size_t first, std::size_t count) {
    QStringList shown;
    for (std::size_t line = first; line < lines.Count() && line - first < count; ++line) {
        shown << QString::fromStdString(Cp1252ToUtf8(lines.Line(line)));
    }
    return shown.join('\n');
}

}  // namespace

// The widgets are children of the client, and so is this object, so Qt deletes them with it. The
// panes stay empty until RefreshPane is called.
TextPanes::TextPanes(QWidget* client, ConsoleState& console, std::function<void()> focusSink)
    : QObject(client), console_(console), focusSink_(std::move(focusSink)) {
    QFont captionFont("Arial", 12);
    captionFont.setBold(true);
    QFont paneFont("Courier New");
    paneFont.setPointSizeF(8.25);
    paneFont.setStyleHint(QFont::TypeWriter);
    paneFont.setFixedPitch(true);

    for (int k = 0; k < 2; ++k) {
        const SideLayout& layout = kSides[k];
        caption_[k] =
            ui::Place(new QLabel(QString::fromUtf8(layout.caption), client),
                      QString::fromUtf8(layout.captionName), 6240, layout.captionY, 2175, 255);
        caption_[k]->setFont(captionFont);
        caption_[k]->setAlignment(Qt::AlignCenter);

        pane_[k] = ui::Place(new QLabel(client), QString::fromUtf8(layout.paneName), 6000,
                             layout.paneY, 2535, 1935);
        pane_[k]->setFrameShape(QFrame::Box);
        pane_[k]->setFont(paneFont);
        pane_[k]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // Plain format keeps Qt from reading text that looks like markup as rich text.
        pane_[k]->setTextFormat(Qt::PlainText);
        pane_[k]->setMargin(2);
        pane_[k]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Making text selectable can change a label's focus policy, so NoFocus has to be set after
        // it.
        pane_[k]->setFocusPolicy(Qt::NoFocus);
        pane_[k]->installEventFilter(this);
        BuildContextMenu(k);

        scrollBar_[k] =
            ui::Place(new QScrollBar(Qt::Vertical, client), QString::fromUtf8(layout.scrollName),
                      8520, layout.paneY, 255, 1935);
        scrollBar_[k]->setRange(0, 0);
        scrollBar_[k]->setPageStep(kPaneLines);
        scrollBar_[k]->setEnabled(false);
        scrollBar_[k]->setFocusPolicy(Qt::NoFocus);
        connect(scrollBar_[k], &QScrollBar::valueChanged, this,
                [this, k](int value) { OnScrolled(SideOf(k), value); });
        // While the thumb is dragged the focus goes back to the focus sink at once.
        connect(scrollBar_[k], &QScrollBar::sliderMoved, this, [this] { focusSink_(); });

        clear_[k] =
            ui::Place(new QPushButton("Effacer", client), QStringLiteral("cmdLöschen(%1)").arg(k),
                      6000, layout.buttonY, 1215, 375);
        connect(clear_[k], &QPushButton::clicked, this, [this, k] { Clear(k); });

        invisible_[k] =
            ui::Place(new QPushButton(QString::fromUtf8(layout.invisibleCaption), client),
                      QStringLiteral("cmdTextInvisible(%1)").arg(k), layout.toggleX, layout.buttonY,
                      layout.toggleWidth, 375);
        connect(invisible_[k], &QPushButton::clicked, this,
                [this, k] { SetPaneVisible(k, false); });

        // Both toggles occupy the same spot, and only one is shown at a time. This one starts
        // hidden because the pane starts visible.
        visible_[k] = ui::Place(new QPushButton(QString::fromUtf8(layout.visibleCaption), client),
                                QStringLiteral("cmdTextVisible(%1)").arg(k), layout.toggleX,
                                layout.buttonY, layout.toggleWidth, 375);
        visible_[k]->hide();
        visible_[k]->setEnabled(false);
        connect(visible_[k], &QPushButton::clicked, this, [this, k] { SetPaneVisible(k, true); });
    }
}

void TextPanes::RefreshPane(PaneSide side) {
    const int k = IndexOf(side);
    const PaneView view = ShownText(console_, side);
    PaneText text = Side(console_, side);
    if (view.BreakAtWords) breaks_[k].Follow(view.Text, text.Rewrites);
    // The pane keeps its line breaks in breaks_ from one refresh to the next, whereas WholeText
    // works them out afresh from the text.
    const PaneLines lines =
        view.BreakAtWords ? PaneLines(view.Text, breaks_[k]) : PaneLines(view.Text, false);
    const int lastFirst = std::max(0, static_cast<int>(lines.Count()) - kPaneLines);
    firstLine_[k] = followEnd_[k] ? lastFirst : std::min(firstLine_[k], lastFirst);
    pane_[k]->setText(JoinLines(lines, static_cast<std::size_t>(firstLine_[k]), kPaneLines));
    text.Scroll = ScrollAfterRefresh(text.Display.size(), text.Scroll);
    // Changing the maximum or the value emits valueChanged, which would bring OnScrolled back into
    // this method; the flag makes it return at once. The maximum goes first because setValue
    // clamps to the current range: going from 3 to 4 in the other order would stop at 3.
    syncing_ = true;
    scrollBar_[k]->setMaximum(lastFirst);
    scrollBar_[k]->setValue(firstLine_[k]);
    scrollBar_[k]->setEnabled(lastFirst > 0);
    syncing_ = false;
}

void TextPanes::AfterAppend() {
    for (PaneSide side : {PaneSide::Plain, PaneSide::Cypher}) {
        // Set in every playback mode, so that even a refresh made later lands on the newest line.
        followEnd_[IndexOf(side)] = true;
        if (console_.Playback == PlaybackMode::Slow) RefreshPane(side);
    }
}

void TextPanes::OnScrolled(PaneSide side, int value) {
    if (syncing_) return;
    const int k = IndexOf(side);
    firstLine_[k] = value;
    // Scrolling up from the bottom stops the view following new text, and returning to the bottom
    // starts it again.
    followEnd_[k] = value >= scrollBar_[k]->maximum();
    Side(console_, side).Scroll.Value = value;
    if (console_.Playback == PlaybackMode::Slow) RefreshPane(side);
    focusSink_();
}

bool TextPanes::eventFilter(QObject* watched, QEvent* event) {
    // A pane lays its new text out when it first paints it, and every step of that layout asks
    // for a repaint of the text it is painting; Qt delivers those requests after the paint,
    // which would draw the same pixels a second time on every key press.
    if (event->type() == QEvent::UpdateLater && (watched == pane_[0] || watched == pane_[1])) {
        return true;
    }
    // The mouse wheel over a pane turns its scroll bar.
    if (event->type() == QEvent::Wheel) {
        for (int k = 0; k < 2; ++k) {
            if (watched == pane_[k]) {
                // The scroll bar's own valueChanged then leads to OnScrolled, so the wheel and the
                // thumb share one path. Returning true keeps the label from handling the event
                // too.
                QCoreApplication::sendEvent(scrollBar_[k], event);
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void TextPanes::BuildContextMenu(int k) {
    menu_[k] = new QMenu(pane_[k]);
    menu_[k]->setObjectName(QStringLiteral("mnuPane(%1)").arg(k));
    QAction* copy = menu_[k]->addAction(QStringLiteral("Copier"));
    copy->setObjectName(QStringLiteral("mnuCopy(%1)").arg(k));
    connect(copy, &QAction::triggered, this, [this, k] { Copy(k); });
    QAction* selectAll = menu_[k]->addAction(QString::fromUtf8("Tout sélectionner"));
    selectAll->setObjectName(QStringLiteral("mnuSelectAll(%1)").arg(k));
    connect(selectAll, &QAction::triggered, this, [this, k] { SelectAll(k); });
    // Only the plain side offers pasting, so paste_ is the single action shared by both menus'
    // handlers.
    if (k == 0) {
        menu_[k]->addSeparator();
        paste_ = menu_[k]->addAction(QStringLiteral("Coller et chiffrer"));
        paste_->setObjectName(QStringLiteral("mnuPasteEncipher"));
        connect(paste_, &QAction::triggered, this, &TextPanes::pasteAndEncipherRequested);
    }
    pane_[k]->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(pane_[k], &QWidget::customContextMenuRequested, this, [this, k](const QPoint& at) {
        // The clipboard can change between openings, so the paste action is enabled or disabled
        // each time a menu opens.
        if (paste_ != nullptr) paste_->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
        menu_[k]->popup(pane_[k]->mapToGlobal(at));
    });
    // Hiding covers both choosing an action and dismissing the menu, so focus returns either way.
    connect(menu_[k], &QMenu::aboutToHide, this, [this] { focusSink_(); });
}

QString TextPanes::WholeText(int index) const {
    // Reads the console state and not the label, so lines scrolled out of view are included.
    const PaneView view = ShownText(console_, SideOf(index));
    const PaneLines lines(view.Text, view.BreakAtWords);
    return JoinLines(lines, 0, lines.Count());
}

void TextPanes::Copy(int index) {
    QLabel* pane = pane_[index];
    QString selected = pane->selectedText();
    selected.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    selected.replace(QChar::LineSeparator, QLatin1Char('\n'));
    // Selecting everything the pane shows counts as asking for the whole text: with 60 characters
    // shown, a selection of 12 copies those 12, while one of 60 copies all lines, even those out
    // of view. SelectAll followed by Copy relies on this.
    const bool part = pane->hasSelectedText() && selected.size() < pane->text().size();
    QString copied = part ? selected : WholeText(index);
    // A line of groups ends in the space that parts its last group from the next line's first:
    // the copy keeps the line break only.
    if (!ShownText(console_, SideOf(index)).BreakAtWords) {
        copied.replace(QStringLiteral(" \n"), QStringLiteral("\n"));
    }
    QGuiApplication::clipboard()->setText(copied);
    focusSink_();
}

void TextPanes::SelectAll(int index) {
    pane_[index]->setSelection(0, static_cast<int>(pane_[index]->text().size()));
    focusSink_();
}

void TextPanes::Clear(int index) {
    ClearSide(Side(console_, SideOf(index)));
    // The old first line means nothing for an emptied side, so the view follows the end again.
    // Unlike AfterAppend, the refresh here does not depend on the playback mode.
    followEnd_[index] = true;
    RefreshPane(SideOf(index));
    focusSink_();
}

// Changes only the widgets: the text and scroll position stay, and a hidden pane is still
// refreshed.
void TextPanes::SetPaneVisible(int index, bool visible) {
    invisible_[index]->setVisible(visible);
    invisible_[index]->setEnabled(visible);
    visible_[index]->setVisible(!visible);
    visible_[index]->setEnabled(!visible);
    clear_[index]->setVisible(visible);
    clear_[index]->setEnabled(visible);
    caption_[index]->setVisible(visible);
    pane_[index]->setVisible(visible);
    scrollBar_[index]->setVisible(visible);
    focusSink_();
}

}  // namespace vexmal
