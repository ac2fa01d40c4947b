/*
 * Offers the models of kWindowModels as radio buttons, a button's number being its index in that
 * array, and reports a changed choice through a callback. The constructor checks the button of the
 * machine's present model, and accept() compares the selection with that model. The dialog writes
 * nothing to the machine itself; the change is left to changeModel_.
 */
#include "settings/frm_machine_model.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include "settings/letter_dials.h"
#include "settings/model_choice.h"
#include "state/program_state.h"
#include "ui/window_util.h"

namespace vexmal {

namespace {
constexpr int kWidthTwips = 5400;
constexpr int kHeightTwips = 3930;

// A model that is not in the list falls back to option 0, so SelectModelOption can use the result
// as an index without testing it.
int OptionOf(MachineModel model) {
    for (int option = 0; option < static_cast<int>(kWindowModels.size()); ++option) {
        if (kWindowModels[option] == model) return option;
    }
    return 0;
}
}  // namespace

frmMachineModel::frmMachineModel(ui::AppContext& context,
                                 std::function<void(MachineModel)> changeModel, QWidget* parent)
    : QDialog(parent), context_(context), changeModel_(std::move(changeModel)) {
    setObjectName("frmMachineModel");
    ui::MakeFixedDialog(*this, QString::fromUtf8("Enigma - Modèle de machine"), kWidthTwips,
                        kHeightTwips);

    QGroupBox* frame =
        settings::AddChoiceFrame(*this, QString::fromUtf8("Choisir la machine à simuler :"));
    auto* group = new QButtonGroup(this);
    for (int option = 0; option < static_cast<int>(kWindowModels.size()); ++option) {
        auto* button =
            new QRadioButton(QString::fromStdString(ModelCaption(kWindowModels[option])), frame);
        button->setObjectName(QStringLiteral("optModel(%1)").arg(option));
        button->setGeometry(28, 16 + 38 * option, frame->width() - 40, 26);
        group->addButton(button, option);
        options_[option] = button;
    }
    settings::AddOkCancel(*this, "cmdOK", QRect(70, 206, 100, 30), QRect(190, 206, 100, 30));
    ui::CentreOnScreen(*this);
    SelectModelOption(context_.State.Machine.Model);
}

void frmMachineModel::SelectModelOption(MachineModel model) {
    options_[OptionOf(model)]->setChecked(true);
}

// With no button checked this answers the machine's own model, which accept() then treats as no
// change.
MachineModel frmMachineModel::SelectedModel() const {
    for (int option = 0; option < static_cast<int>(options_.size()); ++option) {
        if (options_[option]->isChecked()) return kWindowModels[option];
    }
    return context_.State.Machine.Model;
}

void frmMachineModel::accept() {
    const MachineModel chosen = SelectedModel();
    QDialog::accept();
    // Runs after the dialog has closed, with the choice read beforehand. Calling an empty
    // std::function would throw, hence the second test.
    if (chosen != context_.State.Machine.Model && changeModel_) changeModel_(chosen);
}

}  // namespace vexmal
