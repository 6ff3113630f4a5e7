// The array type of an ELREC record: from its code when the import fixes none, else the
// fixed type, with the records of another array marked when the import ignores them.
#include "db/readings/reading_records_state.h"
#include "import/import_options.h"
#include "import/readers/elrec/elrec_record_common.h"

#include <gtest/gtest.h>

namespace orvex::import {
namespace {

TEST(ElrecArrayType, FromTheCodeOrTheFixedType) {
  const struct {
    const char* what;
    int32_t chosen, code;
    bool ignore_others, names_dipole_pole;
    int32_t survey_type;
    const char* name;
    bool other;
  } cases[] = {
      {"code 0 is dipole-dipole", 0, 0, true, false, 1, "Dipole-Dipole", false},
      {"code 1 pole-dipole", 0, 1, false, false, 2, "Pole-Dipole", false},
      {"code 2 pole-pole", 0, 2, false, false, 5, "Pole-Pole", false},
      {"code 3 gradient", 0, 3, false, false, 3, "Gradient Array", false},
      {"an unknown code reads as dipole-dipole", 0, 7, false, false, 1, "Dipole-Dipole", false},
      {"fixed type, its own code", 2, 1, true, false, 2, "Pole-Dipole", false},
      {"fixed type, another code, ignored", 2, 0, true, false, 2, "Pole-Dipole", true},
      {"fixed type, another code, kept", 2, 0, false, false, 2, "Pole-Dipole", false},
      {"RIP", 9, 0, true, false, 9, "RIP", true},
      {"dipole-pole where the record knows it", 8, 0, true, true, 8, "Dipole-Pole", false},
      {"dipole-pole where it does not", 8, 0, true, false, 8, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    reset_import_options();
    db::current_reading() = {};
    ImportOptions& o = import_options();
    o.import_survey_type = c.chosen;
    o.import_ignore_other_arrays = c.ignore_others ? -1 : 0;
    EXPECT_EQ(set_elrec_array_type(c.code, c.names_dipole_pole), c.other);
    EXPECT_EQ(db::current_reading().SurveyType, c.survey_type);
    EXPECT_EQ(db::current_reading().ArrayTypeName, c.name);
    EXPECT_EQ(o.import_array_name, c.name);
  }
  reset_import_options();
  db::current_reading() = {};
}

}  // namespace
}  // namespace orvex::import
