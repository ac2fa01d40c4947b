/*
 * Turns the machine's state and, if given, the traced path of one key press into a picture of
 * columns joined by wires. BuildSignalScene works out the geometry first: Layout sizes the columns
 * and shapes a wire for each stage, and helpers add the contacts and the letters written in the
 * gaps. The paint functions then read that finished scene and compute no path of their own.
 * Painting is split in two: a background that BackgroundKey identifies, and a foreground with
 * whatever changes as rotors turn or a path fades. The background must be painted first, because
 * it fills the whole area.
 */
#include "console/signal_scene.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "core/models.h"

namespace vexmal {

namespace {

// Free space in pixels at all four edges. HeaderHeight subtracts it again, so the layout and the
// titles must use the same value.
constexpr double kMargin = 8;
constexpr double kLighterShare = 0.62;  // how far a faded path goes toward the background

// The machine's own colours: ivory rings, black plates, brass, the lamp's amber glass.
const QColor kBackground(0xff, 0xff, 0xff);
const QColor kInk(0x3d, 0x2c, 0x0a);
const QColor kDetailInk(0x5a, 0x31, 0x19);
const QColor kIvory(0xf3, 0xec, 0xd9);
const QColor kIvoryShade(0xd8, 0xcf, 0xb4);
const QColor kIvoryEdge(0x3a, 0x30, 0x20);
const QColor kRingInk(0x3b, 0x3a, 0x36);
const QColor kNotchInk(0x9a, 0x2a, 0x12);  // the two notches of VI-VIII
const QColor kPlate(0x1a, 0x1a, 0x1a);
const QColor kPlateEdge(0x5d, 0x5d, 0x5d);
const QColor kPlateInk(0xe9, 0xe6, 0xdc);
const QColor kMetalDark(0x3e, 0x3e, 0x3e);
const QColor kMetalLight(0x8e, 0x8e, 0x8e);
const QColor kBrass(0xc4, 0x9a, 0x45);
const QColor kCable(0x9c, 0x9a, 0x93);
const QColor kLampGlass(0xff, 0xbf, 0x2e);
const QColor kLampInk(0x5a, 0x2a, 0x00);
// Base colours of the way in and the way back. Painting goes through InwardColour and BackColour,
// which apply the fade.
const QColor kInward(0xc0, 0x39, 0x2b);
const QColor kBack(0x1f, 0x5f, 0xa8);

// Share 0 gives the first colour and 1 the second; adding 0.5 rounds to the nearest step. Red 192
// going 0.62 of the way to 255 is 231.06, which becomes 231.
QColor Mix(const QColor& from, const QColor& to, double share) {
    const auto channel = [&](int a, int b) { return static_cast<int>(a + (b - a) * share + 0.5); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                  channel(from.blue(), to.blue()));
}

// Expects 0 to 25; the index is not checked.
QChar LetterChar(int index) {
    return QChar(static_cast<char16_t>('A' + index));
}

// A thin wheel in the machine decides the title by itself, whatever the reflector choice says.
QString ReflectorTitle(const MachineState& machine) {
    if (machine.Fourth.Present) return QStringLiteral("Réflecteur fin");
    switch (machine.ReflectorChoice) {
        case ModelReflector::A:
            return QStringLiteral("Réflecteur A");
        case ModelReflector::D:
            return QStringLiteral("Réflecteur D");
        case ModelReflector::B:
            return QStringLiteral("Réflecteur B");
        case ModelReflector::C:
            return QStringLiteral("Réflecteur C");
        default:
            return QStringLiteral("Réflecteur perso");
    }
}

// For example, the first custom rotor with ring 0 reads "Perso 1, bague A".
QString WheelDetail(int rotorNumber, LetterIndex ring) {
    return RotorLabel(rotorNumber) + QStringLiteral(", bague ") + LetterChar(ring);
}

// The naval rotors VI-VIII carry two notches, so that the rotor beside them moves twice in a
// turn: their ring shows both notch letters marked.
void MarkTwoNotches(SceneColumn& column, int rotorNumber) {
    // Leaves the column unmarked for other rotors, and ensures that the lookup below is made only
    // for rotors VI to VIII.
    if (rotorNumber < kRotorVI || rotorNumber > kRotorVIII) return;
    const std::optional<RotorWiring> rotor = HistoricalRotor(rotorNumber);
    // Marks rows by the letter they hold now, so the ring letters must already be in the column.
    // The marks then move with the rotor's position.
    for (int r = 0; r < kLetters; ++r) {
        const char letter = static_cast<char>(column.Letters[r].unicode());
        column.Notch[r] = letter == rotor->Notch1.front() || letter == rotor->Notch2.front();
    }
}

// The reflector is not listed because it belongs to both directions; callers that meet it decide
// for themselves.
bool GoesBack(StageKind kind) {
    return kind == StageKind::ThinWheelOut || kind == StageKind::RotorOut ||
           kind == StageKind::PlugboardOut || kind == StageKind::Lamp;
}

// Computes the columns' places in its constructor, writing straight into the scene, and afterwards
// turns stages into wires. It keeps references to the machine and the scene, so both must outlive
// it.
class Layout {
  public:
    Layout(const MachineState& machine, QSizeF size, SignalScene& scene)
        : machine_(machine), scene_(scene) {
        scene.Size = size;
        // Comes before the sizes because the number of columns, which a thin wheel raises by one,
        // sets their width.
        AddColumns();
        const int count = static_cast<int>(scene.Columns.size());
        // The header takes 12% of the height within limits. At a height of 600 it is 72, the rows
        // start at 80, and each row gets (600 - 80 - 8) / 26, about 19.7 pixels.
        headerHeight_ = std::clamp(size.height() * 0.12, 42.0, 84.0);
        rowsTop_ = kMargin + headerHeight_;
        scene.RowHeight = std::max(1.0, (size.height() - rowsTop_ - kMargin) / kLetters);
        gap_ = scene.Gap = std::clamp(size.width() * 0.032, 20.0, 44.0);
        // What the margins and gaps leave is shared equally. At a width of 1000 the gap is 32, so
        // seven columns get (1000 - 16 - 192) / 7, about 113 pixels each.
        const double width = (size.width() - 2 * kMargin - (count - 1) * gap_) / count;
        // Bounded by both the row and the column: with rows of 19.7 and columns of 113, the row
        // decides and gives 12.6. The strip at a column's edge, where the contact letters sit, is
        // then about 20 wide.
        scene.LetterSize = std::clamp(std::min(scene.RowHeight * 0.64, width * 0.2), 6.0, 16.0);
        strip_ = scene.Strip = scene.LetterSize * 1.6;
        for (int c = 0; c < count; ++c) {
            scene.Columns[c].Body =
                QRectF(kMargin + c * (width + gap_), rowsTop_, width, scene.RowHeight * kLetters);
        }
    }

