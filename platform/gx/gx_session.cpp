#include "gx/gx_session.h"

#include "debuglog/debug_log.h"
#include "debuglog/debug_log_state.h"
#include "debuglog/ignore_failure.h"
#include "gx/gx_api.h"
#include "prompt/prompt.h"
#include "text/null_text.h"

#include <exception>
#include <string>

namespace kestrine::gx {
namespace {

bool log_on() { return debuglog::debug_log_state().debug_level > 0; }

void log(const std::string& text) {
  if (!log_on()) return;
  debuglog::ignore_failure("a log that cannot be written does not stop the session work",
                           [&] { debuglog::write_debug_log(1, text); });
}

// Entry i of a channel list, 0 when the list is shorter.
int32_t& entry(std::vector<int32_t>& list, int32_t i) {
  if (list.size() <= static_cast<size_t>(i)) list.resize(static_cast<size_t>(i) + 1, 0);
  return list[static_cast<size_t>(i)];
}

}  // namespace

void open_gx_session(int32_t& status) {
  GxSessionState& s = gx_state();
  if (s.gx_session != 0) return;
  try {
    log("call OleAlreadyInitialized_GEO");
    const std::string name = debuglog::executable_name();
    log("call Create_GEO " + name + " V1.0");
    status = 0;
    s.gx_session = current_gx().Std_Create_GEO(name, "V1.0", 2, s.gx_parent_window, 0);
    if (s.gx_session == 0) {
      prompt::message_box(
          "Unable to start OASIS object. Please ensure that the OASIS API directory is in your "
          "path.");
      status = -1;
    } else {
      log("An OASIS session has been created " + std::to_string(s.gx_session));
    }
  } catch (const std::exception& e) {
    s.gx_session = 0;
    gx_error_text(status);
    status = -1;
    const std::string text =
        std::string("An error occured while setting up the Oasis session: ") + e.what();
    prompt::message_box(text);
    log(text);
  }
}

std::optional<std::string> pending_gx_error(GxApi& api, int32_t session) {
  std::string module(256, ' '), description(2048, ' ');
  int32_t number = 0;
  if (api.Std_sGetError_GEO(session, module, 256, description, 2048, number) != 1)
    return std::nullopt;
  return "Geosoft error: " + std::to_string(number) + " in module " +
         text::trim_api_string(module) + " description " + text::trim_api_string(description);
}

void gx_error_text(int32_t& status) {
  const int32_t session = gx_state().gx_session;
  if (session == 0) return;
  debuglog::ignore_failure("reporting an error must not raise another", [&] {
    const std::optional<std::string> text = pending_gx_error(current_gx(), session);
    if (!text) return;
    prompt::message_box(*text);
    log(*text);
    status = -1;
  });
}

void release_gx_channels(int32_t count) {
  GxSessionState& s = gx_state();
  GxApi& api = current_gx();
  debuglog::ignore_failure("the rest stay as they are; the session's end releases them", [&] {
    for (int32_t i = 1; i <= count; ++i) {
      int32_t& symbol = entry(s.gx_channel_symbol, i);
      if (symbol == 0) continue;
      api.Std_UnLockSymb_DB(s.gx_session, s.gx_database, symbol);
      for (auto* list : {&s.gx_channel_vv, &s.gx_channel_va}) {
        int32_t& handle = entry(*list, i);
        if (handle != 0) api.Std_Destroy_VV(s.gx_session, handle);
        handle = 0;
      }
      symbol = 0;
    }
  });
}

void close_gx_database() {
  GxSessionState& s = gx_state();
  if (s.gx_session == 0 || s.gx_database == 0) return;
  log("Close OASIS database " + std::to_string(s.gx_database));
  release_gx_channels(s.gx_channel_count);
  current_gx().Std_Destroy_DB(s.gx_session, s.gx_database);
  s.gx_database = 0;
}

void close_OASIS() {
  GxSessionState& s = gx_state();
  if (s.gx_session == 0) return;
  debuglog::ignore_failure("exit goes on whatever the API says", [&] {
    close_gx_database();
    current_gx().Std_Destroy_GEO(s.gx_session);
  });
  s.gx_session = 0;
}

}  // namespace kestrine::gx
