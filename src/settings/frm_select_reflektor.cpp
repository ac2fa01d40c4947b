#include "settings/frm_select_reflektor.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include "settings/letter_dials.h"
#include "state/program_state.h"
#include "ui/window_util.h"

namespace vexmal {

namespace {
constexpr int kWidthTwips = 4950;
constexpr int kHeightTwips = 3930;
// The options are numbered in the order of kWindowReflectors, which ends with Custom.
constexpr int kCustomChoice = 2;

// The option of a reflector, -1 for one the window does not offer.
int OptionOf(ModelReflector reflector) {
    for (int choice = 0; choice < static_cast<int>(kWindowReflectors.size()); ++choice) {
        if (kWindowReflectors[choice] == reflector) return choice;
    }
    return -1;
}
constexpr std::array<const char*, 3> kCaptions{"Réflecteur &B", "Réflecteur &C",
                                               "Réflecteur &perso"};
}  // namespace

frmSelectReflektor::frmSelectReflektor(ui::AppContext& context,
                                       std::function<void()> showMainWindow, QWidget* parent)
    : QDialog(parent), context_(context), showMainWindow_(std::move(showMainWindow)) {
    setObjectName("frmSelectReflektor");
    ui::MakeFixedDialog(*this, QStringLiteral("Enigma - Sélection du réflecteur"), kWidthTwips,
                        kHeightTwips);

    auto* heading = new QLabel(QStringLiteral("Séléctionner le réflecteur désiré :"), this);
    heading->setObjectName("Label1");
    heading->setGeometry(24, 14, width() - 48, 22);

    auto* frame = new QGroupBox(this);
    frame->setObjectName("Rahmen1");
    frame->setGeometry(40, 44, width() - 80, 136);
    auto* group = new QButtonGroup(this);
    for (int choice = 0; choice < 3; ++choice) {
        auto* option = new QRadioButton(QString::fromUtf8(kCaptions[choice]), frame);
        option->setObjectName(QStringLiteral("OptReflektor(%1)").arg(choice));
        option->setGeometry(28, 16 + 38 * choice, frame->width() - 40, 26);
        group->addButton(option, choice);
        options_[choice] = option;
    }
    options_[kCustomChoice]->setEnabled(false);

    settings::AddOkCancel(*this, "cmdOK", QRect(55, 206, 100, 30), QRect(175, 206, 100, 30));

    ui::CentreOnScreen(*this);
    const MachineState& machine = context_.State.Machine;
    if (machine.Catalogue.CustomReflectorLoaded != 0) options_[kCustomChoice]->setEnabled(true);
    const int current = OptionOf(machine.ReflectorChoice);
    if (current >= 0) options_[current]->setChecked(true);
}

void frmSelectReflektor::SelectReflectorOption(ModelReflector reflector) {
    const int choice = OptionOf(reflector);
    if (choice < 0) return;
    options_[choice]->setEnabled(true);
    options_[choice]->setChecked(true);
}

void frmSelectReflektor::ShowDefaultKey() {
    SelectReflectorOption(ModelReflector::B);
    options_[kCustomChoice]->setEnabled(context_.State.Machine.Catalogue.CustomReflectorLoaded !=
                                        0);
}

std::optional<ModelReflector> frmSelectReflektor::SelectedChoice() const {
    for (int choice = 0; choice < 3; ++choice) {
        if (options_[choice]->isChecked()) return kWindowReflectors[choice];
    }
    return std::nullopt;
}

void frmSelectReflektor::accept() {
    if (const auto reflector = SelectedChoice())
        SelectReflector(context_.State.Machine, *reflector);
    if (showMainWindow_) showMainWindow_();
    QDialog::accept();
}

void frmSelectReflektor::reject() {
    QDialog::reject();
    if (showMainWindow_) showMainWindow_();
}

}  // namespace vexmal
