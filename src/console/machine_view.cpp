/*
 * Builds the machine picture as a stack of child widgets placed in twips on one widget, and shows
 * or hides them as the machine's state changes. The constructor creates each widget once, with its
 * artwork rendered up front; the Show, Press and Light methods afterwards only change text,
 * visibility and the enabled state. Clicks leave as signals: buttons, thumbwheels, locks and
 * machine parts emit their own, while presses elsewhere on the drawing are sent out as twips
 * coordinates. The current model and the open lid are kept here because together they decide
 * whether the thin wheel's controls appear.
 */
#include "console/machine_view.h"

#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolTip>
#include <algorithm>

#include "console/keyboard_layout.h"
#include "console/machine_controls.h"
#include "ui/artwork.h"
#include "ui/clickable_label.h"
#include "ui/twips.h"
#include "ui/window_util.h"

namespace vexmal {

using ui::Px;
using ui::PxRect;

namespace {

// Size of the whole drawing in twips. The other places in this file are measured from the same top
// left corner, so artwork and controls move out of step if one is changed alone.
constexpr int kDrawingWidth = 5800;
constexpr int kDrawingHeight = 6510;

// Top left corner of a control in twips. Inside this namespace the bare name means this struct, so
// the placing function has to be called as ui::Place.
struct Place {
    int x;
    int y;
};
// By control index: right, middle, left.
constexpr std::array<Place, 3> kRotorWindows{{{2760, 1800}, {2190, 1800}, {1600, 1800}}};
// Same index order as the windows above: element k belongs to the rotor whose number the rotorUp
// and rotorDown signals carry.
constexpr std::array<Place, 3> kRotorDown{{{3120, 720}, {2500, 720}, {1920, 720}}};
constexpr std::array<Place, 3> kRotorUp{{{3085, 2400}, {2520, 2400}, {1920, 2400}}};
// The thumbwheels' slots in the lid, beside each rotor window, 180 x 960 twips.
constexpr std::array<Place, 3> kThumbWheels{{{3105, 1230}, {2520, 1230}, {1935, 1230}}};
constexpr std::array<const char*, 3> kRotorNames{"droit", "du milieu", "gauche"};

// Filled by position in the constructor, so the order of the fields matters: swapping Down and Up
// here would silently swap the "-" and "+" buttons.
struct RotorPlaces {
    Place Window;
    Place Down;
    Place Up;
    Place Wheel;
};
constexpr RotorPlaces kFourthWheelPlaces{{1010, 1800}, {1330, 720}, {1330, 2400}, {1340, 1230}};

// How the hints name a rotor: "du rotor droit" and "le rotor droit".
struct RotorNames {
    QString Of;
    QString The;
};

// Plain pointers for the view's members. The widgets are children of the view, which deletes them.
struct RotorControls {
    QLabel* Window;
    QPushButton* Down;
    QPushButton* Up;
    ThumbWheel* Wheel;
};

// A rotor's window, "-" and "+" buttons and thumbwheel, named by its control index.
RotorControls MakeRotorControls(MachineView* view, int k, const RotorPlaces& places,
                                const RotorNames& names) {
    QFont rotorFont = view->font();
    rotorFont.setBold(true);
    RotorControls controls{};
    controls.Window = ui::Place(new QLabel(view), QStringLiteral("Rotor_Window(%1)").arg(k),
                                places.Window.x, places.Window.y, 255, 230);
    controls.Window->setAlignment(Qt::AlignCenter);
    controls.Window->setFont(rotorFont);
    controls.Window->setStyleSheet("background: #f3ecd9; color: #111; border: 1px solid #222;");

    controls.Down = ui::Place(new QPushButton("-", view), QStringLiteral("Rotor_down(%1)").arg(k),
                              places.Down.x, places.Down.y, 200, 255);
    // The view is the connection's context object and k is captured by value, so the lambda stays
    // valid after this function has returned.
    QObject::connect(controls.Down, &QPushButton::clicked, view,
                     [view, k] { Q_EMIT view->rotorDown(k); });

    controls.Up = ui::Place(new QPushButton("+", view), QStringLiteral("Rotor_up(%1)").arg(k),
                            places.Up.x, places.Up.y, 210, 255);
    QObject::connect(controls.Up, &QPushButton::clicked, view,
                     [view, k] { Q_EMIT view->rotorUp(k); });

    controls.Window->setToolTip(QStringLiteral("Position %1").arg(names.Of));
    controls.Down->setToolTip(QStringLiteral("Reculer %1 d'une lettre").arg(names.The));
    controls.Up->setToolTip(QStringLiteral("Avancer %1 d'une lettre").arg(names.The));
    // A click on a button must not take the keyboard focus, or the next space typed would press
    // the button again.
    controls.Down->setFocusPolicy(Qt::NoFocus);
    controls.Up->setFocusPolicy(Qt::NoFocus);

    controls.Wheel = ui::Place(new ThumbWheel(view), QStringLiteral("Rotor_Wheel(%1)").arg(k),
                               places.Wheel.x, places.Wheel.y, 180, 960);
    controls.Wheel->setCursor(Qt::SizeVerCursor);
    controls.Wheel->setToolTip(
        QString::fromUtf8("Molette %1 :\nfaites-la glisser ou tournez la molette de "
                          "la souris\n(vers le haut : lettre suivante)")
            .arg(names.Of));
    // A turn of several letters becomes as many single steps: -3 emits rotorDown three times, and
    // 0 emits nothing. The receiver therefore has one kind of step to handle, whether it came from
    // a button or the thumbwheel.
    QObject::connect(controls.Wheel, &ThumbWheel::turned, view, [view, k](int letters) {
        for (int n = 0; n < std::abs(letters); ++n) {
            if (letters > 0) {
                Q_EMIT view->rotorUp(k);
            } else {
                Q_EMIT view->rotorDown(k);
            }
        }
    });
    return controls;
}

QRect Rect(const TwipsRect& r) {
    return PxRect(r.X, r.Y, r.Width, r.Height);
}

// A label that stretches its picture to the given rectangle. It is not hidden here: a child made
// before its parent is shown appears with it, so callers hide what must start out invisible.
QLabel* PictureLabel(QWidget* parent, const QString& name, const QRect& rect,
                     const QPixmap& picture) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(rect);
    label->setPixmap(picture);
    label->setScaledContents(true);
    return label;
}

// The same for pictures that react to clicks. Label can be a subclass, as with RotorsInMachine,
// provided it can be built from a parent alone and has QLabel's setters.
template <typename Label = ui::ClickableLabel>
Label* ClickablePicture(QWidget* parent, const QString& name, const QRect& rect,
                        const QPixmap& picture) {
    auto* label = new Label(parent);
    label->setObjectName(name);
    label->setGeometry(rect);
    label->setPixmap(picture);
    label->setScaledContents(true);
    label->setCursor(Qt::UpArrowCursor);
    return label;
}

}  // namespace

