// The one way the program and the controls ask the user for a file to read or write. The caller
// passes a path (its folder and name preset the dialog), filters as description and
// pattern pairs joined by "|", a title and the number (from 1) of the filter to
// preselect; the last argument then carries the status back: 0 chosen, -1 cancelled
// or failed (the path is then left as it was).
#pragma once

#include "desktop/desktop.h"
#include "desktop/file_requests.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrine::desktop {

// With several files chosen, the path becomes the folder and the names separated by
// NUL characters; with one, its full path. multiple is a flag (-1 true).
void show_open_file_dialog(std::string& path, std::string_view filter_list, std::string_view title,
                           int16_t multiple, int32_t& filter_index_status);
// A chosen name without an extension gets the default extension. Replacing an
// existing file is confirmed by the user in the dialog.
void show_save_file_dialog(std::string& path, std::string_view default_extension,
                           std::string_view filter_list, std::string_view title,
                           int32_t& filter_index_status);

// True, after a message naming the file and the survey it belongs to, when a file the
// user named for writing is a database this program has open or one of its own files
// (dao/file/open_database_files.h): nothing may be written there. Every save dialog asks it
// of the name chosen (a refused name comes back as a cancel); a caller that builds the
// path from a typed name asks it before writing.
bool refused_open_database_file(const std::string& path);

}  // namespace kestrine::desktop
