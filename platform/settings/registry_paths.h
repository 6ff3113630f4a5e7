// Settings keys named by one full path, hive included: "\HKEY_CURRENT_USER\Software\...",
// "HKEY_LOCAL_MACHINE\SYSTEM\..." or the short forms "HKCU\...", "HKLM\...", "HKCR\...",
// "HKUS\...", "HKPD\...", "HKDD\...", "HKCC\..." (any letter case). These routines add
// nothing to the texts they write.
#pragma once

#include "settings/registry.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrine::settings {

// The rights asked for when a key is opened or created to be changed: query value, set
// value, create sub-key, enumerate sub-keys, notify and create link.
inline constexpr uint32_t key_change_access =
    kestrine::settings::KEY_QUERY_VALUE | kestrine::settings::KEY_SET_VALUE |
    kestrine::settings::KEY_CREATE_SUB_KEY | kestrine::settings::KEY_ENUMERATE_SUB_KEYS |
    kestrine::settings::KEY_NOTIFY | kestrine::settings::KEY_CREATE_LINK;

// Opens (creates) the sub-key, once more with a leading "" when the plain path fails,
// as every settings routine does; 0 when neither worked.
kestrine::settings::HKey open_key_twice(kestrine::settings::HKey parent, std::string_view sub_key,
                                        uint32_t access);
kestrine::settings::HKey create_key_twice(kestrine::settings::HKey parent, std::string_view sub_key,
                                          uint32_t access);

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

}  // namespace kestrine::settings
