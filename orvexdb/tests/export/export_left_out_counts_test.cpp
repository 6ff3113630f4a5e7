// Every writer's end message accounts for each reading chosen exactly once: it gave a
// datum that was written (whole or with a value written as missing), or it is counted
// left out under one reason; never both, never neither. A line of clean readings and one
// frequency-domain reading is pressed through each writer with one reading more
// that meets one rule (not in use, resistivity off, no resistivity, ...); what the
// message says beyond the clean press is that one reading's.
#include "../support/scripted_file_dialogs.h"
#include "exchange_test_support.h"
#include "press_options_test_support.h"

#include "export/exchange/exchange_formats.h"
#include "export/output_format_code.h"
#include "export/output_window_state.h"
#include "export/output_writer_hooks.h"
#include "export/output_writer_table.h"
#include "export/twod/section_geometry.h"
#include "export/window/output_data_command.h"

#include "base/number_format.h"
#include "base/plain_numbers.h"
#include "db/survey_recordsets.h"
#include "dbmaint/optional_tables.h"
#include "desktop/desktop.h"
#include "util/util_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace orvex::output {
namespace {

namespace fs = std::filesystem;
using Code = OutputFormatCode;
using exchange_testing::ExchangeColumns;
using kestrine::dao::Value;

// One count of an end message: its heading, the kind of item ("reading", "datum", "DC
// datum", "IP datum") and the reason.
using CountKey = std::tuple<std::string, std::string, std::string>;

struct EndCounts {
  std::optional<int> chosen, taken, data;  // "Of the N readings chosen, K gave D data."
  std::map<CountKey, int> counts;
};

std::optional<int> leading_number(const std::string& text) {
  const std::optional<double> v = kestrine::base::read_plain_number(text);
  if (!v) return std::nullopt;
  return static_cast<int>(*v);
}

// The counts of an end message as the user reads them.
EndCounts end_counts(const std::string& message) {
  EndCounts c;
  std::istringstream in(message);
  std::string heading;
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    if (line.rfind("Of the ", 0) == 0) {
      std::istringstream words(line.substr(7));
      std::string chosen, readings, chosen_word, taken, gave, data;
      words >> chosen >> readings >> chosen_word >> taken >> gave >> data;
      c.chosen = leading_number(chosen);
      c.taken = leading_number(taken);
      c.data = leading_number(data);
      continue;
    }
    if (line.back() == ':') {
      heading = line.substr(0, line.size() - 1);
      // One heading for one file or several: the counts are the same.
      if (heading == "Left out of the files") heading = "Left out of the file";
      continue;
    }
    if (heading.empty()) continue;
    std::istringstream words(line);
    std::string number, item;
    words >> number >> item;
    const std::optional<int> n = leading_number(number);
    if (!n) continue;
    if (item == "DC" || item == "IP") {
      std::string noun;
      words >> noun;
      item += " datum";
    } else {
      item = item == "readings" || item == "reading" ? "reading" : "datum";
    }
    std::string reason;
    std::getline(words >> std::ws, reason);
    c.counts[{heading, item, reason}] += *n;
  }
  return c;
}

// The counts of `with` beyond those of `base`, by what they count.
struct ExtraCounts {
  int readings = 0;     // readings left out, of the selection or of the files
  int data = 0;         // whole data left out of the files
  int dc_left_out = 0;  // DC values left out of their files
  int ip_left_out = 0;  // IP values left out of their files
  int res_missing = 0;  // resistivities written as missing
  int ip_missing = 0;   // IP values written as missing
  int all() const { return readings + data + dc_left_out + ip_left_out + res_missing + ip_missing; }
};

ExtraCounts extra_counts(const EndCounts& base, const EndCounts& with) {
  ExtraCounts e;
  for (const auto& [key, n] : with.counts) {
    const auto at = base.counts.find(key);
    const int more = n - (at == base.counts.end() ? 0 : at->second);
    const auto& [heading, item, reason] = key;
    const bool missing = heading == "Written as missing";
    if (item == "reading") {
      e.readings += more;
    } else if (item == "DC datum") {
      e.dc_left_out += more;
    } else if (item == "IP datum") {
      (missing ? e.ip_missing : e.ip_left_out) += more;
    } else {
      (missing ? e.res_missing : e.data) += more;
    }
  }
  return e;
}

