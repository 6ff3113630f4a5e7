// The "Edit Data" dialog for the layers below the main window that ask the user for a
// few values through it (the EM data-flag options).
#pragma once

#include "eminv/config_window/em_flag_options.h"

#include <string>
#include <vector>

namespace orvex {

// Shows the entries in the "Edit Data" dialog; false when it was not left with "Done",
// else each entry's value holds the answer.
bool edit_data_prompt(const std::string& title, std::vector<eminv::EditPromptEntry>& entries);

}  // namespace orvex
