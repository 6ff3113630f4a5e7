// The import window's choices the readers use are the ones the window held when Import
// was pressed: a control changed while the run goes on (here by the node chooser the
// run shows between the file's scan and its import) does not change what is stored.
#include "../support/elrec_binary_test_support.h"
#include "../support/real_import_test_support.h"

#include "processing/processing_state.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace orvex::import::testing {
namespace {

// The test's prompt, with the question for a name of windows the survey does not hold
// answered; every other text and question goes to the prompt it wraps.
class WindowSetNames : public LineNameAnswers {
 public:
  using LineNameAnswers::LineNameAnswers;
  std::optional<std::string> input_box(std::string_view text, std::string_view title,
                                       std::string_view default_value) override {
    if (text.starts_with("Data with time windows which do not match"))
      return "Windows " + std::to_string(++named_);
    return LineNameAnswers::input_box(text, title, default_value);
  }

 private:
  int named_ = 0;
};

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
    const auto answers = std::make_shared<WindowSetNames>(prompt_, false);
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

// Prosys records whose second four coordinates give stations and lines as the first
// four do: read swapped or not, every reading is stored.
std::string prosys_records_both_ways() {
  std::vector<ProsysRecord> records(3);
  for (std::size_t k = 0; k < records.size(); ++k) {
    const float d = static_cast<float>(k);
    records[k].coordinates = {10 + d, 20 + d, 30 + d, 40 + d, 1 + d, 2 + d, 3 + d, 4 + d};
  }
  return prosys_file(records);
}

TEST_F(ImportChoicesAtPressTest, AControlChangedDuringTheRunDoesNotChangeWhatIsStored) {
  const struct {
    const char* choice;
    const char* file;
    std::string testdata;  // the file's copy, or
    std::string bytes;     // its bytes
    bool* control;
    std::size_t chosen_readings;  // stored with the choice made
  } choices[] = {
      {"Swap Elrec coord order, a Prosys file",
       "small_data.bin",
       "iris-prosys/small_data.bin",
       {},
       &import_window_state().controls.swap_elrec_coordinate_order,
       // Swapped, none of its readings is stored.
       0},
      {"Swap Elrec coord order, Prosys records",
       "records.bin",
       {},
       prosys_records_both_ways(),
       &import_window_state().controls.swap_elrec_coordinate_order,
       3},
  };
  for (const auto& c : choices) {
    if (c.testdata.empty())
      write_file(c.file, c.bytes);
    else
      write_copy(c.file, c.testdata);
    const Stations plain = import_with(c.file, *c.control, false, false);
    const Stations chosen = import_with(c.file, *c.control, true, false);
    ASSERT_FALSE(plain.empty()) << c.choice;
    ASSERT_NE(plain, chosen) << c.choice << ": the choice must matter to the file";
    ASSERT_EQ(chosen.size(), c.chosen_readings) << c.choice;
    for (const bool at_press : {false, true}) {
      SCOPED_TRACE(std::string(c.choice) + (at_press ? ", ticked" : ", clear") + " at the press");
      EXPECT_EQ(import_with(c.file, *c.control, at_press, true), at_press ? chosen : plain);
      EXPECT_EQ(*c.control, !at_press) << "the window keeps the change";
    }
  }
}

}  // namespace
}  // namespace orvex::import::testing
