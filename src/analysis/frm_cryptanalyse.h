#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "analysis/codebreaker.h"
#include "ui/app_context.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTimer;

namespace vexmal {

class KeyLineView;

// The largest of the program's windows.
inline constexpr int kCryptanalyseWidthTwips = 9000;
inline constexpr int kCryptanalyseHeightTwips = 8880;

// "Cryptanalyse": breaks a cipher text on worker threads, from a crib or from the text alone.
// The window only reads the search's progress on a timer, so it answers at every moment; the
// best key so far goes into the machine through `install`, the path a loaded key file takes.
class frmCryptanalyse : public QDialog {
  public:
    using InstallKey = std::function<void(const analysis::CrackKey&)>;
    frmCryptanalyse(ui::AppContext context, InstallKey install, QWidget* parent = nullptr);
    ~frmCryptanalyse() override;

    bool Searching() const;

  private:
    void TakeCipherPane();
    void OpenCipherFile();
    void StartSearch();
    void StopSearch();
    void ShowProgress();
    void InstallBest();
    void ClearResult();
    void UpdateButtons();

    ui::AppContext context_;
    InstallKey install_;
    QPlainTextEdit* cipher_ = nullptr;
    QLineEdit* crib_ = nullptr;
    QSpinBox* cribAt_ = nullptr;
    QLineEdit* rotors_ = nullptr;
    QComboBox* reflector_ = nullptr;
    QLineEdit* rings_ = nullptr;
    QSpinBox* threads_ = nullptr;
    QPushButton* fromPane_ = nullptr;
    QPushButton* fromFile_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* installButton_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* timeLeft_ = nullptr;
    KeyLineView* bestKey_ = nullptr;
    QPlainTextEdit* bestText_ = nullptr;
    QLabel* status_ = nullptr;
    QTimer* poll_ = nullptr;
    std::unique_ptr<analysis::Codebreaker> search_;
    std::optional<analysis::Candidate> best_;
    bool stopped_ = false;  // "Arrêter" ended the search, not its own end
};

}  // namespace vexmal
