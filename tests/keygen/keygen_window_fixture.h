#pragma once

#include <QLineEdit>
#include <QString>
#include <functional>
#include <string>

#include "keygen/key_fixtures.h"
#include "keygen/key_generation_windows.h"
#include "settings/settings_windows.h"
#include "settings/window_test_support.h"

namespace vexmal::testing {

// A started machine with the settings windows and the key-generation windows over it, and
// counts of what the windows asked of the main window.
struct KeygenFixture : WindowFixture {
    int FileWindowsClosed = 0;
    int SpaceOptionsCleared = 0;
    int PositionsShown = 0;
    // Runs inside "show the main window", after the count.
    std::function<void()> OnMainWindowShown;

    SettingsWindows Settings{Context, [this] { MainWindowShownHook(); }};
    KeyGenerationWindows Windows;

    explicit KeygenFixture(const QString& installedDataFolder = {})
        : Windows(
              Context, Settings,
              KeyImportCallbacks{[this] { MainWindowShownHook(); }, [this] { ++FileWindowsClosed; },
                                 [this] { ++SpaceOptionsCleared; }},
              installedDataFolder) {
        State.Machine.PositionsChanged = [this] { ++PositionsShown; };
    }

    void MainWindowShownHook() {
        ++MainWindowShown;
        if (OnMainWindowShown) OnMainWindowShown();
    }

    // What the rotor and reflector dialogs show, in the form of the key summary's start:
    // "C | II IV I | WIN".
    std::string DialogSummary() const {
        const frmSelectRotors* rotors = Settings.SelectRotorsWindow();
        const frmSelectReflektor* reflector = Settings.SelectReflektorWindow();
        if (rotors == nullptr || reflector == nullptr) return "no dialogs";
        const std::optional<ModelReflector> choice = reflector->SelectedChoice();
        std::string text = choice ? testing_support::ReflectorLetter(*choice) : "-";
        text += " |";
        for (RotorSlot slot : {RotorSlot::Left, RotorSlot::Middle, RotorSlot::Right}) {
            text += " " + testing_support::RotorName(rotors->SelectedRotor(slot));
        }
        text += " | ";
        for (RotorSlot slot : {RotorSlot::Left, RotorSlot::Middle, RotorSlot::Right}) {
            const QString name = QStringLiteral("Ring(%1)").arg(ControlIndex(slot));
            text += rotors->findChild<QLineEdit*>(name)->text().toStdString();
        }
        return text;
    }
};

}  // namespace vexmal::testing