// The order of creation is the stacking order, since a later sibling lies on top. So the
// background comes first, the open machine covers the lid's controls, its parts lie over it, and
// the pressed keys and lit lamps come last.
MachineView::MachineView(QWidget* parent) : QWidget(parent) {
    setObjectName("MachineView");
    setGeometry(PxRect(0, 0, kDrawingWidth, kDrawingHeight));
    // Artwork is rendered once for this pixel ratio; the labels scale the result to their
    // rectangles.
    const qreal dpr = devicePixelRatioF();

    // A plain label leaves mouse presses unhandled, so a press on the background goes on to this
    // widget and reaches mousePressEvent.
    background_ = PictureLabel(this, "MachinePicture", rect(),
                               ui::RenderArtwork(ui::Artwork::MachineClosed, size(), dpr));

    // The M4's thin wheel lies on the lid left of the left rotor, under the left lock's corner.
    const QRect fourthArt = PxRect(940, 660, 645, 2040);
    // Made before the thin wheel's controls and the left lock, both of which overlap it and must
    // lie on top.
    fourthArt_ = PictureLabel(this, "picVierteWalze", fourthArt,
                              ui::RenderArtwork(ui::Artwork::FourthWheel, fourthArt.size(), dpr));
    const QRect plate = PxRect(3900, 1800, 610, 180);
    plates_[0] = PictureLabel(this, "picModellschild(0)", plate,
                              ui::RenderArtwork(ui::Artwork::PlateM3, plate.size(), dpr));
    plates_[1] = PictureLabel(this, "picModellschild(1)", plate,
                              ui::RenderArtwork(ui::Artwork::PlateM4, plate.size(), dpr));

    // One pass per control index. The names, places and member arrays all use the same k.
    for (int k = 0; k < 3; ++k) {
        const QString rotor = QStringLiteral("rotor ") + QString::fromUtf8(kRotorNames[k]);
        const RotorControls controls = MakeRotorControls(
            this, k, {kRotorWindows[k], kRotorDown[k], kRotorUp[k], kThumbWheels[k]},
            {"du " + rotor, "le " + rotor});
        rotorWindow_[k] = controls.Window;
        rotorDown_[k] = controls.Down;
        rotorUp_[k] = controls.Up;
        wheels_[k] = controls.Wheel;
    }
    const RotorControls fourth =
        MakeRotorControls(this, kFourthWheel, kFourthWheelPlaces,
                          {QStringLiteral("de la roue fine"), QStringLiteral("la roue fine")});
    fourthWindow_ = fourth.Window;
    fourthDown_ = fourth.Down;
    fourthUp_ = fourth.Up;
    fourthWheel_ = fourth.Wheel;
    fourthArt_->hide();
    // The art and plates are decoration: the mouse goes through them to the drawing below. They
    // start hidden, which matches the initial model, Enigma I.
    for (QLabel* shown : {fourthArt_, plates_[0], plates_[1]}) {
        shown->setAttribute(Qt::WA_TransparentForMouseEvents);
        shown->hide();
    }
    // The list type is spelled out because the pointers are of different widget classes, from
    // which no common element type could be deduced.
    for (QWidget* control :
         std::initializer_list<QWidget*>{fourthWindow_, fourthDown_, fourthUp_, fourthWheel_}) {
        control->hide();
    }

    const auto picture = [dpr](ui::Artwork artwork, const QRect& rect) {
        return ui::RenderArtwork(artwork, rect.size(), dpr);
    };
    const QRect lockLeft = PxRect(600, 2025, 555, 510);
    const QRect lockRight = PxRect(3950, 2050, 645, 495);
    locks_[0] = ClickablePicture(this, "picSchlossLinks", lockLeft,
                                 picture(ui::Artwork::LockLeft, lockLeft));
    locks_[1] = ClickablePicture(this, "picSchlossRechts", lockRight,
                                 picture(ui::Artwork::LockRight, lockRight));
    // Both locks emit the same signal, so the receiver cannot tell which one was clicked.
    for (ui::ClickableLabel* lock : locks_) {
        lock->setToolTip(QStringLiteral("Ouvrir la machine"));
        connect(lock, &ui::ClickableLabel::clicked, this, &MachineView::lockClicked);
    }

    // Starts 190 twips left of the drawing and ends at 5855, beyond its width of 5800. The parent
    // clips both edges, and everything below 4215 stays uncovered.
    const QRect open = PxRect(-190, 0, 6045, 4215);
    openMachine_ =
        ClickablePicture(this, "PicEnigma_offen", open, picture(ui::Artwork::MachineOpen, open));
    openMachine_->setCursor(Qt::ArrowCursor);
    openMachine_->setToolTip(QStringLiteral("Refermer la machine"));
    connect(openMachine_, &ui::ClickableLabel::clicked, this, &MachineView::openMachineClicked);
    const QRect rotors = PxRect(1450, 360, 1755, 2055);
    const QRect reflector = PxRect(800, 760, 675, 1425);
    const QRect entryWheel = PxRect(3220, 930, 420, 1065);
    rotorsInMachine_ = ClickablePicture<RotorsInMachine>(
        this, "PicRotor", rotors, picture(ui::Artwork::RotorsInMachine, rotors));
    // The same widget is held twice: by its own type for SetLetters, and in parts_ to be shown and
    // hidden with the others.
    parts_[0] = rotorsInMachine_;
    parts_[1] = ClickablePicture(this, "PicReflektor", reflector,
                                 picture(ui::Artwork::ReflectorInMachine, reflector));
    parts_[2] = ClickablePicture(this, "PicAnfangspermutation", entryWheel,
                                 picture(ui::Artwork::EntryWheelInMachine, entryWheel));
    parts_[0]->setToolTip(QStringLiteral("Les rotors : cliquez pour voir un rotor de près"));
    parts_[1]->setToolTip(QString::fromUtf8("Le réflecteur : cliquez pour le voir de près"));
    parts_[2]->setToolTip(QString::fromUtf8("L'entrée des rotors : cliquez pour la voir de près"));
    // Must keep the order of parts_, because the loop pairs the two by index.
    const std::array<Part, 3> partKinds{Part::Rotor, Part::Reflector, Part::EntryWheel};
    for (int p = 0; p < 3; ++p) {
        connect(parts_[p], &ui::ClickableLabel::clicked, this,
                [this, part = partKinds[p]] { Q_EMIT partClicked(part); });
    }
    // The lid starts closed, in agreement with open_ being false.
    openMachine_->hide();
    for (ui::ClickableLabel* part : parts_) part->hide();

    // Its lower edge, 6030 + 480, is the drawing's height of 6510.
    plugStrip_ = ui::Place(new PlugStrip(this), "PlugStrip", 230, 6030, 5330, 480);

    // Makes the pressed and lit pictures for all 26 letters at once, hidden; a key press later
    // costs a show and a hide. Index 0 is A and 25 is Z.
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const int i = letter - 'A';
        const QString name = QString(QChar(letter));
        const QRect keyRect = Rect(PressedKeyRect(letter));
        const QRect lampRect = Rect(LitLampRect(letter));
        // The pressed O is element 1 of a one-element control array.
        keys_[i] = PictureLabel(this, letter == 'O' ? QString("Taste_O(1)") : "Taste_" + name,
                                keyRect, ui::RenderKeyPressed(letter, keyRect.size(), dpr));
        lamps_[i] = PictureLabel(this, "Lampe_" + name, lampRect,
                                 ui::RenderLampLit(letter, lampRect.size(), dpr));
        keys_[i]->setCursor(Qt::CrossCursor);
        lamps_[i]->setCursor(Qt::CrossCursor);
        keys_[i]->hide();
        lamps_[i]->hide();
    }
}

