#include "util/field_list.h"

#include "gx/gx_api.h"
#include "prompt/prompt.h"
#include "text/code_page.h"
#include "text/null_text.h"

#include <exception>
#include <fstream>

namespace orvex::util {

using namespace kestrine::text;

namespace {

using kestrine::prompt::Buttons;
using kestrine::prompt::Icon;

constexpr int32_t not_importable = -99999;

void set_entry(ImportFieldList& list, const std::string& name, std::array<int32_t, 5> attrs) {
  ImportField& f = list.fields[static_cast<std::size_t>(++list.count)];
  f.name = name;
  for (std::size_t i = 0; i < attrs.size(); ++i) f.attributes[i] = attrs[i];
}

void opening_failed(const std::string& error_text) {
  kestrine::prompt::message_box("Error Opening Database in get_field_list: " + error_text, {},
                                Buttons::Ok, Icon::Exclamation);
}

// Binary, long binary, memo, GUID and variable binary fields cannot be imported.
int32_t importable_kind(int32_t type_code) {
  switch (type_code) {
    case 9:
    case 11:
    case 12:
    case 15:
    case 17:
      return not_importable;
    default:
      return type_code;
  }
}

void geosoft_fields(ImportFieldList& list, std::vector<std::string>& texts,
                    std::vector<double>& numbers) {
  namespace gx = kestrine::gx;
  gx::GxApi& api = gx::current_gx();
  const int32_t session = gx::gx_state().gx_session;
  const int32_t database = gx::gx_state().gx_database;

  list.count = 0;
  grow_field_list(32, list.capacity, list.fields, texts, numbers);
  ImportField& line = list.fields[1];
  line.name = "LineNumber";
  line.attributes[field_attr::kind] = 0;
  line.attributes[field_attr::position] = 0;
  list.count = 1;

  // A failing call leaves its variable as the previous call set it.
  int32_t lst = 0, size = 0;
  try {
    lst = api.Std_Create_LST(session, 512);
  } catch (const gx::GxError&) {
  }
  try {
    api.Std_SymbLST_DB(session, database, lst, 2);
  } catch (const gx::GxError&) {
  }
  try {
    size = api.Std_iSize_LST(session, lst);
  } catch (const gx::GxError&) {
  }

  std::string buffer;
  int32_t symbol = 0, type = 0, columns = 0, array_size = 0;
  for (int32_t i = 1; i <= size; ++i) {
    try {
      buffer.assign(256, ' ');
      api.Std_GtItem_LST(session, lst, 0, i - 1, buffer, 255);
    } catch (const gx::GxError&) {
    }
    const std::string name = text_before_null(buffer);
    if (name.empty()) kestrine::prompt::message_box("Zero length name!");
    for (unsigned char c : name)
      if (c < ' ')
        kestrine::prompt::message_box("Non-printing character " + name + " : " + std::to_string(c));
    try {
      symbol = api.Std_FindSymb_DB(session, database, name, 2);
      if (symbol < 0) symbol = api.Std_FindChan_DB(session, database, name);
    } catch (const gx::GxError&) {
    }
    if (symbol < 1) {
      grow_field_list(list.count + 1, list.capacity, list.fields, texts, numbers);
      set_entry(list, name, {not_importable, 1, 1, i, 1});
      continue;
    }
    try {
      type = api.Std_iGetChanType_DB(session, database, symbol);
    } catch (const gx::GxError&) {
    }
    try {
      columns = api.Std_iGetColVA_DB(session, database, symbol);
    } catch (const gx::GxError&) {
    }
    try {
      array_size = api.Std_iGetChanArraySize_DB(session, database, symbol);
    } catch (const gx::GxError&) {
    }
    grow_field_list(list.count + std::max(array_size, 1), list.capacity, list.fields, texts,
                    numbers);
    if (array_size < 2) {
      set_entry(list, name, {type, columns, array_size, i, 1});
    } else {
      for (int32_t k = 1; k <= array_size; ++k)
        set_entry(list, name + std::to_string(k), {type, columns, array_size, i, k});
    }
  }
  try {
    api.Std_Destroy_LST(session, lst);
  } catch (const gx::GxError&) {
  }
}

void binary_table_fields(ImportFieldList& list, std::vector<std::string>& texts,
                         std::vector<double>& numbers) {
  list.count = 0;
  std::ifstream in(list.source, std::ios::binary);
  if (!in) {
    opening_failed("File not found: " + list.source);
    return;
  }
  unsigned char head[2] = {};
  in.read(reinterpret_cast<char*>(head), 2);
  const auto n = static_cast<int16_t>(head[0] | head[1] << 8);
  if (!in || n <= 0) {
    opening_failed("");
    return;
  }
  grow_field_list(n, list.capacity, list.fields, texts, numbers);
  for (int32_t k = 1; k <= n; ++k) {
    char descriptor[21] = {};
    in.seekg(20 + 30 * (k - 1));
    in.read(descriptor, sizeof descriptor);
    if (!in) break;  // the header ends early: the fields it holds are listed
    // The file's names are single-byte text.
    const std::string name = utf8_from_cp1252(trim_api_string(std::string_view(descriptor, 12)));
    set_entry(list, name, {descriptor[20] == 0 ? not_importable : 0, 0, 0, 0, 0});
  }
}

void table_fields(ImportFieldList& list, std::vector<std::string>& texts,
                  std::vector<double>& numbers, dao::Database* db) {
  try {
    if (!db || !db->IsOpen()) dao::raise(dao::err::ObjectClosed, "No import database is open.");
    dao::TableDefs& defs = db->GetTableDefs();
    for (int i = 0; i < defs.Count(); ++i) {
      if (defs[i].Name() != list.source) continue;
      const dao::FieldDefs fields = defs[i].Fields();
      list.count = 0;
      grow_field_list(fields.Count(), list.capacity, list.fields, texts, numbers);
      for (int f = 0; f < fields.Count(); ++f)
        set_entry(list, fields[f].name,
                  {importable_kind(static_cast<int32_t>(fields[f].type)), 0, 0, 0, 0});
      return;
    }
    dao::raise(dao::err::InputTableNotFound,
               "Could not find the input table or query '" + list.source + "'.");
  } catch (const dao::Error& e) {
    opening_failed(e.description());
  }
}

}  // namespace

void grow_field_list(int32_t needed, int32_t& capacity, std::vector<ImportField>& fields,
                     std::vector<std::string>& texts, std::vector<double>& numbers) {
  const bool absent = capacity <= 0;
  if (!absent && static_cast<int64_t>(fields.size()) - 1 >= needed) return;
  size_field_list(needed + 512, absent, fields, texts, numbers);
  capacity = needed + 512;
}

void size_field_list(int32_t upper, bool absent, std::vector<ImportField>& fields,
                     std::vector<std::string>& texts, std::vector<double>& numbers) {
  const auto size = static_cast<std::size_t>(upper) + 1;
  if (absent) {
    fields.assign(size, ImportField{});
    texts.assign(size, std::string());
    numbers.assign(size, 0.0);
  } else {
    fields.resize(size);  // new entries start cleared
    texts.resize(size);
    numbers.resize(size);
  }
}

void get_field_list(ImportFieldList& list, std::vector<std::string>& texts,
                    std::vector<double>& numbers, dao::Database* import_database) {
  switch (list.source_type) {
    case field_source_geosoft:
      geosoft_fields(list, texts, numbers);
      break;
    case field_source_binary_table:
      binary_table_fields(list, texts, numbers);
      break;
    case field_source_table:
      table_fields(list, texts, numbers, import_database);
      break;
    default:
      // No part of the program opens an import connection to read a schema from.
      opening_failed("No import connection is open.");
      break;
  }
}

}  // namespace orvex::util
