#include "settings/frm_select_reflektor.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>

#include "settings/letter_dials.h"
#include "settings/model_choice.h"
#include "state/program_state.h"
#include "ui/prompter.h"
#include "ui/twips.h"
#include "ui/window_util.h"

namespace vexmal {

namespace {
constexpr int kWidthTwips = 4950;
constexpr int kHeightTwips = 3930;
// The options are numbered in the order of kWindowReflectors, which ends with Custom; the
// Enigma I's A and D follow it.
constexpr int kCustomChoice = 2;
constexpr int kOptionPitch = 38;
// The Enigma I's frame holds A and D below the first three options, and the dialog reflector
// D's wiring box below the frame, as wide as the heading.
constexpr int kEnigmaIExtraOptions = 2;
constexpr int kWiringBoxHeight = 80;

// The option of a reflector, -1 for one the window does not offer.
int OptionOf(const std::vector<ModelReflector>& choices, ModelReflector reflector) {
    for (int choice = 0; choice < static_cast<int>(choices.size()); ++choice) {
        if (choices[choice] == reflector) return choice;
    }
    return -1;
}
}  // namespace

// The model and its choices are taken once, here. model_ is declared before choices_ in the class
// and must stay so, because choices_ is initialised from it.
frmSelectReflektor::frmSelectReflektor(ui::AppContext& context,
                                       std::function<void()> showMainWindow, QWidget* parent)
    : QDialog(parent),
      context_(context),
      showMainWindow_(std::move(showMainWindow)),
      model_(context.State.Machine.Model),
      choices_(ReflectorChoices(model_)) {
    setObjectName("frmSelectReflektor");
    const bool enigmaI = model_ == MachineModel::EnigmaI;
    const int extraOptions = enigmaI ? kEnigmaIExtraOptions * kOptionPitch : 0;
    const int extraHeight = enigmaI ? extraOptions + kWiringBoxHeight : 0;
    ui::MakeFixedDialog(*this, QStringLiteral("Enigma - Sélection du réflecteur"), kWidthTwips,
                        kHeightTwips + extraHeight * ui::kTwipsPerPixel);

    QGroupBox* frame =
        settings::AddChoiceFrame(*this, QStringLiteral("Séléctionner le réflecteur désiré :"));
    // The frame grows by the added options' 76 pixels alone, since the wiring box lies below it.
    frame->resize(frame->width(), frame->height() + extraOptions);
    auto* group = new QButtonGroup(this);
    // At least three buttons are made, so that options_[kCustomChoice] exists even when a model
    // offers fewer reflectors. The surplus ones are hidden and have no entry in choices_.
    const int optionCount = std::max(3, static_cast<int>(choices_.size()));
    for (int choice = 0; choice < optionCount; ++choice) {
        const bool offered = choice < static_cast<int>(choices_.size());
        auto* option = new QRadioButton(
            offered ? QString::fromStdString(ReflectorCaption(choices_[choice])) : QString(),
            frame);
        option->setVisible(offered);
        option->setObjectName(QStringLiteral("OptReflektor(%1)").arg(choice));
        option->setGeometry(28, 16 + kOptionPitch * choice, frame->width() - 40, 26);
        group->addButton(option, choice);
        options_.push_back(option);
    }
    // Off until a loaded custom reflector is found further down.
    options_[kCustomChoice]->setEnabled(false);
    if (enigmaI) {
        // The options must be complete by now, because the editor connects itself to D's button.
        BuildReflectorDEditor(frame->geometry().bottom() + 8);
    } else {
        auto* note =
            new QLabel(QString::fromUtf8(model_ == MachineModel::M4
                                             ? "La M4 prend un réflecteur mince, à côté de sa "
                                               "roue fine."
                                             : "La M3 prend le réflecteur B ou C."),
                       frame);
        note->setObjectName("txtModelReflectors");
        note->setWordWrap(true);
        note->setGeometry(28, 16 + kOptionPitch * 2, frame->width() - 40, 40);
    }

    settings::AddOkCancel(*this, "cmdOK", QRect(55, 206 + extraHeight, 100, 30),
                          QRect(175, 206 + extraHeight, 100, 30));

    ui::CentreOnScreen(*this);
    const MachineState& machine = context_.State.Machine;
    if (enigmaI && machine.Catalogue.CustomReflectorLoaded != 0) {
        options_[kCustomChoice]->setEnabled(true);
    }
    const std::optional<ModelKey> key = CurrentModelKey(machine);
    const int current =
        OptionOf(choices_, enigmaI || !key ? machine.ReflectorChoice : key->Reflector);
    if (current >= 0) options_[current]->setChecked(true);
    if (reflectorD_ != nullptr) {
        if (const auto pairing = MachineReflectorD(machine)) {
            reflectorD_->setText(QString::fromStdString(ReflectorDText(*pairing)));
        }
        // toggled reports changes only, so the box's first state has to be set by hand in case D
        // was never checked.
        reflectorD_->setEnabled(SelectedChoice() == ModelReflector::D);
    }
}

void frmSelectReflektor::BuildReflectorDEditor(int top) {
    auto* caption = new QLabel(
        QString::fromUtf8("Câblage du réflecteur D, 12 paires (B et O reliées d'office) :"), this);
    caption->setObjectName("lblReflektorD");
    caption->setWordWrap(true);
    caption->setGeometry(24, top, width() - 48, 38);
    reflectorD_ = new QLineEdit(this);
    reflectorD_->setObjectName("txtReflektorD");
    // Starting 8 pixels below the frame, the box ends at 8 + 40 + 26 = 74 pixels, which fits in
    // kWiringBoxHeight.
    reflectorD_->setGeometry(24, top + 40, width() - 48, 26);
    reflectorD_->setPlaceholderText(QStringLiteral("AC DK ..."));
    reflectorD_->setToolTip(
        QString::fromUtf8("Les 12 paires des 24 lettres autres que B et O, par exemple "
                          "« AC DK EF GH IJ LM NP QR ST UV WX YZ »"));
    caption->setBuddy(reflectorD_);
    // Letters in capitals, as the other letter boxes show them.
    connect(reflectorD_, &QLineEdit::textEdited, reflectorD_, [this](const QString& text) {
        // setText moves the cursor to the end, so its place is kept and restored; otherwise typing
        // in the middle of the text would jump. setText does not emit textEdited, so this handler
        // does not call itself.
        const int cursor = reflectorD_->cursorPosition();
        reflectorD_->setText(text.toUpper());
        reflectorD_->setCursorPosition(cursor);
    });
    // The index is used untested, so the Enigma I's choices must contain D.
    QRadioButton* optionD = options_[OptionOf(choices_, ModelReflector::D)];
    connect(optionD, &QRadioButton::toggled, reflectorD_, &QLineEdit::setEnabled);
}

// Enables the option before checking it, so Custom can be selected here even while it is greyed
// out.
void frmSelectReflektor::SelectReflectorOption(ModelReflector reflector) {
    const int choice = OptionOf(choices_, reflector);
    if (choice < 0) return;
    options_[choice]->setEnabled(true);
    options_[choice]->setChecked(true);
}

// B is selected first, so that the custom option is no longer the selected one when it may be
// disabled. A model without B in its choices keeps its selection.
void frmSelectReflektor::ShowDefaultKey() {
    SelectReflectorOption(ModelReflector::B);
    options_[kCustomChoice]->setEnabled(context_.State.Machine.Catalogue.CustomReflectorLoaded !=
                                        0);
}

// Text set here does not pass through the capitals handler, which listens to typing alone.
void frmSelectReflektor::SetReflectorDText(const QString& pairs) {
    if (reflectorD_ != nullptr) reflectorD_->setText(pairs);
}

// Runs over choices_ rather than options_, because a hidden surplus button has no reflector to
// return.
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
        // With no option selected or no current key, nothing is installed and the dialog still
        // closes.
        if (reflector && key) {
            key->Reflector = *reflector;
            // A returned text names why the key was refused; the early return keeps the dialog
            // open for another choice.
            if (const auto problem = InstallChangedKey(machine, *key)) {
                context_.Prompt.ShowMessage("Ce réflecteur ne convient pas : " + *problem + ".",
                                            ui::MessageIcon::Warning);
                return;
            }
        }
    } else if (reflector == ModelReflector::D) {
        // The wiring is parsed before the machine is touched. Without a full pairing the focus
        // goes back to the box and the old reflector stays in place.
        const ReflectorDParse wiring = ParseReflectorD(reflectorD_->text().toStdString());
        if (!wiring.Pairing) {
            context_.Prompt.ShowMessage("Ce câblage ne convient pas : " + wiring.Problem + ".",
                                        ui::MessageIcon::Warning);
            reflectorD_->setFocus();
            return;
        }
        SelectEnigmaIReflector(machine, *reflector, wiring.Pairing);
    } else if (reflector) {
        SelectEnigmaIReflector(machine, *reflector);
    }
    // Reached when no refusal has returned earlier. The callback runs before the dialog closes
    // here, but after it in reject().
    if (showMainWindow_) showMainWindow_();
    QDialog::accept();
}

void frmSelectReflektor::reject() {
    QDialog::reject();
    if (showMainWindow_) showMainWindow_();
}

}  // namespace vexmal
