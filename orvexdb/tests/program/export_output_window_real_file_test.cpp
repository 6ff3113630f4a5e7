// The output window's load over a survey database filled by the program's own import of
// a real IRIS Prosys file, compared with the instrument software's text export of it.
#include "../support/real_import_test_support.h"

#include "export/output_window_state.h"
#include "export/window/output_window.h"
#include "util/numbers/entry_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <locale>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace orvex::output {
namespace {

// The window's tree without a widget, only counting nodes.
class RealFileOutputTree final : public OutputSurveyTree {
 public:
  void Clear() override { keys_.clear(); }
  int AddNode(int, int, const std::string& key, const std::string&) override {
    keys_.push_back(key);
    return static_cast<int>(keys_.size());
  }
  int GetKeyNode(const std::string& key) const override {
    for (size_t i = 0; i < keys_.size(); ++i)
      if (keys_[i] == key) return static_cast<int>(i + 1);
    return 0;
  }
  int NodeChildren(int) const override { return 0; }
  void setNodeChecked(int, bool) override {}
  void EnsureVisible(int) override {}
  int32_t NodeCount() const override { return static_cast<int32_t>(keys_.size()); }

 private:
  std::vector<std::string> keys_;
};

class OutputWindowRealFileTest : public import::testing::RealImportTest {};

// The receiver dipoles of the text export: |Spa.4 - Spa.3| of every line, as the list shows them.
std::set<double> exported_dipoles() {
  std::ifstream file(kestrine::testing::testdata("iris-prosys/ip_data_normal.txt"));
  std::string line;
  std::getline(file, line);
  std::set<double> dipoles;
  while (std::getline(file, line)) {
    std::vector<std::string> cells;
    std::stringstream row(line);
    for (std::string cell; std::getline(row, cell, '\t');) cells.push_back(cell);
    if (cells.size() < 5) continue;
    // The export writes '.' whatever the locale the tests run in.
    const std::optional<double> p1 = util::entry_number(cells[3]);
    const std::optional<double> p2 = util::entry_number(cells[4]);
    if (!p1 || !p2) continue;
    dipoles.insert(std::fabs(*p2 - *p1));
  }
  return dipoles;
}

TEST_F(OutputWindowRealFileTest, AnImportedIpSurveyFillsTheLists) {
  import_file("iris-prosys/ip_data_normal.bin");
  ASSERT_EQ(readings(), 1249);
  prompt_->clear();
  // The window's own EM upkeep runs over the imported readings (none of them TEM).
  OutputWindow window;
  RealFileOutputTree tree;
  window.load(tree, nullptr);
  EXPECT_TRUE(prompt_->texts().empty());
  EXPECT_EQ(window.load_step, 21);
  EXPECT_EQ(readings(), 1249);

  // One survey type, no TEM: its name alone.
  EXPECT_EQ(window.controls.array_type.items.size(), 1u);
  EXPECT_EQ(output_window_state().survey_type_count, 1);
  EXPECT_EQ(output_window_state().has_tem_data, 0);

  std::vector<std::string> dipoles{"All Dipoles"};
  for (const double d : exported_dipoles()) {
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << d;
    dipoles.push_back(text.str());
  }
  EXPECT_EQ(window.controls.dipoles.texts(), dipoles);

  // Every reading uses the one window set of the file: marked, chosen and listed.
  ASSERT_EQ(output_window_state().used_window_set_count, 1);
  ASSERT_GE(window.controls.time_windows.index, 0);
  EXPECT_EQ(window.controls.time_windows.text().front(), '*');
  EXPECT_EQ(window.controls.output_time_windows.items.size(), 2u);
  EXPECT_EQ(window.controls.time_windows.text().substr(1),
            window.controls.output_time_windows.items[1].text);
  EXPECT_FALSE(window.controls.mx_start.empty());
  EXPECT_EQ(processing::current_window_set().NumWindows, 20);
  EXPECT_GT(tree.NodeCount(), 0);
}

}  // namespace
}  // namespace orvex::output
