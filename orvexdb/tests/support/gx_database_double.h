// A Geosoft database held in memory behind the GX interface, for the readers, the
// import dialogs and the station-location import. It answers the calls the program
// makes on a database (lines, channels, vectors, arrays, metadata), counts every handle
// it gives out until it is released, and can fail any call by name, so that tests see
// that each path releases what it took.
#pragma once

#include "gx/gx_api.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace orvex::testing {

class GxDatabaseDouble : public kestrine::gx::NotInstalledGx {
 public:
  // A value of a channel: a number, or a text for text channels. NaN stands for the
  // API's dummy (written back as the dummy of the channel's type).
  using Value = std::variant<double, std::string>;

  struct Channel {
    std::string name;
    // Negative: text of that width; 0 to 3 integers; above 3 reals.
    int32_t type = 6;
    // Columns of an array channel (1 for a plain channel).
    int32_t columns = 1;
    // Rows per line name; each row holds `columns` values.
    std::map<std::string, std::vector<std::vector<Value>>> rows;
  };

  // Kinds of handle the double counts.
  enum class Kind { list, vector, array, metadata, lock, database };

  // ---- the database ---------------------------------------------------------------
  // Lines in database order (the names as the list gives them, e.g. "L100.1").
  std::vector<std::string> lines;
  std::vector<Channel> channels;
  // Metadata attributes by their full name ("ATTRIB:/geosoft/data/database/channels/
  // NWINDOWS"), and class names that are present ("ITEM:/geosoft/data/database/
  // channels/IP").
  std::map<std::string, std::string> attributes;
  std::set<std::string> classes;

  // ---- behaviour --------------------------------------------------------------------
  int32_t session_handle = 7;
  // The handle Std_Open_DB gives; 0 makes the open fail.
  int32_t database_handle = 21;
  // Calls (by name, e.g. "Std_GetChanVV_DB") that throw GxError.
  std::set<std::string> failing_calls;
  // The logins Std_Open_DB was given, as "path|user|password".
  std::vector<std::string> opened;

  // Adds a channel; its rows per line are set with set_column or through `rows`.
  Channel& add_channel(const std::string& name, int32_t type = 6) {
    channels.push_back(Channel{name, type, 1, {}});
    return channels.back();
  }
  Channel& add_array_channel(const std::string& name, int32_t columns, int32_t type = 6) {
    channels.push_back(Channel{name, type, columns, {}});
    return channels.back();
  }
  // The rows of a plain channel on `line`, one value each.
  static void set_column(Channel& c, const std::string& line, const std::vector<Value>& values) {
    auto& rows = c.rows[line];
    rows.clear();
    for (const Value& v : values) rows.push_back({v});
  }

  // Handles still held of one kind, and of all kinds.
  int live(Kind kind) const {
    return static_cast<int>(std::count_if(handles_.begin(), handles_.end(),
                                          [kind](const auto& h) { return h.second.kind == kind; }));
  }
  int live_excluding_database() const {
    return static_cast<int>(handles_.size()) - live(Kind::database);
  }
  int total_calls(const std::string& call) const {
    auto it = call_counts_.find(call);
    return it == call_counts_.end() ? 0 : it->second;
  }

  // ---- session and errors -------------------------------------------------------------
  int32_t Std_Create_GEO(std::string_view, std::string_view, int32_t, int32_t, int32_t) override {
    enter("Std_Create_GEO");
    return session_handle;
  }
  void Std_Destroy_GEO(int32_t) override { enter("Std_Destroy_GEO"); }
  int16_t Std_sGetError_GEO(int32_t, std::string&, int32_t, std::string&, int32_t,
                            int32_t&) override {
    return 0;
  }
  int32_t Std_iCheckError_SYS(int32_t) override { return 0; }

  // ---- databases ------------------------------------------------------------------------
  int32_t Std_Open_DB(int32_t, std::string_view path, std::string_view user,
                      std::string_view password) override {
    enter("Std_Open_DB");
    opened.push_back(std::string(path) + "|" + std::string(user) + "|" + std::string(password));
    if (database_handle != 0) handles_[database_handle] = held_as(Kind::database, 0);
    return database_handle;
  }
  int32_t Std_iCanOpen_DB(int32_t, std::string_view, std::string_view, std::string_view) override {
    enter("Std_iCanOpen_DB");
    return database_handle != 0 ? 1 : 0;
  }
  void Std_Destroy_DB(int32_t, int32_t database) override {
    enter("Std_Destroy_DB");
    release(database, Kind::database);
  }

