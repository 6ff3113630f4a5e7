// The import window's choices the readers use are the ones the window held when Import
// was pressed: a control changed while the run goes on (here by the node chooser the
// run shows between the file's scan and its import) does not change what is stored.
#include "../support/real_import_test_support.h"

#include "paths/path_names.h"
#include "processing/processing_state.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace orvex::import::testing {
namespace {

class ImportChoicesAtPressTest : public RealImportTest {
 protected:
  using Stations = std::vector<std::array<double, 4>>;

  // Imports the file afresh with the window's choice at the press; `flip` changes the
  // window's control once the run has started, when the node chooser shows. The
  // stations stored, in reading order.
  Stations import_with(const std::string& name, bool& control, bool at_press, bool flip) {
    db().Execute("DELETE FROM [Readings Data Table]");
    db().Execute("DELETE FROM [Survey Data Files]");
    prompt_->clear();
    control = at_press;
    processing::processing_state().node_selection.show_dialog = [&control, flip] {
      if (flip) control = !control;
      util::util_state().dialog_cancelled = 0;
    };
    const auto answers = std::make_shared<LineNameAnswers>(prompt_, false);
    kestrine::prompt::install_prompt(answers);
    import_own_files({name});
    kestrine::prompt::install_prompt(prompt_);
    Stations stored;
    auto rs =
        db().OpenRecordset("SELECT C1, C2, P1, P2 FROM [Readings Data Table] ORDER BY ReadingID");
    for (; !rs.IsEOF(); rs.MoveNext())
      stored.push_back({rs.Fields(0).value().as_double(), rs.Fields(1).value().as_double(),
                        rs.Fields(2).value().as_double(), rs.Fields(3).value().as_double()});
    return stored;
  }
};

TEST_F(ImportChoicesAtPressTest, AControlChangedDuringTheRunDoesNotChangeWhatIsStored) {
  const struct {
    const char* choice;
    const char* file;
    bool* control;
  } choices[] = {
      {"Swap Elrec coord order (ELREC binary reader)", "iris-prosys/small_data.bin",
       &import_window_state().controls.swap_elrec_coordinate_order},
  };
  for (const auto& c : choices) {
    const std::string name = kestrine::paths::file_name_of_path(c.file);
    write_copy(name, c.file);
    const Stations plain = import_with(name, *c.control, false, false);
    const Stations chosen = import_with(name, *c.control, true, false);
    ASSERT_FALSE(plain.empty()) << c.choice;
    ASSERT_NE(plain, chosen) << c.choice << ": the choice must matter to the file";
    for (const bool at_press : {false, true}) {
      SCOPED_TRACE(std::string(c.choice) + (at_press ? " ticked" : " clear") + " at the press");
      EXPECT_EQ(import_with(name, *c.control, at_press, true), at_press ? chosen : plain);
      EXPECT_EQ(*c.control, !at_press) << "the window keeps the change";
    }
  }
}

}  // namespace
}  // namespace orvex::import::testing
