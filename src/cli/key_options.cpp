/*
 * Reads the key options from text and lays them over a machine's key. ParseKeyOverrides fills only
 * the fields whose option is present, and each parser ends the command with a usage failure on
 * text it cannot take, so ApplyKeyOverrides receives checked values and starts changing the
 * machine only after all of them are parsed. Words are read left to right but stored by control
 * index, and kLeftToRight makes that turn in every parser of three values.
 */
#include "cli/key_options.h"

#include <algorithm>

#include "keygen/key_table.h"
#include "settings/plugboard.h"

namespace vexmal::cli {
namespace {

// Word n of a text belongs to slot n here. In "II IV V" the last word, V, is the right rotor and
// so lands at control index 0.
constexpr std::array<RotorSlot, 3> kLeftToRight{RotorSlot::Left, RotorSlot::Middle,
                                                RotorSlot::Right};

std::string Quoted(std::string_view text) {
    return "« " + std::string(text) + " »";
}

// Three capital letters once the blanks are taken out, or nothing.
std::optional<PerSlot<LetterIndex>> ThreeLetters(std::string_view text) {
    std::string letters;
    // Joining the words makes "BUL", "B U L" and "bu l" the same three letters. Digits fail the
    // capital letter test below, so ring numbers are never taken for letters.
    for (const std::string& word : Words(UpperAscii(text))) letters += word;
    if (letters.size() != 3 || !std::all_of(letters.begin(), letters.end(), IsCapitalLetter)) {
        return std::nullopt;
    }
    PerSlot<LetterIndex> bySlot{};
    for (std::size_t n = 0; n < 3; ++n) {
        bySlot[ControlIndex(kLeftToRight[n])] = LetterToIndex(letters.substr(n, 1));
    }
    return bySlot;
}

}  // namespace

PerSlot<std::int16_t> ParseRotorOrder(std::string_view text) {
    const std::vector<std::string> names = Words(UpperAscii(text));
    if (names.size() != 3) FailUsage("--rotors attend trois rotors I à V : " + Quoted(text));
    PerSlot<std::int16_t> bySlot{};
    for (std::size_t n = 0; n < 3; ++n) {
        const std::optional<int> number = RotIni(names[n]);
        if (!number) FailUsage("--rotors : rotor inconnu " + Quoted(names[n]));
        // A machine has one rotor of each kind.
        if (std::find(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(n), names[n]) !=
            names.begin() + static_cast<std::ptrdiff_t>(n)) {
            FailUsage("--rotors : le rotor " + Quoted(names[n]) + " est nommé deux fois");
        }
        bySlot[ControlIndex(kLeftToRight[n])] = static_cast<std::int16_t>(*number);
    }
    return bySlot;
}

PerSlot<LetterIndex> ParseRingSettings(std::string_view text) {
    if (const auto letters = ThreeLetters(text)) return *letters;
    const std::vector<std::string> numbers = Words(text);
    // The converter is given two digits, so "2" becomes "02". The length test comes first and
    // keeps longer words such as "002" away from it.
    const auto isRingNumber = [](const std::string& word) {
        return word.size() <= 2 &&
               ShowIntToCharN3(word.size() == 1 ? "0" + word : word).has_value();
    };
    if (numbers.size() != 3 || !std::all_of(numbers.begin(), numbers.end(), isRingNumber)) {
        FailUsage("--rings attend trois lettres ou trois nombres de 01 à 26 : " + Quoted(text));
    }
    PerSlot<LetterIndex> bySlot{};
    for (std::size_t n = 0; n < 3; ++n) {
        const std::string& word = numbers[n];
        // Numbers count from 1 and indexes from 0: "02 21 12" gives 1, 20, 11, the same as "BUL".
        // The dereference relies on isRingNumber having accepted every word above.
        bySlot[ControlIndex(kLeftToRight[n])] =
            static_cast<LetterIndex>(*ShowIntToCharN3(word.size() == 1 ? "0" + word : word) - 1);
    }
    return bySlot;
}

PerSlot<LetterIndex> ParsePositions(std::string_view text) {
    // Unlike the rings, positions have no number form, so a failed letter reading is final.
    const auto letters = ThreeLetters(text);
    if (!letters) FailUsage("--positions attend trois lettres : " + Quoted(text));
    return *letters;
}

ModelReflector ParseReflector(std::string_view text) {
    const std::string upper = UpperAscii(text);
    if (upper == "B") return ModelReflector::B;
    if (upper == "C") return ModelReflector::C;
    FailUsage("--reflector attend A, B, C ou D : " + Quoted(text));
}

std::vector<Cable> ParsePlugs(std::string_view text) {
    std::vector<Cable> cables;
    // Shared by all pairs of the text. It catches a letter used in two pairs, as in "AV VS", and
    // also a pair such as "AA", whose second letter finds the first already marked.
    std::array<bool, kLetters> plugged{};
    for (const std::string& pair : Words(UpperAscii(text))) {
        if (pair.size() != 2 || !IsCapitalLetter(pair[0]) || !IsCapitalLetter(pair[1])) {
            FailUsage("--plugs attend des paires de lettres : " + Quoted(pair));
        }
        const Cable cable{LetterToIndex(pair.substr(0, 1)), LetterToIndex(pair.substr(1, 1))};
        for (const LetterIndex letter : {cable.A, cable.B}) {
            if (plugged[letter]) FailUsage(kLetterPluggedTwiceMessage + IndexToLetter(letter));
            plugged[letter] = true;
        }
        cables.push_back(cable);
    }
    return cables;
}

KeyOverrides ParseKeyOverrides(const ParsedArguments& arguments) {
    KeyOverrides overrides;
    if (const auto text = arguments.Value("--rotors")) overrides.Rotors = ParseRotorOrder(*text);
    if (const auto text = arguments.Value("--rings")) overrides.Rings = ParseRingSettings(*text);
    if (const auto text = arguments.Value("--reflector")) {
        overrides.Reflector = ParseReflector(*text);
    }
    // An empty --plugs text yields an empty list, which still counts as present: it removes every
    // cable, while leaving the option out keeps the key's own.
    if (const auto text = arguments.Value("--plugs")) overrides.Plugs = ParsePlugs(*text);
    if (const auto text = arguments.Value("--positions")) {
        overrides.Positions = ParsePositions(*text);
    }
    return overrides;
}

void ApplyKeyOverrides(MachineState& machine, const KeyOverrides& overrides) {
    if (overrides.Reflector) SelectReflector(machine, *overrides.Reflector);
    if (overrides.Rotors) machine.SlotRotor = *overrides.Rotors;
    if (overrides.Rings) machine.RingSetting = *overrides.Rings;
    // Both arrays are updated before this point, and each slot is installed from the two together.
    // With --rings alone the key's own rotors are installed again with the new rings, and with
    // --rotors alone the old rings stay.
    if (overrides.Rotors || overrides.Rings) {
        for (RotorSlot slot : kSlotsRightToLeft) {
            const int n = ControlIndex(slot);
            InstallRotor(machine, slot, machine.SlotRotor[n], machine.RingSetting[n]);
        }
    }
    // Set after the rotors are installed, so the letters given here are the ones that stand at the
    // end.
    if (overrides.Positions) {
        for (RotorSlot slot : kSlotsRightToLeft) {
            machine.Position(slot) = (*overrides.Positions)[ControlIndex(slot)];
        }
    }
    if (overrides.Plugs) {
        ClearPlugboard(machine);
        // ParsePlugs let no letter through twice, so every cable finds its sockets free.
        for (const Cable& cable : *overrides.Plugs) RecordCable(machine, cable.A, cable.B);
    }
}

}  // namespace vexmal::cli
