// The program's one way to ask the user for a file to read or write: the platform's
// (desktop/file_dialogs.h), where the controls reach it too.
#pragma once

#include "desktop/file_dialogs.h"

namespace orvex::util {

using kestrine::desktop::filter_pair_count;
using kestrine::desktop::open_dialog_request;
using kestrine::desktop::parse_filter_list;
using kestrine::desktop::save_dialog_request;
using kestrine::desktop::show_open_file_dialog;
using kestrine::desktop::show_save_file_dialog;

}  // namespace orvex::util
