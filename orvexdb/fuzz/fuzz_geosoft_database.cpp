// A Geosoft database, held by the GX test double, as the import window meets one: shown
// in the window's table, then scanned through the import driver with the program's
// column mapping. The input describes the database in lines:
//   L <line name>                         a line, in database order
//   C <channel> [type [columns]]          a channel (type: negative text width, 0 to 3
//                                         integers, above 3 reals; columns of an array)
//   R <channel> <line> <value>...         one row of the channel on the line; "*" is
//                                         the dummy, a value that is not a number a text
//   A <attribute name> <value>            a metadata attribute
//   K <class name>                        a metadata class that is present
//   S <survey type>                       the survey type the import window gives
#include "reader_fuzz.h"

#include "../tests/support/gx_database_double.h"

#include "import/driver/import_file_types.h"
#include "import/import_options.h"
#include "import/window/geosoft_table_display.h"

#include "base/numbers.h"
#include "gx/gx_api.h"
#include "gx/gx_session.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Double = orvex::testing::GxDatabaseDouble;

// A whole number of the input, or the fallback.
int32_t whole(const std::string& text, int32_t fallback) {
  return kestrine::base::parse_int32(text).value_or(fallback);
}

Double::Channel* channel_named(Double& db, const std::string& name) {
  for (auto& c : db.channels)
    if (c.name == name) return &c;
  return nullptr;
}

void describe(Double& db, const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string kind, name;
    words >> kind >> name;
    if (kind == "L") {
      db.lines.push_back(name);
    } else if (kind == "C") {
      std::string type, columns;
      words >> type >> columns;
      // Wider than any channel the reader takes (2560 values a row), yet bounded.
      db.add_array_channel(name, std::clamp(whole(columns, 1), 1, 4096), whole(type, 6));
    } else if (kind == "R") {
      std::string line_name, value;
      words >> line_name;
      Double::Channel* c = channel_named(db, name);
      if (c == nullptr) continue;
      std::vector<Double::Value> row;
      while (words >> value) {
        if (value == "*") {
          row.emplace_back(std::nan(""));
        } else if (const auto number = kestrine::base::parse_header_real(value)) {
          row.emplace_back(*number);
        } else {
          row.emplace_back(value);
        }
      }
      // The API gives an array row its channel's width, dummies filling it.
      row.resize(static_cast<size_t>(c->columns), std::nan(""));
      c->rows[line_name].push_back(std::move(row));
    } else if (kind == "A") {
      std::string value;
      std::getline(words >> std::ws, value);
      db.attributes[name] = value;
    } else if (kind == "K") {
      db.classes.insert(name);
    } else if (kind == "S") {
      orvex::import::import_options().import_survey_type = whole(name, 0);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvex::import;
  orvex::fuzz::start_input();
  orvex::fuzz::open_survey();
  ImportOptions& o = import_options();
  o.import_survey_type = 1;  // dipole-dipole unless the input says otherwise
  auto db = std::make_shared<Double>();
  describe(*db, data, size);
  kestrine::gx::install_gx(db);
  const std::string path = orvex::fuzz::write_input("survey.gdb", data, size);
  show_geosoft_table(path);
  release_geosoft_table();
  orvex::fuzz::scan(path, kFileTypeGeosoftDatabase);
  kestrine::gx::install_gx(nullptr);
  kestrine::gx::reset_gx_state();
  return 0;
}
