#pragma once

#include <QApplication>
#include <functional>
#include <string>

namespace vexmal::ui {

// The program's application object: an exception that leaves an event handler (memory, the
// system) is reported through `report` and the event is dropped, instead of ending the
// program with the user's panes lost.
class GuardedApplication : public QApplication {
  public:
    using FailureReport = std::function<void(const std::string& message)>;

    GuardedApplication(int& argc, char** argv, FailureReport report);

    bool notify(QObject* receiver, QEvent* event) override;

  private:
    void Report(const std::string& message);

    FailureReport report_;
    bool reporting_ = false;  // a failure while the report is shown is not reported again
};

// "Erreur inattendue : " + the reason (UTF-8).
std::string UnexpectedFailureMessage(const char* reason);

}  // namespace vexmal::ui
