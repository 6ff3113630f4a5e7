// Settings keys named by one full path, hive included: "\HKEY_CURRENT_USER\Software\...",
// "HKEY_LOCAL_MACHINE\SYSTEM\..." or the short forms "HKCU\...", "HKLM\...", "HKCR\...",
// "HKUS\...", "HKPD\...", "HKDD\...", "HKCC\..." (any letter case). These routines add
// nothing to the texts they write.
#pragma once

#include "settings/registry.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace orvex::util {

// The hive of the path (0 when it is none of the seven) and the sub-key after its first
// "\". The path is rewritten to its short-hive form.
kestrine::settings::HKey myRegGetKeys(std::string& path, std::string& sub_key);

// -1 when the key can be opened for changing, 0 otherwise.
int32_t myRegKeyExists(std::string_view path);
// The (already closed) key's handle value when the key exists or was created, else 0.
int32_t myRegCreateKey(std::string_view path);
// The value's text (up to 4095 characters), or the default.
std::string myRegReadString(std::string_view path, std::string_view value_name,
                            std::string_view default_value);
// The (already closed) key's handle value when the text was written, else 0 (also when
// the key neither exists nor can be created).
int32_t myRegWriteString(std::string_view path, std::string_view value_name, std::string_view text);

}  // namespace orvex::util
