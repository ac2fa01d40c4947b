// The --password-file reader: any bytes give either the first line without its line end, a
// non-empty Windows-1252 text, or an input failure named by the file whose message does not
// repeat the password; the reading stops at the first line end, or just past the limit.
#include <stdio.h>  // fmemopen

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "cli/arguments.h"
#include "cli/password.h"
#include "core/codepage.h"
#include "fuzz_support.h"

using namespace vexmal;
using namespace vexmal::fuzzing;

namespace {

constexpr std::string_view kName = "mot-de-passe.txt";

// What the file's first line must give, worked out from the bytes alone.
struct Expected {
    std::string Line;  // without LF or CR LF
    bool TooLong = false;
    long ReadUpTo = 0;  // where the stream must stand after the reading
};

Expected ExpectedOf(std::string_view bytes) {
    const std::size_t end = std::min(bytes.find('\n'), bytes.size());
    Expected expected;
    expected.Line = std::string(bytes.substr(0, end));
    expected.TooLong = expected.Line.size() > cli::kPasswordLineLimit;
    expected.ReadUpTo = static_cast<long>(expected.TooLong ? cli::kPasswordLineLimit + 1
                                                           : std::min(end + 1, bytes.size()));
    if (!expected.Line.empty() && expected.Line.back() == '\r') expected.Line.pop_back();
    return expected;
}

// Windows-1252 text comes back whole through the code page; anything else loses characters.
bool IsCp1252Text(const std::string& utf8) {
    return Cp1252ToUtf8(Utf8ToCp1252(utf8)) == utf8;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(AsBytes(data, size));
    // fmemopen wants a buffer even for no bytes.
    char none = 0;
    std::FILE* stream = fmemopen(bytes.empty() ? &none : bytes.data(), bytes.size(), "r");
    Require(stream != nullptr, "password: fmemopen failed");
    std::optional<std::string> password;
    std::optional<cli::CliFailure> refusal;
    try {
        password = cli::PasswordFromStream(stream, std::string(kName));
    } catch (const cli::CliFailure& failure) {
        refusal = failure;
    }
    const long readUpTo = std::ftell(stream);
    std::fclose(stream);

    const Expected expected = ExpectedOf(bytes);
    Require(password.has_value() != refusal.has_value(), "password: a password and a refusal");
    Require(readUpTo == expected.ReadUpTo, "password: read past the first line or the limit");
    const bool refusable =
        expected.TooLong || expected.Line.empty() || !IsCp1252Text(expected.Line);
    Require(refusal.has_value() == refusable, "password: refused a good line or took a bad one");
    if (password) {
        Require(*password == expected.Line, "password: not the first line without its end");
        return 0;
    }
    Require(refusal->ExitCode() == cli::kExitBadInput, "password: a file's fault is not bad data");
    Require(refusal->Messages().size() == 1, "password: not one message");
    const std::string& message = refusal->Messages().front();
    Require(message.starts_with(std::string(kName) + " : "), "password: message without the file");
    // The longest message names one character; a longer one would be showing the password.
    Require(message.size() < kName.size() + 160, "password: the message repeats the password");
    return 0;
}
