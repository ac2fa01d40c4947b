/*
 * Reads the parts of a key from operator text and writes them back. Each setter builds its result
 * apart from the caller's key and assigns it after the last check; wheel order and plugs are first
 * tried in a default key of the same model through ModelKeyProblem, so the caller's other settings
 * play no part in the verdict. Text runs left to right while the slot arrays are indexed from the
 * right, so SlotFromLeft stands between them in both directions. key.Model must be set beforehand,
 * because it decides between three and four values.
 */
#include "core/model_key_text.h"

#include <algorithm>
#include <vector>

namespace vexmal {

namespace {

// Slots left to right: control index 2, 1, 0.
constexpr int SlotFromLeft(int n) {
    return 2 - n;
}

int WheelCount(const ModelKey& key) {
    return key.Model == MachineModel::M4 ? 4 : 3;
}

std::string Quoted(std::string_view text) {
    return "« " + std::string(text) + " »";
}

// Has to agree with WheelCount, or the messages would ask for a number of values that the setters
// refuse.
std::string CountText(const ModelKey& key) {
    return key.Model == MachineModel::M4 ? "quatre" : "trois";
}

// "A".."Z" or "01".."26" (one digit allowed) as 0..25.
std::optional<LetterIndex> RingWord(const std::string& word) {
    if (word.size() == 1 && IsCapitalLetter(word[0])) return LetterIndex(word[0] - 'A');
    // The length limit keeps std::stoi in range, and an empty word would make it throw.
    if (word.empty() || word.size() > 2) return std::nullopt;
    // std::stoi alone would take "+5" or read "1X" as 1.
    if (!std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    const int number = std::stoi(word);
    // "02" gives 1 and "26" gives 25, while "00" and "27" are refused.
    if (number < 1 || number > kLetters) return std::nullopt;
    return static_cast<LetterIndex>(number - 1);
}

// The text as one letter per wheel, written together or apart; nothing when it is not.
std::optional<std::vector<LetterIndex>> LetterList(std::string_view text, int count) {
    std::string letters;
    for (const std::string& word : Words(UpperAscii(text))) letters += word;
    // "02 21 12" joins to six characters and fails on length, "1 2 3" fails on the letter test;
    // SetRingsFromText then tries both as numbers.
    if (static_cast<int>(letters.size()) != count ||
        !std::all_of(letters.begin(), letters.end(), IsCapitalLetter)) {
        return std::nullopt;
    }
    std::vector<LetterIndex> list;
    for (char c : letters) list.push_back(static_cast<LetterIndex>(c - 'A'));
    return list;
}

// Spreads wheel values left to right over the fourth wheel (M4) and the three slots.
void SetWheelValues(ModelKey& key, const std::vector<LetterIndex>& values, LetterIndex& fourth,
                    PerSlot<LetterIndex>& slots) {
    // values must hold WheelCount(key) entries, as nothing is checked here. "V J N A" on the M4
    // puts V in fourth, J in slot 2, N in slot 1 and A in slot 0; the other models leave fourth as
    // it was.
    std::size_t n = 0;
    if (key.Model == MachineModel::M4) fourth = values[n++];
    for (int slot = 0; slot < 3; ++slot) slots[SlotFromLeft(slot)] = values[n++];
}

std::string WheelValuesText(const ModelKey& key, LetterIndex fourth,
                            const PerSlot<LetterIndex>& slots) {
    std::string text;
    if (key.Model == MachineModel::M4) text = std::string(1, IndexToChar(fourth)) + ' ';
    for (int n = 0; n < 3; ++n) {
        text += IndexToChar(slots[SlotFromLeft(n)]);
        if (n < 2) text += ' ';
    }
    return text;
}

}  // namespace

std::optional<std::string> SetRotorsFromText(ModelKey& key, std::string_view text) {
    const std::vector<std::string> names = Words(text);
    const std::string allowed = ModelKeyRotorsAllowed(key.Model);
    // The count must be right before the list is indexed below, where a short list would be read
    // past its end.
    if (static_cast<int>(names.size()) != WheelCount(key)) return allowed + " : " + Quoted(text);
    std::vector<std::int16_t> rotors;
    for (const std::string& name : names) {
        const std::optional<std::int16_t> rotor = HistoricalRotorFromName(name);
        if (!rotor) return "rotor inconnu " + Quoted(name) + " : " + allowed;
        rotors.push_back(*rotor);
    }
    ModelKey probe = DefaultModelKey(key.Model);
    std::size_t n = 0;
    if (key.Model == MachineModel::M4) probe.FourthWheel = rotors[n++];
    for (int slot = 0; slot < 3; ++slot) probe.Rotors[SlotFromLeft(slot)] = rotors[n++];
    // Catches what the names alone cannot show: "VI I II" on the Enigma I, a wheel named twice, or
    // an M4 order that does not start with a thin wheel.
    if (const std::optional<std::string> problem = ModelKeyProblem(probe)) return problem;
    // On a three-wheel model the probe has passed with 0 here, so this also clears a fourth wheel
    // left in the key.
    key.FourthWheel = probe.FourthWheel;
    key.Rotors = probe.Rotors;
    return std::nullopt;
}

std::optional<std::string> SetRingsFromText(ModelKey& key, std::string_view text) {
    std::optional<std::vector<LetterIndex>> rings = LetterList(text, WheelCount(key));
    if (!rings) {
        const std::vector<std::string> words = Words(UpperAscii(text));
        std::vector<LetterIndex> numbers;
        for (const std::string& word : words) {
            const std::optional<LetterIndex> ring = RingWord(word);
            if (!ring) break;
            numbers.push_back(*ring);
        }
        // Both comparisons count: "01 02 03 X?" yields three good numbers but has four words.
        // Letters and numbers may mix, so "B 21 12" gives 1, 20, 11.
        if (static_cast<int>(numbers.size()) == WheelCount(key) && numbers.size() == words.size()) {
            rings = numbers;
        }
    }
    if (!rings) {
        return std::string(ModelTitle(key.Model)) + " : " + CountText(key) +
               " bagues, en lettres ou en nombres de 01 à 26 : " + Quoted(text);
    }
    SetWheelValues(key, *rings, key.FourthRing, key.Rings);
    return std::nullopt;
}

std::optional<std::string> SetPositionsFromText(ModelKey& key, std::string_view text) {
    const std::optional<std::vector<LetterIndex>> positions = LetterList(text, WheelCount(key));
    if (!positions) {
        return std::string(ModelTitle(key.Model)) + " : " + CountText(key) +
               " lettres de position : " + Quoted(text);
    }
    SetWheelValues(key, *positions, key.FourthPosition, key.Positions);
    return std::nullopt;
}

std::optional<std::string> SetReflectorFromText(ModelKey& key, std::string_view text) {
    const std::optional<ModelReflector> reflector = ReflectorFromName(text);
    const std::string allowed = ModelKeyReflectorsAllowed(key.Model);
    if (!reflector) return "réflecteur inconnu " + Quoted(text) + " : " + allowed;
    if (!ReflectorFitsModel(*reflector, key.Model)) return allowed;
    // ReflectorD stays as it is, so after a change to or from D the key passes ModelKeyProblem
    // only once the pairing is set or cleared to match.
    key.Reflector = *reflector;
    return std::nullopt;
}

std::optional<std::string> SetPlugsFromText(ModelKey& key, std::string_view text) {
    ModelKey changed = key;
    // The text replaces the old cables instead of adding to them.
    changed.Plugs.clear();
    for (const std::string& pair : Words(UpperAscii(text))) {
        if (pair.size() != 2 || !IsCapitalLetter(pair[0]) || !IsCapitalLetter(pair[1])) {
            return "les câbles sont des paires de lettres : " + Quoted(pair);
        }
        changed.Plugs.emplace_back(pair[0] - 'A', pair[1] - 'A');
    }
    // ModelKeyProblem finds repeated letters and too many cables: "AV AS" is refused because A is
    // plugged twice.
    ModelKey probe = DefaultModelKey(key.Model);
    probe.Plugs = changed.Plugs;
    if (const std::optional<std::string> problem = ModelKeyProblem(probe)) return problem;
    key = changed;
    return std::nullopt;
}

std::string RotorsText(const ModelKey& key) {
    std::string text;
    if (key.Model == MachineModel::M4)
        text = std::string(HistoricalRotorName(key.FourthWheel)) + ' ';
    for (int n = 0; n < 3; ++n) {
        text += HistoricalRotorName(key.Rotors[SlotFromLeft(n)]);
        if (n < 2) text += ' ';
    }
    return text;
}

std::string RingsText(const ModelKey& key) {
    return WheelValuesText(key, key.FourthRing, key.Rings);
}

std::string PositionsText(const ModelKey& key) {
    return WheelValuesText(key, key.FourthPosition, key.Positions);
}

// Keeps the order of the list and of the letters in each pair, so a key read from "VA" is written
// as "VA".
std::string PlugsText(const ModelKey& key) {
    std::string text;
    for (const auto& [a, b] : key.Plugs) {
        if (!text.empty()) text += ' ';
        text += IndexToChar(a);
        text += IndexToChar(b);
    }
    return text;
}

}  // namespace vexmal
