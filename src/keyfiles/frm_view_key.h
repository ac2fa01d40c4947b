#pragma once

#include <QDialog>

#include "core/machine.h"

namespace vexmal {

// The whole current key in one read-only window, to be copied onto a key sheet. It reads
// the machine once, when it is made, and changes nothing. Deletes itself when closed.
class frmViewKey : public QDialog {
    Q_OBJECT
  public:
    explicit frmViewKey(const MachineState& machine, QWidget* parent = nullptr);
};

// Opens frmViewKey modally over parent and returns when it has been closed.
void ShowKeyModal(const MachineState& machine, QWidget* parent = nullptr);

}  // namespace vexmal