  // ---- lists ------------------------------------------------------------------------------
  int32_t Std_Create_LST(int32_t, int32_t) override {
    enter("Std_Create_LST");
    return make(Kind::list, 0);
  }
  void Std_SymbLST_DB(int32_t, int32_t database, int32_t list, int32_t symbol_type) override {
    enter("Std_SymbLST_DB");
    check_database(database);
    Handle& h = held(list, Kind::list);
    h.items.clear();
    if (symbol_type == 1) {
      for (std::size_t i = 0; i < lines.size(); ++i)
        h.items.push_back({lines[i], line_symbol(static_cast<int>(i))});
    } else {
      for (std::size_t i = 0; i < channels.size(); ++i)
        h.items.push_back({channels[i].name, channel_symbol(static_cast<int>(i))});
    }
  }
  int32_t Std_iSize_LST(int32_t, int32_t list) override {
    enter("Std_iSize_LST");
    return static_cast<int32_t>(held(list, Kind::list).items.size());
  }
  void Std_GtItem_LST(int32_t, int32_t list, int32_t type, int32_t item, std::string& buffer,
                      int32_t length) override {
    enter("Std_GtItem_LST");
    const auto& entry = held(list, Kind::list).items.at(static_cast<std::size_t>(item));
    put_text(type == 0 ? entry.first : std::to_string(entry.second), buffer, length);
  }
  int32_t Std_iGetInt_LST(int32_t, int32_t list, int32_t, int32_t item) override {
    enter("Std_iGetInt_LST");
    return held(list, Kind::list).items.at(static_cast<std::size_t>(item)).second;
  }
  void Std_Destroy_LST(int32_t, int32_t list) override {
    enter("Std_Destroy_LST");
    release(list, Kind::list);
  }

