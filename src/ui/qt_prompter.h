#pragma once

#include "ui/prompter.h"

class QWidget;

namespace vexmal::ui {

// Real message boxes and file dialogs, owned by the active window.
class QtPrompter : public Prompter {
  public:
    void ShowMessage(const std::string& text, MessageIcon icon, const std::string& title) override;
    Answer AskYesNo(const std::string& text, MessageIcon icon, Answer preselected,
                    const std::string& title) override;
    std::string AskOpenFileName(const FileDialogRequest& request) override;
    std::string AskSaveFileName(const FileDialogRequest& request) override;
};

}  // namespace vexmal::ui
