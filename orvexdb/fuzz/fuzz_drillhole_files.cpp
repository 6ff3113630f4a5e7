// Any file as a drillhole file of the "Import Data" menu, chosen in its open dialog: the
// first byte picks the command, "Drillhole Collars", "Downhole Electrodes" or the CSEM
// electrode location file. Each reads the file into its table of the run's survey and
// writes its audit row; the downhole electrodes also reach the stored readings of their
// holes. Each input finds the tables empty of what an earlier one stored.
#include "reader_fuzz.h"

#include "support/fuzz_services.h"

#include "db/survey_database.h"
#include "mainwin/drillholes/csem_electrode_import.h"
#include "mainwin/drillholes/downhole_electrode_import.h"
#include "mainwin/drillholes/drillhole_collar_import.h"

#include "dao/dao.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orvex::fuzz::start_input();
  orvex::fuzz::open_survey();
  orvex::db::SurveyDatabase& survey = orvex::db::survey_database();
  for (const char* table :
       {"Drillhole Collars", "Drillhole Electrodes", "CSEM Electrode Locations"}) {
    try {
      survey.database.Execute(std::string("DELETE FROM [") + table + "]");
    } catch (const std::exception&) {
      // Not made yet: the first import of its kind makes it.
    }
  }
  const orvex::fuzz::Choice c = orvex::fuzz::split_choice(data, size);
  switch (c.pick % 3) {
    case 0:
      kestrine::fuzz::chosen_file_dialogs().chosen =
          orvex::fuzz::write_input("collars.csv", c.data, c.size);
      orvex::mainwin::menu_import_drillhole_collars();
      break;
    case 1:
      kestrine::fuzz::chosen_file_dialogs().chosen =
          orvex::fuzz::write_input("electrodes.csv", c.data, c.size);
      orvex::mainwin::menu_import_downhole_electrodes();
      break;
    default:
      kestrine::fuzz::chosen_file_dialogs().chosen =
          orvex::fuzz::write_input("electrodes.loc", c.data, c.size);
      orvex::mainwin::import_csem_electrode_file();
      break;
  }
  return 0;
}
