/*
 * Holds the historical wirings and moves keys between ModelKey and MachineState. ModelKeyProblem
 * judges a key and ApplyModelKey installs it without judging again, so the check has to come
 * first. Wirings are worked with as displacements, the distance from a letter to the one it leads
 * to, wrapped at 26. On the M4 the fourth wheel and the thin reflector are folded into the
 * machine's one reflector table, which must be folded again whenever either changes.
 * CurrentModelKey goes the other way and, for the Enigma I, gives nothing when the machine's parts
 * differ from the tables here.
 */
#include "core/models.h"

#include <algorithm>

namespace vexmal {

namespace {

// Wiring lists where A to Z lead, so wheel I, starting with E, takes A to E. A wheel with one
// notch repeats it in both fields.
struct RotorData {
    std::int16_t Number;
    const char* Name;
    const char* Wiring;
    const char* Notch1;
    const char* Notch2;
};

// I-V as the catalogue has them; VI-VIII carry two notches; the thin wheels none.
constexpr std::array<RotorData, 10> kHistoricalRotors{{
    {1, "I", "EKMFLGDQVZNTOWYHXUSPAIBRCJ", "Q", "Q"},
    {2, "II", "AJDKSIRUXBLHWTMCQGZNPYFVOE", "E", "E"},
    {3, "III", "BDFHJLCPRTXVZNYEIWGAKMUSQO", "V", "V"},
    {4, "IV", "ESOVPZJAYQUIRHXLNFTGKDCMWB", "J", "J"},
    {5, "V", "VZBRGITYUPSDNHLXAWMJQOFECK", "Z", "Z"},
    {6, "VI", "JPGVOUMFYQBENHZRDKASXLICTW", "Z", "M"},
    {7, "VII", "NZJHGRCXMYSWBOUFAIVLPEKQDT", "Z", "M"},
    {8, "VIII", "FKQHTLXOCBJSPDZRAMEWNIUYGV", "Z", "M"},
    {kRotorBeta, "Beta", "LEYJVCNIXWPBQMDRTAKZGFUHOS", "", ""},
    {kRotorGamma, "Gamma", "FSOKANUERHMBTIYCWLQPZXVGJD", "", ""},
}};

struct ReflectorData {
    ModelReflector Reflector;
    const char* Name;
    const char* Wiring;  // nullptr for D
};

// Custom has no row, so ReflectorFromName cannot return it and HistoricalReflector gives nothing
// for it.
constexpr std::array<ReflectorData, 6> kReflectors{{
    {ModelReflector::A, "A", "EJMZALYXVBWFCRQUONTSPIKHGD"},
    {ModelReflector::B, "B", "YRUHQSLDPXNGOKMIEBFZCWVJAT"},
    {ModelReflector::C, "C", "FVPJIAOYEDRZXWGCTKUQSBNMHL"},
    {ModelReflector::BThin, "B-thin", "ENKQAUYWJICOPBLMDXZVFTHRGS"},
    {ModelReflector::CThin, "C-thin", "RDOBJNTKVEHMLFCWZAXGYIPSUQ"},
    {ModelReflector::D, "D", nullptr},
}};

const RotorData* RotorDataOf(int rotorNumber) {
    for (const RotorData& data : kHistoricalRotors) {
        if (data.Number == rotorNumber) return &data;
    }
    return nullptr;
}

// Follows each contact through the fourth wheel, the thin reflector and back, and stores the whole
// trip as one displacement. If 3 goes to 10, the reflector carries 10 to 20 and the way back ends
// at 1, folded[3] is 1 - 3 wrapped, 24. It reads the wheel, its position and ThinReflector, so all
// of them must be set before the call.
void RefoldFourthWheel(MachineState& machine) {
    const FourthWheel& fourth = machine.Fourth;
    Displacements folded{};
    for (int x = 0; x < kLetters; ++x) {
        const int towardReflector = PassFourthWheelForward(fourth, static_cast<LetterIndex>(x));
        const int reflected = WrapLetter(towardReflector + fourth.ThinReflector[towardReflector]);
        const int back = PassFourthWheelBack(fourth, static_cast<LetterIndex>(reflected));
        folded[x] = WrapLetterIndex(back - x);
    }
    machine.SetReflectorTable(folded);
}

bool Contains(const std::vector<std::int16_t>& numbers, int number) {
    return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
}

}  // namespace

// Serves as the problem text in ModelKeyProblem, whose limits on rotor numbers must stay in step
// with these sentences.
std::string ModelKeyRotorsAllowed(MachineModel model) {
    switch (model) {
        case MachineModel::EnigmaI:
            return "l'Enigma I prend trois rotors parmi I, II, III, IV et V";
        case MachineModel::M3:
            return "la M3 prend trois rotors parmi I à VIII";
        case MachineModel::M4:
            return "la M4 prend une roue fine, Beta ou Gamma, puis trois rotors parmi I à VIII, "
                   "de gauche à droite";
    }
    return {};
}

// Must say the same as ReflectorFitsModel, since it is the message given when that function
// refuses.
std::string ModelKeyReflectorsAllowed(MachineModel model) {
    switch (model) {
        case MachineModel::EnigmaI:
            return "l'Enigma I prend le réflecteur A, B, C ou D";
        case MachineModel::M3:
            return "la M3 prend le réflecteur B ou C";
        case MachineModel::M4:
            return "la M4 prend le réflecteur B-thin ou C-thin";
    }
    return {};
}

bool ReflectorFitsModel(ModelReflector reflector, MachineModel model) {
    switch (model) {
        case MachineModel::EnigmaI:
            return reflector != ModelReflector::BThin && reflector != ModelReflector::CThin &&
                   reflector != ModelReflector::Custom;
        case MachineModel::M3:
            return reflector == ModelReflector::B || reflector == ModelReflector::C;
        case MachineModel::M4:
            return reflector == ModelReflector::BThin || reflector == ModelReflector::CThin;
    }
    return false;
}

namespace {

// Tested before a value serves as an index, since -1 can stand for a missing letter.
bool IsLetter(int value) {
    return value >= 0 && value < kLetters;
}

// Every letter has a partner that leads back, none is alone, and B and O are each other's.
bool IsReflectorDPairing(const ReflectorPairing& pairing) {
    for (int x = 0; x < kLetters; ++x) {
        // The range test comes first because pairing[x] is an index in the third one. The last
        // test wants x to be the first fixed letter exactly when its partner is the second; with
        // the lead-back test that ties both letters to each other.
        if (!IsLetter(pairing[x]) || pairing[x] == x || pairing[pairing[x]] != x ||
            (x == kReflectorDFixedA) != (pairing[x] == kReflectorDFixedB)) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<MachineModel> ModelFromName(std::string_view name) {
    const std::string upper = UpperAscii(name);
    if (upper == "I") return MachineModel::EnigmaI;
    if (upper == "M3") return MachineModel::M3;
    if (upper == "M4") return MachineModel::M4;
    return std::nullopt;
}

std::string_view ModelName(MachineModel model) {
    switch (model) {
        case MachineModel::EnigmaI:
            return "I";
        case MachineModel::M3:
            return "M3";
        case MachineModel::M4:
            return "M4";
    }
    return {};
}

// For messages: ModelFromName reads back what ModelName gives, but not "Enigma I".
std::string_view ModelTitle(MachineModel model) {
    return model == MachineModel::EnigmaI ? "Enigma I" : ModelName(model);
}

std::optional<std::int16_t> HistoricalRotorFromName(std::string_view name) {
    const std::string upper = UpperAscii(name);
    for (const RotorData& data : kHistoricalRotors) {
        // The table's name is raised too, as "Beta" would otherwise never equal the raised input.
        if (UpperAscii(data.Name) == upper) return data.Number;
    }
    return std::nullopt;
}

std::string_view HistoricalRotorName(int rotorNumber) {
    const RotorData* data = RotorDataOf(rotorNumber);
    return data != nullptr ? data->Name : "";
}

bool IsThinWheel(int rotorNumber) {
    return rotorNumber == kRotorBeta || rotorNumber == kRotorGamma;
}

std::optional<ModelReflector> ReflectorFromName(std::string_view name) {
    const std::string upper = UpperAscii(name);
    for (const ReflectorData& data : kReflectors) {
        if (UpperAscii(data.Name) == upper) return data.Reflector;
    }
    return std::nullopt;
}

std::string_view ReflectorName(ModelReflector reflector) {
    for (const ReflectorData& data : kReflectors) {
        if (data.Reflector == reflector) return data.Name;
    }
    return {};
}

// Gives the bare wheel with the ring not yet folded in; the installers below take the ring as a
// separate argument. The inverse is computed from the forward wiring, so the table needs only one
// string per wheel.
std::optional<RotorWiring> HistoricalRotor(int rotorNumber) {
    const RotorData* data = RotorDataOf(rotorNumber);
    if (data == nullptr) return std::nullopt;
    RotorWiring rotor;
    rotor.Forward = DisplacementsFromWiring(data->Wiring);
    rotor.Inverse = InverseDisplacements(rotor.Forward);
    rotor.Notch1 = data->Notch1;
    rotor.Notch2 = data->Notch2;
    return rotor;
}

// Gives nothing for D and Custom, which have no fixed wiring. A table compared with that empty
// result counts as different, and ModelKeyFromMachine relies on this.
std::optional<Displacements> HistoricalReflector(ModelReflector reflector) {
    for (const ReflectorData& data : kReflectors) {
        if (data.Reflector == reflector && data.Wiring != nullptr) {
            return DisplacementsFromWiring(data.Wiring);
        }
    }
    return std::nullopt;
}

ReflectorDParse ParseReflectorD(std::string_view text) {
    std::string letters;
    const std::string upper = UpperAscii(text);
    for (std::size_t n = 0; n < upper.size(); ++n) {
        const char c = upper[n];
        // Separators are dropped wherever they stand, so "AC DE", "AC,DE" and "ACDE" read alike;
        // the letters are paired by order alone.
        if (c == ' ' || c == '\t' || c == ',') continue;
        if (!IsCapitalLetter(c)) {
            // The whole character, when the text is UTF-8 and this byte starts one of its
            // characters, so that the message stays UTF-8.
            std::size_t length = 1;
            // 0xC0 marks a byte that starts a longer character and 0x80 the ones that continue it.
            // "é" is C3 A9, so length becomes 2; a stray continuation byte is quoted alone.
            while ((static_cast<unsigned char>(c) & 0xC0) == 0xC0 && n + length < upper.size() &&
                   (static_cast<unsigned char>(upper[n + length]) & 0xC0) == 0x80 && length < 4) {
                ++length;
            }
            return {std::nullopt, "le réflecteur D attend des paires de lettres, pas « " +
                                      upper.substr(n, length) + " »"};
        }
        letters += c;
    }
    constexpr const char* kShape =
        "le réflecteur D attend 12 paires disjointes des 24 lettres autres que B et O "
        "(B et O sont reliées dans le réflecteur)";
    // Exactly 24 letters also means that letters[n + 1] exists for every pair below. Empty text
    // ends here, and ModelKeyProblem uses that to obtain this sentence.
    if (letters.size() != 24) return {std::nullopt, kShape};
    ReflectorPairing pairing{};
    // -1 marks a letter without a partner. With the fixed pair entered now, 24 letters without a
    // repeat fill all 26 places.
    pairing.fill(-1);
    pairing[kReflectorDFixedA] = kReflectorDFixedB;
    pairing[kReflectorDFixedB] = kReflectorDFixedA;
    for (std::size_t n = 0; n < letters.size(); n += 2) {
        const LetterIndex a = static_cast<LetterIndex>(letters[n] - 'A');
        const LetterIndex b = static_cast<LetterIndex>(letters[n + 1] - 'A');
        // Has to come before the test for repeats: the fixed letters already have partners, so
        // they would be reported as used twice.
        for (LetterIndex letter : {a, b}) {
            if (letter == kReflectorDFixedA || letter == kReflectorDFixedB) {
                return {std::nullopt,
                        std::string(kShape) + " : « " + letters.substr(n, 2) + " » prend B ou O"};
            }
        }
        if (a == b || pairing[a] != -1 || pairing[b] != -1) {
            // Names the letter at fault: after "AC", the pair "DA" finds D free and A taken, so it
            // names A. For a letter paired with itself, or a first letter already taken, it is the
            // first.
            const char twice = a != b && pairing[a] == -1 ? letters[n + 1] : letters[n];
            return {std::nullopt, std::string(kShape) + " : la lettre " + std::string(1, twice) +
                                      " sert deux fois"};
        }
        pairing[a] = b;
        pairing[b] = a;
    }
    return {pairing, {}};
}

std::string ReflectorDText(const ReflectorPairing& pairing) {
    std::string text;
    for (int x = 0; x < kLetters; ++x) {
        // Each pair is written once, from its lower letter: A and C give "AC" at x = 0 and are
        // skipped at x = 2. The fixed pair is left out because ParseReflectorD refuses its
        // letters.
        if (x == kReflectorDFixedA || x == kReflectorDFixedB || pairing[x] < x) continue;
        if (!text.empty()) text += ' ';
        text += IndexToChar(static_cast<LetterIndex>(x));
        text += IndexToChar(pairing[x]);
    }
    return text;
}

// A paired with C gives table[0] = 2 and table[2] = 0 - 2 wrapped, 24. MachineReflectorD undoes
// this.
Displacements ReflectorTableFromPairing(const ReflectorPairing& pairing) {
    Displacements table{};
    for (int x = 0; x < kLetters; ++x) table[x] = WrapLetterIndex(pairing[x] - x);
    return table;
}

// The M4 needs a thin wheel and a thin reflector to pass ModelKeyProblem; the other models keep
// what ModelKey starts with.
ModelKey DefaultModelKey(MachineModel model) {
    ModelKey key;
    key.Model = model;
    if (model == MachineModel::M4) {
        key.FourthWheel = kRotorBeta;
        key.Reflector = ModelReflector::BThin;
    }
    return key;
}

// Returns the first problem met, or nothing when the key may go to ApplyModelKey. The tests run
// from wheels to reflector, letters and cables, so a key with several problems shows one at a
// time.
std::optional<std::string> ModelKeyProblem(const ModelKey& key) {
    const int highestRotor = key.Model == MachineModel::EnigmaI ? 5 : kRotorVIII;
    std::vector<std::int16_t> used;
    if (key.Model == MachineModel::M4) {
        if (!IsThinWheel(key.FourthWheel)) return ModelKeyRotorsAllowed(key.Model);
        used.push_back(key.FourthWheel);
    } else if (key.FourthWheel != 0) {
        return ModelKeyRotorsAllowed(key.Model);
    }
    for (std::int16_t rotor : key.Rotors) {
        if (rotor < 1 || rotor > highestRotor) return ModelKeyRotorsAllowed(key.Model);
        if (Contains(used, rotor)) {
            return "le rotor « " + std::string(HistoricalRotorName(rotor)) +
                   " » est nommé deux fois";
        }
        used.push_back(rotor);
    }
    if (!ReflectorFitsModel(key.Reflector, key.Model)) return ModelKeyReflectorsAllowed(key.Model);
    // Reflector D and its pairing go together: either one without the other is refused.
    if ((key.Reflector == ModelReflector::D) != key.ReflectorD.has_value()) {
        return std::string(key.Reflector == ModelReflector::D
                               ? "le réflecteur D attend son câblage (12 paires)"
                               : "un câblage de réflecteur ne sert qu'au réflecteur D");
    }
    if (key.ReflectorD && !IsReflectorDPairing(*key.ReflectorD)) {
        // Borrows the general sentence about reflector D, which empty text brings back.
        return ParseReflectorD("").Problem;
    }
    const auto allLetters = [](const PerSlot<LetterIndex>& letters) {
        return std::all_of(letters.begin(), letters.end(), IsLetter);
    };
    if (!allLetters(key.Rings) || !allLetters(key.Positions) || !IsLetter(key.FourthRing) ||
        !IsLetter(key.FourthPosition)) {
        return std::string("bagues et positions vont de A à Z");
    }
    if (key.Plugs.size() > static_cast<std::size_t>(kPlugPairCount)) {
        return std::string("le tableau de connexions prend 13 câbles au plus");
    }
    std::array<bool, kLetters> plugged{};
    for (const auto& [a, b] : key.Plugs) {
        // Has to precede the loop, where both letters index plugged.
        if (!IsLetter(a) || !IsLetter(b)) return std::string("un câble relie deux lettres");
        for (LetterIndex letter : {a, b}) {
            if (plugged[letter] || a == b) {
                return "Lettre branchée deux fois : " + IndexToLetter(letter);
            }
            plugged[letter] = true;
        }
    }
    return std::nullopt;
}

std::optional<ModelKey> CurrentModelKey(const MachineState& machine) {
    if (machine.Model == MachineModel::EnigmaI) return ModelKeyFromMachine(machine);
    ModelKey key = DefaultModelKey(machine.Model);
    for (RotorSlot slot : kSlotsRightToLeft) {
        const int n = ControlIndex(slot);
        key.Rotors[n] = machine.SlotRotor[n];
        key.Rings[n] = machine.RingSetting[n];
        key.Positions[n] = machine.Position(slot);
    }
    if (machine.Model == MachineModel::M4) {
        const FourthWheel& fourth = machine.Fourth;
        key.FourthWheel = fourth.WheelNumber;
        key.FourthRing = fourth.Ring;
        key.FourthPosition = fourth.Wheel.Position;
        // The thin reflector is known by its table, because ApplyModelKey does not store it in
        // ReflectorChoice. Any table other than C-thin's reads as B-thin.
        key.Reflector = fourth.ThinReflector == HistoricalReflector(ModelReflector::CThin)
                            ? ModelReflector::CThin
                            : ModelReflector::BThin;
    } else {
        key.Reflector =
            machine.ReflectorChoice == ModelReflector::C ? ModelReflector::C : ModelReflector::B;
    }
    for (const PlugPair& pair : machine.PlugPairs) {
        if (pair.InUse()) key.Plugs.emplace_back(pair.LetterA, pair.LetterB);
    }
    return key;
}

// Wheels VI to VIII come straight from the table in this file, and their number is recorded here
// because CurrentModelKey reads it from SlotRotor. Every other number is left to InstallRotor,
// which also decides the result.
bool InstallModelRotor(MachineState& machine, RotorSlot slot, int rotorNumber, LetterIndex ring) {
    if (rotorNumber >= kRotorVI && rotorNumber <= kRotorVIII) {
        InstallWiring(machine, slot, *HistoricalRotor(rotorNumber), ring);
        machine.SlotRotor[ControlIndex(slot)] = static_cast<std::int16_t>(rotorNumber);
        return true;
    }
    return InstallRotor(machine, slot, rotorNumber, ring);
}

// For a number that is not a thin wheel it returns false before touching the machine.
bool InstallFourthWheel(MachineState& machine, int wheelNumber, LetterIndex ring,
                        LetterIndex position, const Displacements& thinReflector) {
    if (!IsThinWheel(wheelNumber)) return false;
    FourthWheel& fourth = machine.Fourth;
    fourth.Present = true;
    fourth.WheelNumber = static_cast<std::int16_t>(wheelNumber);
    fourth.Ring = ring;
    FoldRingInto(fourth.Wheel, *HistoricalRotor(wheelNumber), ring);
    fourth.Wheel.Position = position;
    fourth.ThinReflector = thinReflector;
    // Comes last, since it reads the wheel, position and thin reflector stored above.
    RefoldFourthWheel(machine);
    return true;
}

// The folded table holds for one position only, so a new one needs a new fold. Without a fourth
// wheel nothing is done, which leaves the plain reflector table in place.
void SetFourthWheelPosition(MachineState& machine, LetterIndex position) {
    if (!machine.Fourth.Present) return;
    machine.Fourth.Wheel.Position = position;
    RefoldFourthWheel(machine);
}

// The reflector table still holds the folded path afterwards, so a plain reflector must be set
// next, as ApplyModelKey does.
void RemoveFourthWheel(MachineState& machine) {
    machine.Fourth = FourthWheel{};
}

// The position shifts which contact is met, and the displacement is added to x itself. At position
// 2, x = 25 meets contact 27 wrapped, 1; if Forward[1] is 5, the result is 30 wrapped, 4.
LetterIndex PassFourthWheelForward(const FourthWheel& fourth, LetterIndex x) {
    const RotorWiring& wheel = fourth.Wheel;
    return WrapLetterIndex(x + wheel.Forward[WrapLetter(wheel.Position + x)]);
}

// Same shift on the way from the reflector, through the inverse wiring.
LetterIndex PassFourthWheelBack(const FourthWheel& fourth, LetterIndex x) {
    const RotorWiring& wheel = fourth.Wheel;
    return WrapLetterIndex(x + wheel.Inverse[WrapLetter(wheel.Position + x)]);
}

// Expects a key that ModelKeyProblem accepts: rotor numbers and plug letters are used here without
// a check, the letters as indexes into the board.
void ApplyModelKey(MachineState& machine, const ModelKey& key) {
    for (RotorSlot slot : kSlotsRightToLeft) {
        const int n = ControlIndex(slot);
        machine.RingSetting[n] = key.Rings[n];
        InstallModelRotor(machine, slot, key.Rotors[n], key.Rings[n]);
        machine.Position(slot) = key.Positions[n];
    }
    // The value_or defaults come into play only for keys that ModelKeyProblem refuses, such as D
    // without a pairing.
    const Displacements reflector =
        key.Reflector == ModelReflector::D
            ? ReflectorTableFromPairing(key.ReflectorD.value_or(ReflectorPairing{}))
            : HistoricalReflector(key.Reflector).value_or(Displacements{});
    if (key.Model == MachineModel::M4) {
        // The M4 hands its reflector to the fourth wheel, which folds it into the machine's table;
        // the other models set that table directly, after any earlier fourth wheel is gone.
        InstallFourthWheel(machine, key.FourthWheel, key.FourthRing, key.FourthPosition, reflector);
    } else {
        RemoveFourthWheel(machine);
        machine.SetReflectorTable(reflector);
    }
    // ReflectorChoice keeps its former value for a thin reflector; CurrentModelKey recognises
    // those by their table instead.
    if (key.Reflector != ModelReflector::BThin && key.Reflector != ModelReflector::CThin) {
        machine.ReflectorChoice = key.Reflector;
    }
    // Clears the old cables before the board is copied, so the copy starts without them. It is
    // then filled both ways for each cable and set in one call.
    ClearPlugboard(machine);
    std::array<LetterIndex, kLetters> board = machine.Plugboard;
    for (std::size_t n = 0; n < key.Plugs.size() && n < machine.PlugPairs.size(); ++n) {
        const auto [a, b] = key.Plugs[n];
        board[a] = b;
        board[b] = a;
        machine.PlugPairs[n].LetterA = a;
        machine.PlugPairs[n].LetterB = b;
    }
    machine.SetPlugboard(board);
}

// The order of the draws is part of the result: moving, adding or dropping one gives another key
// from the same generator state.
ModelKey DrawModelKey(KeystreamGenerator& generator, MachineModel model, int cableCount,
                      bool drawPositions) {
    ModelKey key = DefaultModelKey(model);
    const bool first = generator.NextModulo(2) == 0;
    if (model == MachineModel::M4) {
        key.Reflector = first ? ModelReflector::BThin : ModelReflector::CThin;
        key.FourthWheel = generator.NextModulo(2) == 0 ? kRotorBeta : kRotorGamma;
    } else {
        key.Reflector = first ? ModelReflector::B : ModelReflector::C;
    }
    // Wheels are taken out of the box as they are drawn, so none can come up twice.
    std::vector<std::int16_t> box;
    for (std::int16_t rotor = 1; rotor <= (model == MachineModel::EnigmaI ? 5 : kRotorVIII);
         ++rotor) {
        box.push_back(rotor);
    }
    for (RotorSlot slot : {RotorSlot::Left, RotorSlot::Middle, RotorSlot::Right}) {
        const int pick = generator.NextModulo(static_cast<int>(box.size()));
        key.Rotors[ControlIndex(slot)] = box[pick];
        box.erase(box.begin() + pick);
    }
    const auto letter = [&] { return static_cast<LetterIndex>(generator.NextModulo(kLetters)); };
    if (model == MachineModel::M4) key.FourthRing = letter();
    for (RotorSlot slot : {RotorSlot::Left, RotorSlot::Middle, RotorSlot::Right}) {
        key.Rings[ControlIndex(slot)] = letter();
    }
    // Each cable removes two letters, so the limit of 13 cables uses up exactly 26 and takeFree
    // does not meet an empty list.
    std::vector<LetterIndex> free;
    for (int x = 0; x < kLetters; ++x) free.push_back(static_cast<LetterIndex>(x));
    const auto takeFree = [&] {
        const int pick = generator.NextModulo(static_cast<int>(free.size()));
        const LetterIndex taken = free[pick];
        free.erase(free.begin() + pick);
        return taken;
    };
    for (int c = 0; c < std::clamp(cableCount, 0, kPlugPairCount); ++c) {
        // Two statements fix which draw comes first; as arguments of one call their order would be
        // left to the compiler.
        const LetterIndex a = takeFree();
        const LetterIndex b = takeFree();
        // Lower letter first, so drawing V and then A gives (0, 21). With the sort below, the list
        // shows nothing of the order of the draws.
        key.Plugs.emplace_back(std::min(a, b), std::max(a, b));
    }
    std::sort(key.Plugs.begin(), key.Plugs.end());
    // Drawn last, so asking for positions changes nothing in the rest of the key.
    if (drawPositions) {
        if (model == MachineModel::M4) key.FourthPosition = letter();
        for (RotorSlot slot : {RotorSlot::Left, RotorSlot::Middle, RotorSlot::Right}) {
            key.Positions[ControlIndex(slot)] = letter();
        }
    }
    return key;
}

std::optional<ModelKey> ModelKeyFromMachine(const MachineState& machine) {
    ModelKey key = DefaultModelKey(MachineModel::EnigmaI);
    key.Reflector = machine.ReflectorChoice;
    if (key.Reflector == ModelReflector::D) {
        key.ReflectorD = MachineReflectorD(machine);
        if (!key.ReflectorD) return std::nullopt;
    } else if (!ReflectorFitsModel(key.Reflector, MachineModel::EnigmaI) ||
               machine.ReflectorTable != HistoricalReflector(key.Reflector)) {
        // Personal files may have replaced a catalogue rotor or reflector under its own name.
        return std::nullopt;
    }
    for (RotorSlot slot : kSlotsRightToLeft) {
        const int n = ControlIndex(slot);
        const int rotor = machine.SlotRotor[n];
        if (rotor < 1 || rotor > 5) return std::nullopt;
        const std::optional<RotorWiring> historical = HistoricalRotor(rotor);
        const RotorWiring& catalogued = machine.Catalogue.BuiltinRotors[rotor];
        // Notches count as well as wiring: a catalogue wheel III with another notch would step
        // differently from the one the key names.
        if (catalogued.Forward != historical->Forward || catalogued.Notch1 != historical->Notch1 ||
            catalogued.Notch2 != historical->Notch2) {
            return std::nullopt;
        }
        key.Rotors[n] = machine.SlotRotor[n];
        key.Rings[n] = machine.RingSetting[n];
        key.Positions[n] = machine.Position(slot);
    }
    for (const PlugPair& pair : machine.PlugPairs) {
        if (pair.InUse()) key.Plugs.emplace_back(pair.LetterA, pair.LetterB);
    }
    return key;
}

// B, C and Custom are handed whole to SelectReflector. A and D set their table here and share the
// end of the function, which records the choice. Each refusal returns false before the machine is
// changed.
bool SelectEnigmaIReflector(MachineState& machine, ModelReflector reflector,
                            const std::optional<ReflectorPairing>& pairingD) {
    switch (reflector) {
        case ModelReflector::B:
        case ModelReflector::C:
        case ModelReflector::Custom:
            SelectReflector(machine, reflector);
            return true;
        case ModelReflector::A:
            machine.SetReflectorTable(*HistoricalReflector(reflector));
            break;
        case ModelReflector::D:
            if (!pairingD || !IsReflectorDPairing(*pairingD)) return false;
            machine.SetReflectorTable(ReflectorTableFromPairing(*pairingD));
            break;
        case ModelReflector::BThin:
        case ModelReflector::CThin:
            return false;
    }
    machine.ReflectorChoice = reflector;
    return true;
}

// Recovers each partner as x plus its displacement: 0 + 2 gives C for A, and 2 + 24 wraps to 0, A
// for C. With a fourth wheel present the table holds the folded path and not the reflector, so
// there is nothing to read.
std::optional<ReflectorPairing> MachineReflectorD(const MachineState& machine) {
    if (machine.ReflectorChoice != ModelReflector::D || machine.Fourth.Present) return std::nullopt;
    ReflectorPairing pairing{};
    for (int x = 0; x < kLetters; ++x) pairing[x] = WrapLetterIndex(x + machine.ReflectorTable[x]);
    // The table may hold something other than a D pairing, so the result is checked before it is
    // passed on.
    if (!IsReflectorDPairing(pairing)) return std::nullopt;
    return pairing;
}

}  // namespace vexmal
