#include "util/sources/geosoft_queries.h"

#include "base/text.h"
#include "debuglog/debug_log.h"
#include "debuglog/debug_log_state.h"
#include "debuglog/ignore_failure.h"
#include "gx/gx_api.h"
#include "gx/gx_session.h"
#include "paths/path_names.h"
#include "qelmath_calls/qelmath_args.h"
#include "qelmath_calls/qelmath_calls.h"
#include "text/null_text.h"
#include "util/runtime/event_pump.h"
#include "util/numbers/number_text.h"
#include "util/runtime/support_libraries.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <exception>

namespace orvex::util {
namespace {

namespace gx = kestrine::gx;

constexpr int32_t kIntegerDummy = -214748360;
// The API's longest string (STR_VERY_LONG), in characters.
constexpr int64_t kLongestGxText = 16384;

void log(const std::string& text) {
  if (kestrine::debuglog::debug_log_state().debug_level <= 0) return;
  kestrine::debuglog::ignore_failure("a log that cannot be written must not stop the query",
                                     [&] { kestrine::debuglog::write_debug_log(1, text); });
}

std::string general_text(double r) {
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, r, std::chars_format::general, 15);
  return std::string(buf, res.ptr);
}

// The four numbers of a version text, or nothing when it is not one.
bool version_numbers(const std::string& text, std::array<uint64_t, 4>& out) {
  const std::string_view v = kestrine::base::trim_white(text);
  const char* p = v.data();
  const char* end = v.data() + v.size();
  for (size_t k = 0; k < 4; ++k) {
    const auto res = std::from_chars(p, end, out[k]);
    if (res.ec != std::errc() || res.ptr == p) return false;
    p = res.ptr;
    if (k < 3) {
      if (p == end || *p != '.') return false;
      ++p;
    }
  }
  return p == end;
}

// Releases the projection and image of a name query on every way out.
struct ProjectionQuery {
  int32_t session = 0, image = 0, projection = 0;
  ~ProjectionQuery() {
    // A destructor must not throw: a handle that cannot be released is left to the session.
    try {
      if (projection) gx::current_gx().Std_Destroy_IPJ(session, projection);
    } catch (const std::exception&) {
      kestrine::debuglog::note_ignored_failure("releasing a GX projection", "");
    }
    try {
      if (image) gx::current_gx().Std_Destroy_IMG(session, image);
    } catch (const std::exception&) {
      kestrine::debuglog::note_ignored_failure("releasing a GX image", "");
    }
  }
};

}  // namespace

std::string get_gdb_val(int32_t vector, int32_t type, int32_t index, int32_t& integer_value,
                        double& real_value, int32_t decimals) {
  if (vector == 0) log("Bad hGDBVV in get_gdb_val");
  const int32_t session = gx::gx_state().gx_session;
  try {
    if (type < 0) {
      // No text the API hands over is longer than its longest string: a channel that
      // declares a wider one (only a damaged database does) is read to that length, not
      // given a buffer of its width for every value.
      const auto width =
          static_cast<int32_t>(std::min<int64_t>(-static_cast<int64_t>(type), kLongestGxText));
      std::string buffer(static_cast<size_t>(width), ' ');
      gx::current_gx().Std_IGetString_VV(session, vector, index, buffer, width);
      return kestrine::text::trim_api_string(buffer);
    }
    if (type <= 3) {
      const int32_t v = gx::current_gx().Std_iGetInt_VV(session, vector, index);
      integer_value = v;
      return v <= kIntegerDummy ? "*" : std::to_string(v);
    }
    const double r = gx::current_gx().Std_rGetReal_VV(session, vector, index);
    real_value = r;
    if (r <= -1e30) return "*";
    if (decimals >= 0) return format_number(r, decimals, false);
    return std::string(kestrine::base::trim_white(general_text(r)));
  } catch (const std::exception&) {
    if (vector == 0) log("error_handler called in get_gdb_val: " + std::to_string(index));
    if (type < 0 || type > 3)
      real_value = -1e32;
    else
      integer_value = kIntegerDummy;
    return "*";
  }
}

std::string get_grid_pcs_name(const std::string& path) {
  if (kestrine::paths::file_exists(path).empty() ||
      kestrine::paths::file_exists(path + ".gi").empty())
    return {};
  try {
    int32_t status = 0;
    if (gx::gx_state().gx_session == 0) gx::open_gx_session(status);
    if (gx::gx_state().gx_session == 0 || status < 0) return {};
    gx::GxApi& api = gx::current_gx();
    ProjectionQuery q;
    q.session = gx::gx_state().gx_session;
    q.image = api.Std_CreateFile_IMG(q.session, 4, path, 0);
    if (q.image == 0) return {};
    q.projection = api.Std_Create_IPJ(q.session);
    api.Std_GetIPJ_IMG(q.session, q.image, q.projection);
    std::string buffer(1024, ' ');
    api.Std_IGetName_IPJ(q.session, q.projection, 0, buffer, 1024);
    std::string name = kestrine::text::trim_api_string(buffer);
    if (kestrine::base::ascii_upper(name).find("UNKNOWN") != std::string::npos) name.clear();
    yield_to_events();
    return name;
  } catch (const std::exception&) {
    return {};
  }
}

bool geodist_version_accepted(const std::string& version) {
  std::array<uint64_t, 4> v{};
  if (!version_numbers(version, v)) return false;
  return v >= std::array<uint64_t, 4>{6, 3, 0, 2665};
}

void check_geodist_version(int32_t& status) {
  status = -1;
  try {
    if (!load_qelmath()) return;
    const auto find = kestrine::qelmath::qelmath_calls().FINDFILEINPATH;
    if (!find) return;
    const auto name = kestrine::qelmath::text_arg("geodist.dll");
    kestrine::qelmath::TextBuffer found(256);
    if (find(name.data, name.length, found.data(), found.length()) <= 0) return;
    if (geodist_version_accepted(get_file_version(found.value()))) status = 0;
  } catch (const std::exception&) {
    status = -1;
  }
}

}  // namespace orvex::util
