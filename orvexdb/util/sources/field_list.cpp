#include "util/sources/field_list.h"

#include "debuglog/ignore_failure.h"
#include "errors/error_report.h"
#include "gx/gx_api.h"
#include "prompt/prompt.h"
#include "text/code_page.h"
#include "text/null_text.h"

#include <exception>
#include <fstream>
#include <stdexcept>

namespace orvex::util {

using namespace kestrine::text;

namespace {

constexpr int32_t not_importable = -99999;

void add_entry(std::vector<ImportField>& fields, const std::string& name,
               std::array<int32_t, 5> attrs) {
  ImportField& f = fields.emplace_back();
  f.name = name;
  for (std::size_t i = 0; i < attrs.size(); ++i) f.attributes[i] = attrs[i];
}

void opening_failed(const kestrine::errors::ErrorInfo& error) {
  kestrine::errors::show_error(
      "Error Opening Database in get_field_list: ", error,
      kestrine::errors::ErrorBox().with_icon(kestrine::prompt::Icon::Exclamation));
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

// A failing GX call leaves its variable as the previous call set it.
template <class Call>
void gx_call(Call&& call) {
  kestrine::debuglog::ignore_failure<kestrine::gx::GxError>(
      "a failing GX call leaves its variable as it was", std::forward<Call>(call));
}

void geosoft_fields(std::vector<ImportField>& fields) {
  namespace gx = kestrine::gx;
  gx::GxApi& api = gx::current_gx();
  const int32_t session = gx::gx_state().gx_session;
  const int32_t database = gx::gx_state().gx_database;

  fields.clear();
  ImportField& line = fields.emplace_back();
  line.name = "LineNumber";

  int32_t lst = 0, size = 0;
  gx_call([&] { lst = api.Std_Create_LST(session, gx::kListWidth); });
  gx_call([&] { api.Std_SymbLST_DB(session, database, lst, gx::kChannelSymbols); });
  gx_call([&] { size = api.Std_iSize_LST(session, lst); });

  std::string buffer;
  int32_t symbol = 0, type = 0, columns = 0, array_size = 0;
  for (int32_t i = 1; i <= size; ++i) {
    gx_call([&] {
      buffer.assign(256, ' ');
      api.Std_GtItem_LST(session, lst, 0, i - 1, buffer, 255);
    });
    const std::string name = text_before_null(buffer);
    if (name.empty()) kestrine::prompt::message_box("Zero length name!");
    for (unsigned char c : name)
      if (c < ' ')
        kestrine::prompt::message_box("Non-printing character " + name + " : " + std::to_string(c));
    gx_call([&] {
      symbol = api.Std_FindSymb_DB(session, database, name, gx::kChannelSymbols);
      if (symbol < 0) symbol = api.Std_FindChan_DB(session, database, name);
    });
    if (symbol < 1) {
      add_entry(fields, name, {not_importable, 1, 1, i, 1});
      continue;
    }
    gx_call([&] { type = api.Std_iGetChanType_DB(session, database, symbol); });
    gx_call([&] { columns = api.Std_iGetColVA_DB(session, database, symbol); });
    gx_call([&] { array_size = api.Std_iGetChanArraySize_DB(session, database, symbol); });
    if (array_size < 2) {
      add_entry(fields, name, {type, columns, array_size, i, 1});
    } else {
      for (int32_t k = 1; k <= array_size; ++k)
        add_entry(fields, name + std::to_string(k), {type, columns, array_size, i, k});
    }
  }
  gx_call([&] { api.Std_Destroy_LST(session, lst); });
}

void binary_table_fields(const std::string& source, std::vector<ImportField>& fields) {
  fields.clear();
  std::ifstream in(source, std::ios::binary);
  if (!in) {
    opening_failed(kestrine::errors::ErrorInfo("File not found: " + source));
    return;
  }
  unsigned char head[2] = {};
  in.read(reinterpret_cast<char*>(head), 2);
  const auto n = static_cast<int16_t>(head[0] | head[1] << 8);
  if (!in || n <= 0) {
    opening_failed(kestrine::errors::ErrorInfo());
    return;
  }
  for (int32_t k = 1; k <= n; ++k) {
    char descriptor[21] = {};
    in.seekg(20 + 30 * (k - 1));
    in.read(descriptor, sizeof descriptor);
    if (!in) break;  // the header ends early: the fields it holds are listed
    // The file's names are single-byte text.
    const std::string name = utf8_from_cp1252(trim_api_string(std::string_view(descriptor, 12)));
    add_entry(fields, name, {descriptor[20] == 0 ? not_importable : 0, 0, 0, 0, 0});
  }
}

// The fields of the named table; the previous entries stay when it cannot be read.
void table_fields(const std::string& source, std::vector<ImportField>& fields,
                  kestrine::dao::Database* db) {
  try {
    if (!db || !db->IsOpen())
      kestrine::dao::raise(kestrine::dao::err::ObjectClosed, "No import database is open.");
    kestrine::dao::TableDefs& defs = db->GetTableDefs();
    for (int i = 0; i < defs.Count(); ++i) {
      if (defs[i].Name() != source) continue;
      const kestrine::dao::FieldDefs table = defs[i].Fields();
      std::vector<ImportField> found;
      for (int f = 0; f < table.Count(); ++f)
        add_entry(found, table[f].name,
                  {importable_kind(static_cast<int32_t>(table[f].type)), 0, 0, 0, 0});
      fields = std::move(found);
      return;
    }
    kestrine::dao::raise(kestrine::dao::err::InputTableNotFound,
                         "Could not find the input table or query '" + source + "'.");
  } catch (const kestrine::dao::Error& e) {
    opening_failed(kestrine::errors::error_info(e));
  }
}

}  // namespace

ImportField& ImportFieldList::entry(int32_t number) {
  if (number < 1 || number > count())
    throw std::out_of_range("field list entry " + std::to_string(number) + " of " +
                            std::to_string(count()));
  return fields[static_cast<std::size_t>(number - 1)];
}

const ImportField& ImportFieldList::entry(int32_t number) const {
  return const_cast<ImportFieldList&>(*this).entry(number);
}

void get_field_list(ImportFieldList& list, kestrine::dao::Database* import_database) {
  switch (list.source_type) {
    case field_source_geosoft:
      geosoft_fields(list.fields);
      break;
    case field_source_binary_table:
      binary_table_fields(list.source, list.fields);
      break;
    case field_source_table:
      table_fields(list.source, list.fields, import_database);
      break;
    default:
      // No part of the program opens an import connection to read a schema from.
      opening_failed(kestrine::errors::ErrorInfo("No import connection is open."));
      break;
  }
}

}  // namespace orvex::util