// Updates the windows in the lid and the rotors of the open machine together, so that the letters
// agree whichever of the two is visible.
void MachineView::ShowRotorLetters(const std::array<char, 3>& byControlIndex) {
    for (int k = 0; k < 3; ++k) {
        rotorWindow_[k]->setText(QStringLiteral(" ") + QChar(byControlIndex[k]));
    }
    rotorsInMachine_->SetLetters(byControlIndex);
}

void MachineView::ShowModel(MachineModel model) {
    model_ = model;
    plates_[0]->setVisible(model == MachineModel::M3);
    plates_[1]->setVisible(model == MachineModel::M4);
    ShowFourthWheelControls();
}

void MachineView::ShowFourthWheelLetter(char letter) {
    fourthWindow_->setText(QStringLiteral(" ") + QChar(letter));
}

void MachineView::ShowFourthWheelControls() {
    // The thin wheel turns only by hand, and only through the closed lid.
    const bool shown = model_ == MachineModel::M4 && !open_;
    fourthArt_->setVisible(shown);
    for (QWidget* control : std::initializer_list<QWidget*>{fourthWindow_, fourthWheel_}) {
        control->setVisible(shown);
    }
    // Hiding alone does not stop a button's click() from firing; a disabled button emits nothing.
    for (QPushButton* button : {fourthUp_, fourthDown_}) {
        button->setVisible(shown);
        button->setEnabled(shown);
    }
}