    // Where a stage's wire runs inside its column, from where it enters to where it leaves.
    SceneStage StageWire(const SignalStage& stage, int column) const {
        const QRectF& body = scene_.Columns[column].Body;
        const double in = scene_.RowY(stage.In), out = scene_.RowY(stage.Out);
        SceneStage wire;
        wire.Column = column;
        wire.Back = GoesBack(stage.Kind);
        switch (stage.Kind) {
            case StageKind::Keyboard:
                // The key's wire starts in the middle of its circle and leaves to the right,
                // towards the plugboard. The lamp's wire below is the same way reversed.
                wire.Points = {{body.center().x(), in}, {body.right(), in}};
                break;
            case StageKind::Lamp:
                wire.Points = {{body.right(), in}, {body.center().x(), in}};
                break;
            case StageKind::Reflector: {
                const double turn = body.left() + body.width() * 0.62;
                wire.Points = {{body.left(), in}, {body.left() + strip_, in},  {turn, in},
                               {turn, out},       {body.left() + strip_, out}, {body.left(), out}};
                // Index of the first point on the way back. PaintWires changes colour between
                // points 2 and 3, so the order of these six points matters.
                wire.TurnIndex = 3;
                break;
            }
            default:
                // Four points: straight through the entry strip, a bend between points 1 and 2,
                // and straight through the exit strip. AddWire relies on the bend ending at point
                // 2.
                wire.Bends = true;
                if (wire.Back) {
                    wire.Points = {{body.right(), in},
                                   {body.right() - strip_, in},
                                   {body.left() + strip_, out},
                                   {body.left(), out}};
                } else {
                    wire.Points = {{body.left(), in},
                                   {body.left() + strip_, in},
                                   {body.right() - strip_, out},
                                   {body.right(), out}};
                }
                break;
        }
        return wire;
    }

    // The column each stage passes through.
    int ColumnOfStage(const SignalStage& stage) const {
        // The ways in and out share a column. A rotor is found by its control index and the thin
        // wheel as wheel 3, which holds because AddColumns adds the rotors in slot order and the
        // thin wheel after them.
        switch (stage.Kind) {
            case StageKind::Keyboard:
            case StageKind::Lamp:
                return scene_.ColumnOf(ColumnKind::Keys);
            case StageKind::PlugboardIn:
            case StageKind::PlugboardOut:
                return scene_.ColumnOf(ColumnKind::Plugboard);
            case StageKind::EntryWheel:
                return scene_.ColumnOf(ColumnKind::EntryWheel);
            case StageKind::RotorIn:
            case StageKind::RotorOut:
                return scene_.ColumnOf(ColumnKind::Wheel, ControlIndex(stage.Slot));
            case StageKind::ThinWheelIn:
            case StageKind::ThinWheelOut:
                return scene_.ColumnOf(ColumnKind::Wheel, 3);
            case StageKind::Reflector:
                return scene_.ColumnOf(ColumnKind::Reflector);
        }
        return 0;
    }

