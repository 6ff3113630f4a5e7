// Any file as a time-window file through the time-window menu: as the file the user
// chooses for "Read" (first byte even) or as the default file TimeWindows.dat of the
// install folder for "Load defaults"; its sets stored by name in the open survey's
// [Output Time Windows], which each input finds empty.
#include "reader_fuzz.h"

#include "support/fuzz_services.h"

#include "db/survey_database.h"
#include "mainwin/database/window_set_menu.h"
#include "processing/window_sets/window_file.h"

#include "dao/dao.h"

#include <cstddef>
#include <cstdint>
#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const orvex::fuzz::Choice c = orvex::fuzz::split_choice(data, size);
  if (c.data == nullptr) return 0;
  orvex::fuzz::start_input();
  orvex::fuzz::open_survey();
  orvex::db::SurveyDatabase& survey = orvex::db::survey_database();
  survey.database.Execute("DELETE FROM [Output Time Windows]");
  survey.time_windows.rs.Requery();
  if (c.pick & 1) {
    std::ofstream(orvex::processing::default_window_file_path(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(c.data), static_cast<std::streamsize>(c.size));
    orvex::mainwin::menu_time_windows(2);
  } else {
    kestrine::fuzz::chosen_file_dialogs().chosen =
        orvex::fuzz::write_input("windows.dat", c.data, c.size);
    orvex::mainwin::menu_time_windows(3);
  }
  return 0;
}
