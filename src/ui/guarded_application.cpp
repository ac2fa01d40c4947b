/*
 * Wraps Qt's event delivery so that an exception from a handler becomes a message passed to the
 * report callback, after which the event loop carries on.
 */
#include "ui/guarded_application.h"

#include <exception>

namespace vexmal::ui {

GuardedApplication::GuardedApplication(int& argc, char** argv, FailureReport report)
    : QApplication(argc, argv), report_(std::move(report)) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& failure) {
        Report(UnexpectedFailureMessage(failure.what()));
    } catch (...) {
        Report(UnexpectedFailureMessage(nullptr));
    }
    // The event counts as not handled after a failure.
    return false;
}

void GuardedApplication::Report(const std::string& message) {
    // If the callback runs an event loop of its own, a failure in it comes back here through
    // notify; the flag stops that from nesting.
    if (reporting_ || !report_) return;
    reporting_ = true;
    try {
        report_(message);
    } catch (...) {
        // Nothing more can be told; the program goes on.
    }
    reporting_ = false;
}

std::string UnexpectedFailureMessage(const char* reason) {
    std::string message = "Erreur inattendue";
    // A null or empty reason leaves out the separator too.
    if (reason != nullptr && *reason != '\0') message += std::string(" : ") + reason;
    return message + "\rL'opération en cours a été abandonnée.";
}

}  // namespace vexmal::ui
