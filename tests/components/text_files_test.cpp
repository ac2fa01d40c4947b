/*
 * Checks the way of a text between a file and the console: trimming on load, the choice of text on
 * save, and a round trip through a real file. Bytes are compared exactly, line ends included,
 * because a saved file has to load back with its CR LF.
 */
#include "components/text_files.h"

#include <gtest/gtest.h>

#include "components/file_io.h"
#include "temp_folder.h"

namespace vexmal {
namespace {

// Only the space character is trimmed. A tab or a CR LF stops the trimming, so in "\tA\r\nB \r\n
// " the last two spaces go and the one before CR LF stays.
TEST(PlainTextFromFile, RemovesOnlySpacesAtTheVeryStartAndEnd) {
    const struct {
        std::string File;
        std::string Loaded;
    } cases[] = {
        {"  HALLO WELT", "HALLO WELT"},
        // A file this program wrote: the CR LF and the spaces before it stay.
        {"  ABCDE FGH  \r\n", "ABCDE FGH  \r\n"},
        {"\tA\r\nB \r\n  ", "\tA\r\nB \r\n"},
        {"    ", ""},
        {"", ""},
        {"\xE9t\xE9 ", "\xE9t\xE9"},
    };
    for (const auto& c : cases) EXPECT_EQ(PlainTextFromFile(c.File), c.Loaded) << c.File;
}

TEST(TextFileBytesFor, EachOptionChoosesItsText) {
    ConsoleState console;
    console.PlainDisplay = "HALLO WELTX";
    console.LoadedText = "HALLO WELTX";
    console.PlainRaw = "HALLO WELT ";
    console.CipherDisplay = "ABCDE FGHIJ K";
    console.CipherRaw = "ABCDE GHI K";

    EXPECT_EQ(TextFileBytesFor(FileOperation::SavePlainText, console), "HALLO WELTX\r\n");
    EXPECT_EQ(TextFileBytesFor(FileOperation::SaveCipherText, console), "ABCDE FGHIJ K\r\n");

    // This option changes the plain text only; SpaceasXChecked below changes the cipher text only.
    console.XasSpaceChecked = true;
    EXPECT_EQ(TextFileBytesFor(FileOperation::SavePlainText, console), "HALLO WELT \r\n");
    EXPECT_EQ(TextFileBytesFor(FileOperation::SaveCipherText, console), "ABCDE FGHIJ K\r\n");

    console.XasSpaceChecked = false;
    console.SpaceasXChecked = true;
    EXPECT_EQ(TextFileBytesFor(FileOperation::SavePlainText, console), "HALLO WELTX\r\n");
    EXPECT_EQ(TextFileBytesFor(FileOperation::SaveCipherText, console), "ABCDE GHI K\r\n");

    // Operations that save no text give an empty optional, which must not be dereferenced.
    EXPECT_FALSE(TextFileBytesFor(FileOperation::Rotor, console).has_value());
    EXPECT_FALSE(TextFileBytesFor(FileOperation::None, console).has_value());
}

TEST(TextFiles, SavedPlainTextLoadsBackWithItsLineEnd) {
    ConsoleState console;
    // PlainDisplay stays empty, so the bytes read back show that the text came from LoadedText.
    console.LoadedText = "  ABCDE ";
    testing::TempFolder folder;
    const auto path = folder.Path() / "plain.txt";
    ASSERT_EQ(
        WriteFileAtomically(path, *TextFileBytesFor(FileOperation::SavePlainText, console)).Status,
        FileWriteStatus::Ok);
    const FileReadResult read = ReadFileBytes(path, kTextFileSizeLimit);
    ASSERT_TRUE(read.Ok());
    EXPECT_EQ(read.Bytes, "  ABCDE \r\n");
    EXPECT_EQ(PlainTextFromFile(read.Bytes), "ABCDE \r\n");
}

}  // namespace
}  // namespace vexmal
