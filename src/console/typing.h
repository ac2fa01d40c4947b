#pragma once

#include <cstdint>

#include "core/machine.h"
#include "state/program_state.h"

namespace vexmal {

// Turns one rotor by hand, one letter forward or back, without moving its neighbours, and
// shows the new positions.
void TurnRotorForward(MachineState& machine, RotorSlot slot);
void TurnRotorBack(MachineState& machine, RotorSlot slot);
// The M4's thin wheel by hand, `letters` forward (negative: back); nothing without one.
void TurnFourthWheel(MachineState& machine, int letters);

// Enciphers CurrentPlainLetter (A..Z) into CurrentCipherLetter, keeps its path in LastKeyPath
// and appends both letters to the panes: the step every typed, clicked or played-back letter
// takes.
void EncipherCurrentLetter(ProgramState& state);

// The three rotor positions by control index.
PerSlot<LetterIndex> RotorPositions(const MachineState& machine);
// On a naval model, keeps the positions `before` a letter that has just been enciphered, for
// backspace (ConsoleState::PositionsBeforeLetters); the Enigma I keeps none.
void KeepPositionsBefore(ProgramState& state, const PerSlot<LetterIndex>& before);
// Backspace's step back: the kept positions where they hold, else StepBack. False when there
// is no step back.
bool StepBackOneLetter(ProgramState& state);

// What a key press did, for the window to show.
struct KeyPressOutcome {
    bool Escape = false;        // playback stopped and key, lamp and panes to tidy up
    bool PlainChanged = false;  // a pane lost a letter to backspace
    bool CipherChanged = false;
    bool StepBackFailed = false;  // the rotors found no predecessor
    bool Enciphered = false;      // CurrentPlainLetter and CurrentCipherLetter hold the pair
    bool RotorTurned = false;     // a digit key turned a rotor
};

// The key press handler's rules, with c the character code of the key (27 Escape, 8 backspace).
KeyPressOutcome HandleKeyPress(ProgramState& state, std::uint8_t c);

// Function keys that turn rotors when released.
enum class ReleasedKey { Other, F2, F3, F4, F5, F6, F7 };

// The key release handler's rules: F2..F7 turn rotors, every release ends the held key.
void HandleKeyRelease(ProgramState& state, ReleasedKey key);

}  // namespace vexmal
