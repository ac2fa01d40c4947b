/*
 * Enciphers a letter given as text, and undoes a key press by search. StepBack tries earlier
 * positions in place, steps each forward with StepRotors and accepts the first that leads to the
 * present ones.
 */
#include "core/stepping.h"

namespace vexmal {

std::string EncipherLetter(MachineState& machine, std::string_view letter) {
    return IndexToLetter(EncipherIndex(machine, LetterToIndex(letter)));
}

bool StepBack(MachineState& machine) {
    int& pL = machine.Position(RotorSlot::Left);
    int& pM = machine.Position(RotorSlot::Middle);
    int& pR = machine.Position(RotorSlot::Right);
    const int L0 = pL;
    const int M0 = pM;
    const int R0 = pR;
    // A failed trial may have moved any rotor, so all three are reset.
    const auto restore = [&] {
        pL = L0;
        pM = M0;
        pR = R0;
    };
    const auto stepLeadsToPresent = [&] {
        StepRotors(machine);
        return pL == L0 && pM == M0 && pR == R0;
    };
    const auto back = [](std::int16_t value) { return DecrementWrap(value, kLetters); };

    // The trials in their fixed order: right alone, right and middle, all three.
    pR = back(R0);
    if (stepLeadsToPresent()) {
        // The successful trial stepped forward to the present positions, so the same rotors go
        // back again.
        pR = back(pR);
    } else {
        restore();
        pR = back(R0);
        pM = back(M0);
        if (stepLeadsToPresent()) {
            pR = back(pR);
            pM = back(pM);
        } else {
            restore();
            pL = back(L0);
            pM = back(M0);
            pR = back(R0);
            if (stepLeadsToPresent()) {
                pR = back(pR);
                pL = back(pL);
                pM = back(pM);
            } else {
                restore();
                return false;
            }
        }
    }
    // StepRotors notifies nothing, so the display sees only the final positions.
    machine.NotifyPositionsChanged();
    return true;
}

}  // namespace vexmal
