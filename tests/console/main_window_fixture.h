#pragma once

#include <QtTest>

#include "console/frm_enigma.h"
#include "state/program_state.h"
#include "support/scripted_prompter.h"
#include "support/wait_limit.h"

namespace vexmal::testing_support {

// A main window on a fresh program state, shown, with its messages and questions scripted.
struct MainWindowFixture {
    ProgramState state;
    ScriptedPrompter prompter;
    frmEnigma window{ui::AppContext{state, prompter}};

    MainWindowFixture() {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window, kWaitLimitMs)) qWarning("window not exposed");
    }
};

}  // namespace vexmal::testing_support
