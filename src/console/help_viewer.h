#pragma once

#include <QDialog>
#include <QString>

class QTextBrowser;

namespace vexmal {

// The help document's name beside the program.
inline constexpr const char* kHelpFileName = "ENIGMAVexmal.hlp";

// Where the help is looked for: the program's folder first, then the installed data folder.
// Returns "" when neither holds it.
QString FindHelpFile(const QString& programFolder, const QString& installedDataFolder);

// A small help viewer: the contents page first, links between pages, back and forward.
class HelpViewer : public QDialog {
    Q_OBJECT
  public:
    HelpViewer(const QString& contentsPath, QWidget* parent);

    QTextBrowser* Browser() const { return browser_; }

  private:
    QTextBrowser* browser_ = nullptr;
};

}  // namespace vexmal
