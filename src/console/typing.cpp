/*
 * Turns key codes into changes of machine and console state: letters are enciphered, digits and
 * function keys turn rotors by hand, backspace shortens the panes and steps the rotors back.
 * Presses and releases are tied together by CurrentPlainLetter, which a press fills and a release
 * or Escape must empty before another letter is taken. On models other than the Enigma I,
 * PositionsBeforeLetters serves as a stack of rotor positions for stepping back, usable while
 * PositionsAfterLetters still equals the rotors' positions.
 */
#include "console/typing.h"

#include "console/panes.h"
#include "core/models.h"
#include "core/signal_path.h"
#include "core/stepping.h"

namespace vexmal {

namespace {

constexpr std::uint8_t kEscape = 27;
constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kSpace = 32;

// Changes a to z only, whatever the locale; other bytes pass through as they are.
char UpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Digits 1-3 turn the left, middle, right rotor back; 7-9 turn them forward.
bool TurnByDigit(MachineState& machine, char digit) {
    switch (digit) {
        case '1':
            TurnRotorBack(machine, RotorSlot::Left);
            return true;
        case '2':
            TurnRotorBack(machine, RotorSlot::Middle);
            return true;
        case '3':
            TurnRotorBack(machine, RotorSlot::Right);
            return true;
        case '7':
            TurnRotorForward(machine, RotorSlot::Left);
            return true;
        case '8':
            TurnRotorForward(machine, RotorSlot::Middle);
            return true;
        case '9':
            TurnRotorForward(machine, RotorSlot::Right);
            return true;
        default:
            return false;
    }
}

void Backspace(ProgramState& state, KeyPressOutcome& outcome) {
    ConsoleState& console = state.Console;
    if (console.XasSpaceChecked || console.SpaceasXChecked) return;
    outcome.PlainChanged = BackspaceSide(Side(console, PaneSide::Plain));
    outcome.CipherChanged = BackspaceSide(Side(console, PaneSide::Cypher));
    // The rotors go back only when the output side lost a letter, so backspace on an empty pane
    // leaves them where they stand.
    if (outcome.CipherChanged) outcome.StepBackFailed = !StepBackOneLetter(state);
}

}  // namespace

PerSlot<LetterIndex> RotorPositions(const MachineState& machine) {
    PerSlot<LetterIndex> positions{};
    for (RotorSlot slot : kSlotsRightToLeft) positions[ControlIndex(slot)] = machine.Position(slot);
    return positions;
}

void KeepPositionsBefore(ProgramState& state, const PerSlot<LetterIndex>& before) {
    if (state.Machine.Model == MachineModel::EnigmaI) return;
    ConsoleState& console = state.Console;
    std::vector<PerSlot<LetterIndex>>& kept = console.PositionsBeforeLetters;
    // A difference means the rotors were moved other than by the last letter, by a hand turn for
    // instance, so the older entries no longer lead up to this one.
    if (!kept.empty() && before != console.PositionsAfterLetters) kept.clear();
    kept.push_back(before);
    console.PositionsAfterLetters = RotorPositions(state.Machine);
}

bool StepBackOneLetter(ProgramState& state) {
    ConsoleState& console = state.Console;
    std::vector<PerSlot<LetterIndex>>& kept = console.PositionsBeforeLetters;
    MachineState& machine = state.Machine;
    // With the right rotor going 3, 4, 5 over two letters, kept ends in 3, 4 and
    // PositionsAfterLetters has 5; one backspace restores 4 and leaves 3 for the next. Once the
    // rotors stand elsewhere the whole stack is dropped.
    if (machine.Model == MachineModel::EnigmaI || kept.empty() ||
        RotorPositions(machine) != console.PositionsAfterLetters) {
        kept.clear();
        return StepBack(machine);
    }
    for (RotorSlot slot : kSlotsRightToLeft)
        machine.Position(slot) = kept.back()[ControlIndex(slot)];
    // Must come before pop_back, which destroys the entry; the next backspace compares the rotors
    // with this value.
    console.PositionsAfterLetters = kept.back();
    kept.pop_back();
    machine.NotifyPositionsChanged();
    return true;
}

void EncipherCurrentLetter(ProgramState& state) {
    ConsoleState& console = state.Console;
    // Traced before EncipherLetter moves the rotors, so the path starts from the positions the key
    // press finds.
    console.KeepKeyPath(TraceKeyPress(state.Machine, LetterToIndex(console.CurrentPlainLetter)));
    const PerSlot<LetterIndex> before = RotorPositions(state.Machine);
    console.CurrentCipherLetter = EncipherLetter(state.Machine, console.CurrentPlainLetter);
    KeepPositionsBefore(state, before);
    AppendToPanes(console);
}

void TurnRotorForward(MachineState& machine, RotorSlot slot) {
    machine.Position(slot) = WrapLetterIndex(machine.Position(slot) + 1);
    machine.NotifyPositionsChanged();
}

void TurnRotorBack(MachineState& machine, RotorSlot slot) {
    // Position 0 gives -1, which wraps to 25.
    machine.Position(slot) = WrapLetterIndex(machine.Position(slot) - 1);
    machine.NotifyPositionsChanged();
}

void TurnFourthWheel(MachineState& machine, int letters) {
    if (!machine.Fourth.Present) return;
    SetFourthWheelPosition(machine, WrapLetterIndex(machine.Fourth.Wheel.Position + letters));
    machine.NotifyPositionsChanged();
}

KeyPressOutcome HandleKeyPress(ProgramState& state, std::uint8_t c) {
    ConsoleState& console = state.Console;
    KeyPressOutcome outcome;
    // Ahead of every early return, so each press is mixed in, with a space still as 32.
    MixKeyCode(console, c);
    if (c == kEscape) {
        console.LoadedText.clear();
        console.Operation = FileOperation::None;
        console.CurrentPlainLetter.clear();
        console.Playback = PlaybackMode::Slow;
        outcome.Escape = true;
        return outcome;
    }
    // Handled before the held-key test, so a held backspace goes on deleting, even while
    // MachineOpen is set.
    if (c == kBackspace) Backspace(state, outcome);
    // The 0 is still stored as a held key below, but is neither a digit nor a letter, so nothing
    // is enciphered.
    if (c == kSpace && !console.XasSpaceChecked) c = 0;
    if (console.MachineOpen) return outcome;
    // A held key keeps CurrentPlainLetter set: auto-repeat never enciphers a second letter.
    if (!console.CurrentPlainLetter.empty()) return outcome;

    console.CurrentPlainLetter = std::string(1, UpperAscii(static_cast<char>(c)));
    outcome.RotorTurned = TurnByDigit(state.Machine, console.CurrentPlainLetter.front());
    // A space gets this far only with XasSpaceChecked, and is enciphered as X.
    if (console.CurrentPlainLetter == " ") console.CurrentPlainLetter = "X";
    if (IsCapitalLetter(console.CurrentPlainLetter.front())) {
        EncipherCurrentLetter(state);
        outcome.Enciphered = true;
    }
    return outcome;
}

void HandleKeyRelease(ProgramState& state, ReleasedKey key) {
    MachineState& machine = state.Machine;
    switch (key) {
        case ReleasedKey::F2:
            TurnRotorForward(machine, RotorSlot::Left);
            break;
        case ReleasedKey::F3:
            TurnRotorBack(machine, RotorSlot::Left);
            break;
        case ReleasedKey::F4:
            TurnRotorForward(machine, RotorSlot::Middle);
            break;
        case ReleasedKey::F5:
            TurnRotorBack(machine, RotorSlot::Middle);
            break;
        case ReleasedKey::F6:
            TurnRotorForward(machine, RotorSlot::Right);
            break;
        case ReleasedKey::F7:
            TurnRotorBack(machine, RotorSlot::Right);
            break;
        case ReleasedKey::Other:
            break;
    }
    // Runs for ReleasedKey::Other too, where no rotor has turned.
    machine.NotifyPositionsChanged();
    state.Console.CurrentPlainLetter.clear();
}

}  // namespace vexmal
