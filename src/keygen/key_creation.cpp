/*
 * Draws a complete machine key from a keystream generator and installs it. CreateKey runs the
 * stages in order: CreationKeyBytes supplies the generator's key, DrawKey makes the draws without
 * touching the machine, and ApplyCreatedKey writes the result into MachineState. The generator is
 * the shared state: each draw continues where the last one stopped, so an added, dropped or moved
 * draw changes everything drawn after it. ResultTexts turns the drawn components into text for
 * display.
 */
#include "keygen/key_creation.h"

#include <algorithm>

#include "components/component_files.h"
#include "core/codepage.h"
#include "settings/plugboard.h"

namespace vexmal {
namespace {

using TakenLetters = std::array<bool, kLetters>;

// Draws modulo m until `rejected` lets a value through; every rejected byte is consumed.
template <typename Rejected>
int DrawWithRejection(KeystreamGenerator& generator, int m, Rejected rejected) {
    // At least one value below m must pass `rejected`, or the loop cannot end. The callers keep to
    // this: with 26 letters, at most 25 are taken when a free one is asked for.
    int value = generator.NextModulo(m);
    while (rejected(value)) value = generator.NextModulo(m);
    return value;
}

LetterIndex DrawLetter(KeystreamGenerator& generator) {
    return static_cast<LetterIndex>(generator.NextModulo(kLetters));
}

LetterIndex DrawFreeLetter(KeystreamGenerator& generator, const TakenLetters& taken) {
    return static_cast<LetterIndex>(
        DrawWithRejection(generator, kLetters, [&](int v) { return taken[v]; }));
}

// Right, middle, left: each slot gets 1..count not yet given to another slot.
PerSlot<std::int16_t> DrawRotorOrder(KeystreamGenerator& generator, int count, int offset) {
    PerSlot<std::int16_t> order{};
    // Indexed by rotor number, so entry 0 stays unused and five built-in rotors need six entries.
    // A draw of 2 gives rotor 3; a later 2 is rejected because given[3] is set. With offset 10 the
    // stored numbers become 11 to 13.
    std::array<bool, 6> given{};
    for (RotorSlot slot : kSlotsRightToLeft) {
        const int drawn =
            DrawWithRejection(generator, count, [&](int v) { return given[v + 1]; }) + 1;
        given[drawn] = true;
        order[ControlIndex(slot)] = static_cast<std::int16_t>(offset + drawn);
    }
    return order;
}

PerSlot<LetterIndex> DrawSlotLetters(KeystreamGenerator& generator) {
    PerSlot<LetterIndex> letters{};
    for (RotorSlot slot : kSlotsRightToLeft) letters[ControlIndex(slot)] = DrawLetter(generator);
    return letters;
}

std::vector<Cable> DrawCables(KeystreamGenerator& generator, int count) {
    // Starts as the identity, each letter wired to itself. As both letters of a cable are new, a
    // swap joins two unplugged letters and the board stays symmetric.
    std::array<LetterIndex, kLetters> board{};
    for (int i = 0; i < kLetters; ++i) board[i] = static_cast<LetterIndex>(i);
    TakenLetters taken{};
    for (int n = 0; n < count; ++n) {
        const LetterIndex a = DrawFreeLetter(generator, taken);
        taken[a] = true;
        const LetterIndex c = DrawFreeLetter(generator, taken);
        taken[c] = true;
        std::swap(board[a], board[c]);
    }
    // Listed by first letter, as the plugboard window would show them after a fresh plugging.
    std::vector<Cable> cables;
    for (int i = 0; i < kLetters; ++i) {
        // Lists a cable once, from its lower letter. If H (7) and then C (2) were drawn, i = 2
        // gives the pair C-H, while i = 7 finds 2 and skips it; unplugged letters equal their own
        // index and are skipped too.
        if (board[i] > i) cables.push_back({static_cast<LetterIndex>(i), board[i]});
    }
    return cables;
}

int EffectiveCableCount(KeystreamGenerator& generator, int requested) {
    // Tested before the clamp, which would turn -1 into 0. This choice also uses up one generator
    // draw that a fixed count does not, so the cable letters that follow differ.
    if (requested == -1) return generator.NextModulo(13);
    return std::clamp(requested, 0, kLetters / 2);
}

}  // namespace

KeyBytes CreationKeyBytes(const KeyCreationOptions& options, const KeyBytes& entropyPool) {
    if (options.Source == KeySource::Random) return entropyPool;
    return PasswordKey(Utf8ToCp1252(options.Password));
}

Displacements DrawCustomReflector(KeystreamGenerator& generator) {
    Displacements table{};
    TakenLetters taken{};
    for (int pair = 0; pair < kLetters / 2; ++pair) {
        const LetterIndex h = DrawFreeLetter(generator, taken);
        taken[h] = true;
        const LetterIndex p = DrawFreeLetter(generator, taken);
        taken[p] = true;
        // Entries are distances, not letters: adding table[p] to p gives h, modulo 26. For h = 3
        // and p = 20, table[20] is 9 and table[3] is 17. Thirteen pairs use up all 26 letters, so
        // none is paired with itself.
        table[p] = WrapLetterIndex(h - p);
        table[h] = WrapLetterIndex(p - h);
    }
    return table;
}

RotorWiring DrawCustomRotor(KeystreamGenerator& generator, int notchCount) {
    RotorWiring rotor;
    TakenLetters taken{};
    for (int i = 0; i < kLetters; ++i) {
        const LetterIndex o = DrawFreeLetter(generator, taken);
        taken[o] = true;
        // Forward is indexed by the input letter, Inverse by the output letter, and they undo each
        // other. Input 2 wired to output 0 gives Forward[2] = 24 and Inverse[0] = 2.
        rotor.Forward[i] = WrapLetterIndex(o - i);
        rotor.Inverse[o] = WrapLetterIndex(i - o);
    }
    const LetterIndex first = DrawLetter(generator);
    // With one notch no second draw is made and both fields hold the same letter, which is how
    // NotchText recognises a single notch.
    LetterIndex second = first;
    if (notchCount == 2) {
        second = static_cast<LetterIndex>(
            DrawWithRejection(generator, kLetters, [&](int v) { return v == first; }));
    }
    rotor.Notch1 = IndexToLetter(first);
    rotor.Notch2 = IndexToLetter(second);
    return rotor;
}

CreatedKey DrawKey(KeystreamGenerator& generator, const KeyCreationOptions& options) {
    CreatedKey key;
    // Takes a whole byte and uses its parity: even selects B, odd selects C.
    key.BuiltinReflectorChoice =
        generator.NextByte() % 2 == 0 ? ModelReflector::B : ModelReflector::C;
    key.BuiltinSlotRotor = DrawRotorOrder(generator, 5, 0);
    key.Rings = DrawSlotLetters(generator);
    // The argument is evaluated before the call, so a drawn cable count comes ahead of the first
    // cable letter.
    key.Cables = DrawCables(generator, EffectiveCableCount(generator, options.CableCount));
    // Leaving the positions out also moves the component draws below to earlier generator output,
    // so the same password then gives other custom rotors.
    if (options.DrawPositions) key.Positions = DrawSlotLetters(generator);
    if (options.CreateComponents) {
        CreatedComponents custom;
        custom.Reflector = DrawCustomReflector(generator);
        for (RotorWiring& rotor : custom.Rotors) {
            rotor = DrawCustomRotor(generator, options.NotchCount);
        }
        custom.SlotRotor = DrawRotorOrder(generator, kCustomRotorCount, 10);
        key.Custom = std::move(custom);
    }
    return key;
}

void ApplyCreatedKey(MachineState& machine, const CreatedKey& key) {
    ClearPlugboard(machine);
    SelectReflector(machine, key.BuiltinReflectorChoice);
    machine.RingSetting = key.Rings;
    for (RotorSlot slot : kSlotsRightToLeft) {
        const int i = ControlIndex(slot);
        InstallRotor(machine, slot, key.BuiltinSlotRotor[i], key.Rings[i]);
    }
    for (const Cable& cable : key.Cables) RecordCable(machine, cable.A, cable.B);
    // Without drawn positions the machine keeps the ones it has.
    if (key.Positions) {
        for (RotorSlot slot : kSlotsRightToLeft) {
            machine.Position(slot) = (*key.Positions)[ControlIndex(slot)];
        }
    }
    // Replaces the built-in choice made above. The components go into the catalogue before the
    // reflector and rotors 11 to 13 are selected from it, and the rotors are installed with the
    // same rings.
    if (key.Custom) {
        StoreCustomReflector(machine.Catalogue, key.Custom->Reflector);
        SelectReflector(machine, ModelReflector::Custom);
        for (int n = 1; n <= kCustomRotorCount; ++n) {
            StoreCustomRotor(machine.Catalogue, n, key.Custom->Rotors[n - 1]);
        }
        for (RotorSlot slot : kSlotsRightToLeft) {
            const int i = ControlIndex(slot);
            InstallRotor(machine, slot, key.Custom->SlotRotor[i], key.Rings[i]);
        }
    }
    machine.NotifyPositionsChanged();
}

CreatedKey CreateKey(MachineState& machine, KeystreamGenerator& generator,
                     const KeyBytes& entropyPool, const KeyCreationOptions& options) {
    generator.Schedule(CreationKeyBytes(options, entropyPool));
    CreatedKey key = DrawKey(generator, options);
    ApplyCreatedKey(machine, key);
    return key;
}

std::string NotchText(const RotorWiring& rotor) {
    if (rotor.Notch1 == rotor.Notch2) return rotor.Notch1;
    return rotor.Notch1 + "," + rotor.Notch2;
}

CreationResultTexts ResultTexts(const CreatedComponents& components) {
    CreationResultTexts texts;
    for (int n = 0; n < kCustomRotorCount; ++n) {
        texts.RotorWirings[n] = WiringFromDisplacements(components.Rotors[n].Forward);
        texts.NotchTexts[n] = NotchText(components.Rotors[n]);
    }
    texts.ReflectorWiring = WiringFromDisplacements(components.Reflector);
    return texts;
}

}  // namespace vexmal
