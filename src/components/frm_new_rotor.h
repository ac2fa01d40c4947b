#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "components/component_widgets.h"
#include "components/rotor_editor.h"
#include "core/machine.h"
#include "ui/app_context.h"

class QLineEdit;

namespace vexmal {

class ComponentWindows;

// The rotor editor: the letter wired to each input letter, two window letters, a random
// draw, and OK saving the rotor as a file. Modeless; destroyed when closed.
class frmNewRotor : public QDialog {
    Q_OBJECT
  public:
    // showMainWindow runs when Annuler closes the editor.
    frmNewRotor(ComponentWindows& owner, ui::AppContext context,
                std::function<void()> showMainWindow = {}, QWidget* parent = nullptr);

    const RotorEditorEntry& Entry() const { return entry_; }
    // The rotor the last OK built.
    bool Drawing() const { return drawing_; }

    void cmdFertig_Click();  // OK
    void Command1_Click();   // Aléatoire
    void reject() override;  // Annuler, and Esc

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ShowEntry();
    void RefreshEditorOk();
    void OnBoxKey(int box, char32_t key);
    void OnWindowLetterKey(int index, char32_t key);

    ComponentWindows& owner_;
    ui::AppContext context_;
    std::function<void()> showMainWindow_;
    RotorEditorEntry entry_;
    RotorWiring editedRotor_;
    bool drawing_ = false;
    std::array<QLineEdit*, kLetters> boxes_{};
    std::array<QLineEdit*, 2> windowLetters_{};
    components::EditorButtons buttons_;
};

}  // namespace vexmal