  // ---- symbols ------------------------------------------------------------------------------
  int32_t Std_FindSymb_DB(int32_t, int32_t database, std::string_view name,
                          int32_t symbol_type) override {
    enter("Std_FindSymb_DB");
    check_database(database);
    if (symbol_type == 1) {
      for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == name) return line_symbol(static_cast<int>(i));
      return -1;
    }
    const int c = channel_index(name);
    return c < 0 ? -1 : channel_symbol(c);
  }
  int32_t Std_FindChan_DB(int32_t, int32_t database, std::string_view name) override {
    enter("Std_FindChan_DB");
    check_database(database);
    const int c = channel_index(name);
    return c < 0 ? -1 : channel_symbol(c);
  }
  int32_t Std_iGetChanType_DB(int32_t, int32_t, int32_t symbol) override {
    enter("Std_iGetChanType_DB");
    return channel(symbol).type;
  }
  int32_t Std_iGetColVA_DB(int32_t, int32_t, int32_t symbol) override {
    enter("Std_iGetColVA_DB");
    return channel(symbol).columns;
  }
  int32_t Std_iGetChanArraySize_DB(int32_t, int32_t, int32_t symbol) override {
    enter("Std_iGetChanArraySize_DB");
    return channel(symbol).columns;
  }
  void Std_LockSymb_DB(int32_t, int32_t database, int32_t symbol, int32_t, int32_t) override {
    enter("Std_LockSymb_DB");
    check_database(database);
    channel(symbol);
    handles_[next_handle_++] = held_as(Kind::lock, symbol);
  }
  void Std_UnLockSymb_DB(int32_t, int32_t, int32_t symbol) override {
    enter("Std_UnLockSymb_DB");
    for (auto it = handles_.begin(); it != handles_.end(); ++it)
      if (it->second.kind == Kind::lock && it->second.symbol == symbol) {
        handles_.erase(it);
        return;
      }
    throw kestrine::gx::GxError("symbol is not locked");
  }

  // ---- vectors and arrays --------------------------------------------------------------------
  int32_t Std_CreateExt_VV(int32_t, int32_t type, int32_t) override {
    enter("Std_CreateExt_VV");
    const int32_t h = make(Kind::vector, 0);
    handles_[h].type = type;
    return h;
  }
  int32_t Std_CreateExt_VA(int32_t, int32_t type, int32_t columns, int32_t) override {
    enter("Std_CreateExt_VA");
    const int32_t h = make(Kind::array, 0);
    handles_[h].type = type;
    handles_[h].columns = columns;
    return h;
  }
  // Releases a vector or an array, as the API does.
  void Std_Destroy_VV(int32_t, int32_t handle) override {
    enter("Std_Destroy_VV");
    auto it = handles_.find(handle);
    if (it == handles_.end() || (it->second.kind != Kind::vector && it->second.kind != Kind::array))
      throw kestrine::gx::GxError("not a vector");
    handles_.erase(it);
  }
  void Std_Destroy_VA(int32_t, int32_t array) override {
    enter("Std_Destroy_VA");
    release(array, Kind::array);
  }
  void Std_GetChanVV_DB(int32_t, int32_t database, int32_t line, int32_t symbol,
                        int32_t vector) override {
    enter("Std_GetChanVV_DB");
    check_database(database);
    Handle& v = held(vector, Kind::vector);
    v.values.clear();
    for (const auto& row : line_rows(line, symbol)) v.values.push_back(row.at(0));
  }
  void Std_GetChanVA_DB(int32_t, int32_t database, int32_t line, int32_t symbol,
                        int32_t array) override {
    enter("Std_GetChanVA_DB");
    check_database(database);
    held(array, Kind::array).rows = line_rows(line, symbol);
  }
  void Std_GetVV_VA(int32_t, int32_t array, int32_t index, int32_t row_or_column,
                    int32_t vector) override {
    enter("Std_GetVV_VA");
    const Handle& a = held(array, Kind::array);
    Handle& v = held(vector, Kind::vector);
    v.values.clear();
    if (row_or_column == 0) {
      v.values = a.rows.at(static_cast<std::size_t>(index));
    } else {
      for (const auto& row : a.rows) v.values.push_back(row.at(static_cast<std::size_t>(index)));
    }
  }
  int32_t Std_iLength_VV(int32_t, int32_t vector) override {
    enter("Std_iLength_VV");
    return static_cast<int32_t>(held(vector, Kind::vector).values.size());
  }
  // Past the end, and for a value no 32-bit integer holds, a vector reads as the dummy,
  // as the API's vectors do.
  int32_t Std_iGetInt_VV(int32_t, int32_t vector, int32_t element) override {
    enter("Std_iGetInt_VV");
    const Value* v = element_of(vector, element);
    if (v == nullptr || !std::holds_alternative<double>(*v)) return -2147483647;
    const double d = std::get<double>(*v);
    if (!(d > -2147483648.0 && d < 2147483648.0)) return -2147483647;
    return static_cast<int32_t>(d);
  }
  double Std_rGetReal_VV(int32_t, int32_t vector, int32_t element) override {
    enter("Std_rGetReal_VV");
    const Value* v = element_of(vector, element);
    if (v == nullptr || !std::holds_alternative<double>(*v) || std::isnan(std::get<double>(*v)))
      return -1.0e32;
    return std::get<double>(*v);
  }
  void Std_IGetString_VV(int32_t, int32_t vector, int32_t element, std::string& buffer,
                         int32_t length) override {
    enter("Std_IGetString_VV");
    const Value* v = element_of(vector, element);
    std::string text;
    if (v != nullptr) {
      if (std::holds_alternative<std::string>(*v)) {
        text = std::get<std::string>(*v);
      } else if (!std::isnan(std::get<double>(*v))) {
        char digits[32];
        const auto r = std::to_chars(digits, digits + sizeof digits, std::get<double>(*v));
        text.assign(digits, r.ptr);
      }
    }
    put_text(text, buffer, length);
  }

  // ---- metadata --------------------------------------------------------------------------------
  int32_t Std_Create_META(int32_t) override {
    enter("Std_Create_META");
    return make(Kind::metadata, 0);
  }
  void Std_GetMETA_DB(int32_t, int32_t database, int32_t metadata) override {
    enter("Std_GetMETA_DB");
    check_database(database);
    held(metadata, Kind::metadata);
  }
  int32_t Std_ResolveUMN_META(int32_t, int32_t metadata, std::string_view name) override {
    enter("Std_ResolveUMN_META");
    held(metadata, Kind::metadata);
    const std::string n(name);
    if (classes.count(n) == 0 && attributes.count(n) == 0) return -1;
    auto it = std::find(tokens_.begin(), tokens_.end(), n);
    if (it == tokens_.end()) it = tokens_.insert(tokens_.end(), n);
    return static_cast<int32_t>(it - tokens_.begin()) + 1;
  }
  int32_t Std_IGetAttribString_META(int32_t, int32_t metadata, int32_t class_token,
                                    int32_t attribute_token, std::string& buffer,
                                    int32_t length) override {
    enter("Std_IGetAttribString_META");
    held(metadata, Kind::metadata);
    if (class_token < 1 || attribute_token < 1 ||
        static_cast<std::size_t>(attribute_token) > tokens_.size())
      return 1;
    auto it = attributes.find(tokens_[static_cast<std::size_t>(attribute_token) - 1]);
    if (it == attributes.end()) return 1;
    put_text(it->second, buffer, length);
    return 0;
  }
  void Std_Destroy_META(int32_t, int32_t metadata) override {
    enter("Std_Destroy_META");
    release(metadata, Kind::metadata);
  }

 private:
  struct Handle {
    Kind kind = Kind::list;
    int32_t symbol = 0;
    int32_t type = 0;
    int32_t columns = 1;
    std::vector<std::pair<std::string, int32_t>> items;  // lists
    std::vector<Value> values;                           // vectors
    std::vector<std::vector<Value>> rows;                // arrays
  };

  static constexpr int32_t kLineSymbolBase = 1000;
  static constexpr int32_t kChannelSymbolBase = 2000;

  void enter(const std::string& call) {
    ++call_counts_[call];
    if (failing_calls.count(call) != 0) throw kestrine::gx::GxError(call + " failed");
  }
  int32_t make(Kind kind, int32_t symbol) {
    const int32_t h = next_handle_++;
    handles_[h] = held_as(kind, symbol);
    return h;
  }
  static Handle held_as(Kind kind, int32_t symbol) {
    Handle h;
    h.kind = kind;
    h.symbol = symbol;
    return h;
  }
  Handle& held(int32_t handle, Kind kind) {
    auto it = handles_.find(handle);
    if (it == handles_.end() || it->second.kind != kind)
      throw kestrine::gx::GxError("invalid handle " + std::to_string(handle));
    return it->second;
  }
  void release(int32_t handle, Kind kind) {
    held(handle, kind);
    handles_.erase(handle);
  }
  void check_database(int32_t database) { held(database, Kind::database); }
  static int32_t line_symbol(int i) { return kLineSymbolBase + i; }
  static int32_t channel_symbol(int i) { return kChannelSymbolBase + i; }
  int channel_index(std::string_view name) const {
    for (std::size_t i = 0; i < channels.size(); ++i)
      if (channels[i].name == name) return static_cast<int>(i);
    return -1;
  }
  const Channel& channel(int32_t symbol) const {
    const int32_t i = symbol - kChannelSymbolBase;
    if (i < 0 || static_cast<std::size_t>(i) >= channels.size())
      throw kestrine::gx::GxError("invalid channel symbol");
    return channels[static_cast<std::size_t>(i)];
  }
  std::vector<std::vector<Value>> line_rows(int32_t line, int32_t symbol) const {
    const int32_t i = line - kLineSymbolBase;
    if (i < 0 || static_cast<std::size_t>(i) >= lines.size())
      throw kestrine::gx::GxError("invalid line symbol");
    const Channel& c = channel(symbol);
    auto it = c.rows.find(lines[static_cast<std::size_t>(i)]);
    return it == c.rows.end() ? std::vector<std::vector<Value>>{} : it->second;
  }
  const Value* element_of(int32_t vector, int32_t element) {
    const Handle& v = held(vector, Kind::vector);
    if (element < 0 || static_cast<std::size_t>(element) >= v.values.size()) return nullptr;
    return &v.values[static_cast<std::size_t>(element)];
  }
  // The API writes texts into a caller's buffer, cut to its length and NUL-ended.
  static void put_text(const std::string& text, std::string& buffer, int32_t length) {
    const std::size_t n = std::min<std::size_t>(
        text.size(), static_cast<std::size_t>(std::max<int32_t>(length - 1, 0)));
    std::string out = text.substr(0, n);
    out.push_back('\0');
    if (buffer.size() < out.size()) buffer.resize(out.size(), ' ');
    buffer.replace(0, out.size(), out);
  }

  std::map<int32_t, Handle> handles_;
  std::vector<std::string> tokens_;
  std::map<std::string, int> call_counts_;
  int32_t next_handle_ = 100;
};

}  // namespace orvex::testing
