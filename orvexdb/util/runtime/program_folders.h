// The program's folders: named and found by the platform (paths/system_folders.h), where
// the controls reach them too; the program adds the user's name to the start-up step.
#pragma once

#include "paths/system_folders.h"

namespace orvex::util {

using kestrine::paths::CSIDL_APPDATA;
using kestrine::paths::CSIDL_LOCAL_APPDATA;
using kestrine::paths::CSIDL_PERSONAL;
using kestrine::paths::CSIDL_PROGRAM_FILES;
using kestrine::paths::CSIDL_SYSTEM;
using kestrine::paths::CSIDL_WINDOWS;
using kestrine::paths::fixed_install_folders;
using kestrine::paths::get_program_folder;
using kestrine::paths::relocate_data_file;
using kestrine::paths::special_folder_path;
using kestrine::paths::system_folders;

// Fills the folder names (kestrine::paths::init_system_folders) and the user name.
void init_system_folders();

// 2, as for the family of systems the program was written against; it has no other
// meaning here and callers only show it.
int32_t get_os_platform_id();

}  // namespace orvex::util
