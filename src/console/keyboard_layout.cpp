/*
 * Maps a point on the drawn machine, in twips, to the key, lamp or area under it, using fixed
 * coordinate tables. The lookup takes two steps: ClassifyClickRow turns y into an area code, then
 * KeyAt or InQuitArea tests x within that area. SpotAt chains these and falls back to the lamp
 * rectangles. The tables don't change after they are built, so a lookup depends only on its
 * arguments.
 */
#include "console/keyboard_layout.h"

namespace vexmal {

namespace {

// The three members run in parallel: the letter at index c spans x1[c] to x2[c]. A row with fewer
// than nine letters pads its bounds with 0, and the padding is not copied.
struct KeyRow {
    const char* letters;
    std::array<std::int16_t, 9> x1;
    std::array<std::int16_t, 9> x2;
};

// clang-format off
constexpr std::array<KeyRow, 3> kRows{{
    {"QWERTZUIO", {570, 1100, 1600, 2150, 2700, 3250, 3850, 4400, 4900},
     {880, 1500, 1900, 2500, 3100, 3600, 4150, 4700, 5300}},
    {"ASDFGHJK", {750, 1250, 1800, 2350, 2950, 3450, 4050, 4550, 0},
     {1100, 1600, 2150, 2700, 3250, 3800, 4350, 4900, 0}},
    {"PYXCVBNML", {400, 905, 1450, 2000, 2500, 3050, 3650, 4150, 4740},
     {750, 1300, 1800, 2350, 2900, 3450, 4000, 4530, 5100}},
}};

// Pressed-key and lit-lamp rectangles by letter A..Z.
constexpr std::array<TwipsRect, 26> kPressedKeys{{
    {720, 5040, 375, 375},   {3120, 5520, 375, 375}, {1990, 5530, 375, 350},
    {1830, 5040, 375, 375},  {1600, 4520, 390, 375}, {2370, 5040, 375, 360},
    {2910, 5030, 375, 375},  {3450, 5070, 375, 375}, {4360, 4560, 410, 360},
    {4000, 5070, 375, 375},  {4560, 5080, 375, 350}, {4720, 5570, 375, 375},
    {4160, 5550, 375, 375},  {3640, 5550, 375, 375}, {4920, 4560, 380, 375},
    {370, 5520, 375, 375},   {550, 4500, 390, 375},  {2160, 4530, 375, 350},
    {1270, 5040, 375, 360},  {2710, 4520, 380, 375}, {3800, 4560, 375, 350},
    {2550, 5540, 350, 350},  {1080, 4490, 390, 390}, {1440, 5520, 375, 375},
    {920, 5520, 375, 375},   {3240, 4560, 385, 350},
}};

constexpr std::array<TwipsRect, 26> kLitLamps{{
    {760, 3400, 400, 375},   {3050, 3890, 375, 375}, {1980, 3900, 375, 375},
    {1800, 3430, 375, 350},  {1680, 2940, 375, 375}, {2350, 3420, 375, 375},
    {2880, 3420, 375, 375},  {3420, 3440, 375, 350}, {4290, 2970, 375, 375},
    {3960, 3420, 375, 375},  {4500, 3440, 375, 375}, {4660, 3900, 375, 375},
    {4140, 3880, 375, 375},  {3600, 3880, 375, 375}, {4840, 2970, 375, 375},
    {460, 3900, 375, 350},   {645, 2970, 375, 375},  {2190, 2990, 375, 330},
    {1310, 3420, 375, 350},  {2660, 2940, 450, 375}, {3795, 2980, 360, 350},
    {2520, 3870, 375, 375},  {1155, 2990, 375, 340}, {1470, 3910, 375, 330},
    {960, 3870, 375, 375},   {3210, 2970, 375, 375},
}};
// clang-format on

KeyboardLayoutTable MakeKeyboardLayout() {
    // Default-initialised (every member has an initialiser): clang 14 crashes on `table{}`.
    KeyboardLayoutTable table;
    for (int r = 0; r < 3; ++r) {
        const std::string letters = kRows[r].letters;
        for (std::size_t c = 0; c < letters.size(); ++c) {
            // Indices shift by one, so Q, at kRows[0] index 0, lands in table[1][1]. Row 2 column
            // 9 is left with an empty Letter.
            table[r + 1][c + 1] = {kRows[r].x1[c], kRows[r].x2[c], std::string(1, letters[c])};
        }
    }
    return table;
}

bool IsLetter(char letter) {
    return letter >= 'A' && letter <= 'Z';
}

}  // namespace

// The table is built on the first call, and the returned reference stays valid until the program
// exits.
const KeyboardLayoutTable& KeyboardLayout() {
    static const KeyboardLayoutTable table = MakeKeyboardLayout();
    return table;
}

// The range check keeps the index within 0..25; any other character, lower case included, gives a
// zero-sized rectangle.
TwipsRect PressedKeyRect(char letter) {
    return IsLetter(letter) ? kPressedKeys[letter - 'A'] : TwipsRect{};
}

TwipsRect LitLampRect(char letter) {
    return IsLetter(letter) ? kLitLamps[letter - 'A'] : TwipsRect{};
}

int ClassifyClickRow(int y, bool machineOpen) {
    if (machineOpen) return kClickNothing;
    // Bounds are exclusive and the bands don't touch: y = 4950, between the first two rows, gives
    // kClickElsewhere.
    if (y > 4500 && y < 4900) return 1;
    if (y > 5000 && y < 5370) return 2;
    if (y > 5550 && y < 5900) return 3;
    if (y > 6250) return kClickPlugboard;
    if (y > 990 && y < 1770) return kClickLidBand;
    return kClickElsewhere;
}

std::string KeyAt(int x, int row) {
    if (row < 1 || row > 3) return {};
    for (int column = 1; column <= 9; ++column) {
        const KeyEntry& key = KeyboardLayout()[row][column];
        // In row 1, x = 600 lies between 570 and 880 and gives "Q"; x = 1550 falls in the gap
        // after W and gives "".
        if (!key.Letter.empty() && key.X1 < x && x < key.X2) return key.Letter;
    }
    return {};
}

bool InQuitArea(int x) {
    return x > 3810 && x < 4600;
}

MachineSpot SpotAt(int x, int y, bool machineOpen) {
    const int code = ClassifyClickRow(y, machineOpen);
    if (code == kClickNothing) return {};
    if (code >= 1 && code <= 3) {
        const std::string key = KeyAt(x, code);
        if (!key.empty()) return {MachineSpot::Kind::Key, key.front()};
        // A gap between keys ends the search here; no lamp is missed, as the lamps all end above
        // the first key row.
        return {};
    }
    if (code == kClickPlugboard) return {MachineSpot::Kind::Plugboard};
    if (code == kClickLidBand && InQuitArea(x)) return {MachineSpot::Kind::Quit};
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const TwipsRect lamp = LitLampRect(letter);
        // Left and top edges count, right and bottom don't: lamp A covers x 760 to 1159. The
        // rectangles don't overlap, so the order of letters doesn't matter.
        if (x >= lamp.X && x < lamp.X + lamp.Width && y >= lamp.Y && y < lamp.Y + lamp.Height) {
            return {MachineSpot::Kind::Lamp, letter};
        }
    }
    return {};
}

}  // namespace vexmal
