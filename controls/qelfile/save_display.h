// "Save Display": the shown rows of the file view written as text, one row a line.
#pragma once

#include "qelfile/file_view_model.h"

#include <string>

namespace qel {

// Asks for the output file through the desktop's save dialog, asks before replacing an
// existing file, and writes the rows with CR LF line ends. Returns the path written, or
// empty when the user cancelled, declined, or the file could not be written (reported
// through the prompt layer). The file is written under a temporary name and renamed,
// so a failed write never leaves a half-written file in its place.
std::string save_display(const FileViewModel& model);

}  // namespace qel
