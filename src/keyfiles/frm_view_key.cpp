#include "keyfiles/frm_view_key.h"

#include <QFont>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <algorithm>
#include <array>

#include "keyfiles/key_display.h"
#include "settings/letter_dials.h"
#include "ui/busy_pointer.h"
#include "ui/twips.h"
#include "ui/window_util.h"

namespace vexmal {

namespace {

constexpr int kWidthTwips = 5955;
constexpr int kHeightTwips = 5445;

struct Place {
    const char* Name;
    int X, Y, W, H;  // twips
};

// The fixed captions, and the value labels in the order of their rows.
constexpr std::array<std::pair<Place, const char*>, 9> kCaptions{{
    {{"Label6", 120, 120, 375, 255}, "R1 :"},
    {{"Label7", 120, 480, 375, 255}, "R2 :"},
    {{"Label8", 120, 840, 375, 255}, "R3 :"},
    {{"Label9", 120, 1200, 375, 255}, "Rp :"},
    {{"Label4", 120, 1560, 1455, 375}, "Position rotors :"},
    {{"Label1", 120, 2000, 1215, 255}, "Réflecteur :"},
    {{"Label2", 120, 2450, 1455, 255}, "Rotors :"},
    {{"Label5", 120, 2880, 1335, 255}, "Bague :"},
    {{"Label3", 120, 3360, 1215, 375}, "Tableau lettres :"},
}};

// A label as the window's labels are: top left, words wrapped inside its rectangle.
QLabel* AddLabel(QWidget& window, const Place& place, const QString& text) {
    auto* label = ui::Place(new QLabel(text, &window), QString::fromUtf8(place.Name), place.X,
                            place.Y, place.W, place.H);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

// 8.25 pt (165 twips), sized in pixels so that the text keeps to the twip layout at any dpi:
// the captions in a sans serif face, the values in Courier New.
QFont WindowFont(const char* family, QFont::StyleHint hint) {
    QFont font(family);
    font.setStyleHint(hint);
    font.setPixelSize(ui::Px(165));
    return font;
}

}  // namespace

frmViewKey::frmViewKey(const MachineState& machine, QWidget* parent) : QDialog(parent) {
    setObjectName("frmViewKey");
    ui::MakeFixedDialog(*this, QStringLiteral("Clé d'Enigma"), kWidthTwips, kHeightTwips);
    setModal(true);
    setFont(WindowFont("Arial", QFont::SansSerif));

    const KeyDisplay key = MakeKeyDisplay(machine);
    const bool naval = !key.Model.empty();
    // A naval machine has no custom rotors or reflector: its model stands in their four rows.
    constexpr std::size_t kCustomRows = 4;
    for (std::size_t row = naval ? kCustomRows : 0; row < kCaptions.size(); ++row) {
        AddLabel(*this, kCaptions[row].first, QString::fromUtf8(kCaptions[row].second));
    }
    if (naval) {
        setWindowTitle(QString::fromUtf8("Clé d'Enigma - ") + QString::fromStdString(key.Model));
        AddLabel(*this, {"lblModel", 120, 120, 1335, 255}, QString::fromUtf8("Modèle :"));
    }
    const QFont valueFont = WindowFont("Courier New", QFont::TypeWriter);
    const auto value = [&](const Place& place, const std::string& text) {
        QLabel* label = AddLabel(*this, place, QString::fromStdString(text));
        label->setFont(valueFont);
        label->setTextFormat(Qt::PlainText);
    };
    value({"W1", 720, 120, 495, 255}, key.W[0]);
    value({"Z1", 1560, 120, 3255, 255}, key.Z[0]);
    value({"W2", 720, 480, 495, 255}, key.W[1]);
    value({"Z2", 1560, 480, 3615, 255}, key.Z[1]);
    value({"W3", 720, 840, 495, 255}, key.W[2]);
    value({"Z3", 1560, 840, 3495, 255}, key.Z[2]);
    value({"Zr", 1560, 1200, 3375, 255}, key.Zr);
    // A naval key's values are longer: "B mince", "Gamma VIII VII VI", four rings.
    const int wide = naval ? 2535 : 0;
    value({"Position", 1560, 1560, std::max(1935, wide), 255}, key.Position);
    // Reflector D's twelve pairs take the width of the plugboard's row.
    const int reflectorWidth = key.Reflector.starts_with("D ") ? 4215 : std::max(495, wide);
    value({"Reflector", 1560, 2000, reflectorWidth, 255}, key.Reflector);
    value({"Rotors", 1560, 2450, std::max(1695, wide), 255}, key.Rotors);
    value({"Ring", 1560, 2880, std::max(1815, wide), 255}, key.Ring);
    value({"Plug", 1560, 3360, 4215, 255}, key.Plug);
    value({"PlugN", 1560, 3720, 4215, 615}, key.PlugN);
    if (naval) value({"Model", 1560, 120, 3255, 255}, key.Model);

    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("Command1");
    ok->setGeometry(ui::PxRect(2400, 4680, 1215, 495));
    QFont bold = ok->font();
    bold.setBold(true);
    ok->setFont(bold);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    ui::CentreOnScreen(*this);
}

void ShowKeyModal(const MachineState& machine, QWidget* parent) {
    QPointer<frmViewKey> window;
    {
        ui::BusyPointer busy;  // back to the arrow once the window is filled
        window = new frmViewKey(machine, parent);
    }
    window->exec();
}

}  // namespace vexmal
