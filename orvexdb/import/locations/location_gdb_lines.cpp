#include "import/locations/location_gdb_lines.h"

#include "import/driver/geosoft_database_open.h"
#include "import/driver/geosoft_line_names.h"
#include "util/sources/geosoft_queries.h"

#include "debuglog/ignore_failure.h"
#include "gx/gx_api.h"
#include "gx/gx_session.h"

#include <algorithm>

namespace orvex::import {

namespace {

namespace gx = kestrine::gx;
namespace fa = util::field_attr;

constexpr int32_t kDecimals = 2;

int32_t session() { return gx::gx_state().gx_session; }
int32_t database() { return gx::gx_state().gx_database; }

// Each release is tried on its own, so that one that fails keeps none of the others.
template <typename F>
void release_quietly(F&& f) {
  kestrine::debuglog::ignore_failure<gx::GxError>(
      "a Geosoft object that cannot be released keeps no other", std::forward<F>(f));
}

}  // namespace

LocationGdbLines::LocationGdbLines(const std::string& path, util::ImportFieldList& fields)
    : fields_(fields) {
  int32_t status = 0;
  gx::open_gx_session(status);
  if (status < 0) {
    opening_ = Opening::no_session;
    return;
  }
  open_geosoft_database(path, status);
  if (status != 0 || database() == 0) {
    opening_ = Opening::failed;
    release();
    return;
  }
  opening_ = Opening::opened;
  fields_.source = path;
  fields_.source_type = util::field_source_geosoft;
  util::get_field_list(fields_);
}

LocationGdbLines::~LocationGdbLines() { release(); }

void LocationGdbLines::prepare_channels() {
  gx::GxApi& api = gx::current_gx();
  const int32_t count = fields_.fields.empty() ? 0 : fields_.fields.back().attributes[fa::position];
  channels_.assign(static_cast<std::size_t>(std::max(count, 0)), Channel{});
  for (int32_t ch = 1; ch <= count; ++ch) {
    Channel& c = channels_[static_cast<std::size_t>(ch - 1)];
    const auto first =
        std::find_if(fields_.fields.begin(), fields_.fields.end(),
                     [&](const util::ImportField& f) { return f.attributes[fa::position] >= ch; });
    c.first_field = static_cast<std::size_t>(first - fields_.fields.begin());
    c.columns = std::max(first->attributes[fa::columns], 1);
    // An array channel's entries are its name followed by the element number.
    const std::string name = first->attributes[fa::array_size] >= 2 && !first->name.empty()
                                 ? first->name.substr(0, first->name.size() - 1)
                                 : first->name;
    int32_t symbol = api.Std_FindSymb_DB(session(), database(), name, gx::kChannelSymbols);
    if (symbol < 0) symbol = api.Std_FindChan_DB(session(), database(), name);
    if (symbol < 1) continue;
    api.Std_LockSymb_DB(session(), database(), symbol, gx::kLockRead, 0);
    c.symbol = symbol;
    c.type = api.Std_iGetChanType_DB(session(), database(), symbol);
    c.vector = api.Std_CreateExt_VV(session(), c.type, 0);
    if (c.columns > 1) c.array = api.Std_CreateExt_VA(session(), c.type, c.columns, 0);
  }
}

int32_t LocationGdbLines::line_count() {
  if (lines_ < 0) {
    gx::GxApi& api = gx::current_gx();
    list_ = api.Std_Create_LST(session(), gx::kListWidth);
    api.Std_SymbLST_DB(session(), database(), list_, gx::kLineSymbols);
    lines_ = api.Std_iSize_LST(session(), list_);
  }
  return lines_;
}

std::string LocationGdbLines::read_line(int32_t item) {
  gx::GxApi& api = gx::current_gx();
  std::string buffer(256, ' ');
  api.Std_GtItem_LST(session(), list_, 0, item, buffer, 255);
  const std::string name = shown_line_name(buffer);
  const int32_t line = api.Std_iGetInt_LST(session(), list_, 1, item);
  rows_ = 0;
  for (Channel& c : channels_) {
    if (c.symbol < 1) continue;
    if (c.columns < 2) {
      api.Std_GetChanVV_DB(session(), database(), line, c.symbol, c.vector);
    } else {
      api.Std_GetChanVA_DB(session(), database(), line, c.symbol, c.array);
      api.Std_GetVV_VA(session(), c.array, 0, gx::kArrayColumn, c.vector);
    }
    c.length = api.Std_iLength_VV(session(), c.vector);
    fields_.fields[c.first_field].work_count_1 = c.length;
    rows_ = std::max(rows_, c.length);
  }
  return name;
}

std::vector<std::string> LocationGdbLines::row_fields(int32_t row) {
  gx::GxApi& api = gx::current_gx();
  std::vector<std::string> out;
  int32_t integer = 0;
  double real = 0;
  for (Channel& c : channels_) {
    if (c.symbol < 1) {
      out.emplace_back("*");
    } else if (c.columns < 2) {
      out.push_back(util::get_gdb_val(c.vector, c.type, row - 1, integer, real, kDecimals));
    } else if (c.length < row) {
      out.insert(out.end(), static_cast<std::size_t>(c.columns), "*");
    } else {
      api.Std_GetVV_VA(session(), c.array, row - 1, gx::kArrayRow, c.vector);
      for (int32_t k = 0; k < c.columns; ++k)
        out.push_back(util::get_gdb_val(c.vector, c.type, k, integer, real, kDecimals));
    }
  }
  return out;
}

void LocationGdbLines::release() {
  gx::GxApi& api = gx::current_gx();
  if (list_ != 0) release_quietly([&] { api.Std_Destroy_LST(session(), list_); });
  list_ = 0;
  lines_ = -1;
  for (Channel& c : channels_) {
    if (c.symbol > 0)
      release_quietly([&] { api.Std_UnLockSymb_DB(session(), database(), c.symbol); });
    if (c.vector != 0) release_quietly([&] { api.Std_Destroy_VV(session(), c.vector); });
    if (c.array != 0) release_quietly([&] { api.Std_Destroy_VA(session(), c.array); });
  }
  channels_.clear();
  if (database() != 0) close_geosoft_database();
}

}  // namespace orvex::import
