#include "settings/settings_store.h"

#include "debuglog/debug_log.h"
#include "debuglog/debug_log_state.h"
#include "debuglog/ignore_failure.h"
#include "settings/application_keys.h"
#include "settings/registry.h"
#include "settings/registry_key.h"
#include "settings/registry_paths.h"
#include "settings/settings_choice.h"
#include "text/text_basics.h"

#include <exception>
#include <utility>

namespace kestrine::settings {

namespace reg = kestrine::settings;

namespace {

bool log_on() { return debuglog::debug_log_state().debug_level > 0; }

// A log line that cannot be written is a step skipped: the settings themselves are
// read and written all the same.
void log(std::string_view text) {
  if (!log_on()) return;
  debuglog::ignore_failure("a settings log line is a step skipped",
                           [&] { debuglog::write_debug_log(1, text); });
}

// The number followed by one blank, as the store's status lines show codes.
std::string code_text(int32_t code) { return std::to_string(code) + " "; }

std::string before_null(const std::string& buffer) {
  const auto nul = buffer.find('\0');
  return nul == std::string::npos ? buffer : buffer.substr(0, nul);
}

const std::string shared_area = "Software\\VB and VBA Program Settings\\";

// One attempt to open a section key for reading, plain path first, then with "\".
ScopedKey open_section(bool shared, std::string_view app, std::string_view section) {
  const std::string sub = std::string(app) + "\\" + std::string(section);
  ScopedKey key;
  if (shared) {
    const std::string path = shared_area + sub;
    int32_t rc = reg::reg_open_key(reg::HKEY_CURRENT_USER, path, reg::KEY_READ, key.receive());
    log("VB and VBA Program Settings: " + std::string(app) + " " + std::string(section) + " " +
        code_text(rc));
    if (rc != reg::ERROR_SUCCESS) {
      rc = reg::reg_open_key(reg::HKEY_CURRENT_USER, "\\" + path, reg::KEY_READ, key.receive());
      log("VB and VBA Program Settings retry: " + std::string(app) + " " + std::string(section) +
          " " + code_text(rc));
    }
    return rc == reg::ERROR_SUCCESS ? std::move(key) : ScopedKey{};
  }
  const std::string path = "Software\\" + sub;
  int32_t rc = reg::reg_open_key(reg::HKEY_CURRENT_USER, path, reg::KEY_READ, key.receive());
  log("Vorlund Settings: " + path + " " + code_text(rc));
  if (rc != reg::ERROR_SUCCESS) {
    rc = reg::reg_open_key(reg::HKEY_CURRENT_USER, "\\" + path, reg::KEY_READ, key.receive());
    log("Vorlund Settings retry: \\" + path + " " + code_text(rc));
  }
  return rc == reg::ERROR_SUCCESS ? std::move(key) : ScopedKey{};
}

void close_logged(ScopedKey& key) {
  if (!key) return;
  const int32_t rc = key.close();
  log("Vorlund Settings: RegCloseKey " + std::to_string(rc));
}

}  // namespace

namespace {

std::string read_setting(int32_t useVBA, bool fall_back, std::string_view szRegistrySection,
                         std::string_view szRegistryKey, std::string_view value_name,
                         std::string_view szDefaultRegistrySetting) {
  std::string result(szDefaultRegistrySetting);
  ScopedKey key;
  try {
    log("Function GetSetting: useVBA: " + std::to_string(useVBA) + " szRegistrySection: " +
        std::string(szRegistrySection) + " szRegistryKey: " + std::string(szRegistryKey) +
        " szDefaultRegistrySetting: " + std::string(value_name));
    key = open_section(useVBA == 1, szRegistrySection, szRegistryKey);
    if (!key && !fall_back) return result;
    if (!key) {
      log("Vorlund Settings: VB key failed, so try HKCU\\Software");
      key = open_section(useVBA == 0, szRegistrySection, szRegistryKey);
      if (!key) return result;
    }

    uint32_t size = 0;
    int32_t rc = reg::reg_query_value(key.get(), value_name, nullptr, nullptr, size);
    log("RegQueryValueExNULL:  Len: " + std::to_string(size) + " Ret: " + code_text(rc));
    if (rc != reg::ERROR_SUCCESS) {
      close_logged(key);
      return result;
    }

    const uint32_t first_size = size;
    std::string buffer(first_size, '\0');
    uint32_t room = first_size;
    rc = reg::reg_query_value(key.get(), value_name, nullptr, &buffer, room);
    log("RegQueryValueExString:  Setting: " + before_null(buffer) + " Ret: " + code_text(rc));
    // The value may have grown since its size was asked for.
    for (uint32_t k = 2; rc == reg::ERROR_MORE_DATA && k <= 20; ++k) {
      buffer.assign(static_cast<std::size_t>(first_size) * k, '\0');
      room = first_size * k;
      rc = reg::reg_query_value(key.get(), value_name, nullptr, &buffer, room);
      log("RegQueryValueExString loop: " + std::to_string(k) + " Setting: " + before_null(buffer) +
          " Ret: " + code_text(rc));
    }
    if (rc != reg::ERROR_SUCCESS) {
      result = std::string(szDefaultRegistrySetting);
      log("Vorlund Settings: Default " + result);
    } else {
      result = text::trim(before_null(buffer));
      log("Vorlund Settings: szRegistrySetting " + result);
    }
    key.close();
  } catch (const std::exception& e) {
    key.close();
    log(std::string("GetSetting ErrorHandler: ") + e.what());
    log("GetSetting return: " + result);
  }
  return result;
}

}  // namespace

std::string GetSetting(int32_t useVBA, std::string_view szRegistrySection,
                       std::string_view szRegistryKey, std::string_view value_name,
                       std::string_view szDefaultRegistrySetting) {
  return read_setting(useVBA, true, szRegistrySection, szRegistryKey, value_name,
                      szDefaultRegistrySetting);
}

std::string GetStoreSetting(int32_t useVBA, std::string_view application, std::string_view section,
                            std::string_view value_name, std::string_view default_value) {
  return read_setting(useVBA, false, application, section, value_name, default_value);
}

int32_t SaveSetting(int32_t useVBA, std::string_view application, std::string_view section,
                    std::string_view value_name, std::string_view value, int32_t& status) {
  ScopedKey key;
  try {
    const std::string tail = "\\" + std::string(value_name) + "  Value: " + std::string(value);
    log("Function SaveSetting: szRegistrySection: \\" + std::string(section) + tail);
    const std::string sub = std::string(application) + "\\" + std::string(section);
    if (useVBA == 1) {
      const std::string path = shared_area + sub;
      status = reg::reg_create_key(reg::HKEY_CURRENT_USER, path, key_change_access, key.receive());
      log("SaveSetting: " + path + tail + "  Ret: " + code_text(status));
      if (status != reg::ERROR_SUCCESS) {
        status = reg::reg_create_key(reg::HKEY_CURRENT_USER, "\\" + path, key_change_access,
                                     key.receive());
        log("SaveSetting retry: \\" + path + tail + "  Ret: " + code_text(status));
      }
    } else {
      const std::string path = "Software\\" + sub;
      status = reg::reg_create_key(reg::HKEY_CURRENT_USER, path, key_change_access, key.receive());
      if (status != reg::ERROR_SUCCESS) {
        status = reg::reg_create_key(reg::HKEY_CURRENT_USER, "\\" + path, key_change_access,
                                     key.receive());
        log("SaveSetting retry: \\" + path + tail + "  Ret: " + code_text(status));
      }
      log("SaveSetting: " + path + tail + "  Ret: " + code_text(status));
    }
    if (!key) return -1;
    // The blank stands where the end mark would be; readers trim it off.
    status = reg::reg_set_value(key.get(), value_name, reg::REG_SZ, std::string(value) + " ");
    log("RegSetValueExString Ret: " + code_text(status));
    return 0;
  } catch (const std::exception&) {
    return -1;
  }
}

int32_t DeleteSetting(int32_t useVBA, std::string_view application, std::string_view section,
                      std::string_view value_name) {
  ScopedKey key;
  try {
    const std::string sub = std::string(application) + "\\" + std::string(section);
    const std::string path = (useVBA == 1 ? shared_area : std::string("Software\\")) + sub;
    int32_t rc = reg::reg_open_key(reg::HKEY_CURRENT_USER, path, key_change_access, key.receive());
    if (rc == reg::ERROR_SUCCESS) rc = reg::reg_delete_value(key.get(), value_name);
    log("DeleteSetting: " + path + "\\" + std::string(value_name) + "  Ret: " + code_text(rc));
    return rc;
  } catch (const std::exception& e) {
    log(std::string("DeleteSetting ErrorHandler: ") + e.what());
    return -1;
  }
}

int32_t check_Fennick_useVBA() { return check_Fennick_useVBA_for(debuglog::executable_name()); }

int32_t check_Fennick_useVBA_for(std::string_view executable) {
  SettingsChoice& s = settings_choice();
  const std::string app =
      executable == "Orvexdb" ? std::string("Orvexbase") : std::string(executable);
  int32_t result = 0;
  bool write_use_hkcu = false;
  log("check_Fennick_useVBA  AppName = " + app);
  const auto read_use_hkcu = [] {
    std::string text = GetSetting(0, company_application, "", "UseHKCU", "<no value>");
    log("GetSetting: UseHKCU: " + text);
    return text;
  };
  if (myRegKeyExists("\\HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\Vantorel") != 0) {
    if (read_use_hkcu() == "<no value>") {
      const int32_t shared = myRegKeyExists(
          "\\HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\Vantorel\\" + app);
      log("VB and VBA Program Settings for " + app + " : " + text::yes_no_text(shared));
      if (shared != 0) {
        result = 1;
      } else {
        // Logged for the record only; the own store is chosen either way.
        const int32_t own = myRegKeyExists("\\HKEY_CURRENT_USER\\Software\\Vantorel\\" + app);
        log("Vantorel Settings: " + text::yes_no_text(own));
        write_use_hkcu = true;
      }
    }
  } else {
    log("the VBA key does not exist: check_Fennick_useVBA = 0");
    write_use_hkcu = read_use_hkcu() == "<no value>";
  }
  if (write_use_hkcu) {
    s.settings_save_result =
        SaveSetting(0, company_application, "", "UseHKCU", "1", s.settings_save_status);
    log("SaveSetting: UseHKCU: " + std::to_string(s.settings_save_result));
  }
  log("check_Fennick_useVBA = " + std::to_string(result));
  return result;
}

}  // namespace kestrine::settings
