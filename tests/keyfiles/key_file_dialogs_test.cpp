/*
 * Checks the requests built for the load and save key dialogs, by comparing each with an expected
 * title, filter list, suffix and starting folder.
 */
#include "keyfiles/key_file_dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/file_dialog_checks.h"

namespace vexmal {
namespace {

using testing_support::ExpectDialog;

TEST(KeyFileDialogs, LoadOffersTheFormatsReadAndSaveAddsTir) {
    const std::vector<std::string> keys{"Simulateur Vexmal clé complète (*.vmk)",
                                        "*.vmk",
                                        "Simulateur Vandrosse (*.eni)",
                                        "*.eni",
                                        "Simulateur Mirrowan (*.ini)",
                                        "*.ini"};
    std::vector<std::string> saveKeys = keys;
    // The list alternates label and pattern, so a format takes two neighbouring entries. This one
    // is for saving alone, because a .tir file is written but not read back.
    saveKeys.insert(saveKeys.end(), {"Enigma T (*.tir)", "*.tir"});
    ExpectDialog(DialogRequest(kLoadKeyDialog, "/home/user/keys"), {"LoadKey", keys, "vmk"},
                 "/home/user/keys");
    ExpectDialog(DialogRequest(kSaveKeyDialog, "/home/user/keys"), {"Save Key", saveKeys, "vmk"},
                 "/home/user/keys");
}

}  // namespace
}  // namespace vexmal