// A writer as the window presses it for one line, from its record alone: a writer added
// to the table is pressed here with no line of its own.
struct PressedWriter {
  Code code;
  std::string name;         // the format list's item
  std::string file;         // the answer to the file name box
  int32_t survey_type = 1;  // of the line's readings (and the array type chosen)
  // The writer's sections lie between two drillholes: the readings are crosshole ones.
  bool crosshole = false;
};

// The survey types a line may hold here: dipole-dipole, else CSEM (the E3D CSEM files
// take CSEM readings alone).
constexpr int32_t kLineSurveyTypes[] = {1, 10};

// How the record's writer is pressed. A format that refuses a survey without drillhole
// collars writes crosshole sections; an exchange format writes the first survey type it
// takes.
PressedWriter pressed_writer(const OutputWriter& record) {
  PressedWriter w{record.code, std::string(record.name), "line." + std::string(record.extension)};
  w.crosshole = record.survey_refusal != nullptr && !record.survey_refusal().empty();
  if (const ExchangeFormat* format = find_exchange_format(exchange_writer_table(), record.code))
    for (const int32_t type : kLineSurveyTypes)
      if (exchange_format_refusal(*format, type, 3).empty()) {
        w.survey_type = type;
        break;
      }
  return w;
}

// The reading each case adds, as its columns differ from a clean one's.
struct RuleCase {
  const char* rule;
  ExchangeColumns columns;
};

const RuleCase kRules[] = {
    {"clean", {}},
    {"not in use", {{"UseReading", Value(false)}}},
    {"resistivity off", {{"UseRes", Value(false)}}},
    {"IP off", {{"UseIP", Value(false)}}},
    {"resistivity and IP off", {{"UseRes", Value(false)}, {"UseIP", Value(false)}}},
    {"no resistivity", {{"ApparentResistivity", Value(-9999.0)}}},
    {"no resistivity, IP off", {{"ApparentResistivity", Value(-9999.0)}, {"UseIP", Value(false)}}},
    {"no voltage", {{"PrimaryVoltage", Value(-9999.0)}}},
    {"no resistivity nor voltage",
     {{"ApparentResistivity", Value(-9999.0)}, {"PrimaryVoltage", Value(-9999.0)}}},
    {"no current", {{"TransmitterCurrent", Value(0.0)}}},
    {"another array type", {{"SurveyType", Value(3)}}},
};

// The fewest bytes a datum adds to a writer's files: a line of a few numbers, or a record.
constexpr std::uintmax_t kLeastDatumBytes = 12;

class LeftOutCountsTest : public exchange_testing::ExchangeTest {
 protected:
  void SetUp() override {
    ExchangeTest::SetUp();
    exchange_testing::no_op_section_grid_hooks();
    // The 3-D writers' mesh: the editor "shown" fills one cell a side.
    output_writer_hooks().show_mesh_editor = [] {
      for (MeshAxisDefinition& axis : output_window_state().mesh_axes)
        axis.cell_widths = {10}, axis.node_positions = {0, 10};
      util::util_state().dialog_cancelled = 0;
    };
    previous_dialogs_ = kestrine::desktop::install_file_dialogs(dialogs_);
  }
  void TearDown() override {
    kestrine::desktop::install_file_dialogs(previous_dialogs_);
    reset_section_grid_hooks();
    ExchangeTest::TearDown();
  }

