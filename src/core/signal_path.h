#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/machine.h"

namespace vexmal {

// Why a rotor moved, or did not, on a key press.
enum class StepCause : std::uint8_t {
    None,         // it stood still
    KeyPress,     // the right rotor, on every key press
    RightNotch,   // the middle rotor, carried on by the right rotor standing at its notch
    DoubleStep,   // the middle rotor, moving on again by its own notch
    MiddleNotch,  // the left rotor, carried on by the middle rotor standing at its notch
};

// The parts the current meets, in the order it meets them. The thin wheel stages are the
// M4's fourth wheel, between the left rotor and the thin reflector (machine.Fourth).
enum class StageKind : std::uint8_t {
    Keyboard,
    PlugboardIn,
    EntryWheel,
    RotorIn,
    ThinWheelIn,
    Reflector,
    ThinWheelOut,
    RotorOut,
    PlugboardOut,
    Lamp,
};

// One part's passage. Contacts are letters of the machine's fixed frame (the entry wheel's
// letters), where neighbouring parts meet; Out is the letter this stage hands on.
struct SignalStage {
    StageKind Kind = StageKind::Keyboard;
    RotorSlot Slot = RotorSlot::Right;  // which rotor, for RotorIn and RotorOut
    LetterIndex In = 0;
    LetterIndex Out = 0;
    // Rotor and thin wheel stages: the window letter and ring, and the contacts of the rotor's
    // own wiring (as its wiring table names them) that the current enters and leaves by.
    LetterIndex Position = 0;
    LetterIndex Ring = 0;
    LetterIndex WiringIn = 0;
    LetterIndex WiringOut = 0;

    bool operator==(const SignalStage&) const = default;
};

inline constexpr int kMaxSignalStages = 14;

// The whole of one key press: the step, then the current from key to lamp. Plain values in a
// fixed array, so that tracing a key press allocates nothing.
struct SignalPath {
    LetterIndex Key = 0;
    PerSlot<StepCause> Steps{};
    PerSlot<LetterIndex> PositionsBefore{};
    PerSlot<LetterIndex> PositionsAfter{};
    std::array<SignalStage, kMaxSignalStages> StageArray{};
    std::uint8_t StageCount = 0;

    std::span<const SignalStage> Stages() const { return {StageArray.data(), StageCount}; }
    LetterIndex Lamp() const { return StageCount == 0 ? Key : StageArray[StageCount - 1].Out; }

    bool operator==(const SignalPath&) const = default;
};

// The path of pressing `key` (0..25) on the machine as it stands now, before the step: 12
// stages, 14 with a fourth wheel. The machine is left unchanged; its letters are those
// EncipherIndex gives from the same state.
SignalPath TraceKeyPress(const MachineState& machine, LetterIndex key);

// The ring letter facing a fixed contact when the rotor stands at `position`.
inline LetterIndex RingLetterAt(LetterIndex position, LetterIndex contact) {
    return WrapLetterIndex(position + contact);
}

// "droit", "du milieu", "gauche": the rotor's name after "le rotor".
std::string_view SlotName(RotorSlot slot);

// One French sentence on what a stage does, for the step-by-step display:
// "Le rotor droit, en position Q, envoie B sur K."
std::string StageSentence(const SignalPath& path, int stageIndex);

// The step in French: "Le rotor droit avance, et le rotor du milieu par l'encoche du rotor
// droit ; positions AAB."
std::string StepSentence(const SignalPath& path);

}  // namespace vexmal
