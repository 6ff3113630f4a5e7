// The end message of every export family adds up to the readings chosen: a survey
// imported through the program's own import, a line of it with readings set off and a
// line of another array type, pressed through the output window for each writer.
#include "../support/real_import_test_support.h"
#include "../support/scripted_file_dialogs.h"
#include "../support/output_window_press.h"

#include "db/survey_database.h"
#include "export/output_format_code.h"
#include "export/output_window_state.h"
#include "export/window/output_data_command.h"
#include "export/window/output_window.h"
#include "import/driver/import_file_types.h"

#include "base/number_format.h"
#include "desktop/desktop.h"
#include "prompt/scripted_prompt.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace orvex::import::testing {
namespace {

namespace fs = std::filesystem;

// A Res2dinv general-array file of resistances: `count` data of four electrodes 5 m
// apart, of the sub-array given (3 dipole-dipole, 7 Schlumberger).
std::string res2dinv_lines_file(int sub_array, int count) {
  std::string text = "line\n5.0\n11\n" + std::to_string(sub_array) +
                     "\nType of measurement (0=app. resistivity,1=resistance)\n1\n" +
                     std::to_string(count) + "\n2\n0\n";
  for (int i = 0; i < count; ++i) {
    const int x = 5 * i;
    // Schlumberger C1 P1 P2 C2 at x, x+5, x+10, x+15; dipole-dipole C2 C1 P1 P2.
    const std::array<int, 4> at = sub_array == 7 ? std::array<int, 4>{x, x + 15, x + 5, x + 10}
                                                 : std::array<int, 4>{x + 5, x, x + 10, x + 15};
    text += "4";
    for (int e : at) text += " " + std::to_string(e) + " 0";
    text += " " + kestrine::base::fixed_text(0.5 + i, 3) + "\n";
  }
  return text + "0\n0\n0\n0\n";
}

// The figures of an end message: the readings chosen and taken, and each reading count
// it gives under a reason, left out of the selection or of the files.
struct EndFigures {
  int chosen = -1, taken = -1;
  std::map<std::string, int> readings;  // by reason
};

EndFigures figures_of(const std::string& message) {
  EndFigures f;
  std::istringstream in(message);
  for (std::string line; std::getline(in, line);) {
    int a = 0, b = 0;
    if (std::sscanf(line.c_str(), "Of the %d reading%*[s] chosen, %d gave", &a, &b) == 2 ||
        std::sscanf(line.c_str(), "Of the %d reading chosen, %d gave", &a, &b) == 2) {
      f.chosen = a, f.taken = b;
      continue;
    }
    int n = 0;
    const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), n);
    if (ec != std::errc()) continue;
    const std::string rest = line.substr(static_cast<std::size_t>(end - line.data()));
    for (const char* word : {" readings ", " reading "})
      if (rest.starts_with(word)) f.readings[rest.substr(std::string(word).size())] += n;
  }
  return f;
}

class ExportEndMessageCountsTest : public RealImportTest {
 protected:
  void SetUp() override {
    RealImportTest::SetUp();
    previous_dialogs_ = kestrine::desktop::install_file_dialogs(dialogs_);
  }
  void TearDown() override {
    kestrine::desktop::install_file_dialogs(previous_dialogs_);
    RealImportTest::TearDown();
  }

  // The last message of one press of "Output Data" in the format, for all lines into line
  // folders, the array type "Dipole-Dipole", "Resistivity Only".
  std::string press(output::OutputFormatCode code, const std::string& minimum_nlevel = {}) {
    const fs::path folder = fs::path(path("out")) / std::to_string(output::code_number(code));
    const std::vector<std::string> texts = orvex::testing::press_output_data(
        code, folder, *dialogs_, prompt_, [&minimum_nlevel](output::OutputWindow& window) {
          output::OutputWindowControls& c = window.controls;
          for (std::size_t i = 0; i < c.array_type.items.size(); ++i)
            if (c.array_type.items[i].text == "Dipole-Dipole")
              window.select(c.array_type, static_cast<int32_t>(i));
          c.command.output_line_to_directory = 1;
          // The survey holds resistances alone.
          window.select(c.output_data, 1);
          c.command.minimum_nlevel = minimum_nlevel;
        });
    return texts.empty() ? std::string() : texts.back();
  }