  private:
    void AddColumns() {
        std::vector<SceneColumn>& columns = scene_.Columns;
        // The returned reference points into the vector, so it may be used only until the next
        // call, which can move the columns.
        const auto add = [&](ColumnKind kind, QString title, QString detail) -> SceneColumn& {
            SceneColumn& column = columns.emplace_back();
            column.Kind = kind;
            column.Title = std::move(title);
            column.Detail = std::move(detail);
            // Starting values: plain A to Z, and each letter plugged to itself. Wheels and the
            // plugboard overwrite their own.
            for (int r = 0; r < kLetters; ++r) {
                column.Letters[r] = LetterChar(r);
                column.Plugs[r] = static_cast<LetterIndex>(r);
            }
            return column;
        };
        add(ColumnKind::Keys, QStringLiteral("Clavier"), QStringLiteral("et lampes"));
        int cables = 0;
        // A cable changes two letters and is counted twice. Two changed letters therefore read "1
        // câble", and the plural begins above 2: four give "2 câbles".
        for (int r = 0; r < kLetters; ++r) cables += machine_.Plugboard[r] != r ? 1 : 0;
        SceneColumn& plugboard = add(
            ColumnKind::Plugboard, QStringLiteral("Tableau"),
            cables == 0 ? QStringLiteral("sans câble")
                        : QStringLiteral("%1 câble%2").arg(cables / 2).arg(cables > 2 ? "s" : ""));
        for (int r = 0; r < kLetters; ++r) plugboard.Plugs[r] = machine_.Plugboard[r];
        add(ColumnKind::EntryWheel, QStringLiteral("Roue d'entrée"), QString());
        // Adds a rotor or the thin wheel. The letters are set to what the ring shows at this
        // position before the notches are marked, since MarkTwoNotches compares those letters.
        const auto wheel = [&](QString title, int number, LetterIndex ring, LetterIndex position) {
            SceneColumn& column =
                add(ColumnKind::Wheel, std::move(title), WheelDetail(number, ring));
            column.Window = LetterChar(position);
            for (int r = 0; r < kLetters; ++r)
                column.Letters[r] = LetterChar(RingLetterAt(position, r));
            MarkTwoNotches(column, number);
        };
        // Right to left in the machine becomes left to right in the picture, so the signal's way
        // in reads like a line of text.
        for (RotorSlot slot : kSlotsRightToLeft) {
            const int k = ControlIndex(slot);
            wheel(QStringLiteral("Rotor ") +
                      QString::fromUtf8(SlotName(slot).data(),
                                        static_cast<int>(SlotName(slot).size())),
                  machine_.SlotRotor[k], machine_.RingSetting[k], machine_.Position(slot));
        }
        if (machine_.Fourth.Present) {
            wheel(QStringLiteral("Roue fine"), machine_.Fourth.WheelNumber, machine_.Fourth.Ring,
                  machine_.Fourth.Wheel.Position);
        }
        add(ColumnKind::Reflector, ReflectorTitle(machine_), QString());
    }

