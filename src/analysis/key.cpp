#include "analysis/key.h"

#include "core/model_key_text.h"
#include "settings/plugboard.h"

namespace vexmal::analysis {
namespace {

constexpr std::array<RotorSlot, 3> kLeftToRight{RotorSlot::Left, RotorSlot::Middle,
                                                RotorSlot::Right};

}  // namespace

std::string RotorName(int number) {
    const std::string_view historical = HistoricalRotorName(number);
    if (!historical.empty()) return std::string(historical);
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
    const bool fourWheels = key.Model == MachineModel::M4;
    std::string rotors = fourWheels ? RotorName(key.FourthWheel) : "";
    std::string rings = fourWheels ? std::string(1, IndexToChar(key.FourthRing)) : "";
    std::string positions = fourWheels ? std::string(1, IndexToChar(key.FourthPosition)) : "";
    std::string cables;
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
    const std::string reflector =
        key.Reflector == ModelReflector::Custom ? "P" : std::string(ReflectorName(key.Reflector));
    // The Enigma I's line has no model: the one every earlier version wrote.
    const std::string model = key.Model == MachineModel::EnigmaI
                                  ? ""
                                  : "--model " + std::string(ModelName(key.Model)) + " ";
    return model + "--rotors \"" + rotors + "\" --reflector " + reflector + " --rings " + rings +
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

namespace {

std::optional<CrackKey> EnigmaIKeyFromWords(const std::vector<std::string>& words) {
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
    return key;
}

}  // namespace

namespace {

// A naval key line: the model's own rules for each part, through the core's model key.
std::optional<CrackKey> NavalKeyFromWords(const std::vector<std::string>& words) {
    const std::optional<MachineModel> model = ModelFromName(words[1]);
    if (!model || *model == MachineModel::EnigmaI) return std::nullopt;
    ModelKey key = DefaultModelKey(*model);
    using Setter = std::optional<std::string> (*)(ModelKey&, std::string_view);
    static constexpr std::array<Setter, 5> kSetters{SetRotorsFromText, SetReflectorFromText,
                                                    SetRingsFromText, SetPlugsFromText,
                                                    SetPositionsFromText};
    for (std::size_t n = 0; n < kSetters.size(); ++n) {
        if (kSetters[n](key, words[3 + 2 * n])) return std::nullopt;
    }
    if (key.Reflector == ModelReflector::D || ModelKeyProblem(key)) return std::nullopt;
    return CrackKeyOf(key);
}

}  // namespace

std::optional<CrackKey> KeyFromLine(const std::string& line) {
    std::vector<std::string> words = KeyLineWords(line);
    const bool naval = words.size() == 12 && words[0] == "--model";
    if (words.size() != 10 && !naval) return std::nullopt;
    static constexpr std::array<const char*, 5> kOptions{"--rotors", "--reflector", "--rings",
                                                         "--plugs", "--positions"};
    for (std::size_t n = 0; n < kOptions.size(); ++n) {
        if (words[2 * n + (naval ? 2 : 0)] != kOptions[n]) return std::nullopt;
    }
    std::optional<CrackKey> read = naval ? NavalKeyFromWords(words) : EnigmaIKeyFromWords(words);
    // Anything KeyLine would write otherwise (small letters, blanks, cables out of order).
    if (!read || KeyLine(*read) != line) return std::nullopt;
    return read;
}

namespace {

// The parts a CrackKey and a ModelKey name alike: all but the cables.
template <typename To, typename From>
void CopyWheels(To& to, const From& from) {
    to.Model = from.Model;
    to.Rotors = from.Rotors;
    to.Rings = from.Rings;
    to.Positions = from.Positions;
    to.Reflector = from.Reflector;
    to.FourthWheel = from.FourthWheel;
    to.FourthRing = from.FourthRing;
    to.FourthPosition = from.FourthPosition;
}

}  // namespace

ModelKey ModelKeyOf(const CrackKey& key) {
    ModelKey model = DefaultModelKey(key.Model);
    CopyWheels(model, key);
    for (int i = 0; i < kLetters; ++i) {
        if (key.Plugs[i] > i) model.Plugs.emplace_back(i, key.Plugs[i]);
    }
    return model;
}

CrackKey CrackKeyOf(const ModelKey& model) {
    CrackKey key;
    CopyWheels(key, model);
    for (const auto& [a, b] : model.Plugs) {
        key.Plugs[a] = static_cast<std::uint8_t>(b);
        key.Plugs[b] = static_cast<std::uint8_t>(a);
    }
    return key;
}

void InstallKey(const CrackKey& key, MachineState& machine) {
    if (key.Model != MachineModel::EnigmaI) {
        ApplyModelKey(machine, ModelKeyOf(key));
        return;
    }
    RemoveFourthWheel(machine);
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
