/*
 * Finds the help document and shows it in a small browser window. FindHelpFile yields a path or an
 * empty string, and the viewer takes such a path as its contents page. After construction, signals
 * wired to the text browser do all the work: the buttons drive its history, and the browser in
 * turn enables or disables them.
 */
#include "console/help_viewer.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "ui/window_util.h"

namespace vexmal {

QString FindHelpFile(const QString& programFolder, const QString& installedDataFolder) {
    for (const QString& folder : {programFolder, installedDataFolder}) {
        // An empty name must be skipped, because QDir would take it for the current directory.
        if (folder.isEmpty()) continue;
        const QString path = QDir(folder).filePath(kHelpFileName);
        if (QFileInfo(path).isFile()) return path;
    }
    return {};
}

HelpViewer::HelpViewer(const QString& contentsPath, QWidget* parent) : QDialog(parent) {
    setObjectName("HelpViewer");
    setWindowTitle("Aide");
    resize(720, 560);

    browser_ = new QTextBrowser(this);
    browser_->setObjectName("HelpBrowser");
    browser_->setOpenExternalLinks(true);
    // Relative names are also looked up in the contents page's folder.
    browser_->setSearchPaths({QFileInfo(contentsPath).absolutePath()});

    auto* contents = new QPushButton("Sommaire", this);
    contents->setObjectName("cmdContents");
    auto* back = new QPushButton(QString::fromUtf8("Précédent"), this);
    back->setObjectName("cmdBack");
    auto* forward = new QPushButton("Suivant", this);
    forward->setObjectName("cmdForward");
    auto* close = new QPushButton("Fermer", this);
    close->setObjectName("cmdClose");
    // Both start disabled, as there is no history yet; the browser's signals enable them later.
    back->setEnabled(false);
    forward->setEnabled(false);
    // Home is the first source the browser was given, which is the contents page set below.
    connect(contents, &QPushButton::clicked, browser_, &QTextBrowser::home);
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents);
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(browser_);

    // The contents page is HTML whatever its extension says.
    browser_->setSource(QUrl::fromLocalFile(contentsPath), QTextDocument::HtmlResource);
    ui::CentreOnScreen(*this);
}

}  // namespace vexmal