  std::shared_ptr<kestrine::testing::ScriptedFileDialogs> dialogs_ =
      std::make_shared<kestrine::testing::ScriptedFileDialogs>();

 private:
  std::shared_ptr<kestrine::desktop::FileDialogs> previous_dialogs_;
};

TEST_F(ExportEndMessageCountsTest, EveryFamilyCountsTheReadingsItLeavesOut) {
  // Line 0N: eight dipole-dipole readings, two of them set off;
  // line 100N: six read from a Res2dinv file as Schlumberger readings.
  import_inversion_file(kFileTypeRes2dinv, "dd.dat", res2dinv_lines_file(3, 8), "0N");
  import_inversion_file(kFileTypeRes2dinv, "schl.dat", res2dinv_lines_file(7, 6), "100N");
  ASSERT_EQ(readings(), 14);
  db().Execute("UPDATE [Survey Structure] SET UseData = -1, UseRes = -1, UseIP = -1");
  // The first two readings of the dipole-dipole line, imported first.
  db().Execute(
      "UPDATE [Readings Data Table] SET UseReading = 0 WHERE ReadingID <= (SELECT MIN(ReadingID) "
      "FROM [Readings Data Table]) + 1");
  ASSERT_EQ(db().OpenRecordset("SELECT COUNT(*) FROM [Readings Data Table] WHERE UseReading = 0")
                .Fields(0)
                .value()
                .as_long(),
            2);
  using Code = output::OutputFormatCode;
  const struct {
    const char* name;
    Code code;
    const char* done;
  } writers[] = {
      {"Res2dinv", Code::Res2dinv, "Data output complete"},
      {"UBC 2-D", Code::UbcIp2d, "Data output complete"},
      {"Geosoft/AMIRA", Code::GeosoftAmira, "Data output complete"},
      {"Zonge AVG", Code::Zonge, "Data output complete"},
      {"GPX", Code::Gpx, "Data output complete"},
      {"Res3dinv", Code::Res3dinv, "Processing complete"},
  };
  for (const auto& w : writers) {
    SCOPED_TRACE(w.name);
    const std::string message = press(w.code);
    EXPECT_TRUE(message.starts_with(w.done)) << message;
    const EndFigures f = figures_of(message);
    EXPECT_EQ(f.chosen, 14) << message;
    int left_out = 0;
    for (const auto& [reason, n] : f.readings) left_out += n;
    EXPECT_EQ(f.taken + left_out, f.chosen) << message;
    EXPECT_EQ(f.readings.count("not in use") ? f.readings.at("not in use") : 0, 2) << message;
    EXPECT_EQ(
        f.readings.count("of another array type") ? f.readings.at("of another array type") : 0, 6)
        << message;
  }
  // A minimum N-level the Schlumberger line does not reach, nor half the dipole-dipole
  // line (the two readings set off among them): the Schlumberger readings are still
  // counted as of another array type, the others under the limit, each reading once.
  db().Execute(
      "UPDATE [Readings Data Table] SET NLevel = 2 WHERE RxLine = '0N' AND ReadingID > (SELECT "
      "MIN(ReadingID) FROM [Readings Data Table]) + 3");
  for (const auto& w : writers) {
    SCOPED_TRACE(std::string(w.name) + ", minimum N-level 2");
    const std::string message = press(w.code, "2");
    const EndFigures f = figures_of(message);
    EXPECT_EQ(f.chosen, 14) << message;
    EXPECT_EQ(f.taken, 4) << message;
    EXPECT_EQ(f.readings, (std::map<std::string, int>{{"of another array type", 6},
                                                      {"outside the N-level limits", 4}}))
        << message;
  }
}

}  // namespace
}  // namespace orvex::import::testing
