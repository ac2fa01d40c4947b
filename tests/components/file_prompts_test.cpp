/*
 * Checks how a file operation becomes an open or save dialog, and which pane text becomes the
 * bytes of a saved plain text. A scripted prompter plays the user: answers are queued in FileNames
 * before the call, and Log and FileRequests hold what was asked, in order. Each test builds its
 * own console state, so the tests can run in any order.
 */
#include "components/file_prompts.h"

#include <gtest/gtest.h>

#include "support/scripted_prompter.h"

namespace vexmal {
namespace {

TEST(FilePrompts, AsksWithTheDialogOfTheKindFromTheStartFolder) {
    testing_support::ScriptedPrompter prompter;
    ConsoleState console;
    console.InitialDirectory = "/home/op/textes";
    prompter.FileNames = {"/home/op/textes/r.rot", "/home/op/textes/out.cyp"};

    EXPECT_EQ(AskOpenFileName(prompter, console, FileOperation::Rotor), "/home/op/textes/r.rot");
    EXPECT_EQ(AskSaveFileName(prompter, console, FileOperation::SaveCipherText),
              "/home/op/textes/out.cyp");

    ASSERT_EQ(prompter.Log.size(), 2u);
    EXPECT_EQ(prompter.Log[0].Kind, "open");
    EXPECT_EQ(prompter.Log[0].Text, "Load additional rotor");
    EXPECT_EQ(prompter.Log[1].Kind, "save");
    EXPECT_EQ(prompter.Log[1].Text, "Save Cyphertext");
    for (const ui::FileDialogRequest& request : prompter.FileRequests) {
        EXPECT_EQ(request.InitialDirectory, "/home/op/textes");
    }
    EXPECT_EQ(prompter.FileRequests[1].DefaultExtension, "cyp");
}

TEST(FilePrompts, AKindWithoutADialogAsksNothing) {
    testing_support::ScriptedPrompter prompter;  // no names queued: a dialog would throw
    const ConsoleState console;
    // Each function gets operations of the other direction; an empty name is the same result a
    // cancelled dialog gives.
    EXPECT_EQ(AskOpenFileName(prompter, console, FileOperation::SavePlainText), "");
    EXPECT_EQ(AskOpenFileName(prompter, console, FileOperation::None), "");
    EXPECT_EQ(AskSaveFileName(prompter, console, FileOperation::LoadPlainText), "");
    EXPECT_EQ(AskSaveFileName(prompter, console, FileOperation::ImportKey), "");
    EXPECT_TRUE(prompter.Log.empty());
}

TEST(FilePrompts, PlainTextSavesThePaneWithoutTouchingTheLoadedText) {
    struct Case {
        bool SpacesAsX;
        std::string Expected;
    };
    // XasSpaceChecked picks the source: off takes PlainDisplay, on takes PlainRaw. The two differ
    // only in their sixth character, and CR LF is appended to both.
    for (const Case& c : {Case{false, "HALLO WELT\r\n"}, Case{true, "HALLOXWELT\r\n"}}) {
        ConsoleState console;
        console.PlainDisplay = "HALLO WELT";
        console.PlainRaw = "HALLOXWELT";
        console.LoadedText = "REST DER WIEDERGABE";
        console.XasSpaceChecked = c.SpacesAsX;
        EXPECT_EQ(PlainTextSaveBytes(console), c.Expected) << c.SpacesAsX;
        EXPECT_EQ(console.LoadedText, "REST DER WIEDERGABE");
    }
}

}  // namespace
}  // namespace vexmal
