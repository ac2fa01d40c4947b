#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QStaticText>
#include <QString>
#include <array>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/machine.h"
#include "core/signal_path.h"

class QPainter;

namespace vexmal {

// The drawing of the signal-path window, laid out first and painted second, so that the window,
// its picture files and its tests share one layout. Columns stand left to right as the current
// first meets them: lamps and keys, plugboard, entry wheel, rotors right to left, the fourth
// wheel if any, reflector. Row r of every column is the machine's contact r.

enum class ColumnKind { Keys, Plugboard, EntryWheel, Wheel, Reflector };

struct SceneColumn {
    ColumnKind Kind = ColumnKind::Keys;
    QString Title;   // "Rotor droit"
    QString Detail;  // "III, bague A"; "" where there is none
    QChar Window;    // the letter in a wheel's window; null for the other parts
    QRectF Body;
    std::array<QChar, kLetters> Letters{};      // the letter at each row: a wheel's ring letters
    std::array<LetterIndex, kLetters> Plugs{};  // the plugboard's cables (i where none)
    std::array<bool, kLetters> Notch{};         // rotors VI-VIII: the rows of their two notches
};

// Where the current meets a column's contact: drawn in the colour of its way.
struct SceneContact {
    int Column = 0;
    bool RightSide = false;
    int Row = 0;
    bool Back = false;
};

// The letter the current carries from one part to the next, written in the gap between them.
struct SceneLetter {
    QPointF Centre;
    QChar Letter;
    bool Back = false;
};

// One stage of the path as drawn: the points inside its column, then on to the next stage.
struct SceneStage {
    int Column = 0;
    std::vector<QPointF> Points;
    bool Back = false;
    bool Bends = false;  // from Points[1] to Points[2] the wire bends across the part
    int TurnIndex = -1;  // reflector: the point after which the current comes back
};

struct SignalScene {
    QSizeF Size;
    double RowHeight = 0;
    double LetterSize = 0;  // pixel size of the contact letters
    double Strip = 0;       // width of a column's band of contact letters, on each side
    double Gap = 0;         // between two columns
    std::vector<SceneColumn> Columns;
    std::vector<SceneStage> Stages;  // as far as they are shown
    std::vector<SceneContact> Contacts;
    std::vector<SceneLetter> Letters;
    std::optional<LetterIndex> Key;
    std::optional<LetterIndex> Lamp;
    int CurrentStage = -1;  // step by step: the stage last shown, drawn bolder

    double RowY(int row) const;
    int ColumnOf(ColumnKind kind, int wheel = 0) const;
};

// The machine as it stands, and the path's first `shownStages` stages (none without a path).
SignalScene BuildSignalScene(const MachineState& machine, const SignalPath* path, int shownStages,
                             QSizeF size, bool stepByStep = false);

// The letters, laid out once and drawn many times: far cheaper than laying out each letter at
// every paint.
class LetterTexts {
  public:
    struct Prepared {
        QStaticText Text;
        QFont Font;
        QPointF Offset;  // from the letter's centre to where it is drawn
    };
    const Prepared& Letter(QChar letter, double pixelSize, bool bold);

  private:
    std::unordered_map<int, Prepared> texts_;
};

// fade 0 draws the path in its own colours, 1 in their lighter shades (after the key comes up).
// The whole picture, as the picture files take it.
void PaintSignalScene(QPainter& painter, const SignalScene& scene, double fade);

// The same in two layers, for a window that keeps the first as a picture: what changes only
// with the size, the parts chosen and the cables (BackgroundKey tells when), and what a key
// press or a turn of the rotors changes.
QString BackgroundKey(const SignalScene& scene);
void PaintSceneBackground(QPainter& painter, const SignalScene& scene, LetterTexts& texts);
void PaintSceneForeground(QPainter& painter, const SignalScene& scene, double fade,
                          LetterTexts& texts);

QColor InwardColour(double fade);
QColor BackColour(double fade);

// "I".."VIII", "Beta", "Gamma", "Perso 1".."Perso 3".
QString RotorLabel(int rotorNumber);

}  // namespace vexmal