    const MachineState& machine_;
    SignalScene& scene_;
    double headerHeight_ = 0;
    double rowsTop_ = 0;
    double gap_ = 0;
    double strip_ = 0;
};

// The contacts and gap letters of the way from one column's edge to the next stage's edge,
// through any column between (the entry wheel, on the way back).
void AddCrossing(SignalScene& scene, QPointF from, QPointF to, int row, QChar letter, bool back) {
    // The way may run in either direction, so its ends are sorted before columns and gaps are
    // compared with them.
    const double left = std::min(from.x(), to.x()), right = std::max(from.x(), to.x());
    // Written as c + 1 < size because size - 1 would wrap round for an empty list.
    for (std::size_t c = 0; c + 1 < scene.Columns.size(); ++c) {
        const QRectF& a = scene.Columns[c].Body;
        const QRectF& b = scene.Columns[c + 1].Body;
        const double gapCentre = (a.right() + b.left()) / 2;
        // A gap gets its letter when its centre lies on the way. From the right-hand rotor back to
        // the plugboard there are two such gaps, one on either side of the entry wheel.
        if (gapCentre > left && gapCentre < right) {
            scene.Letters.push_back({QPointF(gapCentre, from.y()), letter, back});
        }
    }
    for (std::size_t c = 0; c < scene.Columns.size(); ++c) {
        const QRectF& body = scene.Columns[c].Body;
        // Columns lying wholly on the way are crossed at one row and get a contact on both sides.
        // The half pixel of tolerance absorbs rounding where the way ends exactly at a column's
        // edge.
        if (body.left() >= left - 0.5 && body.right() <= right + 0.5) {
            scene.Contacts.push_back({static_cast<int>(c), false, row, back});
            scene.Contacts.push_back({static_cast<int>(c), true, row, back});
        }
    }
}

void AddStageContacts(SignalScene& scene, const SignalStage& stage, int column) {
    switch (stage.Kind) {
        // The key and the lamp are marked by PaintKeyAndLamp instead of by contacts.
        case StageKind::Keyboard:
        case StageKind::Lamp:
            return;
        case StageKind::Reflector:
            // Both contacts are on the left side, the reflector's only one: the first in the
            // inward colour, the second in the colour of the way back.
            scene.Contacts.push_back({column, false, stage.In, false});
            scene.Contacts.push_back({column, false, stage.Out, true});
            return;
        default: {
            const bool back = GoesBack(stage.Kind);
            // The direction doubles as the side: an inward signal enters on the left and leaves on
            // the right, and a returning one does the opposite.
            scene.Contacts.push_back({column, back, stage.In, back});
            scene.Contacts.push_back({column, !back, stage.Out, back});
        }
    }
}

// Rounds to whole pixels and never goes below 1, as Qt accepts only positive pixel sizes.
QFont SceneFont(double pixelSize, bool bold) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(std::max(1, static_cast<int>(pixelSize + 0.5)));
    font.setBold(bold);
    return font;
}

// One letter centred on a point, from the prepared texts.
void DrawLetter(QPainter& painter, LetterTexts& texts, QPointF centre, QChar letter,
                double pixelSize, bool bold, const QColor& colour) {
    // Static text is placed by its top left corner, so the prepared offset moves it back by half
    // its size to centre it. The painter needs the same font the text was prepared with, or Qt has
    // to lay it out again.
    const LetterTexts::Prepared& prepared = texts.Letter(letter, pixelSize, bold);
    painter.setFont(prepared.Font);
    painter.setPen(colour);
    painter.drawStaticText(centre + prepared.Offset, prepared.Text);
}

// A text no wider than `width`: the font shrinks for long titles at small sizes.
void DrawFitted(QPainter& painter, const QRectF& box, const QString& text, double pixelSize,
                bool bold, const QColor& colour) {
    QFont font = SceneFont(pixelSize, bold);
    const double natural = QFontMetricsF(font).horizontalAdvance(text);
    const double room = box.width() * 0.92;  // whole pixel sizes and bold ink need a little more
    if (natural > room && natural > 0) {
        // Scales the size by the room available and rounds down, so that rounding never makes the
        // text wider again: at size 15, a text 150 wide in a room of 92 gets 9. It stops shrinking
        // at 6 pixels.
        font = SceneFont(std::max(6.0, std::floor(pixelSize * room / natural)), bold);
    }
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(box, Qt::AlignCenter, text);
}

// The scene does not store the header's height, so it is recovered from where the columns begin.
// With columns starting at 80 this gives 80 - 8 - 4 = 68, the 4 being free space above the column.
double HeaderHeight(const SceneColumn& column) {
    return column.Body.top() - kMargin - 4;
}
double TitleSize(const SceneColumn& column) {
    return std::clamp(HeaderHeight(column) * 0.26, 9.0, 15.0);
}

void PaintTitles(QPainter& painter, const SignalScene& scene, const SceneColumn& column) {
    const double height = HeaderHeight(column);
    // Titles may reach into the gaps beside the column, never past the picture's edges.
    const double reach = std::min(
        {scene.Gap * 0.8, column.Body.left() - 2, scene.Size.width() - column.Body.right() - 2});
    // The title takes 34% of the header and the detail 30%, which is why PaintWindow starts at
    // 64%. A change to one share has to be carried to the others.
    const QRectF titleBox(column.Body.left() - reach, kMargin, column.Body.width() + 2 * reach,
                          height * 0.34);
    DrawFitted(painter, titleBox, column.Title, TitleSize(column), true, kInk);
    if (!column.Detail.isEmpty()) {
        const QRectF detailBox(titleBox.left(), titleBox.bottom(), titleBox.width(), height * 0.3);
        DrawFitted(painter, detailBox, column.Detail, TitleSize(column) * 0.86, false, kDetailInk);
    }
}

// The letter in a rotor's window, in a small ivory window with a black frame.
void PaintWindow(QPainter& painter, LetterTexts& texts, const SignalScene& scene,
                 const SceneColumn& column) {
    // Only wheels are given a window letter; for the other columns it stays null and nothing is
    // drawn.
    if (column.Window.isNull()) return;
    const double height = HeaderHeight(column);
    const double side = std::min(height * 0.34, scene.RowHeight * 1.6);
    const QRectF window(column.Body.center().x() - side * 0.6, kMargin + height * 0.64 + 1,
                        side * 1.2, side);
    painter.setPen(QPen(kPlate, 1.5));
    painter.setBrush(kIvory);
    painter.drawRoundedRect(window, 2, 2);
    DrawLetter(painter, texts, window.center(), column.Window, side * 0.72, true, kRingInk);
}

// A part seen from the side: lit in the middle, darker at both edges.
QLinearGradient Rounded(const QRectF& body, const QColor& edge, const QColor& middle) {
    // Runs from left corner to right corner, so the shading changes across the part and not down
    // it.
    QLinearGradient gradient(body.topLeft(), body.topRight());
    gradient.setColorAt(0, edge);
    gradient.setColorAt(0.5, middle);
    gradient.setColorAt(1, edge);
    return gradient;
}

void PaintBody(QPainter& painter, const SignalScene& scene, const SceneColumn& column) {
    const QRectF& body = column.Body;
    const double strip = scene.Strip;
    const double radius = std::min(6.0, body.width() * 0.08);
    // No outline by default; the plugboard and wheel cases set a pen where they need one.
    painter.setPen(Qt::NoPen);
    switch (column.Kind) {
        case ColumnKind::Keys:
            painter.setBrush(kPlate);
            painter.drawRoundedRect(body, radius, radius);
            break;
        case ColumnKind::Plugboard:
            painter.setBrush(kPlate);
            painter.drawRoundedRect(body, radius, radius);
            painter.setPen(QPen(kCable, 1.2));
            painter.setBrush(Qt::NoBrush);
            for (int r = 0; r < kLetters; ++r) {
                // Letters plugged to themselves have no cable. A real cable is drawn once from
                // each end, so A and E give a line from row A to row E and another from E to A:
                // the two ways a signal can cross.
                if (column.Plugs[r] == r) continue;
                const QPointF from(body.left() + strip, scene.RowY(r));
                const QPointF to(body.right() - strip, scene.RowY(column.Plugs[r]));
                QPainterPath cable(from);
                const double middle = (from.x() + to.x()) / 2;
                // Same ends and control points as the bend in AddWire, so the signal's wire lies
                // exactly over the cable it uses.
                cable.cubicTo(QPointF(middle, from.y()), QPointF(middle, to.y()), to);
                painter.drawPath(cable);
            }
            break;
        case ColumnKind::EntryWheel:
        case ColumnKind::Reflector:
            painter.setBrush(Rounded(body, kMetalDark, kMetalLight));
            painter.drawRoundedRect(body, radius, radius);
            break;
        case ColumnKind::Wheel: {
            painter.setBrush(Rounded(body, kIvoryShade, kIvory));
            painter.setPen(QPen(kIvoryEdge, 1));
            painter.drawRoundedRect(body, radius, radius);
            // Row A faces the window: its ring letter is the one the window shows.
            QColor band = kBrass;
            // Mostly transparent, so the wheel's shading still shows. The band stays one pixel
            // inside the outline.
            band.setAlphaF(0.35);
            painter.setPen(Qt::NoPen);
            painter.setBrush(band);
            painter.drawRect(
                QRectF(body.left() + 1, body.top() + 1, body.width() - 2, scene.RowHeight - 1));
            break;
        }
    }
}

QPointF ContactCentre(const SignalScene& scene, const SceneColumn& column, bool rightSide,
                      int row) {
    // Contacts sit in the middle of the strip at a column's edge. Letters and coloured dots both
    // get their place here, so they coincide.
    const double half = scene.Strip / 2;
    const double x = rightSide ? column.Body.right() - half : column.Body.left() + half;
    return {x, scene.RowY(row)};
}

// Used for the plain keys and again for the marked key and lamp, whose circles must cover the
// plain ones exactly.
double KeyRadius(const SignalScene& scene, const SceneColumn& keys) {
    return std::min(scene.RowHeight * 0.46, keys.Body.width() * 0.3);
}

void PaintLetters(QPainter& painter, LetterTexts& texts, const SignalScene& scene,
                  const SceneColumn& column) {
    // Dark ink for the ivory wheels, light ink for the dark plates and metal.
    const QColor ink = column.Kind == ColumnKind::Wheel ? kRingInk : kPlateInk;
    for (int r = 0; r < kLetters; ++r) {
        const QChar letter = column.Letters[r];
        if (column.Kind == ColumnKind::Keys) {
            const QPointF centre(column.Body.center().x(), scene.RowY(r));
            const double radius = KeyRadius(scene, column);
            painter.setPen(QPen(kPlateEdge, 1));
            painter.setBrush(QColor(0x16, 0x16, 0x16));
            painter.drawEllipse(centre, radius, radius);
            DrawLetter(painter, texts, centre, letter, scene.LetterSize, false, kPlateInk);
            continue;
        }
        for (bool right : {false, true}) {
            // The reflector is entered and left on the same side, so its right edge carries no
            // letters.
            if (right && column.Kind == ColumnKind::Reflector) break;
            // Notch letters stand out twice over: in bold and in their own colour.
            DrawLetter(painter, texts, ContactCentre(scene, column, right, r), letter,
                       scene.LetterSize, column.Notch[r], column.Notch[r] ? kNotchInk : ink);
        }
    }
}

// A stage's wire added to the path of its colour: straight, with a bend across a part.
void AddWire(QPainterPath& path, const std::vector<QPointF>& p, std::size_t from, std::size_t to,
             bool bends) {
    // Begins a new piece without joining it to what the path already holds, so the wires of
    // several stages can share one path. The end index is not included.
    path.moveTo(p[from]);
    for (std::size_t i = from + 1; i < to; ++i) {
        // Only the stretch from point 1 to point 2 bends. Any further points, such as the crossing
        // that BuildSignalScene appends, are joined by straight lines.
        if (bends && i == 2) {
            const double middle = (p[1].x() + p[2].x()) / 2;
            path.cubicTo(QPointF(middle, p[1].y()), QPointF(middle, p[2].y()), p[2]);
        } else {
            path.lineTo(p[i]);
        }
    }
}

void PaintWires(QPainter& painter, const SignalScene& scene, double fade) {
    const double width = std::max(1.6, scene.RowHeight * 0.15);
    // One path a colour (and one for the stage shown last, bolder): a stroke is costly to set
    // up, less so to extend.
    QPainterPath inward, back, currentInward, currentBack;
    for (std::size_t s = 0; s < scene.Stages.size(); ++s) {
        const SceneStage& stage = scene.Stages[s];
        // The step shown last goes into the bolder paths, which are stroked after the others and
        // so lie on top.
        const bool current = static_cast<int>(s) == scene.CurrentStage;
        QPainterPath& in = current ? currentInward : inward;
        QPainterPath& out = current ? currentBack : back;
        const std::vector<QPointF>& p = stage.Points;
        if (stage.TurnIndex >= 0) {
            // The reflector turns the current round half way along its bar.
            const QPointF middle = (p[2] + p[3]) / 2;
            // Points 0 to 2 and the middle of the bar belong to the way in. The way back starts at
            // that same middle, so the two colours meet without a break.
            AddWire(in, p, 0, 3, false);
            in.lineTo(middle);
            out.moveTo(middle);
            for (std::size_t i = 3; i < p.size(); ++i) out.lineTo(p[i]);
            continue;
        }
        AddWire(stage.Back ? out : in, p, 0, p.size(), stage.Bends);
    }
    // Without this, drawPath would fill the bends with whatever brush was set before.
    painter.setBrush(Qt::NoBrush);
    const auto stroke = [&](const QPainterPath& path, const QColor& colour, double penWidth) {
        if (path.isEmpty()) return;
        QPen pen(colour, penWidth);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        painter.drawPath(path);
    };
    stroke(inward, InwardColour(fade), width);
    stroke(back, BackColour(fade), width);
    stroke(currentInward, InwardColour(fade), width * 1.8);
    stroke(currentBack, BackColour(fade), width * 1.8);
}

void PaintContacts(QPainter& painter, LetterTexts& texts, const SignalScene& scene, double fade) {
    // Limited by the row so that dots in neighbouring rows do not overlap, and by the strip so
    // that they barely pass a column's edge.
    const double radius = std::min(scene.RowHeight * 0.5, scene.Strip * 0.55);
    for (const SceneContact& contact : scene.Contacts) {
        const SceneColumn& column = scene.Columns[contact.Column];
        const QPointF centre = ContactCentre(scene, column, contact.RightSide, contact.Row);
        painter.setPen(Qt::NoPen);
        painter.setBrush(contact.Back ? BackColour(fade) : InwardColour(fade));
        painter.drawEllipse(centre, radius, radius);
        // The dot has just covered the letter underneath, so the letter is written again in white,
        // always in bold.
        DrawLetter(painter, texts, centre, column.Letters[contact.Row], scene.LetterSize, true,
                   Qt::white);
    }
}

void PaintKeyAndLamp(QPainter& painter, LetterTexts& texts, const SignalScene& scene, double fade) {
    // The keys column is the first one AddColumns makes, so the lookup finds it in any scene that
    // Layout has filled.
    const SceneColumn& keys = scene.Columns[scene.ColumnOf(ColumnKind::Keys)];
    const double radius = KeyRadius(scene, keys);
    const double ring = std::max(2.0, scene.RowHeight * 0.14);
    // Repaints a key's circle with a thick edge in the path's colour. The plain key from the
    // background disappears under it.
    const auto mark = [&](LetterIndex row, const QColor& edge, const QColor& fill,
                          const QColor& ink) {
        const QPointF centre(keys.Body.center().x(), scene.RowY(row));
        painter.setPen(QPen(edge, ring));
        painter.setBrush(fill);
        painter.drawEllipse(centre, radius, radius);
        DrawLetter(painter, texts, centre, LetterChar(row), scene.LetterSize, true, ink);
    };
    if (scene.Key) mark(*scene.Key, InwardColour(fade), QColor(0x16, 0x16, 0x16), kPlateInk);
    if (scene.Lamp) {
        // The glass fades at most 55% of the way to the background, a little less than the wires,
        // and its letter keeps its full colour.
        mark(*scene.Lamp, BackColour(fade), Mix(kLampGlass, kBackground, 0.55 * fade), kLampInk);
    }
}

void PaintGapLetters(QPainter& painter, LetterTexts& texts, const SignalScene& scene, double fade) {
    const double size = std::max(scene.LetterSize, 7.0);
    // Held to the height of one row, so that labels in neighbouring rows do not cover each other.
    const double height = std::min(scene.RowHeight, size * 1.3);
    for (const SceneLetter& letter : scene.Letters) {
        const QRectF box(letter.Centre.x() - size * 0.72, letter.Centre.y() - height / 2,
                         size * 1.44, height);
        painter.setPen(Qt::NoPen);
        painter.setBrush(letter.Back ? BackColour(fade) : InwardColour(fade));
        painter.drawRoundedRect(box, 3, 3);
        DrawLetter(painter, texts, letter.Centre, letter.Letter, size, true, Qt::white);
    }
}

}  // namespace

