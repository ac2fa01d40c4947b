#pragma once

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/prompter.h"

namespace vexmal::ui {

// For tests: records every message and question in order and answers from queues.
// A question with no answer queued fails the test loudly instead of guessing.
class ScriptedPrompter : public Prompter {
  public:
    struct Shown {
        std::string Kind;  // "message", "question", "open", "save"
        std::string Text;  // message text, or the dialog title
        std::string Title;
        MessageIcon Icon = MessageIcon::None;
        Answer Preselected = Answer::No;
    };

    std::vector<Shown> Log;
    std::deque<Answer> Answers;
    std::deque<std::string> FileNames;
    std::vector<FileDialogRequest> FileRequests;

    void ShowMessage(const std::string& text, MessageIcon icon, const std::string& title) override {
        Log.push_back({"message", text, title, icon, Answer::No});
    }
    Answer AskYesNo(const std::string& text, MessageIcon icon, Answer preselected,
                    const std::string& title) override {
        Log.push_back({"question", text, title, icon, preselected});
        if (Answers.empty()) throw std::logic_error("unexpected question: " + text);
        const Answer answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    std::string AskOpenFileName(const FileDialogRequest& request) override {
        return NextFileName("open", request);
    }
    std::string AskSaveFileName(const FileDialogRequest& request) override {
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
    std::string NextFileName(const char* kind, const FileDialogRequest& request) {
        Log.push_back({kind, request.Title, {}, MessageIcon::None, Answer::No});
        FileRequests.push_back(request);
        if (FileNames.empty()) throw std::logic_error("unexpected file dialog: " + request.Title);
        std::string name = FileNames.front();
        FileNames.pop_front();
        return name;
    }
};

}  // namespace vexmal::ui
