// The notch line of a rotor record is Notch1 "," Notch2, either notch possibly empty. A rotor
// without a first notch is written with the separator first and must read back as written.
#include <gtest/gtest.h>

#include <string>

#include "components/component_files.h"

namespace vexmal {
namespace {

const std::string kWiringLines = "EJKCHBXJNQDICJKSHDAWGNFUEK\r\nUVWDWYZINQRTQXYERGASXNRTQK\r\n";

TEST(RotorNotchLine, EveryNotchPairTheWriterAcceptsReadsBack) {
    RotorWiring rotor = ParseRotorFile(kWiringLines + "Q,Q\r\n").Wiring;
    for (const char* notch1 : {"", "A", "Q", "Z"}) {
        for (const char* notch2 : {"", "A", "R", "Z"}) {
            SCOPED_TRACE(std::string(notch1) + "," + notch2);
            rotor.Notch1 = notch1;
            rotor.Notch2 = notch2;
            const std::optional<std::string> bytes = RotorFileBytes(rotor);
            ASSERT_TRUE(bytes.has_value());
            const RotorFileResult reread = ParseRotorFile(*bytes);
            ASSERT_EQ(reread.Status, ComponentFileStatus::Ok);
            EXPECT_EQ(reread.Wiring, rotor);
        }
    }
}

TEST(RotorNotchLine, SeparatorFirstMeansNoFirstNotch) {
    struct Case {
        const char* Line;
        ComponentFileStatus Status;
        const char* Notch1;
        const char* Notch2;
    };
    const Case cases[] = {
        {",", ComponentFileStatus::Ok, "", ""},
        {",r", ComponentFileStatus::Ok, "", "R"},
        {",,", ComponentFileStatus::NotALetter, "", ""},
        {",5", ComponentFileStatus::NotALetter, "", ""},
        // Lines with a first notch keep their places 1 and 3.
        {"q,r", ComponentFileStatus::Ok, "Q", "R"},
        {"Q,", ComponentFileStatus::Ok, "Q", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        const RotorFileResult result = ParseRotorFile(kWiringLines + c.Line + "\r\n");
        EXPECT_EQ(result.Status, c.Status);
        if (c.Status != ComponentFileStatus::Ok) continue;
        EXPECT_EQ(result.Wiring.Notch1, c.Notch1);
        EXPECT_EQ(result.Wiring.Notch2, c.Notch2);
    }
}

}  // namespace
}  // namespace vexmal
