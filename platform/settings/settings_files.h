// Where the settings tree is kept on disk and how one file of it reads and writes.
//
// The folder is $XDG_CONFIG_HOME/kestrine, else ~/.config/kestrine. Each store and
// each fixed hive has a file of its own:
//   HKEY_CURRENT_USER\Software\VB and VBA Program Settings  vb-program-settings.ini
//   HKEY_CURRENT_USER\Software (the rest)                   software.ini
//   HKEY_CURRENT_USER (the rest)                            hkcu.ini
//   HKEY_LOCAL_MACHINE, HKEY_CLASSES_ROOT, HKEY_USERS,       hklm.ini, hkcr.ini, hkus.ini,
//   HKEY_PERFORMANCE_DATA, HKEY_DYN_DATA,                    hkpd.ini, hkdd.ini,
//   HKEY_CURRENT_CONFIG                                      hkcc.ini
//
// File layout: a section "[key\path]" (relative to the file's root; "[]" is the root
// itself) for every key, empty ones included, followed by its values, one a line:
//   "Name"=sz:"text"        a text; \\ \" \0 \r \n \t and \xHH escape the bytes
//   @=sz:"text"             the key's unnamed default value
//   "Name"=hex(3):01,ff     any other type, as its bytes
// Lines starting with ";" are comments.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrine::settings {

struct StoredValue {
  std::string name;
  std::uint32_t type = 0;
  std::string data;  // the bytes as stored
};

struct KeyNode {
  std::string name;
  std::vector<std::unique_ptr<KeyNode>> children;  // sorted by name, case aside
  std::vector<StoredValue> values;                 // in order of first writing

  KeyNode* child(std::string_view child_name) const;
  KeyNode& add_child(std::string_view child_name);
  StoredValue* value(std::string_view value_name);
};

// Names compare as the store compares them: ASCII letters without regard to case.
bool same_name(std::string_view a, std::string_view b);

// The folder of the settings files (not created here).
std::filesystem::path settings_folder();

// The text of a file holding `root`, and the tree read back from such a text.
// Malformed lines are skipped, so a damaged line loses itself only.
std::string write_settings_text(const KeyNode& root, std::string_view heading);
std::unique_ptr<KeyNode> read_settings_text(std::string_view text);

// Splits "a\b\c" into its names; empty names (from doubled or trailing "\") are dropped.
std::vector<std::string> split_key_path(std::string_view path);

}  // namespace kestrine::settings
