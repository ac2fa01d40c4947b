#pragma once

#include <QDialog>
#include <array>

#include "components/component_widgets.h"
#include "components/reflector_editor.h"
#include "ui/app_context.h"

class QLineEdit;

namespace vexmal {

class ComponentWindows;

// The reflector editor: typing a letter into another letter's box pairs the two, typing the
// partner again parts them; a random draw; OK saves the reflector as a file. Modeless;
// destroyed when closed.
class frmNewReflektor : public QDialog {
    Q_OBJECT
  public:
    frmNewReflektor(ComponentWindows& owner, ui::AppContext context, QWidget* parent = nullptr);

    const EditedReflector& Pairs() const { return editedReflector_; }

    void cmdFertig_Click();  // OK
    void Random_Click();     // Aléatoire

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ShowPairs();
    void RefreshEditorOk();

    ComponentWindows& owner_;
    ui::AppContext context_;
    EditedReflector editedReflector_ = EmptyEditedReflector();
    bool drawing_ = false;
    std::array<QLineEdit*, kLetters> boxes_{};
    components::EditorButtons buttons_;
};

}  // namespace vexmal
