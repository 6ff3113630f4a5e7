// The program's folders, shared by the main program and the controls. The shell folder
// numbers of the settings layer map onto the usual Linux places, and the install folders
// are the fixed ones below; nothing here creates a system folder. Reached through
// system_folders(); reset_system_folders() starts afresh.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrine::paths {

// Shell folder numbers the program asks for.
inline constexpr int32_t CSIDL_PERSONAL = 0x05;       // the user's home
inline constexpr int32_t CSIDL_APPDATA = 0x1a;        // $XDG_CONFIG_HOME, else ~/.config
inline constexpr int32_t CSIDL_LOCAL_APPDATA = 0x1c;  // $XDG_DATA_HOME, else ~/.local/share
inline constexpr int32_t CSIDL_WINDOWS = 0x24;        // /usr
inline constexpr int32_t CSIDL_SYSTEM = 0x25;         // /usr/lib
inline constexpr int32_t CSIDL_PROGRAM_FILES = 0x26;  // /usr/local

// Folders filled once at start-up (init_system_folders); program_folder and temp_folder
// end in "/".
struct SystemFolders {
  std::string windows_folder;
  std::string system_folder;
  std::string temp_folder;
  std::string program_data_folder;
  std::string install_folder;
  std::string program_folder;
};

SystemFolders& system_folders();
void reset_system_folders();

// The fixed install folders, in the order they are searched (libraries before data).
const std::vector<std::string>& fixed_install_folders();

// Fills the six folder names. Each step stands on its own, so a failing one leaves only
// its own name empty. The per-user data folder ($XDG_DATA_HOME/kestrine) is created when
// missing, after the folder of an earlier version ($XDG_DATA_HOME/Pellomar) was moved to
// it when there was one; the install folder is only named.
void init_system_folders();

// The folder's path without a trailing "/", or empty for an unknown number.
std::string special_folder_path(int32_t csidl);

// The folder of the running executable, ending in "/".
std::string get_program_folder();

// Where the data file `target` can be read: the target itself when it exists, the
// same name in an install folder, or else the file copied to the target from the
// per-user data folder or the program folder (the original stays where it was). When
// the copy fails the path where the file lies is returned; empty when it is found
// nowhere.
std::string relocate_data_file(std::string_view target);

}  // namespace kestrine::paths
