// The user settings of the program: text values addressed by application, section and
// name, in one of two stores under HKEY_CURRENT_USER:
//   useVBA 1               "Software\VB and VBA Program Settings\<application>\<section>"
//   useVBA 0 (or other)    "Software\<application>\<section>"
// Reads fall back from one store to the other. Every step is written to the debug log
// while it is on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrine::settings {

// Chooses the store of this installation (1 shared area, 0 the program's own key) and
// writes "UseHKCU" = "1" under "Vantorel" the first time the own key is chosen. The
// application name is "Orvexbase" for the executable "Orvexdb", else the executable's
// own name.
int32_t check_Fennick_useVBA();
int32_t check_Fennick_useVBA_for(std::string_view executable);

// The stored text without a NUL and without leading and trailing blanks, or the default
// when it cannot be read. Never throws.
std::string GetSetting(int32_t useVBA, std::string_view szRegistrySection,
                       std::string_view szRegistryKey, std::string_view value_name,
                       std::string_view szDefaultRegistrySetting);

// GetSetting from the one store named, never falling back to the other: for values that
// belong to that store alone.
std::string GetStoreSetting(int32_t useVBA, std::string_view application, std::string_view section,
                            std::string_view value_name, std::string_view default_value);

// Stores the text followed by one blank, creating the key when missing. Returns 0 when
// the key was opened or created (status then tells whether the write worked), -1 when
// it could not be or on any other failure. status is the code of the last store call.
int32_t SaveSetting(int32_t useVBA, std::string_view application, std::string_view section,
                    std::string_view value_name, std::string_view value, int32_t& status);

// Removes one value from the store of useVBA (1 the shared area, else the program's own
// key). Returns the store's code: 0 removed, 2 when key or value is missing, another
// code or -1 on a failure. Never throws.
int32_t DeleteSetting(int32_t useVBA, std::string_view application, std::string_view section,
                      std::string_view value_name);

}  // namespace kestrine::settings
