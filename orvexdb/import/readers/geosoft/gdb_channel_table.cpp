#include "import/readers/geosoft/gdb_channel_table.h"

#include "util/sources/geosoft_queries.h"

#include "debuglog/ignore_failure.h"
#include "gx/gx_api.h"

#include <algorithm>

namespace orvex::import {

namespace {

namespace gx = kestrine::gx;

gx::GxApi& api() { return gx::current_gx(); }
int32_t session() { return gx::gx_state().gx_session; }
int32_t database() { return gx::gx_state().gx_database; }

void release_quietly(const char* what, int32_t& handle, auto&& call) {
  if (handle <= 0) {
    handle = 0;
    return;
  }
  kestrine::debuglog::ignore_failure(what, call);
  handle = 0;
}

}  // namespace

GdbChannelTable::GdbChannelTable(const util::ImportFieldList& fields) {
  try {
    prepare(fields);
  } catch (...) {
    release();
    throw;
  }
}

GdbChannelTable::~GdbChannelTable() { release(); }

void GdbChannelTable::prepare(const util::ImportFieldList& fields) {
  using util::field_attr::array_size;
  using util::field_attr::columns;
  using util::field_attr::position;
  const int32_t count = fields.count();
  const int32_t last = count > 0 ? fields.entry(count).attributes[position] : 0;
  channels_.assign(static_cast<std::size_t>(std::max(last, 0)), GdbChannel{});
  // The entries of each channel follow each other in channel order; a channel number
  // without an entry has no column and is not looked for.
  for (int32_t e = 1; e <= count; ++e) {
    const util::ImportField& f = fields.entry(e);
    const int32_t i = f.attributes[position];
    if (i < 1 || i > last) continue;
    GdbChannel& c = channels_[static_cast<std::size_t>(i - 1)];
    if (c.entries++ == 0) {
      c.entry = e;
      c.columns = f.attributes[columns];
    }
  }
  for (GdbChannel& c : channels_) {
    if (c.entry == 0) continue;
    const util::ImportField& f = fields.entry(c.entry);
    std::string name = f.name;
    // An array's first entry carries the element number 1 after the channel name.
    if (f.attributes[array_size] >= 2 && !name.empty()) name.pop_back();
    int32_t symbol = api().Std_FindSymb_DB(session(), database(), name, gx::kChannelSymbols);
    if (symbol < 0) symbol = api().Std_FindChan_DB(session(), database(), name);
    if (symbol <= 0) continue;
    api().Std_LockSymb_DB(session(), database(), symbol, gx::kLockRead, 0);
    // Held from here: the release unlocks it.
    c.symbol = symbol;
    c.type = api().Std_iGetChanType_DB(session(), database(), c.symbol);
    c.vector = api().Std_CreateExt_VV(session(), c.type, 0);
    if (c.columns > 1) c.array = api().Std_CreateExt_VA(session(), c.type, 0, c.columns);
  }
}

int32_t GdbChannelTable::read_line(int32_t line_symbol) {
  int32_t rows = 0;
  for (GdbChannel& c : channels_) {
    if (c.symbol <= 0) continue;
    if (c.columns < 2) {
      api().Std_GetChanVV_DB(session(), database(), line_symbol, c.symbol, c.vector);
    } else {
      api().Std_GetChanVA_DB(session(), database(), line_symbol, c.symbol, c.array);
      api().Std_GetVV_VA(session(), c.array, 0, gx::kArrayColumn, c.vector);
    }
    c.rows = api().Std_iLength_VV(session(), c.vector);
    rows = std::max(rows, c.rows);
  }
  return rows;
}

std::string GdbChannelTable::value(const GdbChannel& c, int32_t index) const {
  int32_t integer_value = 0;
  double real_value = 0;
  return util::get_gdb_val(c.vector, c.type, index, integer_value, real_value, -1);
}

void GdbChannelTable::fetch_array_row(const GdbChannel& c, int32_t k) const {
  api().Std_GetVV_VA(session(), c.array, k - 1, gx::kArrayRow, c.vector);
}

void GdbChannelTable::release() {
  for (GdbChannel& c : channels_) {
    const int32_t symbol = c.symbol;
    release_quietly("the session's end releases a lock left", c.symbol,
                    [&] { api().Std_UnLockSymb_DB(session(), database(), symbol); });
    const int32_t vector = c.vector, array = c.array;
    release_quietly("the session's end releases a vector left", c.vector,
                    [&] { api().Std_Destroy_VV(session(), vector); });
    release_quietly("the session's end releases an array left", c.array,
                    [&] { api().Std_Destroy_VV(session(), array); });
  }
}

}  // namespace orvex::import