double SignalScene::RowY(int row) const {
    // The columns share one top edge, so the first stands for all of them; adding half a row gives
    // the row's centre. With the top at 80 and rows of 19.7, row 2 lies at about 129.
    const double top = Columns.empty() ? 0 : Columns.front().Body.top();
    return top + (row + 0.5) * RowHeight;
}

// The second argument counts among columns of the same kind, starting at 0, so wheel 1 skips the
// first wheel column and returns the next. The result is -1 if there is no such column.
int SignalScene::ColumnOf(ColumnKind kind, int wheel) const {
    for (std::size_t c = 0; c < Columns.size(); ++c) {
        if (Columns[c].Kind != kind) continue;
        if (wheel == 0) return static_cast<int>(c);
        --wheel;
    }
    return -1;
}

QString RotorLabel(int rotorNumber) {
    if (rotorNumber >= kFirstCustomRotor && rotorNumber <= kLastCustomRotor) {
        // Custom rotors are numbered for the reader from 1: the first is "Perso 1".
        return QStringLiteral("Perso %1").arg(rotorNumber - kFirstCustomRotor + 1);
    }
    const std::string_view name = HistoricalRotorName(rotorNumber);
    // A string_view need not end in a zero byte, so its length is passed along.
    return QString::fromUtf8(name.data(), static_cast<int>(name.size()));
}

