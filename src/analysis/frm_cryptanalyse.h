#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "analysis/codebreaker.h"
#include "analysis/search_display.h"
#include "ui/app_context.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTimer;

namespace vexmal {

class KeyLineView;

// The largest of the program's windows.
inline constexpr int kCryptanalyseWidthTwips = 12000;
inline constexpr int kCryptanalyseHeightTwips = 8880;

// "Cryptanalyse": breaks a cipher text on worker threads, from a crib or from the text alone.
// The window only reads the search's progress on a timer, so it answers at every moment. It
// lists the best keys so far; the one chosen (the best, until the user picks another) goes
// into the machine through `install`, the path a loaded key file takes. Before the start it
// shows the search's size and the time it should take, measured by running it for a moment.
class frmCryptanalyse : public QDialog {
  public:
    using InstallKey = std::function<void(const analysis::CrackKey&)>;
    frmCryptanalyse(ui::AppContext context, InstallKey install, QWidget* parent = nullptr);
    ~frmCryptanalyse() override;

    bool Searching() const;
    // The machine whose keys are searched, while no search runs; a found key is installed with it.
    void ChooseModel(MachineModel model);

  private:
    void TakeCipherPane();
    // The reflectors and the hints of the known parts follow the model chosen.
    void ShowModelChoices();
    MachineModel ChosenModel() const;
    void OpenCipherFile();
    // The search the controls ask for, or null with why it cannot run.
    std::unique_ptr<analysis::Codebreaker> PlannedSearch(QString& refusal) const;
    void StartSearch();
    void StopSearch();
    void ShowProgress();
    void ShowCandidates();
    void ShowChosen();
    void PickCandidate();
    void InstallChosen();
    void ClearResult();
    void UpdateButtons();
    // The size and the time of the search the controls ask for: shown a moment after they
    // change, the time from a short run of that search (the probe).
    void PlanChanged();
    void Estimate();
    void DropProbe();

    ui::AppContext context_;
    InstallKey install_;
    QPlainTextEdit* cipher_ = nullptr;
    QLineEdit* crib_ = nullptr;
    QSpinBox* cribAt_ = nullptr;
    QComboBox* model_ = nullptr;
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
    QLabel* size_ = nullptr;
    QLabel* duration_ = nullptr;
    QLabel* chosenCaption_ = nullptr;
    QTableWidget* list_ = nullptr;
    KeyLineView* bestKey_ = nullptr;
    QPlainTextEdit* bestText_ = nullptr;
    QLabel* status_ = nullptr;
    QTimer* poll_ = nullptr;
    QTimer* estimate_ = nullptr;  // waits for the controls to settle, then polls the probe
    std::unique_ptr<analysis::Codebreaker> search_;
    std::unique_ptr<analysis::Codebreaker> probe_;
    analysis::CandidateList candidates_;
    bool stopped_ = false;    // "Arrêter" ended the search, not its own end
    bool planStale_ = false;  // the controls changed while a search ran
};

}  // namespace vexmal
