#include "import/driver/geosoft_database_open.h"

#include "import/import_options.h"

#include "base/text.h"
#include "debuglog/debug_log.h"
#include "debuglog/debug_log_state.h"
#include "gx/gx_api.h"
#include "gx/gx_session.h"
#include "prompt/prompt.h"

namespace orvex::import {

namespace {

namespace gx = kestrine::gx;

bool log_on() { return kestrine::debuglog::debug_log_state().debug_level > 0; }

void log(const std::string& text) {
  if (log_on()) kestrine::debuglog::write_debug_log(1, text);
}

int32_t can_open(const std::string& path) {
  const ImportOptions& o = import_options();
  return gx::current_gx().Std_iCanOpen_DB(gx::gx_state().gx_session, path, o.geosoft_database_user,
                                          o.geosoft_database_password);
}

}  // namespace

void open_geosoft_database(const std::string& path, int32_t& status) {
  gx::open_gx_session(status);
  if (status < 0) return;
  gx::GxSessionState& s = gx::gx_state();
  // The login is the user's setting, read afresh for each database.
  ImportOptions& o = import_options();
  load_geosoft_database_login(o);
  s.gx_database = gx::current_gx().Std_Open_DB(s.gx_session, path, o.geosoft_database_user,
                                               o.geosoft_database_password);
  if (log_on()) {
    log("Open_DB " + std::to_string(status) + " " + std::to_string(s.gx_database) + " " + path);
    gx::gx_error_text(status);
  }
  if (s.gx_database == 0) {
    if (log_on()) log("iCanOpen_DB " + std::to_string(can_open(path)));
    status = -1;
  }
}

int32_t close_geosoft_database() {
  gx::GxSessionState& s = gx::gx_state();
  if (s.gx_database == 0) return 0;
  const int32_t database = s.gx_database;
  s.gx_database = 0;
  try {
    gx::current_gx().Std_Destroy_DB(s.gx_session, database);
  } catch (const gx::GxError&) {
    return -1;
  }
  return 0;
}

bool geosoft_database_opens(std::string& path) {
  int32_t status = 0;
  gx::open_gx_session(status);
  if (status < 0) return false;
  log("check_OASIS " + std::to_string(gx::gx_state().gx_session));
  if (log_on()) log("iCanOpen_DB  " + path + " " + std::to_string(can_open(path)));
  if (const auto nul = path.find('\0'); nul != std::string::npos) {
    log("name has null " + std::to_string(nul + 1));
    path = std::string(kestrine::base::trim_blanks(std::string_view(path).substr(0, nul)));
  }
  open_geosoft_database(path, status);
  const bool opened = status == 0;
  if (!opened) kestrine::prompt::message_box("The database could not be opened");
  close_geosoft_database();
  return opened;
}

}  // namespace orvex::import
