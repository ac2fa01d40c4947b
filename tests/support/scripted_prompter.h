#pragma once

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/prompter.h"

namespace vexmal::testing_support {

// For tests: records every message and question in order and answers from queues.
// A question with no answer queued fails the test loudly instead of guessing.
class ScriptedPrompter : public ui::Prompter {
  public:
    struct Shown {
        std::string Kind;  // "message", "question", "open", "save"
        std::string Text;  // message text, or the dialog title
        std::string Title;
        ui::MessageIcon Icon = ui::MessageIcon::None;
        ui::Answer Preselected = ui::Answer::No;
    };

    std::vector<Shown> Log;
    std::deque<ui::Answer> Answers;
    std::deque<std::string> FileNames;
    std::vector<ui::FileDialogRequest> FileRequests;

    void ShowMessage(const std::string& text, ui::MessageIcon icon,
                     const std::string& title) override {
        Log.push_back({"message", text, title, icon, ui::Answer::No});
    }
    ui::Answer AskYesNo(const std::string& text, ui::MessageIcon icon, ui::Answer preselected,
                        const std::string& title) override {
        Log.push_back({"question", text, title, icon, preselected});
        if (Answers.empty()) throw std::logic_error("unexpected question: " + text);
        const ui::Answer answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    std::string AskOpenFileName(const ui::FileDialogRequest& request) override {
        return NextFileName("open", request);
    }
    std::string AskSaveFileName(const ui::FileDialogRequest& request) override {
        return NextFileName("save", request);
    }

    // The texts of the messages and questions only, in order.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const Shown& shown : Log) {
            if (shown.Kind == "message" || shown.Kind == "question") texts.push_back(shown.Text);
        }
        return texts;
    }

  private:
    std::string NextFileName(const char* kind, const ui::FileDialogRequest& request) {
        Log.push_back({kind, request.Title, {}, ui::MessageIcon::None, ui::Answer::No});
        FileRequests.push_back(request);
        if (FileNames.empty()) throw std::logic_error("unexpected file dialog: " + request.Title);
        std::string name = FileNames.front();
        FileNames.pop_front();
        return name;
    }
};

}  // namespace vexmal::testing_support
