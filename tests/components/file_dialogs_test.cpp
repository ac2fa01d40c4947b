/*
 * Pins the content of the open and save dialogs for each kind of file that has one: title,
 * filters, default extension and the path passed in. OpenDialogRequest and SaveDialogRequest each
 * serve one direction and return an optional. The first test compares filled requests with a
 * table, the second checks that an operation without a dialog in that direction gives an empty
 * one.
 */
#include "components/file_dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/file_dialog_checks.h"

namespace vexmal {
namespace {

using testing_support::DialogExpectation;
using testing_support::ExpectDialog;

TEST(FileDialogs, EveryKindHasItsTitleFiltersAndExtension) {
    // Filters are a flat list of pairs, a label followed by its pattern, so order matters and the
    // length must stay even.
    const std::vector<std::string> rotor{"Rotor personnel (*.rot)", "*.rot",
                                         "Tous les documents (*.*)", "*.*"};
    const std::vector<std::string> reflector{"Réflecteur personnel (*.ref)", "*.ref",
                                             "Tous les documents (*.*)", "*.*"};
    // Open picks which of the two functions builds the request; rotor and reflector appear in both
    // directions with the same filters and extension.
    const struct {
        bool Open;
        FileOperation Operation;
        DialogExpectation Expected;
    } cases[] = {
        {true, FileOperation::Rotor, {"Load additional rotor", rotor, "rot"}},
        {true, FileOperation::Reflector, {"Load additional reflector", reflector, "ref"}},
        {true,
         FileOperation::LoadPlainText,
         {"Load Plaintext",
          {"Texte clair (*.txt)", "*.txt", "Texte chiffré (*.cyp)", "*.cyp",
           "Tous les documents (*.*)", "*.*"},
          "pln"}},
        {false, FileOperation::Rotor, {"Save rotor", rotor, "rot"}},
        {false, FileOperation::Reflector, {"Save reflector", reflector, "ref"}},
        {false,
         FileOperation::SavePlainText,
         {"Save Plaintext",
          {"Texte clair (*.txt)", "*.txt", "Tous les documents (*.*)", "*.*"},
          "txt"}},
        {false,
         FileOperation::SaveCipherText,
         {"Save Cyphertext",
          {"Texte chiffré (*.cyp)", "*.cyp", "Tous les documents (*.*)", "*.*"},
          "cyp"}},
    };
    for (const auto& c : cases) {
        // Names the case in failures reported from inside ExpectDialog, which would otherwise not
        // tell which row was being checked.
        SCOPED_TRACE(std::string(c.Open ? "open " : "save ") + c.Expected.Title);
        const std::optional<ui::FileDialogRequest> request =
            c.Open ? OpenDialogRequest(c.Operation, "/home/user/keys")
                   : SaveDialogRequest(c.Operation, "/home/user/keys");
        // Must stop the test here, since the next line dereferences the optional.
        ASSERT_TRUE(request.has_value());
        ExpectDialog(*request, c.Expected, "/home/user/keys");
    }
}

TEST(FileDialogs, KindsWithoutADialogOfThatDirectionGiveNone) {
    // The key files' dialogs live with the key files.
    for (const FileOperation operation :
         {FileOperation::SavePlainText, FileOperation::SaveCipherText, FileOperation::SaveKey,
          FileOperation::None, FileOperation::LoadKey, FileOperation::ImportKey}) {
        EXPECT_FALSE(OpenDialogRequest(operation, "").has_value()) << static_cast<int>(operation);
    }
    // LoadPlainText has a dialog for opening only, so asking for the save direction must not fall
    // back to it.
    for (const FileOperation operation :
         {FileOperation::LoadPlainText, FileOperation::LoadKey, FileOperation::ImportKey,
          FileOperation::PlaybackReady, FileOperation::SaveKey}) {
        EXPECT_FALSE(SaveDialogRequest(operation, "").has_value()) << static_cast<int>(operation);
    }
}

}  // namespace
}  // namespace vexmal