// At fade 0 the path has its full colour, and at 1 it has gone 62% of the way to the background,
// so it stays visible.
QColor InwardColour(double fade) {
    return Mix(kInward, kBackground, kLighterShare * fade);
}
QColor BackColour(double fade) {
    return Mix(kBack, kBackground, kLighterShare * fade);
}

SignalScene BuildSignalScene(const MachineState& machine, const SignalPath* path, int shownStages,
                             QSizeF size, bool stepByStep) {
    SignalScene scene;
    // Building the layout already fills in the scene's sizes and columns, so with no path the
    // scene returned next still shows the machine at rest.
    const Layout layout(machine, size, scene);
    if (path == nullptr) return scene;
    const auto stages = path->Stages();
    // Requests below zero or beyond the last stage are brought into range, so a caller may pass a
    // large number to show everything.
    const int shown = std::clamp(shownStages, 0, static_cast<int>(stages.size()));
    // Wires are made for all stages, including those not shown yet, because each shown stage runs
    // on to the entry point of the next.
    std::vector<SceneStage> wires;
    for (const SignalStage& stage : stages)
        wires.push_back(layout.StageWire(stage, layout.ColumnOfStage(stage)));
    for (int s = 0; s < shown; ++s) {
        const SignalStage& stage = stages[s];
        SceneStage wire = wires[s];
        AddStageContacts(scene, stage, wire.Column);
        if (s + 1 < static_cast<int>(stages.size())) {
            // On to the next stage's entry, writing the letter in every gap on the way.
            const QPointF from = wire.Points.back(), to = wires[s + 1].Points.front();
            // GoesBack leaves the reflector out, but what leaves it is already on the way back.
            const bool back = GoesBack(stage.Kind) || stage.Kind == StageKind::Reflector;
            AddCrossing(scene, from, to, stage.Out, LetterChar(stage.Out), back);
            // Extends the wire across the gap, so that while stepping it ends at the edge of the
            // next part.
            wire.Points.push_back(to);
        }
        scene.Stages.push_back(std::move(wire));
    }
    if (shown > 0) scene.Key = path->Key;
    // The lamp lights only when the last stage is shown; the key is marked from the first.
    if (shown == static_cast<int>(stages.size())) scene.Lamp = path->Lamp();
    // When nothing is shown this is -1, which matches no stage, so no wire is drawn bolder.
    if (stepByStep) scene.CurrentStage = shown - 1;
    return scene;
}

