/*
 * Draws the plugboard and turns clicks and typed letters into cable changes. Both kinds of input
 * end in SelectSocket, which gathers two letters, passes them to the plugboard rules through
 * Vertauschen and then has RedrawPlugboard bring plugs, pair list and cables back in line with the
 * machine. The machine state decides what is shown; the window itself holds just the pending
 * choice, firstSocket_ and secondSocket_, where -1 means none. Positions are kept in twips and
 * converted to pixels for drawing and back for clicks.
 */
#include "settings/frm_steckerbrett.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>

#include "settings/letter_dials.h"
#include "state/program_state.h"
#include "ui/prompter.h"
#include "ui/twips.h"
#include "ui/window_util.h"

namespace vexmal {

namespace settings {

// The picture of a plug over one socket; a click on it chooses that socket.
class PlugPicture : public QWidget {
  public:
    PlugPicture(QSvgRenderer& art, std::function<void()> clicked, QWidget* parent)
        : QWidget(parent), art_(art), clicked_(std::move(clicked)) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        art_.render(&painter, QRectF(rect()));
    }
    // The press is kept here: passed on, the window would take it for a click on the socket.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Acts on release, and just when the pointer is still over the plug, so sliding off before
        // letting go cancels the click. A bare socket acts on the press, in the window's
        // mousePressEvent.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            clicked_();
            update();
        }
    }

  private:
    QSvgRenderer& art_;
    std::function<void()> clicked_;
};

}  // namespace settings

namespace {

// The picture is 30 twips wider than the window, so its right edge is cut off; the text field
// placed at 2040 covers the last 45 twips of its height.
constexpr int kWidthTwips = 5970;
constexpr int kHeightTwips = 2385;
constexpr int kPictureWidthTwips = 6000;
constexpr int kPictureHeightTwips = 2085;
constexpr int kPlugWidthTwips = 210;
constexpr int kPlugHeightTwips = 645;

struct TwipPoint {
    int x;
    int y;
};
// Top left corners of the plug pictures, A..Z.
constexpr std::array<TwipPoint, kLetters> kPlugCorner{{
    {240, 255},   {810, 240},   {1380, 240},  {1950, 240},  {2520, 240},  {3090, 240}, {3640, 240},
    {4200, 240},  {4800, 240},  {5340, 240},  {540, 720},   {1080, 720},  {1680, 720}, {2240, 720},
    {3375, 720},  {3960, 720},  {4500, 720},  {5080, 720},  {270, 1320},  {840, 1320}, {1380, 1320},
    {1970, 1320}, {3670, 1320}, {4240, 1320}, {4800, 1320}, {5380, 1200},
}};

QPointF PixelPoint(int xTwips, int yTwips) {
    return {static_cast<double>(xTwips) / ui::kTwipsPerPixel,
            static_cast<double>(yTwips) / ui::kTwipsPerPixel};
}

}  // namespace

frmSteckerbrett::frmSteckerbrett(ui::AppContext& context, std::function<void()> showMainWindow,
                                 QWidget* parent)
    : QDialog(parent),
      context_(context),
      showMainWindow_(std::move(showMainWindow)),
      background_(std::make_unique<QSvgRenderer>(QStringLiteral(":/art/plugboard.svg"))),
      plugArt_(std::make_unique<QSvgRenderer>(QStringLiteral(":/art/plugboard_plug.svg"))) {
    setObjectName("frmSteckerbrett");
    ui::MakeFixedDialog(*this, QStringLiteral("Sélectionner les paires de lettres"), kWidthTwips,
                        kHeightTwips);
    setModal(true);

    // Plug i belongs to letter i, so stecker_ can be indexed by LetterIndex. The lambda copies its
    // letter, which is gone from the loop when a click comes.
    for (int i = 0; i < kLetters; ++i) {
        const auto letter = static_cast<LetterIndex>(i);
        auto* plug = ui::Place(new settings::PlugPicture(
                                   *plugArt_, [this, letter] { SelectSocket(letter); }, this),
                               QStringLiteral("Stecker(%1)").arg(i), kPlugCorner[i].x,
                               kPlugCorner[i].y, kPlugWidthTwips, kPlugHeightTwips);
        plug->setCursor(Qt::PointingHandCursor);
        plug->hide();
        stecker_[i] = plug;
    }

    txtVertauschung_ = new QLineEdit(this);
    txtVertauschung_->setObjectName("txtVertauschung");
    txtVertauschung_->setGeometry(0, ui::Px(2040), ui::Px(6015), height() - ui::Px(2040));
    txtVertauschung_->setAlignment(Qt::AlignCenter);
    txtVertauschung_->setReadOnly(true);
    txtVertauschung_->setFont(QFont("Arial", 9));
    // Key presses go to the focused widget first, and this field or the button can hold the focus;
    // the filter lets typed letters reach the plugboard from there too.
    txtVertauschung_->installEventFilter(this);

    // In the gap of the bottom row, between V and W, where no socket lies.
    befehl1_ = ui::Place(new QPushButton("&OK", this), "Befehl1", 2550, 1470, 900, 390);
    befehl1_->setDefault(true);
    befehl1_->installEventFilter(this);
    connect(befehl1_, &QPushButton::clicked, this, &frmSteckerbrett::accept);

    ui::CentreOnScreen(*this);
    firstSocket_ = -1;
    secondSocket_ = -1;
    RedrawPlugboard();
}

