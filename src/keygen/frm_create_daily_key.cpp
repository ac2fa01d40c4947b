/*
 * Shows the key-creation dialog, gathers its controls into KeyCreationOptions and, on OK, has
 * CreateKey work on the program's machine. The resulting key is then copied into the settings
 * windows, built-in parts first and created parts over them. Only after that does the main window
 * appear, do the listeners hear of the new positions, and does the dialog close. The creating_
 * flag bars both OK and Annuler while this runs.
 */
#include "keygen/frm_create_daily_key.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QValidator>

#include "core/codepage.h"
#include "keygen/combo_rules.h"
#include "keygen/keygen_controls.h"
#include "settings/letter_dials.h"
#include "settings/settings_windows.h"
#include "state/program_state.h"
#include "ui/twips.h"
#include "ui/window_util.h"

namespace vexmal {

namespace {

constexpr int kWidthTwips = 5400;
constexpr int kHeightTwips = 5850;

// Answers Invalid rather than Intermediate, which makes the line edit refuse the keystroke or
// paste outright, so an unfit character never gets into the box.
class Windows1252Validator : public QValidator {
  public:
    using QValidator::QValidator;
    State validate(QString& input, int& /*pos*/) const override {
        return IsWindows1252Text(input) ? Acceptable : Invalid;
    }
};

}  // namespace

// Walks whole code points instead of QChar units, so a character stored as a surrogate pair is
// judged once, as itself. An empty text passes.
bool IsWindows1252Text(const QString& text) {
    for (const char32_t codePoint : text.toUcs4()) {
        if (!CodePointToCp1252(codePoint)) return false;
    }
    return true;
}

frmCreateDailyKey::frmCreateDailyKey(ui::AppContext& context, SettingsWindows& settings,
                                     std::function<void()> showMainWindow,
                                     std::function<void(const CreationResultTexts&)> showResult,
                                     QWidget* parent)
    : QDialog(parent),
      context_(context),
      settings_(settings),
      showMainWindow_(std::move(showMainWindow)),
      showResult_(std::move(showResult)) {
    setObjectName("frmCreateDailyKey");
    ui::MakeFixedDialog(*this, QStringLiteral("Enigma - Suppléments"), kWidthTwips, kHeightTwips);
    BuildControls();
    ui::CentreOnScreen(*this);
}

void frmCreateDailyKey::BuildControls() {
    auto* heading = ui::Place(new QLabel(QStringLiteral("Créer clé"), this), "ÜberPlaintext", 0,
                              180, kWidthTwips, 390);
    heading->setFont(ui::HeadingFont(12, true));
    heading->setAlignment(Qt::AlignCenter);

    // Sizes are in twips: 240 + 4920 + 240 = 5400 leaves equal margins in the dialog's width.
    // Controls created with `frame` as parent are placed relative to the frame, not to the dialog.
    auto* frame = ui::Place(new QGroupBox(QStringLiteral("Création de clé"), this), "Frame1", 240,
                            690, 4920, 4290);

    random_ = ui::Place(new QRadioButton(QStringLiteral("Aléatoire"), frame), "Random", 300, 420,
                        3300, 330);
    password_ = ui::Place(new QRadioButton(QStringLiteral("Avec mot de passe"), frame), "Password",
                          300, 810, 3300, 330);
    auto* source = new QButtonGroup(this);
    source->addButton(random_);
    source->addButton(password_);
    random_->setChecked(true);

    pass_ = ui::Place(new QLineEdit(frame), "Pass", 660, 1200, 3750, 360);
    pass_->setEchoMode(QLineEdit::Password);
    // setValidator does not take ownership; the line edit as parent is what deletes the validator.
    pass_->setValidator(new Windows1252Validator(pass_));
    // A typed password is meant to be used: typing chooses "Avec mot de passe".
    connect(pass_, &QLineEdit::textEdited, password_, [this] { password_->setChecked(true); });

    rotorPos_ = ui::Place(new QCheckBox(QStringLiteral("Générer position des rotors"), frame),
                          "RotorPos", 300, 1740, 4200, 330);
    rotorPos_->setChecked(true);

    ui::Place(new QLabel(QStringLiteral("Paires de lettres"), frame), "Label1", 300, 2250, 2550,
              330);
    // The list begins at -1 although CableCountNeedsReset refuses zero and negative values: that
    // test is for typed texts, so these counts can be had only by picking them.
    plugboard_ = keygen::MakeCountCombo(frame, "Plugboard", keygen::NumberTexts(-1, 13),
                                        kDefaultCableCountText, &CableCountNeedsReset);
    plugboard_->setGeometry(ui::PxRect(3000, 2220, 1140, 360));

    createR_ = ui::Place(new QCheckBox(QStringLiteral("Créer rotors et réflecteur"), frame),
                         "CreateR", 300, 2790, 4200, 330);
    ui::Place(new QLabel(QStringLiteral("Encoche par rotor"), frame), "Labnotch", 660, 3270, 2250,
              330);
    notch_ = keygen::MakeCountCombo(frame, "Notch", keygen::NumberTexts(1, 2),
                                    kDefaultNotchCountText, &NotchCountNeedsReset);
    notch_->setGeometry(ui::PxRect(3000, 3240, 1140, 360));
    showR_ = ui::Place(new QCheckBox(QStringLiteral("Voir résultats"), frame), "ShowR", 660, 3750,
                       3300, 330);
    // toggled fires only on a change, so the starting state, with "CreateR" unticked, has to be
    // set by hand.
    showR_->setEnabled(false);
    connect(createR_, &QCheckBox::toggled, this, &frmCreateDailyKey::CreateRClick);

    okButton_ = keygen::MakeBoldButton(this, "OKButton", "OK");
    okButton_->setGeometry(ui::PxRect(990, 5160, 1560, 450));
    okButton_->setDefault(true);
    auto* cancel = keygen::MakeBoldButton(this, "CancelButton", "Annuler");
    cancel->setGeometry(ui::PxRect(2850, 5160, 1560, 450));
    connect(okButton_, &QPushButton::clicked, this, &frmCreateDailyKey::accept);
    connect(cancel, &QPushButton::clicked, this, &frmCreateDailyKey::reject);
}

// Unticking also clears "ShowR", so a greyed box cannot keep a tick that accept() would still
// read.
void frmCreateDailyKey::CreateRClick(bool ticked) {
    showR_->setEnabled(ticked);
    if (!ticked) showR_->setChecked(false);
}

// Reads the controls without changing them. The password text is copied whichever source is
// chosen; Source tells which one applies.
KeyCreationOptions frmCreateDailyKey::Options() const {
    KeyCreationOptions options;
    options.Source = random_->isChecked() ? KeySource::Random : KeySource::Password;
    options.Password = pass_->text().toStdString();
    // The combo rules work on Windows-1252 bytes, one a character, hence the conversion from
    // QString.
    options.CableCount = CableCountFromText(settings::ToBytes(plugboard_->currentText()));
    options.DrawPositions = rotorPos_->isChecked();
    options.CreateComponents = createR_->isChecked();
    options.NotchCount = NotchCountFromText(settings::ToBytes(notch_->currentText()));
    return options;
}

void frmCreateDailyKey::accept() {
    // The callbacks below may run events; a second OK must not start another creation.
    if (creating_) return;
    // Never set back: OK ends by closing the window, so each dialog makes at most one key.
    creating_ = true;
    okButton_->setEnabled(false);

    ProgramState& state = context_.State;
    // Options() is read here, before any callback can run events and let the controls change.
    const CreatedKey key =
        CreateKey(state.Machine, state.Generator, state.Console.EntropyPool, Options());

    // The dialogs present the new key when next opened, as if the user had set them.
    settings_.SelectReflectorChoice(key.BuiltinReflectorChoice);
    for (RotorSlot slot : kSlotsRightToLeft) {
        settings_.SelectRotor(slot, key.BuiltinSlotRotor[ControlIndex(slot)]);
    }
    for (RotorSlot slot : kSlotsRightToLeft) settings_.SetRing(slot, key.Rings[ControlIndex(slot)]);
    // Must follow the built-in selections above, because the last selection stands: done the other
    // way round, the built-in rotors and reflector would replace the created ones in the dialogs.
    // Rings are set once and serve both cases.
    if (key.Custom) {
        settings_.SelectReflectorChoice(key.ReflectorChoice());
        for (RotorSlot slot : kSlotsRightToLeft) {
            settings_.SelectRotor(slot, key.Custom->SlotRotor[ControlIndex(slot)]);
        }
        if (showR_->isChecked() && showResult_) showResult_(ResultTexts(*key.Custom));
    }

    if (showMainWindow_) showMainWindow_();
    // Comes after all selections, so that whoever listens finds the settings windows already
    // showing the new key.
    state.Machine.NotifyPositionsChanged();
    QDialog::accept();
}

// Ignored during a creation, since the callbacks in accept() may run events and closing midway
// would cut its remaining steps short.
void frmCreateDailyKey::reject() {
    if (creating_) return;
    if (showMainWindow_) showMainWindow_();
    QDialog::reject();
}

}  // namespace vexmal