const LetterTexts::Prepared& LetterTexts::Letter(QChar letter, double pixelSize, bool bold) {
    // Kept below 64 so that the size fits its place in the key below and cannot run into the
    // letter's part.
    const int size = std::clamp(static_cast<int>(pixelSize + 0.5), 1, 63);
    // Packs letter, size and weight into one number. A bold A at 13 pixels gives (65 * 64 + 13) *
    // 2 + 1 = 8347, and no other combination gives the same.
    const int key = (letter.unicode() * 64 + size) * 2 + (bold ? 1 : 0);
    const auto found = texts_.find(key);
    if (found != texts_.end()) return found->second;
    Prepared& prepared = texts_[key];
    prepared.Font = SceneFont(size, bold);
    prepared.Text.setText(QString(letter));
    // Plain text keeps Qt from examining the letter for markup. It has to be set before prepare,
    // which lays out the text that is then measured for the offset.
    prepared.Text.setTextFormat(Qt::PlainText);
    prepared.Text.prepare(QTransform(), prepared.Font);
    const QSizeF extent = prepared.Text.size();
    prepared.Offset = QPointF(-extent.width() / 2, -extent.height() / 2);
    return prepared;
}

// Scenes with equal keys have the same background, so a picture painted earlier can be used again.
// The key holds what the background is drawn from: the size, the titles and the cables.
QString BackgroundKey(const SignalScene& scene) {
    QString key = QStringLiteral("%1x%2").arg(scene.Size.width()).arg(scene.Size.height());
    for (const SceneColumn& column : scene.Columns) {
        key += QLatin1Char('|') + column.Title + QLatin1Char('/') + column.Detail;
        // The title tells only how many cables there are, so the 26 plug letters are added to tell
        // different pluggings apart. Window and ring letters are left out because the foreground
        // draws them.
        if (column.Kind != ColumnKind::Plugboard) continue;
        for (LetterIndex plug : column.Plugs) key += QChar(static_cast<char16_t>('A' + plug));
    }
    return key;
}