frmSteckerbrett::~frmSteckerbrett() = default;

PlugChange frmSteckerbrett::Vertauschen(LetterIndex a, LetterIndex b) {
    const PlugChange change = vexmal::Vertauschen(context_.State.Machine, a, b);
    if (change == PlugChange::Refused) context_.Prompt.ShowMessage(kCyclicPermutationMessage);
    return change;
}

// The range test comes first because letter indexes stecker_. A first choice puts up its plug and
// leaves the machine alone. With A then B the fields become 0 and 1, the pair goes to Vertauschen,
// and both return to -1. Choosing a free socket twice passes the same letter as a and b, which
// changes no cable and so takes the choice back.
void frmSteckerbrett::SelectSocket(LetterIndex letter) {
    if (letter < 0 || letter >= kLetters) return;
    if (firstSocket_ == -1) {
        firstSocket_ = letter;
        stecker_[letter]->show();
    } else if (secondSocket_ == -1) {
        secondSocket_ = letter;
        stecker_[letter]->show();
    }
    if (firstSocket_ != -1 && secondSocket_ != -1) {
        Vertauschen(firstSocket_, secondSocket_);
        // Needed after a refusal too: it hides the plugs put up for the two choices wherever their
        // sockets have no cable.
        RedrawPlugboard();
        firstSocket_ = -1;
        secondSocket_ = -1;
    }
}

void frmSteckerbrett::RedrawPlugboard() {
    const MachineState& machine = context_.State.Machine;
    txtVertauschung_->setText(settings::FromBytes(PlugPairList(machine)));
    update();  // the cables are drawn by every paint
    for (int i = 0; i < kLetters; ++i) stecker_[i]->setVisible(machine.Plugboard[i] != i);
}

void frmSteckerbrett::done(int result) {
    // OK and Esc both arrive here, through accept and reject. The cables are already in the
    // machine, so Esc undoes nothing; the callback runs once the dialog is hidden.
    QDialog::done(result);
    if (showMainWindow_) showMainWindow_();
}

bool frmSteckerbrett::TakeKey(const QKeyEvent& key) {
    switch (key.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return false;  // the OK button and the focus keep these
        default:
            break;
    }
    const QString text = key.text().toUpper();
    // Keys without text, such as the arrows, and control codes, such as Ctrl+C, go on to the
    // normal handling. Space is printable, so it is swallowed and does not press a focused OK
    // button.
    if (text.isEmpty() || !text.front().isPrint()) return false;
    // Upper-casing can lengthen the text (ß becomes SS), hence the size test.
    if (text.size() == 1 && text.front() >= QChar('A') && text.front() <= QChar('Z')) {
        SelectSocket(LetterToIndex(text.toStdString()));
    }
    return true;  // any other character is discarded
}

bool frmSteckerbrett::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && TakeKey(static_cast<QKeyEvent&>(*event))) return true;
    return QDialog::eventFilter(watched, event);
}

void frmSteckerbrett::keyPressEvent(QKeyEvent* event) {
    if (TakeKey(*event)) return;
    QDialog::keyPressEvent(event);
}

void frmSteckerbrett::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) RedrawPlugboard();
}

void frmSteckerbrett::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    RedrawPlugboard();
}

void frmSteckerbrett::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // The socket tables are in twips, so the pixel position is converted first. A click between
    // the rows gives row 0, for which SocketLetterAt returns an empty string, and no socket is
    // chosen.
    const int row = SocketRowAt(ui::Twips(at.y()));
    const std::string letter = SocketLetterAt(ui::Twips(at.x()), row);
    if (letter.size() == 1 && IsCapitalLetter(letter.front())) SelectSocket(LetterToIndex(letter));
}

void frmSteckerbrett::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    background_->render(
        &painter,
        QRectF(QPointF(0, 0), QSizeF(ui::PxSize(kPictureWidthTwips, kPictureHeightTwips))));
    // Crisp 2-pixel lines in the palette colours, as the cables have always looked.
    painter.setRenderHint(QPainter::Antialiasing, false);
    const MachineState& machine = context_.State.Machine;
    // The slot number k, not the letters, picks a cable's colour and downward shift, so a cable
    // keeps its look while others come and go.
    for (int k = 0; k < kPlugPairCount; ++k) {
        const PlugPair& pair = machine.PlugPairs[k];
        if (pair.LetterA < 0) continue;
        const CableSegment line = CableLine(pair, k);
        const PaletteColour colour = CableColour(k);
        painter.setPen(QPen(QColor(colour.Red, colour.Green, colour.Blue), 2));
        painter.drawLine(PixelPoint(line.X1, line.Y1), PixelPoint(line.X2, line.Y2));
    }
}

}  // namespace vexmal
