#include "console/text_panes.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include "core/codepage.h"
#include "ui/twips.h"

namespace vexmal {

using ui::PxRect;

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
    const char* invisibleCaption;
    const char* visibleCaption;
};

constexpr std::array<SideLayout, 2> kSides{{
    {"ÜberPlaintext", "Texte clair", 120, "LabelPlaintext", 405, "VLeistePlain", 2400, 7320, 1215,
     "Invisi&ble", "&Visible"},
    {"txtÜberCyper", "Texte chiffré", 3075, "LabelCyphertext", 3360, "VLeisteCypher", 5400, 7440,
     1095, "Invi&sible", "V&isible"},
}};

PaneSide SideOf(int index) { return index == 0 ? PaneSide::Plain : PaneSide::Cypher; }
int IndexOf(PaneSide side) { return side == PaneSide::Plain ? 0 : 1; }

// The pane breaks its text into lines of exactly 24 characters, the unit of its scrolling.
QString PaneLines(const std::string& window) {
    QStringList lines;
    for (std::size_t start = 0; start < window.size(); start += kPaneLineLength) {
        lines << QString::fromStdString(Cp1252ToUtf8(window.substr(start, kPaneLineLength)));
    }
    return lines.join('\n');
}

}  // namespace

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
        caption_[k] = new QLabel(QString::fromUtf8(layout.caption), client);
        caption_[k]->setObjectName(QString::fromUtf8(layout.captionName));
        caption_[k]->setGeometry(PxRect(6240, layout.captionY, 2175, 255));
        caption_[k]->setFont(captionFont);
        caption_[k]->setAlignment(Qt::AlignCenter);

        pane_[k] = new QLabel(client);
        pane_[k]->setObjectName(QString::fromUtf8(layout.paneName));
        pane_[k]->setGeometry(PxRect(6000, layout.paneY, 2535, 1935));
        pane_[k]->setFrameShape(QFrame::Box);
        pane_[k]->setFont(paneFont);
        pane_[k]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        pane_[k]->setTextFormat(Qt::PlainText);
        pane_[k]->setMargin(2);

        scrollBar_[k] = new QScrollBar(Qt::Vertical, client);
        scrollBar_[k]->setObjectName(QString::fromUtf8(layout.scrollName));
        scrollBar_[k]->setGeometry(PxRect(8520, layout.paneY, 255, 1935));
        scrollBar_[k]->setRange(0, kPaneLines - 1);
        scrollBar_[k]->setEnabled(false);
        scrollBar_[k]->setFocusPolicy(Qt::NoFocus);
        connect(scrollBar_[k], &QScrollBar::valueChanged, this,
                [this, k](int value) { OnScrolled(SideOf(k), value); });
        // While the thumb is dragged the focus goes back to the focus sink at once.
        connect(scrollBar_[k], &QScrollBar::sliderMoved, this, [this] { focusSink_(); });

        clear_[k] = new QPushButton("Effacer", client);
        clear_[k]->setObjectName(QStringLiteral("cmdLöschen(%1)").arg(k));
        clear_[k]->setGeometry(PxRect(6000, layout.buttonY, 1215, 375));
        connect(clear_[k], &QPushButton::clicked, this, [this, k] { Clear(k); });

        invisible_[k] = new QPushButton(QString::fromUtf8(layout.invisibleCaption), client);
        invisible_[k]->setObjectName(QStringLiteral("cmdTextInvisible(%1)").arg(k));
        invisible_[k]->setGeometry(PxRect(layout.toggleX, layout.buttonY, layout.toggleWidth, 375));
        connect(invisible_[k], &QPushButton::clicked, this, [this, k] { SetPaneVisible(k, false); });

        visible_[k] = new QPushButton(QString::fromUtf8(layout.visibleCaption), client);
        visible_[k]->setObjectName(QStringLiteral("cmdTextVisible(%1)").arg(k));
        visible_[k]->setGeometry(PxRect(layout.toggleX, layout.buttonY, layout.toggleWidth, 375));
        visible_[k]->hide();
        visible_[k]->setEnabled(false);
        connect(visible_[k], &QPushButton::clicked, this, [this, k] { SetPaneVisible(k, true); });
    }
}

void TextPanes::RefreshPane(PaneSide side) {
    const int k = IndexOf(side);
    PaneText text = Side(console_, side);
    pane_[k]->setText(PaneLines(PaneWindowText(text.Display, text.Scroll.Value)));
    text.Scroll = ScrollAfterRefresh(text.Display.size(), text.Scroll);
    SyncScrollBar(side);
}

void TextPanes::SyncScrollBar(PaneSide side) {
    const int k = IndexOf(side);
    const PaneScroll& scroll = Side(console_, side).Scroll;
    syncing_ = true;
    scrollBar_[k]->setMaximum(scroll.Maximum);
    scrollBar_[k]->setValue(scroll.Value);
    scrollBar_[k]->setEnabled(scroll.Enabled);
    syncing_ = false;
}

void TextPanes::AfterAppend() {
    for (PaneSide side : {PaneSide::Plain, PaneSide::Cypher}) {
        SyncScrollBar(side);
        if (console_.PlaybackMode == "j") RefreshPane(side);
    }
}

void TextPanes::OnScrolled(PaneSide side, int value) {
    if (syncing_) return;
    Side(console_, side).Scroll.Value = value;
    if (console_.PlaybackMode == "j") RefreshPane(side);
    focusSink_();
}

void TextPanes::Clear(int index) {
    ClearSide(Side(console_, SideOf(index)));
    pane_[index]->setText(QString());
    focusSink_();
}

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
