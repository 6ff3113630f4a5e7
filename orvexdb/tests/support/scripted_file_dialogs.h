// A file-dialog double for program tests: it answers from a queue and keeps every
// request it was shown with.
#pragma once

#include "support/scripted_file_dialogs.h"

namespace orvex::util::testing {

using ScriptedDialogs = kestrine::testing::ScriptedFileDialogs;

}  // namespace orvex::util::testing