  // The line 100N: clean readings at 0, 50 and 100 m, a frequency-domain one at 150 m
  // (every writer's selection leaves it out, so the message adds up the readings), and
  // the case's reading at 200 m, all of the writer's survey type. For a crosshole writer
  // they lie between the holes 1 and 2 instead, each 5 m deeper than the one before.
  void fill_line(const PressedWriter& w, const ExchangeColumns* rule) {
    db().Execute("DELETE FROM [Readings Data Table]");
    if (w.crosshole) collars();
    const ExchangeColumns kind{{"SurveyType", Value(w.survey_type)}, {"Component", Value("Ex")}};
    int32_t placed = 0;
    const auto add = [&](ExchangeColumns columns) {
      const double c1 = 50.0 * placed;
      if (w.crosshole) {
        const char* names[] = {"C1", "C2", "P1", "P2"};
        const double depths[] = {10.0 + 5 * placed, 20.0 + 5 * placed, 10.0 + 5 * placed,
                                 20.0 + 5 * placed};
        for (std::size_t i = 0; i < 4; ++i) {
          const std::string n = names[i];
          columns[n] = columns[n + "Depth"] = Value(depths[i]);
          columns[n + "X"] = Value(i < 2 ? 0.0 : 95.0);
          columns[n + "Y"] = Value(0.0);
          columns[n + "Z"] = Value(100.0 - depths[i]);
        }
        columns["Tx2Line"] = Value("1");
        columns["Rx2Line"] = Value("2");
      }
      ++placed;
      if (w.crosshole) return reading("2", "1", c1, columns);
      return reading("100N", "100N", c1, columns);
    };
    for (int i = 0; i < 3; ++i) add(kind);
    ExchangeColumns other = kind;
    other["DataType"] = Value(2);
    add(other);
    if (rule == nullptr) return;
    ExchangeColumns special = kind;
    for (const auto& [name, value] : *rule) special[name] = value;
    add(special);
  }

  // The drillholes 1 and 2, 95 m apart.
  void collars() {
    dbmaint::create_drillhole_collars_table();
    db().Execute("DELETE FROM [Drillhole Collars]");
    for (const auto& [number, x] : {std::pair{1, 0.0}, std::pair{2, 95.0}})
      db().Execute(
          "INSERT INTO [Drillhole Collars] (HoleID, HoleNumber, X, Y, RL) VALUES (?, ?, ?, 0, "
          "100)",
          {Value(kestrine::base::general_text(number, 15)), Value(number), Value(x)});
    db::open_table_recordset(survey(), survey().drillhole_collars,
                             "SELECT * FROM [Drillhole Collars]");
  }

  // "Output Data" of the line in the writer's format; its end message.
  std::string press(const PressedWriter& w) {
    window.controls.array_type = {{{"The line's", w.survey_type}}, 0};
    fs::remove_all(out);
    fs::create_directories(out);
    // The Res3dinv writer asks for its file in the save dialog.
    dialogs_->answers.clear();
    dialogs_->answer((out / w.file).string());
    const std::vector<std::string> said =
        w.crosshole ? press_pair(w.name, code_number(w.code), w.file)
                    : press_line(w.name, code_number(w.code), "100N", false, w.file);
    return said.empty() ? std::string("<nothing said>") : said.back();
  }

  // The bytes of every file the press left in the output folder.
  std::uintmax_t written_bytes() const {
    std::uintmax_t bytes = 0;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(out))
      if (e.is_regular_file()) bytes += e.file_size();
    return bytes;
  }

  // "Output Data" of the crosshole pair: receivers in hole 2, the transmitter in hole 1.
  std::vector<std::string> press_pair(const std::string& format, int32_t code,
                                      const std::string& file) {
    OutputWindowControls& c = window.controls;
    ready_for_press(1);
    c.command.output_format = {{{format, code}}, 0};
    c.line_number = {{{"All Lines", 0}, {" Rx: 2 Tx: 1", 0}}, 1};
    c.line_entries = {OutputLinePair{"2", 2, "1", 1}};
    prompt_->clear();
    prompt_->queue_input(file);
    output_data_command(window);
    return prompt_->texts();
  }

  std::shared_ptr<kestrine::testing::ScriptedFileDialogs> dialogs_ =
      std::make_shared<kestrine::testing::ScriptedFileDialogs>();
  std::shared_ptr<kestrine::desktop::FileDialogs> previous_dialogs_;
};

