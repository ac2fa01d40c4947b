/*
 * Keeps the plugboard's two records in step and supplies its geometry in twips. Plugboard maps
 * each letter to its partner, or to itself when free, while PlugPairs holds one record per cable
 * with its end points. Vertauschen decides whether a pair is connected, removed or refused and
 * leaves the connecting to RecordCable. Each of them updates both records, and
 * PlugboardIsConsistent tests that the two agree.
 */
#include "settings/plugboard.h"

namespace vexmal {

namespace {

SocketLayout MakeSocketLayout() {
    struct Row {
        char first;
        std::array<std::int16_t, 10> from;
        std::array<std::int16_t, 10> to;
        int count;
    };
    const std::array<Row, 3> rows{{
        {'A',
         {240, 750, 1350, 1900, 2480, 3050, 3650, 4200, 4750, 5300},
         {450, 1000, 1550, 2150, 2700, 3300, 3850, 4500, 5000, 5550},
         10},
        {'K',
         {500, 1050, 1650, 2200, 3350, 3900, 4500, 5050},
         {750, 1300, 1900, 2450, 3600, 4150, 4750, 5300},
         8},
        {'S',
         {240, 850, 1400, 1900, 3650, 4200, 4800, 5350},
         {450, 1000, 1600, 2150, 3900, 4500, 5000, 5600},
         8},
    }};
    // Default-initialised (every member has an initialiser): clang 14 crashes on `layout{}`.
    SocketLayout layout;
    for (int r = 0; r < 3; ++r) {
        for (int p = 0; p < rows[r].count; ++p) {
            // Rows and positions count from 1. The two lower rows fill eight positions, and
            // SocketLetterAt passes over entries without a letter.
            SocketEntry& entry = layout[r + 1][p + 1];
            entry.XFrom = rows[r].from[p];
            entry.XTo = rows[r].to[p];
            entry.SocketLetter = std::string(1, static_cast<char>(rows[r].first + p));
        }
    }
    return layout;
}

struct SocketPlace {
    int row;
    int position;
};

// The rows hold A..J, K..R and S..Z. V is 21, so it lies in row 3 at position 21 - 17 = 4.
SocketPlace PlaceOf(LetterIndex letter) {
    if (letter <= 9) return {1, letter + 1};
    if (letter <= 17) return {2, letter - 9};
    return {3, letter - 17};
}

}  // namespace

const SocketLayout& PlugboardSocketLayout() {
    static const SocketLayout layout = MakeSocketLayout();
    return layout;
}

std::int16_t PlugSocketCentreX(LetterIndex letter) {
    const SocketPlace place = PlaceOf(letter);
    const SocketEntry& entry = PlugboardSocketLayout()[place.row][place.position];
    return static_cast<std::int16_t>((entry.XFrom + entry.XTo) / 2);
}

std::int16_t PlugRowY(LetterIndex letter) {
    if (letter <= 9) return 335;
    if (letter <= 17) return 860;
    return 1405;
}

// The limits are exclusive and leave gaps: 301 is in row 1, while 730 to 800 and 1280 to 1320
// belong to no row.
int SocketRowAt(int y) {
    if (y > 300 && y < 730) return 1;
    if (y > 800 && y < 1280) return 2;
    if (y > 1320 && y < 1850) return 3;
    return 0;
}

std::string SocketLetterAt(int x, int row) {
    if (row < 1 || row > 3) return {};
    for (int p = 1; p <= 10; ++p) {
        const SocketEntry& entry = PlugboardSocketLayout()[row][p];
        if (!entry.SocketLetter.empty() && entry.XFrom <= x && x <= entry.XTo) {
            return entry.SocketLetter;
        }
    }
    return {};
}

void FillCableRecord(PlugPair& pair, LetterIndex a, LetterIndex b) {
    pair.LetterA = a;
    pair.LetterB = b;
    pair.CableX1 = PlugSocketCentreX(a);
    pair.CableY1 = PlugRowY(a);
    pair.CableX2 = PlugSocketCentreX(b);
    pair.CableY2 = PlugRowY(b);
}

bool RecordCable(MachineState& machine, LetterIndex a, LetterIndex b) {
    // Everything is tested before the first write, and the range before the letters index the
    // board. With all slots in use the loop ends without a change and false comes back.
    if (a < 0 || a >= kLetters || b < 0 || b >= kLetters) return false;
    if (a == b || machine.Plugboard[a] != a || machine.Plugboard[b] != b) return false;
    for (PlugPair& pair : machine.PlugPairs) {
        // The lowest free slot is taken, so a cable laid after a removal can inherit the removed
        // one's colour and shift.
        if (pair.InUse()) continue;
        FillCableRecord(pair, a, b);
        machine.SetPlugPartner(a, b);
        machine.SetPlugPartner(b, a);
        return true;
    }
    return false;
}

PlugChange Vertauschen(MachineState& machine, LetterIndex a, LetterIndex b) {
    if (a < 0 || a >= kLetters || b < 0 || b >= kLetters) return PlugChange::Refused;
    const std::array<LetterIndex, kLetters>& board = machine.Plugboard;
    // Also true for a free letter paired with itself: the board stays as it was, yet the answer is
    // Removed. A plugged letter paired with itself is refused below.
    if (board[b] == a && board[a] == b) {
        for (PlugPair& pair : machine.PlugPairs) {
            // Here board[b] is a and board[a] is b, so the cable is found whichever end was stored
            // as LetterA.
            if (pair.LetterA == board[b] || pair.LetterA == board[a]) {
                pair.LetterA = -1;
                pair.LetterB = -1;
                break;
            }
        }
        machine.SetPlugPartner(a, a);
        machine.SetPlugPartner(b, b);
        return PlugChange::Removed;
    }
    if (board[a] != a || board[b] != b) return PlugChange::Refused;
    return RecordCable(machine, a, b) ? PlugChange::Connected : PlugChange::Refused;
}

std::string PlugPairList(const MachineState& machine) {
    std::string list;
    for (const PlugPair& pair : machine.PlugPairs) {
        if (pair.LetterA < 0) continue;
        list += "(" + IndexToLetter(pair.LetterA) + "," + IndexToLetter(pair.LetterB) + ") ";
    }
    return list;
}

bool PlugboardIsConsistent(const MachineState& machine) {
    // Counts the records naming each letter. The first loop checks that each cable in use is on
    // the board, the second that a plugged letter has exactly one record and a free letter none; a
    // duplicate record fails with a count of 2.
    std::array<int, kLetters> seen{};
    for (const PlugPair& pair : machine.PlugPairs) {
        if (!pair.InUse()) continue;
        if (pair.LetterA < 0 || pair.LetterA >= kLetters || pair.LetterB < 0 ||
            pair.LetterB >= kLetters || pair.LetterA == pair.LetterB) {
            return false;
        }
        if (machine.Plugboard[pair.LetterA] != pair.LetterB ||
            machine.Plugboard[pair.LetterB] != pair.LetterA) {
            return false;
        }
        ++seen[pair.LetterA];
        ++seen[pair.LetterB];
    }
    for (int i = 0; i < kLetters; ++i) {
        const LetterIndex j = machine.Plugboard[i];
        if (j < 0 || j >= kLetters || machine.Plugboard[j] != i) return false;
        if (seen[i] != (j != i ? 1 : 0)) return false;
    }
    return true;
}

CableSegment CableLine(const PlugPair& pair, int slot) {
    // Each slot lies 30 twips lower than the one before, which keeps cables within one row apart:
    // A to B in slot 2 runs at 335 + 60 = 395.
    const int offset = 30 * slot;
    return {pair.CableX1, pair.CableY1 + offset, pair.CableX2, pair.CableY2 + offset};
}

PaletteColour CableColour(int slot) {
    // Colour numbers 1..15 of the 16-colour palette; number 0 (black) is never used.
    static constexpr std::array<PaletteColour, 15> kPalette{{
        {0, 0, 128},
        {0, 128, 0},
        {0, 128, 128},
        {128, 0, 0},
        {128, 0, 128},
        {128, 128, 0},
        {192, 192, 192},
        {128, 128, 128},
        {0, 0, 255},
        {0, 255, 0},
        {0, 255, 255},
        {255, 0, 0},
        {255, 0, 255},
        {255, 255, 0},
        {255, 255, 255},
    }};
    if (slot < 0 || slot >= static_cast<int>(kPalette.size())) return {};
    return kPalette[static_cast<std::size_t>(slot)];
}

}  // namespace vexmal
