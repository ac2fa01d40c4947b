// Rotor files (.rot): any bytes either give a rotor record that is written back to a file of
// the same record, or a typed failure that leaves the catalogue untouched.
#include "components/component_files.h"
#include "fuzz_support.h"

using namespace vexmal;
using namespace vexmal::fuzzing;

namespace {

bool IsNotch(const std::string& notch) {
    return notch.empty() || (notch.size() == 1 && notch[0] >= 'A' && notch[0] <= 'Z');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = AsBytes(data, size);
    const MachineState start = StartMachine(HashBytes(bytes));
    // 0 and 4 are outside the custom rotors 1..3: the load must refuse them quietly.
    const int customIndex = static_cast<int>(HashBytes(bytes) % 5);

    const RotorFileResult parsed = ParseRotorFile(bytes);
    ComponentCatalogue catalogue = start.Catalogue;
    const ComponentFileStatus status = LoadCustomRotorFile(catalogue, customIndex, bytes);
    Require(status == parsed.Status, ".rot: load and parse disagree");
    Require(!ComponentFileMessage(status).empty() == !parsed.Ok(),
            ".rot: a failure without its message, or a message for a good file");

    if (!parsed.Ok() || customIndex < 1 || customIndex > kCustomRotorCount) {
        Require(catalogue == start.Catalogue, ".rot: a refused load changed the catalogue");
        if (!parsed.Ok()) return 0;
    } else {
        ComponentCatalogue expected = start.Catalogue;
        expected.CustomRotors[customIndex].Forward = parsed.Wiring.Forward;
        expected.CustomRotors[customIndex].Inverse = parsed.Wiring.Inverse;
        expected.CustomRotors[customIndex].Notch1 = parsed.Wiring.Notch1;
        expected.CustomRotors[customIndex].Notch2 = parsed.Wiring.Notch2;
        expected.CustomRotorLoaded[customIndex] = 1;
        Require(catalogue == expected, ".rot: the load stored something else than the record");

        // Installed in the middle slot, the loaded rotor gives a usable key. A slot that held
        // the old entry keeps it until installed again, so every slot is installed anew.
        MachineState machine = start;
        machine.PositionsChanged = nullptr;
        machine.Catalogue = catalogue;
        machine.SlotRotor[ControlIndex(RotorSlot::Middle)] =
            static_cast<std::int16_t>(kFirstCustomRotor + customIndex - 1);
        for (RotorSlot slot : kSlotsRightToLeft) {
            const int i = ControlIndex(slot);
            InstallRotor(machine, slot, machine.SlotRotor[i], machine.RingSetting[i]);
        }
        RequireUsableKey(machine, ".rot");
    }

    const RotorWiring& wiring = parsed.Wiring;
    Require(AllDisplacementsInRange(wiring.Forward) && AllDisplacementsInRange(wiring.Inverse),
            ".rot: displacement outside 0..25");
    Require(IsNotch(wiring.Notch1) && IsNotch(wiring.Notch2), ".rot: notch is not a capital");
    Require(wiring.Position == 0, ".rot: a read rotor has a position");
    const std::optional<std::string> written = RotorFileBytes(wiring);
    Require(written.has_value(), ".rot: a read rotor cannot be written");
    const RotorFileResult reread = ParseRotorFile(*written);
    Require(reread.Ok() && reread.Wiring == wiring, ".rot: written rotor reads back differently");
    Require(RotorFileBytes(reread.Wiring) == written, ".rot: rewritten rotor file differs");
    return 0;
}