TEST_F(LeftOutCountsTest, EveryWriterCountsEachReadingOnce) {
  // Each writer as the fresh survey, without drillhole collars, shows it.
  std::vector<PressedWriter> writers;
  for (const OutputWriter* record : output_writers()) writers.push_back(pressed_writer(*record));
  for (const PressedWriter& w : writers) {
    const std::string& name = w.name;
    fill_line(w, nullptr);
    const std::string base_message = press(w);
    const std::uintmax_t base_bytes = written_bytes();
    SCOPED_TRACE(name + ", the clean line: " + base_message);
    ASSERT_NE(base_message.find("complete"), std::string::npos);
    const EndCounts base = end_counts(base_message);
    // The frequency-domain reading is left out of the selection: the message says how
    // the readings chosen add up.
    ASSERT_TRUE(base.chosen && base.taken && base.data);
    ASSERT_EQ(*base.chosen, 4);
    ASSERT_EQ(*base.taken, 3);

    for (const RuleCase& r : kRules) {
      fill_line(w, &r.columns);
      const std::string message = press(w);
      SCOPED_TRACE(name + ", " + r.rule + ": " + message);
      const EndCounts with = end_counts(message);
      // Nothing to write at all is said as such; the readings still add up.
      const bool nothing = message.rfind("There is no data to output", 0) == 0;
      ASSERT_TRUE(nothing || message.find("complete") != std::string::npos);
      ASSERT_TRUE(with.chosen && with.taken && with.data);
      EXPECT_EQ(*with.chosen, 5);
      const ExtraCounts extra = extra_counts(base, with);
      const int base_left_out = *base.chosen - *base.taken;
      // Every reading chosen gave data or is counted left out: none twice, none not at all.
      int left_out = 0;
      for (const auto& [key, n] : with.counts)
        if (std::get<1>(key) == "reading") left_out += n;
      EXPECT_EQ(*with.taken + left_out, *with.chosen);
      EXPECT_EQ(left_out - base_left_out, extra.readings);
      if (extra.readings > 0) {
        // Left out as a reading: under one reason, and nothing else said of it.
        EXPECT_EQ(extra.readings, 1);
        EXPECT_EQ(extra.all(), extra.readings);
        EXPECT_EQ(*with.taken, *base.taken);
        continue;
      }
      EXPECT_EQ(*with.taken, *base.taken + 1);
      EXPECT_EQ(*with.data, *base.data + 1);
      if (extra.data > 0) {
        // Its datum left out whole: once, and no value of it written as missing too.
        EXPECT_EQ(extra.data, 1);
        EXPECT_EQ(extra.all(), extra.data);
        continue;
      }
      // Each value of the datum left out of its file or written as missing, not both.
      EXPECT_LE(extra.dc_left_out + extra.res_missing, 1);
      EXPECT_LE(extra.ip_left_out + extra.ip_missing, 1);
      if (nothing) ADD_FAILURE() << "no file, yet the reading's datum is not counted left out";
      // A datum with a value not counted left out is in the files: they hold a line or
      // record more than the clean line's (a header's figures may change, not grow by a
      // line).
      if (extra.dc_left_out + extra.ip_left_out < 2) {
        EXPECT_GE(written_bytes(), base_bytes + kLeastDatumBytes)
            << "the reading's datum is counted neither left out nor written";
      }
    }
  }
}

// The rule the test stands on: a datum left out of the file is not written as missing
// too. Its message, read back, tells the two apart.
TEST(LeftOutCountsReading, TheEndMessageReadsBackByHeadingAndItem) {
  LeftOutTally t;
  t.chosen(5);
  t.left_out_of_selection(kLeftOtherArrayType, 1);
  t.taken(3, 3);
  t.left_out(LeftOutItems::Readings, kLeftWithoutCurrent);
  t.left_out(LeftOutItems::Data, kLeftNotInUse);
  t.left_out(LeftOutItems::DcData, kLeftResistivityOff);
  t.written_missing(LeftOutItems::Data, kLeftWithoutResistivity, 2);
  t.written_missing(LeftOutItems::IpData, kLeftWithoutChargeability);
  const EndCounts c = end_counts(t.text(true));
  EXPECT_EQ(c.chosen, 5);
  EXPECT_EQ(c.taken, 3);
  EXPECT_EQ(c.data, 3);
  const ExtraCounts e = extra_counts({}, c);
  EXPECT_EQ(e.readings, 2);
  EXPECT_EQ(e.data, 1);
  EXPECT_EQ(e.dc_left_out, 1);
  EXPECT_EQ(e.ip_left_out, 0);
  EXPECT_EQ(e.res_missing, 2);
  EXPECT_EQ(e.ip_missing, 1);
}

}  // namespace
}  // namespace orvex::output
