#include "import/import_options.h"

#include "settings/application_keys.h"
#include "settings/settings_choice.h"
#include "settings/settings_store.h"

namespace orvex::import {

namespace {
ImportOptions g_import_options;
}  // namespace

ImportOptions& import_options() { return g_import_options; }

void reset_import_options() { g_import_options = ImportOptions{}; }

void load_geosoft_database_login(ImportOptions& options) {
  const int32_t store = kestrine::settings::settings_choice().settings_use_vba;
  options.geosoft_database_user = kestrine::settings::GetSetting(
      store, kestrine::settings::company_application, "GeosoftDatabase", "User", "");
  options.geosoft_database_password = kestrine::settings::GetSetting(
      store, kestrine::settings::company_application, "GeosoftDatabase", "Password", "");
}

}  // namespace orvex::import