void PaintSceneBackground(QPainter& painter, const SignalScene& scene, LetterTexts& texts) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.fillRect(QRectF(QPointF(0, 0), scene.Size), kBackground);
    for (const SceneColumn& column : scene.Columns) {
        PaintTitles(painter, scene, column);
        PaintBody(painter, scene, column);
        // Wheel letters change with every turn of the rotor, so they are left to the foreground.
        if (column.Kind != ColumnKind::Wheel) PaintLetters(painter, texts, scene, column);
    }
    painter.restore();
}

void PaintSceneForeground(QPainter& painter, const SignalScene& scene, double fade,
                          LetterTexts& texts) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const SceneColumn& column : scene.Columns) {
        if (column.Kind != ColumnKind::Wheel) continue;
        PaintWindow(painter, texts, scene, column);
        PaintLetters(painter, texts, scene, column);
    }
    // Order matters from here on: the contacts cover the ends of the wires, and the gap letters go
    // last so that no wire runs through them.
    PaintWires(painter, scene, fade);
    PaintContacts(painter, texts, scene, fade);
    PaintKeyAndLamp(painter, texts, scene, fade);
    PaintGapLetters(painter, texts, scene, fade);
    painter.restore();
}

// Paints a scene in one go with a cache that lasts for this call. Code that repaints often can
// keep its own LetterTexts and call the two halves itself.
void PaintSignalScene(QPainter& painter, const SignalScene& scene, double fade) {
    LetterTexts texts;
    PaintSceneBackground(painter, scene, texts);
    PaintSceneForeground(painter, scene, fade, texts);
}

}  // namespace vexmal
