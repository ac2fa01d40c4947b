#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <memory>

#include "core/letters.h"
#include "settings/plugboard.h"
#include "ui/app_context.h"

class QLineEdit;
class QPushButton;
class QSvgRenderer;

namespace vexmal {

namespace settings {
class PlugPicture;
}

// The plugboard window. Modal; every cable is applied to the machine at once. Cables are
// drawn on the window's background under the plug pictures, on every repaint.
class frmSteckerbrett : public QDialog {
    Q_OBJECT
  public:
    // showMainWindow runs when the window closes.
    frmSteckerbrett(ui::AppContext& context, std::function<void()> showMainWindow = {},
                    QWidget* parent = nullptr);
    ~frmSteckerbrett() override;

    // Connects a and b, or removes their cable; a letter plugged elsewhere is refused with a
    // message and nothing changes.
    PlugChange Vertauschen(LetterIndex a, LetterIndex b);
    // One socket chosen by click or key; the second choice completes a pair.
    void SelectSocket(LetterIndex letter);
    // Shows the machine's cables: plugs on plugged sockets, the pair list, the lines.
    void RedrawPlugboard();

    void done(int result) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    // True when the key was a typed character and so belongs to the plugboard.
    bool TakeKey(const QKeyEvent& key);

    ui::AppContext context_;
    std::function<void()> showMainWindow_;
    std::unique_ptr<QSvgRenderer> background_;
    std::unique_ptr<QSvgRenderer> plugArt_;
    std::array<settings::PlugPicture*, kLetters> stecker_{};
    QLineEdit* txtVertauschung_ = nullptr;
    QPushButton* befehl1_ = nullptr;
    LetterIndex firstSocket_ = -1;
    LetterIndex secondSocket_ = -1;
};

}  // namespace vexmal
