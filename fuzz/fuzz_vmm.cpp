// The model key file (.vmm): any bytes either give a sound key, which is written and read back
// as the same key, or a problem that says what is wrong; a byte order mark changes neither.
#include <string>

#include "fuzz_support.h"
#include "keyfiles/model_key_file.h"

using namespace vexmal;
using namespace vexmal::fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = AsBytes(data, size);
    const ModelKeyRead read = ReadModelKeyBytes(bytes);
    Require(read.Key.has_value() != !read.Problem.empty(), ".vmm: a key and a problem, or neither");
    // A byte order mark put before bytes without one is read as if it were not there.
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    if (bytes.substr(0, kMark.size()) != kMark) {
        const ModelKeyRead marked = ReadModelKeyBytes(std::string(kMark) + std::string(bytes));
        Require(marked.Key == read.Key && marked.Problem == read.Problem,
                ".vmm: a byte order mark changed the reading");
    }
    if (!read.Key) return 0;
    Require(!ModelKeyProblem(*read.Key).has_value(), ".vmm: a key its model does not allow");
    const ModelKeyRead again = ReadModelKeyBytes(ModelKeyFileBytes(*read.Key));
    Require(again.Key == read.Key, ".vmm: the key written does not read back the same");
    return 0;
}
