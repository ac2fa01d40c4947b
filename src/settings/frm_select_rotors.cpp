#include "settings/frm_select_rotors.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "settings/dial_rules.h"
#include "settings/letter_dials.h"
#include "settings/model_choice.h"
#include "state/program_state.h"
#include "ui/prompter.h"
#include "ui/window_util.h"

namespace vexmal {

namespace {

constexpr int kWidthTwips = 8445;
constexpr int kHeightTwips = 6615;

// The frames and separators of the three columns carry these indexes, by slot.
constexpr PerSlot<int> kFrameIndex{0, 1, 3};
// Slot order is right, middle, left throughout, so index 0 is the right rotor although its column
// is the last on screen.
constexpr PerSlot<const char*> kFrameCaption{"rotor droit", "rotor du milieu", "rotor gauche"};
// The ring combo boxes are three separate controls: left Ring1(0), middle Ring2(1),
// right Ring3(0).
constexpr PerSlot<const char*> kComboName{"Ring3(0)", "Ring2(1)", "Ring1(0)"};

constexpr std::array<const char*, 8> kOptionName{"OptRotor1",    "OptRotor2",   "OptRotor3",
                                                 "OptRotor4",    "OptRotor5",   "OptZusRotor1",
                                                 "OptZusRotor2", "OptZusRotor3"};
constexpr std::array<const char*, 8> kOptionCaption{"Rotor I", "Rotor II", "Rotor III", "Rotor IV",
                                                    "Rotor V", "Perso 1",  "Perso 2",   "Perso 3"};
// On the Enigma I, options 5 to 7 are the custom rotors 1 to 3, and custom rotor k has option 5 +
// k - 1. On the other models the same three buttons stand for further rotors from rotorNumbers_.
// On all models they sit below the separator line.
constexpr int kFirstCustomOption = 5;

// Column geometry in pixels; the left slot stands leftmost.
constexpr int kColumnWidth = 165;
// Neighbouring columns are 177 pixels apart: the width of 165 and a gap of 12. kThinColumnShift is
// the same step, so on the M4 the columns move to 553, 376 and 199 and leave 22 free.
constexpr PerSlot<int> kColumnX{376, 199, 22};
constexpr int kFrameY = 44;
constexpr int kFrameHeight = 262;

// The M4's column of thin wheels, and how far it moves the rotor columns to the right.
constexpr int kThinColumnShift = kColumnWidth + 12;
constexpr std::array<std::int16_t, 2> kThinWheels{kRotorBeta, kRotorGamma};

// Gives -1 for a number that is not offered, such as the 0 that stands for no selection; callers
// test for it before indexing.
int OptionOf(const std::array<int, 8>& numbers, int rotorNumber) {
    for (int option = 0; option < 8; ++option) {
        if (numbers[option] == rotorNumber) return option;
    }
    return -1;
}

QString Indexed(const char* name, int index) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

}  // namespace

frmSelectRotors::frmSelectRotors(ui::AppContext& context, std::function<void()> showMainWindow,
                                 QWidget* parent)
    : QDialog(parent),
      context_(context),
      showMainWindow_(std::move(showMainWindow)),
      model_(context.State.Machine.Model),
      rotorNumbers_(RotorOptionNumbers(model_)),
      columnShift_(model_ == MachineModel::M4 ? kThinColumnShift : 0) {
    setObjectName("frmSelectRotors");
    ui::MakeFixedDialog(*this, QStringLiteral("Enigma - Sélection des rotors"),
                        kWidthTwips + columnShift_ * ui::kTwipsPerPixel, kHeightTwips);
    BuildControls();
    ui::CentreOnScreen(*this);
    InitialiseFromState();
    // Copied after the letters are filled in, so cancelling at once restores the rings the dialog
    // opened with.
    for (int s = 0; s < 3; ++s) cancelCopy_[s] = ring_[s]->text();
    timer1_->start();
}

frmSelectRotors::~frmSelectRotors() = default;

// The order matters. Ring and option handlers end in RefreshRotorChoices, which uses cmdOk_, all
// the option buttons and the ring boxes, so these have to exist before a handler can run.
void frmSelectRotors::BuildControls() {
    auto* heading =
        new QLabel(QStringLiteral("Sélectionner les rotors que vous désirez utiliser"), this);
    heading->setObjectName("Bezeichnung1");
    heading->setAlignment(Qt::AlignCenter);
    heading->setGeometry(0, 12, width(), 22);
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    heading->setFont(headingFont);

    cmdOk_ = settings::AddOkCancel(*this, "cmdOk", QRect(338 + columnShift_, 396, 95, 30),
                                   QRect(448 + columnShift_, 396, 95, 30));

    for (int s = 0; s < 3; ++s) {
        auto* frame = new QGroupBox(QString::fromUtf8(kFrameCaption[s]), this);
        frame->setObjectName(Indexed("OptBoxRight", kFrameIndex[s]));
        const int columnX = kColumnX[s] + columnShift_;
        frame->setGeometry(columnX, kFrameY, kColumnWidth, kFrameHeight);
        groups_[s] = new QButtonGroup(this);
        groups_[s]->setExclusive(true);
        for (int option = 0; option < 8; ++option) {
            const bool enigmaI = model_ == MachineModel::EnigmaI;
            auto* button = new QRadioButton(
                enigmaI ? QString::fromUtf8(kOptionCaption[option])
                        : QString::fromStdString(RotorOptionCaption(rotorNumbers_[option])),
                frame);
            button->setObjectName(
                enigmaI ? Indexed(kOptionName[option], s)
                        : Indexed(QStringLiteral("OptRotor%1").arg(option + 1).toLatin1(), s));
            // Options 0 to 4 stand at 26 to 122 and options 5 to 7 at 164 to 212, which leaves
            // room for the separator at 150.
            const int y = option < kFirstCustomOption ? 26 + 24 * option
                                                      : 164 + 24 * (option - kFirstCustomOption);
            button->setGeometry(24, y, kColumnWidth - 36, 22);
            // Custom rotors start disabled; InitialiseFromState enables the loaded ones.
            if (option >= kFirstCustomOption && enigmaI) button->setEnabled(false);
            groups_[s]->addButton(button, option);
            options_[s][option] = button;
            // toggled also fires when code changes the selection, and a change within a group
            // fires it twice: once for the button that goes off and once for the one that comes
            // on.
            connect(button, &QRadioButton::toggled, this,
                    [this, s, option](bool checked) { OnOptionToggled(s, option, checked); });
        }
        auto* line = new QFrame(frame);
        line->setObjectName(Indexed("Linie1", kFrameIndex[s]));
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        line->setGeometry(14, 150, kColumnWidth - 28, 4);

        auto* caption = new QLabel("Bague", this);
        caption->setObjectName(Indexed("txtRingstellung", s));
        caption->setAlignment(Qt::AlignCenter);
        caption->setGeometry(columnX, 318, kColumnWidth, 20);

        ring_[s] = new QLineEdit(this);
        ring_[s]->setObjectName(Indexed("Ring", s));
        ring_[s]->setAlignment(Qt::AlignCenter);
        ring_[s]->setGeometry(columnX + 34, 342, 34, 26);
        ringCombo_[s] = settings::MakeNumberCombo(this, QLatin1String(kComboName[s]));
        ringCombo_[s]->setGeometry(columnX + 76, 342, 58, 26);
    }

    dials_ = std::make_unique<settings::LetterDials>(
        settings::DialRules{&CorrectRingLetter, &RingComboNeedsReset}, ring_, ringCombo_,
        [this](int s) { OnRingChanged(s); });
    timer1_ = settings::MakeCarryTimer(this);
    connect(timer1_, &QTimer::timeout, this, &frmSelectRotors::Timer1Tick);
    // Comes last because filling the thin ring box already runs RefreshRotorChoices over the three
    // columns.
    if (model_ == MachineModel::M4) BuildThinWheelColumn();
}

void frmSelectRotors::BuildThinWheelColumn() {
    auto* frame = new QGroupBox(QStringLiteral("roue fine"), this);
    frame->setObjectName("OptBoxThin");
    // Uses the left column's unshifted place, which columnShift_ has cleared.
    frame->setGeometry(kColumnX[2], kFrameY, kColumnWidth, kFrameHeight);
    auto* group = new QButtonGroup(this);
    for (int n = 0; n < static_cast<int>(kThinWheels.size()); ++n) {
        auto* button = new QRadioButton(
            QStringLiteral("Roue ") + QString::fromUtf8(HistoricalRotorName(kThinWheels[n])),
            frame);
        button->setObjectName(QStringLiteral("OptThinWheel(%1)").arg(n));
        button->setGeometry(24, 26 + 24 * n, kColumnWidth - 36, 22);
        group->addButton(button, n);
        thinWheel_[n] = button;
    }
    auto* note = new QLabel(QString::fromUtf8("Elle ne tourne\nqu'à la main."), frame);
    note->setObjectName("txtThinWheel");
    note->setGeometry(24, 90, kColumnWidth - 36, 40);
    auto* caption = new QLabel("Bague", this);
    caption->setObjectName("txtRingThin");
    caption->setAlignment(Qt::AlignCenter);
    caption->setGeometry(kColumnX[2], 318, kColumnWidth, 20);
    thinRing_ = new QLineEdit(this);
    thinRing_->setObjectName("RingThin");
    thinRing_->setAlignment(Qt::AlignCenter);
    thinRing_->setGeometry(kColumnX[2] + 65, 342, 34, 26);
    // This box is not one of the dials, so it applies the ring rule itself. A corrected text is
    // set again and re-enters this handler, which settles because CorrectRingLetter has to leave
    // its own result unchanged.
    connect(thinRing_, &QLineEdit::textChanged, this, [this](const QString& text) {
        const QString corrected = settings::FromBytes(CorrectRingLetter(settings::ToBytes(text)));
        if (corrected != text) thinRing_->setText(corrected);
        RefreshRotorChoices();
    });
    const FourthWheel& fourth = context_.State.Machine.Fourth;
    SelectThinWheel(fourth.WheelNumber);
    SetThinWheelRing(fourth.Ring);
}

// A number that is neither of the two thin wheels changes nothing. The null test covers the models
// for which the column is not built.
void frmSelectRotors::SelectThinWheel(int wheelNumber) {
    for (int n = 0; n < static_cast<int>(kThinWheels.size()); ++n) {
        if (kThinWheels[n] == wheelNumber && thinWheel_[n] != nullptr) {
            thinWheel_[n]->setChecked(true);
        }
    }
}

void frmSelectRotors::SetThinWheelRing(LetterIndex ring) {
    if (thinRing_ != nullptr) thinRing_->setText(settings::FromBytes(IndexToLetter(ring)));
}

// Gives 0 when no wheel is selected or the model has no thin wheels.
int frmSelectRotors::SelectedThinWheel() const {
    for (int n = 0; n < static_cast<int>(kThinWheels.size()); ++n) {
        if (thinWheel_[n] != nullptr && thinWheel_[n]->isChecked()) return kThinWheels[n];
    }
    return 0;
}

// Loaded custom rotors are enabled first, then the machine's rotors are checked, and each check
// disables that rotor in the other two slots. The rings come last.
void frmSelectRotors::InitialiseFromState() {
    const ComponentCatalogue& catalogue = context_.State.Machine.Catalogue;
    for (int k = 1; k <= kCustomRotorCount; ++k) {
        if (catalogue.CustomRotorLoaded[k] == 0 || model_ != MachineModel::EnigmaI) continue;
        // The catalogue counts custom rotors from 1, so k = 2 enables option 5 + 2 - 1 = 6 in the
        // three slots.
        for (int s = 0; s < 3; ++s) Option(s, kFirstCustomOption + k - 1)->setEnabled(true);
    }
    for (RotorSlot slot : {RotorSlot::Left, RotorSlot::Middle, RotorSlot::Right}) {
        const int option =
            OptionOf(rotorNumbers_, context_.State.Machine.SlotRotor[ControlIndex(slot)]);
        // A slot whose rotor number is not on offer stays without a selection.
        if (option >= 0) Option(ControlIndex(slot), option)->setChecked(true);
    }
    for (RotorSlot slot : {RotorSlot::Left, RotorSlot::Middle, RotorSlot::Right}) {
        const LetterIndex ring = context_.State.Machine.RingSetting[ControlIndex(slot)];
        dials_->Assign(ControlIndex(slot), settings::FromBytes(IndexToLetter(ring)));
    }
}

QRadioButton* frmSelectRotors::Option(int slot, int option) const {
    return options_[slot][option];
}

std::string frmSelectRotors::RingIntToChar(int n) {
    // The qualifier picks the free function; without it the member would call itself without end.
    return vexmal::RingIntToChar(n);
}

// Enables the button first, so this can select a rotor that another slot still holds. A rotor
// number the model does not offer is ignored.
void frmSelectRotors::SelectRotorOption(RotorSlot slot, int rotorNumber) {
    const int option = OptionOf(rotorNumbers_, rotorNumber);
    if (option < 0) return;
    const int s = ControlIndex(slot);
    QRadioButton* button = Option(s, option);
    button->setEnabled(true);
    if (button->isChecked()) {
        OnOptionToggled(s, option, true);  // selecting it again still runs the click rule
    } else {
        button->setChecked(true);
    }
}

void frmSelectRotors::SetRing(RotorSlot slot, LetterIndex ring) {
    dials_->Assign(ControlIndex(slot), settings::FromBytes(IndexToLetter(ring)));
}

void frmSelectRotors::RemoveCustomRotorOptions() {
    for (int s = 0; s < 3; ++s) {
        // An exclusive group keeps its selected button; lift that while taking it out.
        groups_[s]->setExclusive(false);
        for (int option = kFirstCustomOption; option < 8; ++option) {
            Option(s, option)->setChecked(false);
            Option(s, option)->setEnabled(false);
        }
        groups_[s]->setExclusive(true);
    }
}

// Works from any earlier choice, even when two slots briefly hold the same rotor. From 2, 1, 3
// (left to right), setting the left to 1 leaves the middle on 1 as well, until the next call moves
// the middle to 2.
void frmSelectRotors::ShowDefaultKey() {
    SelectRotorOption(RotorSlot::Left, 1);
    SelectRotorOption(RotorSlot::Middle, 2);
    SelectRotorOption(RotorSlot::Right, 3);
    for (RotorSlot slot : {RotorSlot::Left, RotorSlot::Middle, RotorSlot::Right}) SetRing(slot, 0);
}

int frmSelectRotors::SelectedRotor(RotorSlot slot) const {
    // checkedId is -1 when the group has no selection, which becomes rotor number 0.
    const int option = groups_[ControlIndex(slot)]->checkedId();
    return option < 0 ? 0 : rotorNumbers_[option];
}

void frmSelectRotors::Timer1Tick() {
    dials_->Tick();
}

// Called for the button that goes off as well as for the one that comes on. The refresh gives a
// released rotor back to all slots; a newly checked one is then taken from the other two, so slot
// 2 disables it in slots 0 and 1.
void frmSelectRotors::OnOptionToggled(int slot, int option, bool checked) {
    RefreshRotorChoices();
    if (!checked) return;
    Option((slot + 1) % 3, option)->setEnabled(false);
    Option((slot + 2) % 3, option)->setEnabled(false);
}

// Options are only ever enabled here; disabling them is left to OnOptionToggled. The OK button is
// set both ways.
void frmSelectRotors::RefreshRotorChoices() {
    const ComponentCatalogue& catalogue = context_.State.Machine.Catalogue;
    for (int option = 0; option < 8; ++option) {
        // Option 7 looks up custom rotor 7 - 5 + 1 = 3. A rotor that is not loaded is skipped and
        // so stays disabled.
        if (option >= kFirstCustomOption && model_ == MachineModel::EnigmaI &&
            catalogue.CustomRotorLoaded[option - kFirstCustomOption + 1] == 0) {
            continue;
        }
        bool selectedSomewhere = false;
        for (int s = 0; s < 3; ++s)
            selectedSomewhere = selectedSomewhere || Option(s, option)->isChecked();
        // A rotor in use keeps its state as it is, so it remains blocked in the slots that do not
        // hold it.
        if (selectedSomewhere) continue;
        for (int s = 0; s < 3; ++s) Option(s, option)->setEnabled(true);
    }
    // OK needs a letter in each ring box, the thin wheel's included; whether rotors are selected
    // is not tested here.
    bool allRings = true;
    for (QLineEdit* box : ring_) allRings = allRings && !box->text().isEmpty();
    if (thinRing_ != nullptr) allRings = allRings && !thinRing_->text().isEmpty();
    cmdOk_->setEnabled(allRings);
}

// Writes the ring straight to the machine, before OK. This is why reject() has to put the old
// letters back.
void frmSelectRotors::OnRingChanged(int slot) {
    context_.State.Machine.RingSetting[slot] =
        LetterToIndex(settings::ToBytes(dials_->Letter(slot)));
    RefreshRotorChoices();
}

bool frmSelectRotors::AcceptNavalKey() {
    MachineState& machine = context_.State.Machine;
    // Starts from the present key so that the parts this dialog does not show, such as the
    // reflector, are kept. The model's default key stands in when there is none.
    ModelKey key = CurrentModelKey(machine).value_or(DefaultModelKey(model_));
    for (RotorSlot slot : kSlotsRightToLeft) {
        const int n = ControlIndex(slot);
        key.Rotors[n] = static_cast<std::int16_t>(SelectedRotor(slot));
        key.Rings[n] = LetterToIndex(settings::ToBytes(dials_->Letter(n)));
    }
    if (model_ == MachineModel::M4) {
        // With no thin wheel selected this puts 0 in the key, and InstallChangedKey decides
        // whether the key is acceptable.
        key.FourthWheel = static_cast<std::int16_t>(SelectedThinWheel());
        key.FourthRing = LetterToIndex(settings::ToBytes(thinRing_->text()));
    }
    // The key is passed as a whole rather than slot by slot. On a refusal the reason is shown, and
    // false tells accept() to leave the dialog open.
    if (const auto problem = InstallChangedKey(machine, key)) {
        context_.Prompt.ShowMessage("Ces rotors ne conviennent pas : " + *problem + ".",
                                    ui::MessageIcon::Warning);
        return false;
    }
    return true;
}

void frmSelectRotors::accept() {
    // accept() can be called without the button, so the rule that no ring may be empty is enforced
    // here too.
    if (!cmdOk_->isEnabled()) return;
    if (model_ != MachineModel::EnigmaI) {
        if (AcceptNavalKey()) QDialog::accept();
        return;
    }
    MachineState& machine = context_.State.Machine;
    for (RotorSlot slot : {RotorSlot::Left, RotorSlot::Middle, RotorSlot::Right}) {
        const int rotor = SelectedRotor(slot);
        // A slot without a selection keeps the rotor it has.
        if (rotor == 0) continue;
        const LetterIndex ring =
            LetterToIndex(settings::ToBytes(dials_->Letter(ControlIndex(slot))));
        InstallRotor(machine, slot, rotor, ring);
    }
    QDialog::accept();
}

// Closing alone would not undo ring changes that OnRingChanged has already written, so the saved
// letters go back through the dials first. Rotor choices need no undoing, because they reach the
// machine in accept().
void frmSelectRotors::reject() {
    for (int s = 0; s < 3; ++s) dials_->Assign(s, cancelCopy_[s]);
    QDialog::reject();
    if (showMainWindow_) showMainWindow_();
}

void frmSelectRotors::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        // Each time the window becomes active, its present letters become the ones that cancelling
        // restores. Ring changes made before the user went to another window and came back are
        // therefore kept.
        for (int s = 0; s < 3; ++s) cancelCopy_[s] = ring_[s]->text();
        // The catalogue may have changed while another window was active; custom rotors loaded
        // meanwhile become selectable now.
        RefreshRotorChoices();
    }
}

}  // namespace vexmal
