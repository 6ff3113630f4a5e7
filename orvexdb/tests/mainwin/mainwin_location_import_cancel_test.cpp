// The four location imports of the main window when the user cancels the file dialog:
// each asks with its own dialog, changes nothing, says nothing and comes back to the
// folder it started in, whatever folder the dialog moved to.
#include "drillhole_import_test_support.h"

#include "mainwin/drillholes/csem_electrode_import.h"
#include "mainwin/drillholes/downhole_electrode_import.h"
#include "mainwin/drillholes/drillhole_collar_import.h"
#include "mainwin/drillholes/tomography_import.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace orvex::mainwin::testing {
namespace {

class LocationImportCancelTest : public DrillholeImportTest {};

TEST_F(LocationImportCancelTest, EachCommandLeavesEverythingAsItWas) {
  struct Case {
    void (*run)();
    const char* title;
    bool save;
    const char* first_filter;
  };
  const Case cases[] = {
      {menu_import_drillhole_collars, "Select Drillhole Collar File", true, "*.dat;*.csv"},
      {menu_import_downhole_electrodes, "Select Downhole Electrode Location File", true,
       "*.dat;*.csv"},
      {import_mpt_tomography_file, "Select MPT tomography File", false, "*.dat;*.data"},
      {import_csem_electrode_file, "Select CSEM Electrode Location File", true, "*.loc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    const std::filesystem::path before = start_elsewhere();
    dialogs_->requests.clear();
    dialogs_->answer(std::nullopt);
    c.run();
    ASSERT_EQ(dialogs_->requests.size(), 1u);
    const kestrine::desktop::FileDialogRequest& r = dialogs_->requests[0];
    EXPECT_EQ(r.title, c.title);
    EXPECT_EQ(r.save, c.save);
    ASSERT_FALSE(r.filters.empty());
    EXPECT_EQ(r.filters[0].pattern, c.first_filter);
    EXPECT_EQ(r.selected_filter, 0);
    EXPECT_EQ(std::filesystem::current_path(), before);
  }
  EXPECT_TRUE(shown().empty());
  EXPECT_TRUE(audit_rows().empty());
  EXPECT_FALSE(file_has_table("Drillhole Collars"));
  EXPECT_FALSE(file_has_table("CSEM Electrode Locations"));
}

}  // namespace
}  // namespace orvex::mainwin::testing
