// Saving a text the user asked for: the save dialog, the question before an existing
// file is replaced, and a write that never leaves a half-written file.
#pragma once

#include "desktop/desktop.h"

#include <string>
#include <string_view>

namespace kestrine::desktop {

// Shows the save dialog of the request; a chosen name without an extension gets the
// request's default suffix. An existing file is replaced only when the user says yes to
// "That file already exists. Overwrite it?" (asked through the prompt layer, the same
// way on every desktop). Returns the path written; empty when the user cancelled or
// declined, or when the write failed, which is reported through the prompt layer and
// leaves the file as it was.
std::string save_text_file(FileDialogRequest request, std::string_view bytes);

}  // namespace kestrine::desktop
