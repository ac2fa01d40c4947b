/*
 * Checks which dialog request an operation name yields in the open and the save direction. A table
 * ties direction and name to the expected title, filters and extension; one loop picks
 * OpenDialogRequest or SaveDialogRequest by the direction and compares the result field by field.
 * A second test passes names that have no dialog in the direction asked and expects an empty
 * optional.
 */
#include "components/file_dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vexmal {
namespace {

// Open belongs to the key of a row: "Rotor" occurs in both directions, with the same filters but a
// different title.
struct DialogCase {
    bool Open;
    const char* Operation;
    const char* Title;
    std::vector<std::string> Filters;  // description, pattern, description, pattern...
    const char* Extension;
};

// Lays description and pattern side by side, so one vector comparison also checks the order of the
// filters; three filters give six strings.
std::vector<std::string> Flatten(const std::vector<ui::FileFilter>& filters) {
    std::vector<std::string> flat;
    for (const ui::FileFilter& filter : filters) {
        flat.push_back(filter.Description);
        flat.push_back(filter.Pattern);
    }
    return flat;
}

TEST(FileDialogs, EveryKindHasItsTitleFiltersAndExtension) {
    const std::vector<std::string> rotor{"Rotor personnel (*.rot)", "*.rot",
                                         "Tous les documents (*.*)", "*.*"};
    const std::vector<std::string> reflector{"Réflecteur personnel (*.ref)", "*.ref",
                                             "Tous les documents (*.*)", "*.*"};
    const std::vector<std::string> keys{"Simulateur Vexmal clé complète (*.vmk)",
                                        "*.vmk",
                                        "Simulateur Vandrosse (*.eni)",
                                        "*.eni",
                                        "Simulateur Mirrowan (*.ini)",
                                        "*.ini"};
    std::vector<std::string> saveKeys = keys;
    // Saving offers one key format more than loading. The copy is extended, so keys keeps its
    // three filters for the LoadKey row.
    saveKeys.insert(saveKeys.end(), {"Enigma T (*.tir)", "*.tir"});
    const DialogCase cases[] = {
        {true, "Rotor", "Load additional rotor", rotor, "rot"},
        {true, "Reflektor", "Load additional reflector", reflector, "ref"},
        {true,
         "Plaintext_Laden",
         "Load Plaintext",
         {"Texte clair (*.txt)", "*.txt", "Texte chiffré (*.cyp)", "*.cyp",
          "Tous les documents (*.*)", "*.*"},
         "pln"},
        {true, "LoadKey", "LoadKey", keys, "vmk"},
        {true, "ImportKey", "ImportKey", {"Table de clés (*.txt)", "*.txt"}, "txt"},
        {false, "Rotor", "Save rotor", rotor, "rot"},
        {false, "Reflektor", "Save reflector", reflector, "ref"},
        {false,
         "Plaintext",
         "Save Plaintext",
         {"Texte clair (*.txt)", "*.txt", "Tous les documents (*.*)", "*.*"},
         "txt"},
        {false,
         "Cyphertext",
         "Save Cyphertext",
         {"Texte chiffré (*.cyp)", "*.cyp", "Tous les documents (*.*)", "*.*"},
         "cyp"},
        {false, "SaveKey", "Save Key", saveKeys, "vmk"},
    };
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(std::string(c.Open ? "open " : "save ") + c.Operation);
        const std::optional<ui::FileDialogRequest> request =
            c.Open ? OpenDialogRequest(c.Operation, "/home/user/keys")
                   : SaveDialogRequest(c.Operation, "/home/user/keys");
        // The lines below dereference the optional, so the test has to end here when it is empty.
        ASSERT_TRUE(request.has_value());
        EXPECT_EQ(request->Title, c.Title);
        EXPECT_EQ(Flatten(request->Filters), c.Filters);
        EXPECT_EQ(request->DefaultExtension, c.Extension);
        EXPECT_EQ(request->InitialDirectory, "/home/user/keys");
    }
}

TEST(FileDialogs, KindsWithoutADialogOfThatDirectionGiveNone) {
    // "rotor" differs from the accepted "Rotor" only in case, so names are matched with their
    // case.
    for (const char* operation : {"Plaintext", "Cyphertext", "SaveKey", "", "rotor"}) {
        EXPECT_FALSE(OpenDialogRequest(operation, "").has_value()) << operation;
    }
    // "Plaintext_Laden" begins with the save name "Plaintext", so matching by prefix would fail
    // here; the whole name counts.
    for (const char* operation :
         {"Plaintext_Laden", "LoadKey", "ImportKey", "Plaintext_Laden_OK"}) {
        EXPECT_FALSE(SaveDialogRequest(operation, "").has_value()) << operation;
    }
}

}  // namespace
}  // namespace vexmal
