#pragma once

#include <QDialog>
#include <functional>

#include "keygen/key_creation.h"
#include "ui/app_context.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vexmal {

class SettingsWindows;

// Creates a whole key in one step, at random from the entropy pool or from a password, and
// installs it. Modeless; destroyed when OK or Annuler closes it.
class frmCreateDailyKey : public QDialog {
    Q_OBJECT
  public:
    // showMainWindow runs where the window makes the main window visible; showResult shows
    // the result window with the created components' texts (when "Voir résultats" is ticked).
    frmCreateDailyKey(ui::AppContext& context, SettingsWindows& settings,
                      std::function<void()> showMainWindow,
                      std::function<void(const CreationResultTexts&)> showResult,
                      QWidget* parent = nullptr);

    // What the controls ask for, as the OK button reads them.
    KeyCreationOptions Options() const;

    void accept() override;  // OK: the creation, then the window closes
    void reject() override;  // Annuler, and Esc

  private:
    void BuildControls();
    void CreateRClick(bool ticked);

    ui::AppContext context_;
    SettingsWindows& settings_;
    std::function<void()> showMainWindow_;
    std::function<void(const CreationResultTexts&)> showResult_;
    bool creating_ = false;

    QRadioButton* random_ = nullptr;
    QRadioButton* password_ = nullptr;
    QLineEdit* pass_ = nullptr;
    QCheckBox* rotorPos_ = nullptr;
    QComboBox* plugboard_ = nullptr;
    QCheckBox* createR_ = nullptr;
    QComboBox* notch_ = nullptr;
    QCheckBox* showR_ = nullptr;
    QPushButton* okButton_ = nullptr;
};

// Accepts only texts whose every character has a Windows-1252 code, so that a password
// reaches the generator as the same bytes on every system.
bool IsWindows1252Text(const QString& text);

}  // namespace vexmal
