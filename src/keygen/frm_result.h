#pragma once

#include <QDialog>
#include <array>

#include "keygen/key_creation.h"

class QLabel;

namespace vexmal {

// The custom rotors and reflector a key creation made. Modeless, read-only; destroyed when
// its OK closes it.
class frmResult : public QDialog {
    Q_OBJECT
  public:
    explicit frmResult(QWidget* parent = nullptr);

    // Replaces the wiring and notch texts.
    void ShowTexts(const CreationResultTexts& texts);

  private:
    std::array<QLabel*, kCustomRotorCount> wirings_{};
    std::array<QLabel*, kCustomRotorCount> notches_{};
    QLabel* reflector_ = nullptr;
};

}  // namespace vexmal
