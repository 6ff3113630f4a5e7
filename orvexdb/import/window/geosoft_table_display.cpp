#include "import/window/geosoft_table_display.h"

#include "import/driver/geosoft_database_open.h"
#include "import/driver/geosoft_line_names.h"
#include "import/import_state.h"
#include "import/window/import_window_state.h"
#include "util/sources/field_list.h"
#include "util/sources/geosoft_queries.h"
#include "util/numbers/number_format.h"

#include "debuglog/debug_log.h"
#include "debuglog/debug_log_state.h"
#include "debuglog/ignore_failure.h"
#include "gx/gx_api.h"
#include "gx/gx_session.h"
#include "prompt/prompt.h"

#include <algorithm>
#include <vector>

namespace orvex::import {

namespace {

namespace gx = kestrine::gx;
namespace fa = util::field_attr;

constexpr int32_t kDecimals = 2;

// The objects the display made, released whatever way it ends.
struct TableObjects {
  int32_t list = 0;
  std::vector<int32_t> symbols, vectors, arrays;  // per channel index 1..N (0 unused)
};

TableObjects& table_objects() {
  static TableObjects objects;
  return objects;
}

bool log_on() { return kestrine::debuglog::debug_log_state().debug_level > 0; }

void log(const std::string& text) {
  if (log_on()) kestrine::debuglog::write_debug_log(1, text);
}

// Each release is tried on its own, so that one failure does not keep the others.
template <typename F>
void quietly(F&& f) {
  kestrine::debuglog::ignore_failure<gx::GxError>("a GX release that fails keeps no other",
                                                  std::forward<F>(f));
}

struct Channel {
  int32_t first_field = 0;  // index into the field list (0-based)
  int32_t symbol = 0;
  int32_t type = -1;
  int32_t columns = 1;
  int32_t length = 0;
};

std::string line_name_of(int32_t list, int32_t item) {
  gx::GxApi& api = gx::current_gx();
  const int32_t session = gx::gx_state().gx_session;
  std::string name(256, ' ');
  api.Std_GtItem_LST(session, list, 0, item, name, 255);
  return shown_line_name(name);
}

}  // namespace

void show_geosoft_table(const std::string& path) {
  ImportWindowState& window = import_window_state();
  ImportWindowControls& c = window.controls;
  window.database_grid_visible = true;
  c.database_table.clear();
  c.database_columns = c.database_rows = 0;
  int32_t status = 0;
  open_geosoft_database(path, status);
  if (status != 0) {
    kestrine::prompt::message_box("The database could not be opened");
    return;
  }
  gx::GxApi& api = gx::current_gx();
  const int32_t session = gx::gx_state().gx_session;
  const int32_t database = gx::gx_state().gx_database;

  util::ImportFieldList& fields = import_state().import_field_list;
  fields.source = path;
  fields.source_type = util::field_source_geosoft;
  util::get_field_list(fields);
  std::string table;
  for (util::ImportField& f : fields.fields) {
    f.label = f.name;
    table += "\t" + f.name;
  }
  table += "\r";
  c.database_columns = fields.count();

  log("create an array of VVs to hold the channel data");
  const int32_t n = fields.fields.empty() ? 0 : fields.fields.back().attributes[fa::position];
  TableObjects& objects = table_objects();
  objects = TableObjects{};
  objects.symbols.assign(n + 1, 0);
  objects.vectors.assign(n + 1, 0);
  objects.arrays.assign(n + 1, 0);
  std::vector<Channel> channels(n + 1);
  for (int32_t ch = 1; ch <= n; ++ch) {
    Channel& channel = channels[ch];
    const auto first =
        std::find_if(fields.fields.begin(), fields.fields.end(),
                     [&](const util::ImportField& f) { return f.attributes[fa::position] >= ch; });
    channel.first_field = static_cast<int32_t>(first - fields.fields.begin());
    const util::ImportField& f = *first;
    channel.columns = f.attributes[fa::columns];
    const std::string name = f.attributes[fa::array_size] >= 2 && !f.name.empty()
                                 ? f.name.substr(0, f.name.size() - 1)
                                 : f.name;
    int32_t symbol = api.Std_FindSymb_DB(session, database, name, gx::kChannelSymbols);
    if (symbol < 0) symbol = api.Std_FindChan_DB(session, database, name);
    if (symbol < 1) {
      const std::string text = "Name not found " + std::to_string(ch) + " " + f.name;
      kestrine::prompt::message_box(text);
      log(text);
      continue;
    }
    api.Std_LockSymb_DB(session, database, symbol, gx::kLockRead, 0);
    objects.symbols[ch] = channel.symbol = symbol;
    channel.type = api.Std_iGetChanType_DB(session, database, symbol);
    objects.vectors[ch] = api.Std_CreateExt_VV(session, channel.type, 0);
    if (channel.columns > 1) {
      objects.arrays[ch] = api.Std_CreateExt_VA(session, channel.type, channel.columns, 0);
      log("VA array of created " + f.name);
    }
  }

  objects.list = api.Std_Create_LST(session, gx::kListWidth);
  api.Std_SymbLST_DB(session, database, objects.list, gx::kLineSymbols);
  const int32_t lines = api.Std_iSize_LST(session, objects.list);
  log("Number of lines " + std::to_string(lines));
  int32_t row_number = 1;
  for (int32_t line = 0; line < lines && table.size() <= kShownTableCharacters; ++line) {
    const std::string line_name = line_name_of(objects.list, line);
    log("Line number " + std::to_string(line + 1) + " " + line_name);
    const int32_t line_symbol = api.Std_iGetInt_LST(session, objects.list, 1, line);
    int32_t rows = 0;
    for (int32_t ch = 1; ch <= n; ++ch) {
      Channel& channel = channels[ch];
      if (channel.symbol < 1) continue;
      if (channel.columns < 2) {
        api.Std_GetChanVV_DB(session, database, line_symbol, channel.symbol, objects.vectors[ch]);
      } else {
        api.Std_GetChanVA_DB(session, database, line_symbol, channel.symbol, objects.arrays[ch]);
        api.Std_GetVV_VA(session, objects.arrays[ch], 0, gx::kArrayColumn, objects.vectors[ch]);
      }
      channel.length = api.Std_iLength_VV(session, objects.vectors[ch]);
      fields.fields[channel.first_field].work_count_1 = channel.length;
      log((channel.columns < 2 ? "Number of data in column: " : "Number of data in array: ") +
          std::to_string(channel.length));
      rows = std::max(rows, channel.length);
    }
    log("Total data length " + std::to_string(rows));
    for (int32_t i = 1; i <= rows && table.size() <= kShownTableCharacters; ++i) {
      std::string row = util::format_pattern(row_number, "0") + "\t" + line_name;
      for (int32_t ch = 1; ch <= n; ++ch) {
        const Channel& channel = channels[ch];
        const int32_t cells = std::max(channel.columns, 1);
        if (channel.symbol < 1 || (channel.columns >= 2 && channel.length < i)) {
          for (int32_t k = 0; k < cells; ++k) row += "\t*";
          continue;
        }
        int32_t integer = 0;
        double real = 0;
        if (channel.columns < 2) {
          row += "\t" + util::get_gdb_val(objects.vectors[ch], channel.type, i - 1, integer, real,
                                          kDecimals);
          continue;
        }
        api.Std_GetVV_VA(session, objects.arrays[ch], i - 1, gx::kArrayRow, objects.vectors[ch]);
        for (int32_t k = 0; k < cells; ++k)
          row += "\t" +
                 util::get_gdb_val(objects.vectors[ch], channel.type, k, integer, real, kDecimals);
      }
      if (i <= 2) log("col value " + row);
      table += row + "\r";
      ++row_number;
    }
  }
  log("Grid display " + std::to_string(c.database_columns) + " " + std::to_string(row_number));
  c.database_table = table;
  c.database_rows = row_number;
}

void release_geosoft_table() {
  gx::GxApi& api = gx::current_gx();
  const int32_t session = gx::gx_state().gx_session;
  const int32_t database = gx::gx_state().gx_database;
  TableObjects& objects = table_objects();
  if (objects.list != 0) quietly([&] { api.Std_Destroy_LST(session, objects.list); });
  for (std::size_t ch = 1; ch < objects.symbols.size(); ++ch) {
    if (objects.symbols[ch] > 0)
      quietly([&] { api.Std_UnLockSymb_DB(session, database, objects.symbols[ch]); });
    if (objects.vectors[ch] != 0)
      quietly([&] { api.Std_Destroy_VV(session, objects.vectors[ch]); });
    if (objects.arrays[ch] != 0) quietly([&] { api.Std_Destroy_VA(session, objects.arrays[ch]); });
  }
  objects = TableObjects{};
  if (database != 0) {
    close_geosoft_database();
    log("gdb closed");
  }
}

}  // namespace orvex::import
