#include "settings/frm_select_reflektor.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include "settings/letter_dials.h"
#include "settings/model_choice.h"
#include "state/program_state.h"
#include "ui/prompter.h"
#include "ui/window_util.h"

namespace vexmal {

namespace {
constexpr int kWidthTwips = 4950;
constexpr int kHeightTwips = 3930;
// The options are numbered in the order of kWindowReflectors, which ends with Custom.
constexpr int kCustomChoice = 2;

// The option of a reflector, -1 for one the window does not offer.
int OptionOf(const std::vector<ModelReflector>& choices, ModelReflector reflector) {
    for (int choice = 0; choice < static_cast<int>(choices.size()); ++choice) {
        if (choices[choice] == reflector) return choice;
    }
    return -1;
}
constexpr std::array<const char*, 3> kCaptions{"Réflecteur &B", "Réflecteur &C",
                                               "Réflecteur &perso"};
}  // namespace

frmSelectReflektor::frmSelectReflektor(ui::AppContext& context,
                                       std::function<void()> showMainWindow, QWidget* parent)
    : QDialog(parent),
      context_(context),
      showMainWindow_(std::move(showMainWindow)),
      model_(context.State.Machine.Model),
      choices_(ReflectorChoices(model_)) {
    setObjectName("frmSelectReflektor");
    ui::MakeFixedDialog(*this, QStringLiteral("Enigma - Sélection du réflecteur"), kWidthTwips,
                        kHeightTwips);

    QGroupBox* frame =
        settings::AddChoiceFrame(*this, QStringLiteral("Séléctionner le réflecteur désiré :"));
    auto* group = new QButtonGroup(this);
    for (int choice = 0; choice < 3; ++choice) {
        const bool offered = choice < static_cast<int>(choices_.size());
        auto* option =
            new QRadioButton(model_ == MachineModel::EnigmaI ? QString::fromUtf8(kCaptions[choice])
                             : offered ? QString::fromStdString(ReflectorCaption(choices_[choice]))
                                       : QString(),
                             frame);
        option->setVisible(offered);
        option->setObjectName(QStringLiteral("OptReflektor(%1)").arg(choice));
        option->setGeometry(28, 16 + 38 * choice, frame->width() - 40, 26);
        group->addButton(option, choice);
        options_[choice] = option;
    }
    options_[kCustomChoice]->setEnabled(false);
    if (model_ != MachineModel::EnigmaI) {
        auto* note =
            new QLabel(QString::fromUtf8(model_ == MachineModel::M4
                                             ? "La M4 prend un réflecteur mince, à côté de sa "
                                               "roue fine."
                                             : "La M3 prend le réflecteur B ou C."),
                       frame);
        note->setObjectName("txtModelReflectors");
        note->setWordWrap(true);
        note->setGeometry(28, 16 + 38 * 2, frame->width() - 40, 40);
    }

    settings::AddOkCancel(*this, "cmdOK", QRect(55, 206, 100, 30), QRect(175, 206, 100, 30));

    ui::CentreOnScreen(*this);
    const MachineState& machine = context_.State.Machine;
    const bool enigmaI = model_ == MachineModel::EnigmaI;
    if (enigmaI && machine.Catalogue.CustomReflectorLoaded != 0) {
        options_[kCustomChoice]->setEnabled(true);
    }
    const std::optional<ModelKey> key = CurrentModelKey(machine);
    const int current =
        OptionOf(choices_, enigmaI || !key ? machine.ReflectorChoice : key->Reflector);
    if (current >= 0) options_[current]->setChecked(true);
}

void frmSelectReflektor::SelectReflectorOption(ModelReflector reflector) {
    const int choice = OptionOf(choices_, reflector);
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
    for (int choice = 0; choice < static_cast<int>(choices_.size()); ++choice) {
        if (options_[choice]->isChecked()) return choices_[choice];
    }
    return std::nullopt;
}

void frmSelectReflektor::accept() {
    const auto reflector = SelectedChoice();
    MachineState& machine = context_.State.Machine;
    if (model_ != MachineModel::EnigmaI) {
        std::optional<ModelKey> key = CurrentModelKey(machine);
        if (reflector && key) {
            key->Reflector = *reflector;
            if (const auto problem = InstallChangedKey(machine, *key)) {
                context_.Prompt.ShowMessage("Ce réflecteur ne convient pas : " + *problem + ".",
                                            ui::MessageIcon::Warning);
                return;
            }
        }
    } else if (reflector) {
        SelectReflector(machine, *reflector);
    }
    if (showMainWindow_) showMainWindow_();
    QDialog::accept();
}

void frmSelectReflektor::reject() {
    QDialog::reject();
    if (showMainWindow_) showMainWindow_();
}

}  // namespace vexmal