// The table holds a cable at both of its ends, so only the lower letter adds it: with A and E
// plugged, entry 0 holds 4 and gives (0, 4), while entry 4 holds 0 and is skipped. Unplugged
// letters name themselves and drop out too.
void MachineView::ShowCables(const std::array<std::int16_t, 26>& plugboard) {
    std::vector<std::pair<int, int>> cables;
    for (int letter = 0; letter < 26; ++letter) {
        const int partner = plugboard[letter];
        if (partner > letter && partner < 26) cables.emplace_back(letter, partner);
    }
    plugStrip_->SetCables(std::move(cables));
}

// The spot depends on the lid as well as the point, hence open_. An empty string means there is
// nothing to explain there.
QString MachineView::HintAt(int xTwips, int yTwips) const {
    const MachineSpot spot = SpotAt(xTwips, yTwips, open_);
    switch (spot.What) {
        case MachineSpot::Kind::Key:
            return QStringLiteral("Touche %1").arg(QChar(spot.Letter));
        case MachineSpot::Kind::Lamp:
            return QStringLiteral("Lampe %1").arg(QChar(spot.Letter));
        case MachineSpot::Kind::Quit:
            return QStringLiteral("Quitter le simulateur");
        case MachineSpot::Kind::Plugboard: {
            QStringList cables;
            for (const auto& [a, b] : plugStrip_->Cables()) {
                cables << QStringLiteral("%1-%2").arg(QChar('A' + a), QChar('A' + b));
            }
            return QString::fromUtf8(
                       "Tableau de connexions (%1) : cliquez pour brancher les câbles")
                .arg(cables.isEmpty() ? QString::fromUtf8("aucun câble") : cables.join(' '));
        }
        case MachineSpot::Kind::Nothing:
            break;
    }
    return {};
}

