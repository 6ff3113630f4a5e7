// Requests for the common file dialogs built from the program's conventions: filters as
// description and pattern pairs joined by "|", a path whose folder and name preset the
// dialog, and the number (from 1) of the filter to start on. The main program and the
// controls build their dialogs from these.
#pragma once

#include "desktop/desktop.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace kestrine::desktop {

// Number of pairs: the "|"-separated fields halved, halves to the even neighbour.
int32_t filter_pair_count(std::string_view filter_list);
std::vector<FileFilter> parse_filter_list(std::string_view filter_list);

// The request the open or save dialog is shown with. A filter index outside 1 to the
// number of pairs starts on the first; a path without a folder starts in ".".
FileDialogRequest open_dialog_request(std::string_view path, std::string_view filter_list,
                                      std::string_view title, bool multiple, int32_t filter_index);
FileDialogRequest save_dialog_request(std::string_view path, std::string_view filter_list,
                                      std::string_view title, int32_t filter_index,
                                      std::string_view default_extension = {});

}  // namespace kestrine::desktop
