#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/prompter.h"

namespace vexmal::testing_support {

// What a file dialog must show: its title, its filters as description, pattern, description,
// pattern..., and the ending a name typed without one gets.
struct DialogExpectation {
    std::string Title;
    std::vector<std::string> Filters;
    std::string Extension;
};

inline void ExpectDialog(const ui::FileDialogRequest& request, const DialogExpectation& expected,
                         const std::string& initialDirectory) {
    std::vector<std::string> filters;
    for (const ui::FileFilter& filter : request.Filters) {
        filters.push_back(filter.Description);
        filters.push_back(filter.Pattern);
    }
    EXPECT_EQ(request.Title, expected.Title);
    EXPECT_EQ(filters, expected.Filters);
    EXPECT_EQ(request.DefaultExtension, expected.Extension);
    EXPECT_EQ(request.InitialDirectory, initialDirectory);
}

}  // namespace vexmal::testing_support
