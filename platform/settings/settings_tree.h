// Walking a settings tree of either store: the sub-keys and values of one key, and a
// whole tree copied to another key, appended to a listing text or printed to a file.
// Key paths are relative to the store's root ("Software\VB and VBA Program Settings\"
// for useVBA 1, "Software\" otherwise) and may end in "\".
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace kestrine::settings {

// Value names and texts of one key, slot by slot (the key's unnamed default value
// leaves its slot empty).
struct SettingPairs {
  std::vector<std::string> names;
  std::vector<std::string> texts;
};

// The number of sub-keys found; `names` is filled from slot 0, and left as it was when
// the key cannot be opened or has no sub-keys.
int32_t list_setting_keys(int32_t useVBA, std::string_view key_path,
                          std::vector<std::string>& names);

// The number of values enumerated; `pairs` is left as it was when the key cannot be
// opened or has no values.
int32_t list_setting_values(int32_t useVBA, std::string_view key_path, SettingPairs& pairs);

// Walks the tree at `source` depth first, each key's values before its sub-keys.
//   mode -1: copies every value, as trimmed text, to the same place below `target`
//            (a key path under HKEY_CURRENT_USER such as "Software\Vantorel\");
//   mode -2: appends CR + "         Key Value <i>: <name> = <text>" to `listing`;
//   mode > 0: prints an empty line, "Registry Key: <source>" and one such line per value
//            to `file`, the open text file the caller numbered `mode`.
// Returns 0, or -1 when a key cannot be opened or created or a copy fails; what was
// done before the failure stays.
int32_t copy_registry_tree(int32_t useVBA, std::string_view source, std::string_view target,
                           std::string& listing, int32_t mode, std::ostream* file = nullptr);

}  // namespace kestrine::settings
