// Recognising the IRIS ELREC variants: the binary files by their first word, their
// signature bytes or their fixed header positions, the printed and text forms by their
// first non-blank lines. While it recognises a file it learns how many IP windows the
// instrument recorded and, unless the import window chose a window set, makes that the
// window range and window count of the import.
#pragma once

#include <cstdint>
#include <string>

namespace orvex::import {

// The ELREC format code of the file (201 to 220), or -1. Sets the ELREC file version
// of the reader state, and the window range of the import state and the window count of
// the current window set as the variant fixes them. A file that cannot be read is
// reported in a message box and gives -1.
int32_t check_elrec_format(const std::string& path);

}  // namespace orvex::import
