// The settings store of the program: a tree of keys holding named values, addressed
// from fixed hives by "\"-separated key paths, as the program's settings code expects
// of a registry. The keys live in INI-style files under the user's config folder
// (settings_files.h says which file holds which part of the tree). Key and value names
// compare without regard to letter case and keep the case they were created with.
//
// The calls answer with status codes instead of throwing, because the settings code
// of the program tests and logs those codes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kestrine::settings {

// A key handle: one of the hives below or a key opened by reg_open_key /
// reg_create_key. 0 is no key.
using HKey = std::int32_t;

inline constexpr HKey HKEY_CLASSES_ROOT = static_cast<HKey>(0x80000000u);
inline constexpr HKey HKEY_CURRENT_USER = static_cast<HKey>(0x80000001u);
inline constexpr HKey HKEY_LOCAL_MACHINE = static_cast<HKey>(0x80000002u);
inline constexpr HKey HKEY_USERS = static_cast<HKey>(0x80000003u);
inline constexpr HKey HKEY_PERFORMANCE_DATA = static_cast<HKey>(0x80000004u);
inline constexpr HKey HKEY_CURRENT_CONFIG = static_cast<HKey>(0x80000005u);
inline constexpr HKey HKEY_DYN_DATA = static_cast<HKey>(0x80000006u);

// Status codes.
inline constexpr std::int32_t ERROR_SUCCESS = 0;
inline constexpr std::int32_t ERROR_FILE_NOT_FOUND = 2;
inline constexpr std::int32_t ERROR_ACCESS_DENIED = 5;
inline constexpr std::int32_t ERROR_INVALID_HANDLE = 6;
inline constexpr std::int32_t ERROR_WRITE_FAULT = 29;
inline constexpr std::int32_t ERROR_INVALID_PARAMETER = 87;
inline constexpr std::int32_t ERROR_BAD_PATHNAME = 161;
inline constexpr std::int32_t ERROR_MORE_DATA = 234;
inline constexpr std::int32_t ERROR_NO_MORE_ITEMS = 259;

// Access rights asked for when a key is opened. Asking for a right that changes
// anything fails with ERROR_ACCESS_DENIED when the file holding the key is read-only.
inline constexpr std::uint32_t KEY_QUERY_VALUE = 0x0001;
inline constexpr std::uint32_t KEY_SET_VALUE = 0x0002;
inline constexpr std::uint32_t KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr std::uint32_t KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr std::uint32_t KEY_NOTIFY = 0x0010;
inline constexpr std::uint32_t KEY_CREATE_LINK = 0x0020;
inline constexpr std::uint32_t KEY_READ = 0x20019;
inline constexpr std::uint32_t KEY_WRITE = 0x20006;
inline constexpr std::uint32_t KEY_ALL_ACCESS = 0xF003F;

// Value types. Texts are REG_SZ; other types are kept as raw bytes.
inline constexpr std::uint32_t REG_NONE = 0;
inline constexpr std::uint32_t REG_SZ = 1;
inline constexpr std::uint32_t REG_EXPAND_SZ = 2;
inline constexpr std::uint32_t REG_BINARY = 3;

// Opens an existing key below `parent` ("" opens the parent again). A sub-key path
// beginning with "\" is refused with ERROR_BAD_PATHNAME; a missing key gives
// ERROR_FILE_NOT_FOUND; a parent that is no open key ERROR_INVALID_HANDLE.
std::int32_t reg_open_key(HKey parent, std::string_view sub_key, std::uint32_t access,
                          HKey& result);
// Opens the key, creating it and every missing key above it first. The new keys are
// written to their file at once.
std::int32_t reg_create_key(HKey parent, std::string_view sub_key, std::uint32_t access,
                            HKey& result);
// Closes a key opened by the calls above; the hives need no closing.
std::int32_t reg_close_key(HKey key);

// Reads a value. `buffer` null asks for the size only. Otherwise `size` is the room the
// caller offers in `buffer` (which is made at least that long) and comes back as the
// number of bytes the data takes. A text value stored without a closing NUL is
// delivered with one, which counts in its size, as texts are always read with their
// end mark; data that does not fit gives ERROR_MORE_DATA with the size needed.
std::int32_t reg_query_value(HKey key, std::string_view name, std::uint32_t* type,
                             std::string* buffer, std::uint32_t& size);
// Writes a value with exactly the given bytes (an empty name is the key's default
// value). The file is rewritten at once.
std::int32_t reg_set_value(HKey key, std::string_view name, std::uint32_t type,
                           std::string_view data);

// Removes a value (names compare without regard to case); ERROR_FILE_NOT_FOUND when the
// key holds no such value. The file is rewritten at once.
std::int32_t reg_delete_value(HKey key, std::string_view name);

// The name of the index-th sub-key (sub-keys come in order of their names, letter
// case aside). ERROR_NO_MORE_ITEMS past the last; ERROR_MORE_DATA when the name needs
// more than `buffer_chars` - 1 characters.
std::int32_t reg_enum_key(HKey key, std::uint32_t index, std::uint32_t buffer_chars,
                          std::string& name);

// The index-th value (values come in the order they were first written). `name_chars`
// is the room for the name (its length plus an end mark must fit) and comes back as the
// name's length; `data_size` as for reg_query_value. Either failing to fit gives
// ERROR_MORE_DATA, with the outputs as far as they could be filled.
std::int32_t reg_enum_value(HKey key, std::uint32_t index, std::string& name,
                            std::uint32_t& name_chars, std::uint32_t* type, std::string& data,
                            std::uint32_t& data_size);

struct KeyInfo {
  std::uint32_t sub_keys = 0;
  std::uint32_t max_sub_key_len = 0;
  std::uint32_t values = 0;
  std::uint32_t max_value_name_len = 0;  // characters, without an end mark
  std::uint32_t max_value_len = 0;       // bytes as stored
};
std::int32_t reg_query_info_key(HKey key, KeyInfo& info);

// Forgets every loaded file and every open key (their handles stop working), so the
// next call reads the files afresh.
void reset_registry();
// The number of keys opened and not yet closed.
std::size_t open_key_count();

}  // namespace kestrine::settings
