#include "settings/registry_paths.h"

#include "prompt/prompt.h"
#include "settings/registry_key.h"
#include "text/text_basics.h"

#include <array>
#include <exception>
#include <utility>

namespace kestrine::settings {

namespace reg = kestrine::settings;
using namespace text;

namespace {

struct HiveName {
  const char* long_name;
  const char* short_name;
  reg::HKey hive;
};

constexpr std::array<HiveName, 7> hive_names{{
    {"HKEY_CURRENT_USER", "HKCU", reg::HKEY_CURRENT_USER},
    {"HKEY_LOCAL_MACHINE", "HKLM", reg::HKEY_LOCAL_MACHINE},
    {"HKEY_CLASSES_ROOT", "HKCR", reg::HKEY_CLASSES_ROOT},
    {"HKEY_USERS", "HKUS", reg::HKEY_USERS},
    {"HKEY_PERFORMANCE_DATA", "HKPD", reg::HKEY_PERFORMANCE_DATA},
    {"HKEY_DYN_DATA", "HKDD", reg::HKEY_DYN_DATA},
    {"HKEY_CURRENT_CONFIG", "HKCC", reg::HKEY_CURRENT_CONFIG},
}};

// Every occurrence of `from` (a hive name, plain ASCII), letter case aside, becomes `to`.
void replace_all_any_case(std::string& text, const std::string& from, std::string_view to) {
  const std::string key = ascii_upper_case(from);
  std::size_t pos = 0;
  while (true) {
    const std::string up = ascii_upper_case(text);
    pos = up.find(key, pos);
    if (pos == std::string::npos) return;
    text.replace(pos, from.size(), to);
    pos += to.size();
  }
}

void report(const std::string& text) { kestrine::prompt::message_box(text); }

}  // namespace

reg::HKey open_key_twice(reg::HKey parent, std::string_view sub_key, uint32_t access) {
  reg::HKey key = 0;
  if (reg::reg_open_key(parent, sub_key, access, key) == reg::ERROR_SUCCESS) return key;
  if (reg::reg_open_key(parent, "\\" + std::string(sub_key), access, key) == reg::ERROR_SUCCESS)
    return key;
  return 0;
}

reg::HKey create_key_twice(reg::HKey parent, std::string_view sub_key, uint32_t access) {
  reg::HKey key = 0;
  if (reg::reg_create_key(parent, sub_key, access, key) == reg::ERROR_SUCCESS) return key;
  if (reg::reg_create_key(parent, "\\" + std::string(sub_key), access, key) == reg::ERROR_SUCCESS)
    return key;
  return 0;
}

reg::HKey myRegGetKeys(std::string& path, std::string& sub_key) {
  try {
    const bool leading = path.starts_with('\\');
    for (const auto& h : hive_names)
      replace_all_any_case(
          path, leading ? "\\" + std::string(h.long_name) : std::string(h.long_name), h.short_name);
    std::string root;
    const auto bs = path.find('\\');
    if (bs != std::string::npos) {
      root = ascii_upper_case(first_chars(path, 4));
      sub_key = path.substr(bs + 1);
    } else {
      root = ascii_upper_case(path);
      sub_key.clear();
    }
    for (const auto& h : hive_names)
      if (root == h.short_name) return h.hive;
  } catch (const std::exception& e) {
    report("An error occurred in myRegGetKeys: " + path + " " + sub_key + " : " + e.what());
  }
  return 0;
}

int32_t myRegKeyExists(std::string_view path) {
  std::string p(path), sub;
  try {
    const reg::HKey hive = myRegGetKeys(p, sub);
    // Asking for the rights to change: a key the user may only read counts as absent.
    const ScopedKey key(open_key_twice(hive, sub, key_change_access));
    if (key) return -1;
  } catch (const std::exception& e) {
    report("An error occurred in myRegKeyExists: " + std::string(path) + " : " + e.what());
  }
  return 0;
}

int32_t myRegCreateKey(std::string_view path) {
  std::string p(path), sub;
  try {
    const reg::HKey hive = myRegGetKeys(p, sub);
    const ScopedKey key(create_key_twice(hive, sub, reg::KEY_ALL_ACCESS));
    return key.get();
  } catch (const std::exception& e) {
    report("An error occurred in myRegCreateKey: " + std::string(path) + " : " + e.what());
  }
  return 0;
}

std::string myRegReadString(std::string_view path, std::string_view value_name,
                            std::string_view default_value) {
  std::string p(path), sub;
  try {
    const reg::HKey hive = myRegGetKeys(p, sub);
    const ScopedKey key(open_key_twice(hive, sub, reg::KEY_READ));
    if (!key) return std::string(default_value);
    std::string buffer(255, ' ');
    uint32_t size = 255;
    if (reg::reg_query_value(key.get(), value_name, nullptr, &buffer, size) != reg::ERROR_SUCCESS) {
      buffer.assign(4096, ' ');
      size = 4096;
      if (reg::reg_query_value(key.get(), value_name, nullptr, &buffer, size) != reg::ERROR_SUCCESS)
        return std::string(default_value);
    }
    const auto nul = buffer.find('\0');
    return trim(buffer.substr(0, nul)).substr(0, size);
  } catch (const std::exception& e) {
    report("An error occurred in myRegReadString: " + std::string(path) + " " +
           std::string(value_name) + " : " + e.what());
  }
  return std::string(default_value);
}

int32_t myRegWriteString(std::string_view path, std::string_view value_name,
                         std::string_view text) {
  std::string p(path), sub;
  try {
    // A key that can be neither found nor made is a failure like any other (0).
    if (myRegKeyExists(path) == 0 && myRegCreateKey(path) == 0) return 0;
    const reg::HKey hive = myRegGetKeys(p, sub);
    const ScopedKey key(open_key_twice(hive, sub, reg::KEY_WRITE));
    if (!key) return 0;
    const int32_t rc = reg::reg_set_value(key.get(), value_name, reg::REG_SZ, text);
    return rc == reg::ERROR_SUCCESS ? key.get() : 0;
  } catch (const std::exception& e) {
    report("An error occurred in myRegWriteString: " + std::string(path) + " " +
           std::string(value_name) + " : " + e.what());
  }
  return 0;
}

}  // namespace kestrine::settings
