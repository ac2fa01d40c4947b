/*
 * Lets the user set the rotors' start positions by letter or by number. The constructor pairs each
 * letter box with a number combo, hands both lists to LetterDials with the position rules, fills
 * the letters from the machine and starts the timer whose ticks drive the dials. accept() reads
 * the letters back, not the combos. A machine with a fourth wheel gets one more pair at the left,
 * and thinWheel_ being set marks that case from then on.
 */
#include "settings/frm_rotor_pos.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <vector>

#include "core/models.h"
#include "settings/dial_rules.h"
#include "settings/letter_dials.h"
#include "state/program_state.h"
#include "ui/window_util.h"

namespace vexmal {

namespace {
constexpr int kWidthTwips = 4095;
constexpr int kHeightTwips = 2370;
// Column centres in pixels, by control index; the left rotor stands leftmost.
constexpr PerSlot<int> kColumnCentre{222, 136, 50};
// The M4's thin wheel column moves the others this far to the right.
constexpr int kThinColumnShift = 86;
// The thin wheel's letter and number follow the three rotors' in the dials.
constexpr int kThinWheelDial = 3;
}  // namespace

frmRotorPos::frmRotorPos(ui::AppContext& context, std::function<void()> showMainWindow,
                         QWidget* parent)
    : QDialog(parent), context_(context), showMainWindow_(std::move(showMainWindow)) {
    setObjectName("frmRotorPos");
    const MachineState& machine = context_.State.Machine;
    // With a fourth wheel the centres 222, 136 and 50 become 308, 222 and 136, which leaves the
    // place at 50 to the thin wheel.
    const int shift = machine.Fourth.Present ? kThinColumnShift : 0;
    ui::MakeFixedDialog(*this, QStringLiteral("Sélectionner position des rotors"),
                        kWidthTwips + shift * ui::kTwipsPerPixel, kHeightTwips);
    for (int i = 0; i < 3; ++i) {
        letter_[i] = new QLineEdit(this);
        letter_[i]->setObjectName(QStringLiteral("Ring1(%1)").arg(i));
        letter_[i]->setAlignment(Qt::AlignCenter);
        letter_[i]->setGeometry(kColumnCentre[i] + shift - 17, 16, 34, 26);
        number_[i] = settings::MakeNumberCombo(this, QStringLiteral("Ring11(%1)").arg(i));
        number_[i]->setGeometry(kColumnCentre[i] + shift - 29, 52, 58, 26);
    }
    // A dial is known by its place in these lists: 0 to 2 follow ControlIndex, and the thin wheel
    // has to be pushed fourth to match kThinWheelDial.
    std::vector<QLineEdit*> boxes(letter_.begin(), letter_.end());
    std::vector<QComboBox*> combos(number_.begin(), number_.end());
    if (machine.Fourth.Present) {
        thinWheel_ = new QLineEdit(this);
        thinWheel_->setObjectName(QStringLiteral("Ring1(%1)").arg(kThinWheelDial));
        thinWheel_->setAlignment(Qt::AlignCenter);
        thinWheel_->setGeometry(kColumnCentre[2] - 17, 16, 34, 26);
        thinWheel_->setToolTip(QString::fromUtf8("Position de la roue fine"));
        auto* thinNumber =
            settings::MakeNumberCombo(this, QStringLiteral("Ring11(%1)").arg(kThinWheelDial));
        thinNumber->setGeometry(kColumnCentre[2] - 29, 52, 58, 26);
        thinNumber->setToolTip(thinWheel_->toolTip());
        boxes.push_back(thinWheel_);
        combos.push_back(thinNumber);
    }
    // Half the shift keeps the pair of buttons centred in the widened window: 36 and 142 become 79
    // and 185.
    settings::AddOkCancel(*this, "cmdOk", QRect(36 + shift / 2, 110, 95, 30),
                          QRect(142 + shift / 2, 110, 95, 30));

    dials_ = std::make_unique<settings::LetterDials>(
        settings::DialRules{&CorrectPositionLetter, &PositionComboNeedsReset}, boxes, combos,
        nullptr);
    timer1_ = settings::MakeCarryTimer(this);
    connect(timer1_, &QTimer::timeout, this, &frmRotorPos::Timer1Tick);

    ui::CentreOnScreen(*this);
    for (RotorSlot slot : {RotorSlot::Left, RotorSlot::Middle, RotorSlot::Right}) {
        const LetterIndex position = context_.State.Machine.Position(slot);
        dials_->Assign(ControlIndex(slot), settings::FromBytes(IndexToLetter(position)));
    }
    if (thinWheel_ != nullptr) {
        dials_->Assign(kThinWheelDial,
                       settings::FromBytes(IndexToLetter(machine.Fourth.Wheel.Position)));
    }
    // Timer1Tick uses dials_ without a test, so the dials must exist before the timer runs.
    timer1_->start();
}

// Defined here, where LetterDials is complete: the header forward-declares it, and unique_ptr
// needs the full type to delete it.
frmRotorPos::~frmRotorPos() = default;

void frmRotorPos::Timer1Tick() {
    dials_->Tick();
}

void frmRotorPos::accept() {
    MachineState& machine = context_.State.Machine;
    for (RotorSlot slot : {RotorSlot::Left, RotorSlot::Middle, RotorSlot::Right}) {
        machine.Position(slot) =
            LetterToIndex(settings::ToBytes(dials_->Letter(ControlIndex(slot))));
    }
    if (thinWheel_ != nullptr) {
        SetFourthWheelPosition(machine,
                               LetterToIndex(settings::ToBytes(dials_->Letter(kThinWheelDial))));
    }
    // Sent once, after the last position is written, so that a listener does not see a mix of old
    // and new positions.
    machine.NotifyPositionsChanged();
    QDialog::accept();
}

// Leaves the machine's positions as they were. The callback is empty by default, so it is tested
// before the call.
void frmRotorPos::reject() {
    QDialog::reject();
    if (showMainWindow_) showMainWindow_();
}

}  // namespace vexmal
