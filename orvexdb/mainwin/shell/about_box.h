// The About box's work apart from its window: the version line, the look-up of a file
// along PATH, and the start of the system's information program.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "settings/registry.h"

namespace orvex::mainwin {

// "Version 5.8.72".
std::string about_version_line();

// The path of the file found along PATH by the numerical library, trimmed; empty for a
// blank name or a file on no PATH folder. A failure shows "An error occurred while
// locating the file: " with its description and gives empty text.
std::string about_find_file(std::string_view file_name);

// Reads a settings value: a text as it is, a 32-bit number as its decimal text (other
// types leave `value` as it was). -1 when read; 0 with `value` emptied when the key or
// value cannot be read. A key path that does not open is tried once more with "\" in
// front.
std::int32_t GetKeyValue(kestrine::settings::HKey root, std::string_view key_path,
                         std::string_view value_name, std::string& value);

// Starts a program in its own process, without a shell; true when it started.
using ProgramStarter = std::function<bool(const std::string& program)>;
ProgramStarter detached_program_starter();

// Starts the system information program named in the settings (the "PATH" value of
// HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Shared Tools\MSINFO, or "MSINFO32.EXE" in the
// folder of the "MSINFO" value of ...\Shared Tools Location); otherwise, or when it
// does not start, shows "System Information Is Unavailable At This Time" once.
void StartSysInfo(const ProgramStarter& start = detached_program_starter());

}  // namespace orvex::mainwin
