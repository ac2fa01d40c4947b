/*
 * Puts the prompter's requests on screen as modal Qt dialogs under the active window, each
 * blocking in exec until the user answers. Messages and questions go straight to a QMessageBox,
 * while both kinds of file request share RunFileDialog and differ only in the accept mode. That
 * function builds Qt's own file dialog, sets a proxy over its file model for the French texts,
 * then measures the columns, so the order of its calls matters. Strings are UTF-8 outside and
 * QString inside: Text converts on the way in, toStdString on the way out.
 */
#include "ui/qt_prompter.h"

#include <QApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMessageBox>
#include <QScreen>
#include <QStringList>
#include <QTreeView>
#include <algorithm>
#include <iterator>

namespace vexmal::ui {

namespace {

// A carriage return in a message starts a new line, as the program's texts expect.
QString Text(const std::string& utf8) {
    QString text = QString::fromStdString(utf8);
    // The pair goes first: were single returns replaced before it, "a\r\nb" would come out with an
    // empty line between a and b.
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    return text;
}

QString TitleOrApplication(const std::string& title) {
    return title.empty() ? QApplication::applicationName() : Text(title);
}

QMessageBox::Icon ToQt(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::None:
            return QMessageBox::NoIcon;
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Warning:
            return QMessageBox::Warning;
        case MessageIcon::Critical:
            return QMessageBox::Critical;
        case MessageIcon::Question:
            return QMessageBox::Question;
    }
    // Reached only by a value outside the enumerators. With no default case in the switch, a
    // compiler can still warn when a new icon is left out.
    return QMessageBox::NoIcon;
}

// The file list's size, kind and date columns in French. Qt's file model writes them in the
// system's language (sizes, dates) or lacks a French text ("Folder"), whatever the program's.
class FrenchFileColumns : public QIdentityProxyModel {
  public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // Replaces only the displayed text of the columns after the name. Other roles (icons,
    // alignment) and the name column pass through, as does everything when the source is not a
    // QFileSystemModel.
    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || files == nullptr || index.column() == 0) {
            return QIdentityProxyModel::data(index, role);
        }
        // The index belongs to the proxy, and the file model accepts only its own indexes.
        const QModelIndex source = mapToSource(index);
        const bool folder = files->isDir(source);
        switch (index.column()) {
            case 1:
                return folder ? QString() : french_.formattedDataSize(files->size(source));
            case 2:
                // Only the folder's word is supplied here. A file's kind is the model's text,
                // which is French because InstallFrenchTranslation sets the default locale.
                return folder ? QStringLiteral("Dossier") : files->type(source);
            case 3:
                return french_.toString(files->lastModified(source), QLocale::ShortFormat);
            default:
                return QIdentityProxyModel::data(index, role);
        }
    }

  private:
    QLocale french_{QLocale::French, QLocale::France};
};

// Widens a file dialog as it is shown, when its list is laid out, so that every column of the
// list is in view.
class ShowEveryColumn : public QObject {
  public:
    // The dialog is the parent, so the filter is destroyed with it and the two references stay
    // good for as long as events arrive.
    ShowEveryColumn(QFileDialog& dialog, QTreeView& view, int columnsWidth)
        : QObject(&dialog), dialog_(dialog), view_(view), columnsWidth_(columnsWidth) {
        dialog.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &dialog_ && event->type() == QEvent::Show) {
            // Only the first showing widens the dialog; a size the user chooses later is left
            // alone.
            dialog_.removeEventFilter(this);
            // The dialog grows by what the list lacks: columns needing 620 pixels in a viewport of
            // 400 add 220. Zero or less means that everything is already in view.
            const int missing = columnsWidth_ - view_.viewport()->width();
            if (missing > 0) {
                QSize size = dialog_.size() + QSize(missing, 0);
                if (const QScreen* screen = dialog_.screen()) {
                    size = size.boundedTo(screen->availableSize());
                }
                dialog_.resize(size);
            }
        }
        // False lets the show event go on to the dialog; true would swallow it.
        return false;
    }

  private:
    QFileDialog& dialog_;
    QTreeView& view_;
    int columnsWidth_;
};

// Qt sizes the columns for English texts, which cuts "Dernière modification": each column is
// made wide enough for its heading and for a long French value.
void FitFrenchColumns(QFileDialog& dialog) {
    // This is Qt's internal name for the detailed list, found only in the dialog Qt draws itself.
    // Without it the columns keep Qt's widths.
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (view == nullptr) return;
    QHeaderView* header = view->header();
    const QLocale french(QLocale::French, QLocale::France);
    const QFontMetrics metrics(view->font());
    // Indexed by column. The name column has no typical length, so its entry is empty and adds
    // nothing but the padding; 1023 is the last size still written in plain bytes, and the date
    // has two digits in its day, month, hour and minute.
    const QString longValues[] = {
        QString(), french.formattedDataSize(1023), QStringLiteral("document texte brut"),
        french.toString(QDateTime(QDate(2026, 12, 28), QTime(23, 59)), QLocale::ShortFormat)};
    constexpr int kPadding = 16;
    int columnsWidth = 0;
    for (int column = 0; column < header->count(); ++column) {
        // Taking the larger of the present width and the heading's need means that no column is
        // ever narrowed.
        int width = std::max(header->sectionSize(column), header->sectionSizeHint(column));
        if (column < static_cast<int>(std::size(longValues))) {
            width = std::max(width, metrics.horizontalAdvance(longValues[column]) + kPadding);
        }
        header->resizeSection(column, width);
        columnsWidth += width;
    }
    // Not a leak: the object makes itself a child of the dialog. The total is handed over now but
    // compared only at the first showing, when the viewport has its real width.
    new ShowEveryColumn(dialog, *view, columnsWidth);
}

std::string RunFileDialog(const FileDialogRequest& request, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(QApplication::activeWindow(), Text(request.Title),
                       Text(request.InitialDirectory));
    QStringList filters;
    for (const FileFilter& filter : request.Filters) {
        // The dialog reads the patterns from the parentheses; the program's descriptions
        // already end with them ("Rotor personnel (*.rot)").
        const QString description = Text(filter.Description);
        // "Rotor personnel" with "*.rot" becomes "Rotor personnel (*.rot)"; a description already
        // ending that way is kept, so the pattern is not shown twice.
        const QString patterns = "(" + Text(filter.Pattern) + ")";
        filters << (description.endsWith(patterns) ? description : description + " " + patterns);
    }
    dialog.setNameFilters(filters);
    if (!filters.isEmpty()) dialog.selectNameFilter(filters.front());
    dialog.setDefaultSuffix(Text(request.DefaultExtension));
    dialog.setAcceptMode(mode);
    // Prompter promises no question about overwriting, so the caller has to ask it.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    // Needed before the next calls: a native dialog would use neither the proxy nor the list that
    // FitFrenchColumns looks for.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    // setProxyModel connects the proxy to the dialog's own file model, and the dialog, as parent,
    // destroys it.
    dialog.setProxyModel(new FrenchFileColumns(&dialog));
    FitFrenchColumns(dialog);
    // Cancelling and accepting without a selection both give the empty string, which callers take
    // as cancelled.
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
    // Whatever closes the box without Yes, such as the Escape key, counts as No.
    return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

std::string QtPrompter::AskOpenFileName(const FileDialogRequest& request) {
    return RunFileDialog(request, QFileDialog::AcceptOpen);
}

std::string QtPrompter::AskSaveFileName(const FileDialogRequest& request) {
    return RunFileDialog(request, QFileDialog::AcceptSave);
}

}  // namespace vexmal::ui
