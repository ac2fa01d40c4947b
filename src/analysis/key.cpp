#include "analysis/key.h"

#include "settings/plugboard.h"

namespace vexmal::analysis {
namespace {

constexpr std::array<RotorSlot, 3> kLeftToRight{RotorSlot::Left, RotorSlot::Middle,
                                                RotorSlot::Right};

}  // namespace

std::string RotorName(int number) {
    static constexpr std::array<const char*, 6> kRoman{"?", "I", "II", "III", "IV", "V"};
    if (number >= 1 && number <= 5) return kRoman[number];
    return "P" + std::to_string(number - kFirstCustomRotor + 1);
}

Plugboard IdentityPlugboard() {
    Plugboard plugs{};
    for (int i = 0; i < kLetters; ++i) plugs[i] = static_cast<std::uint8_t>(i);
    return plugs;
}

int CableCount(const Plugboard& plugs) {
    int count = 0;
    for (int i = 0; i < kLetters; ++i) count += plugs[i] > i ? 1 : 0;
    return count;
}

std::string KeyLine(const CrackKey& key) {
    std::string rotors, rings, positions, cables;
    for (RotorSlot slot : kLeftToRight) {
        const int n = ControlIndex(slot);
        rotors += (rotors.empty() ? "" : " ") + RotorName(key.Rotors[n]);
        rings += IndexToChar(key.Rings[n]);
        positions += IndexToChar(key.Positions[n]);
    }
    for (int i = 0; i < kLetters; ++i) {
        if (key.Plugs[i] <= i) continue;
        if (!cables.empty()) cables += ' ';
        cables += IndexToChar(static_cast<LetterIndex>(i));
        cables += IndexToChar(key.Plugs[i]);
    }
    const char* reflector = key.Reflector == ModelReflector::Custom ? "P"
                            : key.Reflector == ModelReflector::C    ? "C"
                                                                    : "B";
    return "--rotors \"" + rotors + "\" --reflector " + reflector + " --rings " + rings +
           " --plugs \"" + cables + "\" --positions " + positions;
}

std::vector<std::string> KeyLineWords(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, any = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (c == ' ' && !quoted) {
            if (any) words.push_back(word);
            word.clear();
            any = false;
        } else {
            word += c;
            any = true;
        }
    }
    if (any) words.push_back(word);
    if (quoted) words.clear();
    return words;
}

std::optional<CrackKey> KeyFromLine(const std::string& line) {
    const std::vector<std::string> words = KeyLineWords(line);
    if (words.size() != 10) return std::nullopt;
    static constexpr std::array<const char*, 5> kOptions{"--rotors", "--reflector", "--rings",
                                                         "--plugs", "--positions"};
    for (std::size_t n = 0; n < kOptions.size(); ++n) {
        if (words[2 * n] != kOptions[n]) return std::nullopt;
    }
    CrackKey key;
    const auto rotors = RotorOrderFromText(words[1]);
    const auto rings = ThreeLettersFromText(words[5]);
    const auto positions = ThreeLettersFromText(words[9]);
    if (!rotors || !rings || !positions) return std::nullopt;
    if ((*rotors)[0] == (*rotors)[1] || (*rotors)[1] == (*rotors)[2] ||
        (*rotors)[0] == (*rotors)[2]) {
        return std::nullopt;
    }
    key.Rotors = *rotors;
    key.Rings = *rings;
    key.Positions = *positions;
    if (words[3] != "B" && words[3] != "C") return std::nullopt;
    key.Reflector = words[3] == "B" ? ModelReflector::B : ModelReflector::C;
    const std::string& cables = words[7];
    for (std::size_t n = 0; n < cables.size(); n += 3) {
        if (n + 2 > cables.size() || !IsCapitalLetter(cables[n]) ||
            !IsCapitalLetter(cables[n + 1])) {
            return std::nullopt;
        }
        const int a = cables[n] - 'A', b = cables[n + 1] - 'A';
        if (a == b || key.Plugs[a] != a || key.Plugs[b] != b) return std::nullopt;
        key.Plugs[a] = static_cast<std::uint8_t>(b);
        key.Plugs[b] = static_cast<std::uint8_t>(a);
    }
    // Anything KeyLine would write otherwise (small letters, blanks, cables out of order).
    if (KeyLine(key) != line) return std::nullopt;
    return key;
}

void InstallKey(const CrackKey& key, MachineState& machine) {
    SelectReflector(machine, key.Reflector);
    for (RotorSlot slot : kSlotsRightToLeft) {
        const int n = ControlIndex(slot);
        machine.RingSetting[n] = key.Rings[n];
        InstallRotor(machine, slot, key.Rotors[n], key.Rings[n]);
        machine.Position(slot) = key.Positions[n];
    }
    ClearPlugboard(machine);
    for (int i = 0; i < kLetters; ++i) {
        if (key.Plugs[i] > i) {
            RecordCable(machine, static_cast<LetterIndex>(i),
                        static_cast<LetterIndex>(key.Plugs[i]));
        }
    }
}

std::optional<PerSlot<std::int16_t>> RotorOrderFromText(const std::string& text) {
    std::vector<std::string> names(1);
    for (char c : text) {
        if (c == ' ') {
            if (!names.back().empty()) names.emplace_back();
        } else {
            names.back() += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        }
    }
    if (names.back().empty()) names.pop_back();
    if (names.size() != 3) return std::nullopt;
    PerSlot<std::int16_t> rotors{};
    for (std::size_t n = 0; n < 3; ++n) {
        int number = 0;
        for (int candidate = 1; candidate <= 5; ++candidate) {
            if (RotorName(candidate) == names[n]) number = candidate;
        }
        if (number == 0) return std::nullopt;
        rotors[ControlIndex(kLeftToRight[n])] = static_cast<std::int16_t>(number);
    }
    return rotors;
}

std::optional<PerSlot<LetterIndex>> ThreeLettersFromText(const std::string& text) {
    std::string letters;
    for (char c : text) {
        if (c == ' ') continue;
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (!IsCapitalLetter(c)) return std::nullopt;
        letters += c;
    }
    if (letters.size() != 3) return std::nullopt;
    PerSlot<LetterIndex> bySlot{};
    for (std::size_t n = 0; n < 3; ++n) {
        bySlot[ControlIndex(kLeftToRight[n])] = static_cast<LetterIndex>(letters[n] - 'A');
    }
    return bySlot;
}

std::vector<std::uint8_t> LettersOf(const std::string& text) {
    std::vector<std::uint8_t> letters;
    letters.reserve(text.size());
    for (char c : text) {
        if (c >= 'A' && c <= 'Z') letters.push_back(static_cast<std::uint8_t>(c - 'A'));
        if (c >= 'a' && c <= 'z') letters.push_back(static_cast<std::uint8_t>(c - 'a'));
    }
    return letters;
}

std::string TextOf(const std::vector<std::uint8_t>& letters) {
    std::string text;
    text.reserve(letters.size());
    for (std::uint8_t letter : letters) text += static_cast<char>('A' + letter);
    return text;
}

}  // namespace vexmal::analysis
