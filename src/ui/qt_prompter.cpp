#include "ui/qt_prompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

namespace vexmal::ui {

namespace {

// A carriage return in a message starts a new line, as the program's texts expect.
QString Text(const std::string& utf8) {
    QString text = QString::fromStdString(utf8);
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    return text;
}

QString TitleOrApplication(const std::string& title) {
    return title.empty() ? QApplication::applicationName() : Text(title);
}

QMessageBox::Icon ToQt(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::None: return QMessageBox::NoIcon;
        case MessageIcon::Information: return QMessageBox::Information;
        case MessageIcon::Warning: return QMessageBox::Warning;
        case MessageIcon::Critical: return QMessageBox::Critical;
        case MessageIcon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

std::string RunFileDialog(const FileDialogRequest& request, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(QApplication::activeWindow(), Text(request.Title),
                       Text(request.InitialDirectory));
    QStringList filters;
    for (const FileFilter& filter : request.Filters) {
        // The dialog reads the patterns from the parentheses; the program's descriptions
        // already end with them ("Rotor personnel (*.rot)").
        const QString description = Text(filter.Description);
        const QString patterns = "(" + Text(filter.Pattern) + ")";
        filters << (description.endsWith(patterns) ? description : description + " " + patterns);
    }
    dialog.setNameFilters(filters);
    if (!filters.isEmpty()) dialog.selectNameFilter(filters.front());
    dialog.setDefaultSuffix(Text(request.DefaultExtension));
    dialog.setAcceptMode(mode);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front().toStdString();
}

}  // namespace

void QtPrompter::ShowMessage(const std::string& text, MessageIcon icon, const std::string& title) {
    QMessageBox box(ToQt(icon), TitleOrApplication(title), Text(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

Answer QtPrompter::AskYesNo(const std::string& text, MessageIcon icon, Answer preselected,
                            const std::string& title) {
    QMessageBox box(ToQt(icon), TitleOrApplication(title), Text(text),
                    QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    box.setDefaultButton(preselected == Answer::Yes ? QMessageBox::Yes : QMessageBox::No);
    return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

std::string QtPrompter::AskOpenFileName(const FileDialogRequest& request) {
    return RunFileDialog(request, QFileDialog::AcceptOpen);
}

std::string QtPrompter::AskSaveFileName(const FileDialogRequest& request) {
    return RunFileDialog(request, QFileDialog::AcceptSave);
}

}  // namespace vexmal::ui
