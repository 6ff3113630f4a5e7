#include "settings/settings_tree.h"

#include "settings/registry.h"
#include "settings/registry_key.h"
#include "text/code_page.h"
#include "text/null_text.h"
#include "settings/registry_paths.h"

#include <algorithm>
#include <exception>
#include <ostream>

namespace kestrine::settings {

namespace reg = kestrine::settings;
using namespace text;

namespace {

std::string store_path(int32_t useVBA, std::string_view key_path) {
  return (useVBA == 1 ? std::string("Software\\VB and VBA Program Settings\\")
                      : std::string("Software\\")) +
         std::string(key_path);
}

reg::HKey open_store_key(int32_t useVBA, std::string_view key_path) {
  return open_key_twice(reg::HKEY_CURRENT_USER, store_path(useVBA, key_path), reg::KEY_READ);
}

void print_line(std::ostream* file, std::string_view line) {
  if (file) *file << cp1252_from_utf8(line) << "\r\n";
}

std::string value_line(std::size_t number, const std::string& name, const std::string& text) {
  return "         Key Value " + std::to_string(number) + ": " + name + " = " + text;
}

}  // namespace

int32_t list_setting_keys(int32_t useVBA, std::string_view key_path,
                          std::vector<std::string>& names) {
  try {
    const ScopedKey key(open_store_key(useVBA, key_path));
    if (!key) return 0;
    reg::KeyInfo info;
    reg::reg_query_info_key(key.get(), info);
    uint32_t index = 0;
    if (info.sub_keys > 0) {
      names.assign(info.sub_keys, std::string());
      for (;; ++index) {
        std::string name;
        const int32_t rc = reg::reg_enum_key(key.get(), index, 255, name);
        if (rc == reg::ERROR_NO_MORE_ITEMS) break;
        if (rc != reg::ERROR_SUCCESS && rc != reg::ERROR_MORE_DATA) break;
        if (index >= names.size()) names.resize(index + 1);
        if (rc == reg::ERROR_SUCCESS) names[index] = trim_api_string(name);
      }
    }
    return static_cast<int32_t>(index);
  } catch (const std::exception&) {
    return 0;
  }
}

int32_t list_setting_values(int32_t useVBA, std::string_view key_path, SettingPairs& pairs) {
  try {
    const ScopedKey key(open_store_key(useVBA, key_path));
    if (!key) return 0;
    reg::KeyInfo info;
    reg::reg_query_info_key(key.get(), info);
    const uint32_t ln = info.max_value_name_len, ld = info.max_value_len;
    if (info.values > 0) {
      pairs.names.assign(info.values, std::string());
      pairs.texts.assign(info.values, std::string());
    }
    std::string name, data;
    uint32_t name_room = ln + 1, data_room = 2 * ld + 1;
    int32_t rc = reg::reg_enum_value(key.get(), 0, name, name_room, nullptr, data, data_room);
    for (uint32_t k = 3; rc == reg::ERROR_MORE_DATA && k <= 20; ++k) {
      name_room = ln * k + 1;
      data_room = ld * k + 1;
      rc = reg::reg_enum_value(key.get(), 0, name, name_room, nullptr, data, data_room);
    }
    uint32_t index = 0;
    while (rc != reg::ERROR_NO_MORE_ITEMS) {
      if (rc != reg::ERROR_SUCCESS && rc != reg::ERROR_MORE_DATA)
        break;  // the key went away underneath
      if (index >= pairs.names.size()) {
        pairs.names.resize(index + 1);
        pairs.texts.resize(index + 1);
      }
      if (rc == reg::ERROR_SUCCESS && !name.empty()) {
        pairs.names[index] = trim_api_string(name);
        // The size counts the text's end mark.
        pairs.texts[index] =
            data_room < 2 ? std::string() : trim_api_string(data.substr(0, data_room - 1));
      }
      ++index;
      name.clear();
      data.clear();
      name_room = ln + 1;
      data_room = ld + 1;
      rc = reg::reg_enum_value(key.get(), index, name, name_room, nullptr, data, data_room);
    }
    return static_cast<int32_t>(index);
  } catch (const std::exception&) {
    return 0;
  }
}

int32_t copy_registry_tree(int32_t useVBA, std::string_view source, std::string_view target,
                           std::string& listing, int32_t mode, std::ostream* file) {
  ScopedKey key(open_store_key(useVBA, source));
  if (mode > 0) {
    print_line(file, "");
    print_line(file, "Registry Key: " + std::string(source));
  }
  if (!key) return -1;
  if (mode == -1) {
    key.reset(create_key_twice(reg::HKEY_CURRENT_USER, target, key_change_access));
    if (!key) return -1;
  }
  SettingPairs pairs;
  const int32_t count = list_setting_values(useVBA, source, pairs);
  for (int32_t i = 0; i < count; ++i) {
    const std::string& name = pairs.names[static_cast<std::size_t>(i)];
    const std::string& text = pairs.texts[static_cast<std::size_t>(i)];
    if (mode == -1) {
      if (reg::reg_set_value(key.get(), name, reg::REG_SZ, text) != reg::ERROR_SUCCESS) return -1;
    } else if (mode == -2) {
      listing += '\r' + value_line(static_cast<std::size_t>(i) + 1, name, text);
    } else if (mode > 0) {
      print_line(file, value_line(static_cast<std::size_t>(i) + 1, name, text));
    }
  }
  key.close();

  std::vector<std::string> names;
  const int32_t sub_keys = list_setting_keys(useVBA, source, names);
  for (int32_t i = 0; i < sub_keys; ++i) {
    const std::string& s = names[static_cast<std::size_t>(i)];
    if (copy_registry_tree(useVBA, std::string(source) + s + "\\", std::string(target) + s + "\\",
                           listing, mode, file) != 0)
      return -1;
  }
  return 0;
}

}  // namespace kestrine::settings
