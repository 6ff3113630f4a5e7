// The import, output and deletion menu commands over a survey database: the window's
// dialogs and display steps recorded in call order, scripted file dialogs and prompts.
#pragma once

#include "drillhole_import_test_support.h"

#include "mainwin/import_menu/import_menu_services.h"

#include <string>
#include <vector>

namespace orvex::mainwin::testing {

class ImportMenuTest : public DrillholeImportTest {
 protected:
  void SetUp() override {
    DrillholeImportTest::SetUp();
    ImportMenuWindow& w = import_menu_window();
    w.show_import_window = [this] {
      calls_.push_back("import window");
      if (on_import_window_) on_import_window_();
    };
    w.show_output_window = [this] { calls_.push_back("output window"); };
    ImportMenuServices& s = services_;
    s.recalculate_whole_tree = [this](int16_t action) {
      calls_.push_back("recalculate " + std::to_string(action));
    };
    s.update_plot_points = [this] {
      calls_.push_back("plot points");
      return 0;
    };
    s.reset_database_display = [this](int32_t& status) {
      calls_.push_back("reset display");
      status = 0;
    };
    s.refresh_database_display = [this](bool update_grid) {
      calls_.push_back(update_grid ? "refresh display with grid" : "refresh display");
    };
    s.show_node = [this](int32_t node) { calls_.push_back("show node " + std::to_string(node)); };
  }

  // A reading of the survey type under the node.
  int32_t typed_reading(int32_t owner, int32_t survey_type) {
    const int32_t id = add_reading(owner, 1);
    db().Execute("UPDATE [Readings Data Table] SET SurveyType = ? WHERE ReadingID = ?",
                 {Value(survey_type), Value(id)});
    return id;
  }
  int32_t count_rows(const std::string& table, const std::string& where = "1 = 1") {
    auto rs = db().OpenRecordset("SELECT COUNT(*) AS N FROM [" + table + "] WHERE " + where);
    return rs.Fields("N").value().as_long();
  }

  // The program's own routines, with the recorded ones in their place.
  ImportMenuServices services_ = program_import_menu_services();
  std::vector<std::string> calls_;
  std::function<void()> on_import_window_;
};

}  // namespace orvex::mainwin::testing
