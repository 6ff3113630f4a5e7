// Any file as an inversion definition file (".inp") through the output window's File >
// "Read": the window loaded from a survey database that holds readings, then the part
// of the file the first byte picks (all, resistivity, IP sensitivity, IP inversion,
// general, transform) read into the UBC 3-D definitions, the window's controls, its
// output transform and the mesh padding, and the panels shown from them.
#include "reader_fuzz.h"

#include "../tests/support/unshown_output_tree.h"

#include "db/survey_database.h"
#include "export/output_window_state.h"
#include "export/ubc3d/definition/inversion_definition_reader.h"
#include "export/window/output_window.h"

#include "dao/dao.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Readings of both senses, so that the window loads and fills its lists.
void add_readings() {
  static const bool added = [] {
    for (const int sense : {-1, 1})
      orvex::db::survey_database().database.Execute(
          "INSERT INTO [Readings Data Table] (Owner, ReadingSense) VALUES (1, ?)",
          {kestrine::dao::Value(sense)});
    return true;
  }();
  (void)added;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvex::output;
  const orvex::fuzz::Choice c = orvex::fuzz::split_choice(data, size);
  if (c.data == nullptr) return 0;
  orvex::fuzz::start_input();
  orvex::fuzz::open_survey();
  add_readings();
  reset_output_window_state();
  const std::string path = orvex::fuzz::write_input("definitions.inp", c.data, c.size);
  orvex::output::testing::UnshownOutputTree tree;
  OutputWindow window;
  window.load(tree, nullptr);
  read_inversion_definition_file(path, window, static_cast<int16_t>(c.pick % 6));
  return 0;
}
