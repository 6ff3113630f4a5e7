// An R2 crosshole export through the whole program: "R2.in" and "protocol.dat" read back
// by an independent reader of R2's input format (r2_input_reader.py, run with Python),
// and the two section grid files written by the EM inversion's writer through the
// program's hooks.
#include "../support/survey_db_test_support.h"
#include "../support/table_rows.h"
#include "../export/press_options_test_support.h"
#include "support/file_bytes.h"

#include "db/survey_recordsets.h"
#include "dbmaint/optional_tables.h"
#include "export/output_format_code.h"
#include "export/output_window_state.h"
#include "export/twod/twod_export_frame.h"
#include "export/twod/twod_export_state.h"
#include "program/program_hooks.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <locale>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace orvex::output {
namespace {

using kestrine::dao::Value;

std::vector<double> numbers_of(const std::string& line) {
  std::istringstream in(line);
  in.imbue(std::locale::classic());
  std::vector<double> values;
  for (double v; in >> v;) values.push_back(v);
  return values;
}

// The command's output and exit status.
std::pair<std::string, int> run_command(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return {out, -1};
  char buf[4096];
  for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  const int status = pclose(p);
  return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

class ProgramR2Export : public db::testing::SurveyDbTest {
 protected:
  void SetUp() override {
    SurveyDbTest::SetUp();
    install_program_hooks();
    dbmaint::create_drillhole_collars_table();
    // The second collar 95 m from the first, on a bearing of 36.87 degrees (3-4-5).
    for (const auto& [id, number, x, y] :
         {std::tuple{"1", 1.0, 1000.0, 2000.0}, std::tuple{"2", 2.0, 1057.0, 2076.0}})
      db().Execute(
          "INSERT INTO [Drillhole Collars] (HoleID, HoleNumber, X, Y, RL) VALUES (?, ?, ?, ?, 100)",
          {Value(id), Value(number), Value(x), Value(y)});
    db::open_table_recordset(survey(), survey().drillhole_collars,
                             "SELECT * FROM [Drillhole Collars]");
    reading({10, 20, 10, 40}, 12.345, 30);
    reading({10, 20, 20, 42}, -5, 400);

    SelectionChoices& w = test_choices();
    w.condition.current_data_type = 1;
    w.condition.current_survey_type = 1;
    w.mx_start = 15;
    w.mx_end = 25;
    OutputOptions& o = test_options();
    o.x_rounding = 10;
    o.elevation_rounding = 5;
    o.line_folders = 1;
    o.format_code = code_number(OutputFormatCode::OndrelR2);
    out_ = path("out");
    std::filesystem::create_directories(out_);
  }

  // C1 and C2 down hole 1, P1 and P2 down hole 2, each station its depth.
  void reading(std::array<double, 4> depths, double vp, double rho) {
    db::testing::TableColumns c{{"Owner", Value(1)},
                                {"DataType", Value(1)},
                                {"SurveyType", Value(1)},
                                {"ReadingSense", Value(1)},
                                {"UseReading", Value(true)},
                                {"UseRes", Value(true)},
                                {"UseIP", Value(false)},
                                {"TransmitterCurrent", Value(1000.0)},
                                {"PrimaryVoltage", Value(vp)},
                                {"ApparentResistivity", Value(rho)},
                                {"TxLine", Value("1")},
                                {"Tx2Line", Value("1")},
                                {"RxLine", Value("2")},
                                {"Rx2Line", Value("2")},
                                {"TxLineNumber", Value(1.0)},
                                {"RxLineNumber", Value(2.0)},
                                {"Tx2LineNumber", Value(-99999.0)},
                                {"RxDipole", Value(10.0)},
                                {"TxDipole", Value(10.0)}};
    const char* names[] = {"C1", "C2", "P1", "P2"};
    for (std::size_t i = 0; i < 4; ++i)
      c[names[i]] = c[std::string(names[i]) + "Depth"] = Value(depths[i]);
    db::testing::insert_table_row(db(), "Readings Data Table", c, "ReadingID");
  }

  std::filesystem::path out_;
};

TEST_F(ProgramR2Export, AnIndependentReaderReadsTheR2FilesAsR2Would) {
  if (run_command("command -v python3").first.empty()) GTEST_SKIP() << "python3 is not installed";
  OutputRequest request;
  request.options = test_options();
  request.selection = test_choices();
  request.output_folder = out_;
  request.line_entry = "All Lines";
  ASSERT_EQ(output_ondrel(request), OutputStatus::Written);
  const std::filesystem::path folder = out_ / "Crosshole_1_2";
  const std::filesystem::path reader = std::filesystem::path(KESTRINE_SOURCE_DIR) / "orvexdb" /
                                       "tests" / "program" / "r2_input_reader.py";
  const auto [text, status] =
      run_command("python3 '" + reader.string() + "' '" + (folder / "R2.in").string() + "' '" +
                  (folder / "protocol.dat").string() + "' 2>&1");
  ASSERT_EQ(status, 0) << text;
  // Electrodes at the mesh nodes of their holes (x 0 and the rounded separation 100) and
  // rounded depths; the measurements as current and potential electrodes with Vp / I.
  EXPECT_EQ(text,
            "mesh 27 x 17 nodes, 416 cells\n"
            "rho 1 to 1000\n"
            "topography 0\n"
            "electrode 1 at x 0 depth 10\n"
            "electrode 2 at x 0 depth 20\n"
            "electrode 3 at x 100 depth 10\n"
            "electrode 4 at x 100 depth 40\n"
            "electrode 5 at x 100 depth 20\n"
            "C 1 2 P 3 4 R 0.012345\n"
            "C 1 2 P 5 4 R -0.005\n");
}

TEST_F(ProgramR2Export, TheSectionGridFilesPlaceTheSectionBetweenTheCollars) {
  OutputRequest request;
  request.options = test_options();
  request.selection = test_choices();
  request.output_folder = out_;
  request.line_entry = "All Lines";
  ASSERT_EQ(output_ondrel(request), OutputStatus::Written);
  const std::filesystem::path folder = out_ / "Crosshole_1_2";
  struct Grid {
    const char* file;
    const char* title;
    const char* grid;
  };
  for (const Grid& g :
       {Grid{"Crosshole_1_2_Res.sct", "Inverted resistivity for Crosshole_1_2",
             "Crosshole_1_2_Res.grd"},
        Grid{"Crosshole_1_2_LogRes.sct", "Inverted log resistivity for Crosshole_1_2",
             "Crosshole_1_2_LogRes.grd"}}) {
    SCOPED_TRACE(g.file);
    const std::vector<std::string> lines =
        kestrine::testing::crlf_lines(kestrine::testing::file_bytes(folder / g.file));
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0].rfind("[Section Grid Specifications] Version 5.3", 0), 0u) << lines[0];
    EXPECT_EQ(numbers_of(lines[1]),
              (std::vector<double>{1, 1, -99999, -99999, -99999, -99999, 0, 0, 1, 2, 16777088}));
    EXPECT_EQ(lines[2], g.title);
    EXPECT_EQ(lines[3], (folder / g.grid).string());
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines[5], "");
    EXPECT_EQ(lines[6], " | ");
    // From 0 to the separation, at the first collar, on the bearing to the second, from
    // the collars down to the deepest electrode, vertical.
    const std::vector<double> placed = numbers_of(lines[7]);
    ASSERT_EQ(placed.size(), 11u) << lines[7];
    const std::vector<double> expected{0, 100, 1000, 2000, 36.8699, 0, -40, 0, 0, 1, 90};
    for (std::size_t i = 0; i < expected.size(); ++i)
      EXPECT_NEAR(placed[i], expected[i], 1e-3) << i;
    EXPECT_EQ(lines[8], "");
    EXPECT_EQ(numbers_of(lines[9]), (std::vector<double>{2, 1, 2, 3, 4, 1, 0, 0, 0, 0}));
  }
}

}  // namespace
}  // namespace orvex::output
