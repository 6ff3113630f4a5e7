// A survey database with drillhole collars and crosshole readings for the tests of the
// R2 and ResistivityImager2D writer: collars, readings between two holes, a run of the
// writer into a scratch output folder, the lines of a written file, and the section
// grid files it asked for (recorded here; the EM inversion's writer is not linked).
#pragma once

#include "twod_export_test_support.h"
#include "press_options_test_support.h"

#include "support/file_bytes.h"

#include "export/output_format_code.h"
#include "export/twod/r2/r2_section.h"
#include "export/twod/section_geometry.h"

#include "base/number_format.h"
#include "db/survey_recordsets.h"
#include "dbmaint/drillholes/drillhole_list.h"
#include "dbmaint/optional_tables.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace orvex::output::r2_testing {

using kestrine::dao::Value;
using twod_testing::TwoDColumns;

// One section grid file the writer asked for.
struct R2GridCall {
  LineSectionGeometry section;
  std::string title, grid_file, path;
};

class R2ExportTest : public twod_testing::TwoDExportTest {
 public:
  void SetUp() override {
    TwoDExportTest::SetUp();
    out_ = path("out");
    std::filesystem::create_directories(out_);
    test_options().x_rounding = 10;
    test_options().elevation_rounding = 5;
    test_options().format_code = code_number(OutputFormatCode::OndrelR2);
    SectionGridHooks& hooks = section_grid_hooks();
    hooks.set_line_section = [this](const LineSectionGeometry& s) { pending_.section = s; };
    hooks.name_section_grid = [this](const std::string& title, const std::string& grid) {
      pending_.title = title;
      pending_.grid_file = grid;
    };
    hooks.write_section_grid = [this](const std::string& p) {
      pending_.path = p;
      grids.push_back(pending_);
      std::ofstream(p) << pending_.title;
    };
  }
  void TearDown() override {
    reset_section_grid_hooks();
    TwoDExportTest::TearDown();
  }

  // The collars table with just these holes, named by their numbers ("1", "2", ...),
  // open.
  void collars(const std::vector<std::array<double, 3>>& holes) {
    dbmaint::create_drillhole_collars_table();
    db().Execute("DELETE FROM [Drillhole Collars]");
    for (const auto& [number, x, y] : holes)
      db().Execute(
          "INSERT INTO [Drillhole Collars] (HoleID, HoleNumber, X, Y, RL) VALUES (?, ?, ?, ?, 100)",
          {Value(kestrine::base::general_text(number, 15)), Value(number), Value(x), Value(y)});
    db::open_table_recordset(survey(), survey().drillhole_collars,
                             "SELECT * FROM [Drillhole Collars]");
  }

  // A reading with C1 and C2 in the transmitter hole and P1 and P2 in the receiver hole,
  // each station its depth down the hole; then the changes.
  int32_t hole_reading(const char* tx, const char* rx, std::array<double, 4> depths,
                       TwoDColumns changes = {}) {
    TwoDColumns columns{{"TxLine", Value(tx)},
                        {"Tx2Line", Value(tx)},
                        {"RxLine", Value(rx)},
                        {"Rx2Line", Value(rx)}};
    const char* names[] = {"C1", "C2", "P1", "P2"};
    for (std::size_t i = 0; i < 4; ++i)
      columns[names[i]] = columns[std::string(names[i]) + "Depth"] = Value(depths[i]);
    for (auto& [name, value] : changes) columns[name] = value;
    return reading(0, columns);
  }

  // The writer's run over every line; the messages it showed.
  std::vector<std::string> run(OutputFormatCode format = OutputFormatCode::OndrelR2,
                               const std::string& entry = "All Lines") {
    prompt_->clear();
    grids.clear();
    test_options().format_code = code_number(format);
    OutputRequest request;
    request.options = test_options();
    request.selection = test_choices();
    request.output_folder = out_;
    request.line_entry = entry;
    request.helpers = twod_testing::fixed_clock_helpers();
    status = output_ondrel(request);
    return prompt_->texts();
  }

  // The file's lines; every one must end in CR LF.
  static std::vector<std::string> lines_of(const std::filesystem::path& p) {
    std::string rest;
    std::vector<std::string> lines =
        kestrine::testing::crlf_lines(kestrine::testing::file_bytes(p), &rest);
    EXPECT_EQ(rest, "") << p << " has text after its last line end";
    return lines;
  }

  // The files the folder holds, by name.
  static std::vector<std::string> files_in(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    if (!std::filesystem::exists(folder)) return names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path out_;
  std::vector<R2GridCall> grids;
  OutputStatus status = OutputStatus::Stopped;

 private:
  R2GridCall pending_;
};

}  // namespace orvex::output::r2_testing
