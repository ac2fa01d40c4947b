// Reflector files (.ref): any bytes either give a table that is written back to a file of the
// same table, or a typed failure that leaves the catalogue untouched.
#include "components/component_files.h"
#include "fuzz_support.h"

using namespace vexmal;
using namespace vexmal::fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = AsBytes(data, size);
    const MachineState start = StartMachine(HashBytes(bytes));

    const ReflectorFileResult parsed = ParseReflectorFile(bytes);
    ComponentCatalogue catalogue = start.Catalogue;
    const ComponentFileStatus status = LoadCustomReflectorFile(catalogue, bytes);
    Require(status == parsed.Status, ".ref: load and parse disagree");
    Require(!ComponentFileMessage(status).empty() == !parsed.Ok(),
            ".ref: a failure without its message, or a message for a good file");
    if (!parsed.Ok()) {
        Require(catalogue == start.Catalogue, ".ref: a refused load changed the catalogue");
        return 0;
    }

    ComponentCatalogue expected = start.Catalogue;
    expected.CustomReflector = parsed.Table;
    expected.CustomReflectorLoaded = 1;
    Require(catalogue == expected, ".ref: the load stored something else than the table");
    Require(AllDisplacementsInRange(parsed.Table), ".ref: displacement outside 0..25");

    // Put in use, the loaded reflector gives a usable key.
    MachineState machine = start;
    machine.PositionsChanged = nullptr;
    machine.Catalogue = catalogue;
    SelectReflector(machine, ModelReflector::Custom);
    RequireUsableKey(machine, ".ref");

    const std::optional<std::string> written = ReflectorFileBytes(parsed.Table);
    Require(written.has_value(), ".ref: a read table cannot be written");
    const ReflectorFileResult reread = ParseReflectorFile(*written);
    Require(reread.Ok() && reread.Table == parsed.Table,
            ".ref: written table reads back differently");
    Require(ReflectorFileBytes(reread.Table) == written, ".ref: rewritten reflector file differs");
    return 0;
}
