#pragma once

#include <string>
#include <vector>

namespace vexmal::ui {

// What a window asks of the platform: messages, questions, file names, help. The Qt
// implementation shows real dialogs; tests hand in a scripted one. Texts are UTF-8.
enum class MessageIcon { None, Information, Warning, Critical, Question };
enum class Answer { Yes, No };

struct FileFilter {
    std::string Description;  // "Rotor personnel (*.rot)"
    std::string Pattern;      // "*.rot"
};

struct FileDialogRequest {
    std::string Title;
    std::vector<FileFilter> Filters;  // the first one is selected
    std::string DefaultExtension;     // appended to a name typed without one
    std::string InitialDirectory;
};

class Prompter {
  public:
    virtual ~Prompter() = default;

    // A message with an OK button. An empty title means the application's title.
    virtual void ShowMessage(const std::string& text, MessageIcon icon = MessageIcon::None,
                             const std::string& title = {}) = 0;
    // A Yes/No question with the given button preselected.
    virtual Answer AskYesNo(const std::string& text, MessageIcon icon, Answer preselected,
                            const std::string& title = {}) = 0;
    // The full path of an existing file, or "" when the user cancelled.
    virtual std::string AskOpenFileName(const FileDialogRequest& request) = 0;
    // The full path to write to, or "" when cancelled; it does not ask about overwriting.
    virtual std::string AskSaveFileName(const FileDialogRequest& request) = 0;
};

}  // namespace vexmal::ui