// Keys, lamps and the plugboard are only drawn, so their hints are worked out from the pointer's
// position. Children with a tooltip of their own answer for themselves before the event gets here.
bool MachineView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString hint = HintAt(ui::Twips(help->pos().x()), ui::Twips(help->pos().y()));
        if (hint.isEmpty()) {
            // Without this, the hint of the previous spot could linger over a place that has none.
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), hint, this);
        }
        return true;
    }
    return QWidget::event(event);
}

// Anything but a single capital A to Z is ignored, the empty string included. Keys already shown
// stay down until ReleaseKeys.
void MachineView::PressKey(const std::string& letter) {
    if (letter.size() == 1 && letter[0] >= 'A' && letter[0] <= 'Z') keys_[letter[0] - 'A']->show();
}

void MachineView::ReleaseKeys() {
    for (QLabel* key : keys_) key->hide();
}

void MachineView::LightLamp(const std::string& letter) {
    if (letter.size() == 1 && letter[0] >= 'A' && letter[0] <= 'Z') lamps_[letter[0] - 'A']->show();
}

void MachineView::ClearLamps() {
    for (QLabel* lamp : lamps_) lamp->hide();
}

// Asks isHidden, not isVisible, because isVisible is also false while the window itself is not on
// screen. The letter must be A to Z, as it is used directly as an index.
bool MachineView::KeyShown(char letter) const {
    return !keys_[letter - 'A']->isHidden();
}
bool MachineView::AnyKeyShown() const {
    return std::any_of(keys_.begin(), keys_.end(),
                       [](const QLabel* key) { return !key->isHidden(); });
}

bool MachineView::LampShown(char letter) const {
    return !lamps_[letter - 'A']->isHidden();
}

// Swaps the closed lid's controls for the open machine. open_ has to be set first, because
// ShowFourthWheelControls reads it; the thin wheel returns on closing only for the M4.
void MachineView::ShowOpen(bool open) {
    open_ = open;
    for (int k = 0; k < 3; ++k) {
        rotorWindow_[k]->setVisible(!open);
        wheels_[k]->setVisible(!open);
        for (QPushButton* button : {rotorUp_[k], rotorDown_[k]}) {
            button->setVisible(!open);
            button->setEnabled(!open);
        }
    }
    for (ui::ClickableLabel* lock : locks_) lock->setVisible(!open);
    ShowFourthWheelControls();
    openMachine_->setVisible(open);
    for (ui::ClickableLabel* part : parts_) {
        part->setVisible(open);
        // Keeps the parts above the open machine's picture, which would otherwise take their
        // clicks and close the lid.
        if (open) part->raise();
    }
}

// Sends the position in twips, the unit of SpotAt, so receivers do not depend on the screen's
// scale.
void MachineView::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    Q_EMIT pressedAt(ui::Twips(at.x()), ui::Twips(at.y()));
}

// No position is given: Qt sends the release to the widget that took the press, even if the
// pointer has since moved elsewhere.
void MachineView::mouseReleaseEvent(QMouseEvent* /*event*/) {
    Q_EMIT released();
}

}  // namespace vexmal
