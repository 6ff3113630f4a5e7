// "Drillhole Collars": the three layouts of a collar line, the hole numbers, and the
// command over a survey database (rows added and replaced, audit row, messages, folder).
#include "drillhole_import_test_support.h"

#include "mainwin/drillholes/drillhole_collar_import.h"
#include "mainwin/drillholes/drillhole_fields.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace orvex::mainwin::testing {
namespace {

struct CollarLineCase {
  const char* name;
  CollarLayout layout;
  const char* line;
  std::optional<CollarRow> expected;
};

CollarRow collar_row(const char* hole, double x, double y, float rl, double map_x, double map_y,
                     float eoh, float azimuth, float dip) {
  return CollarRow{hole, collar_hole_number(hole), x, y, rl, map_x, map_y, eoh, azimuth, dip};
}

TEST(DrillholeCollarLine, EachLayoutPlacesItsFields) {
  using L = CollarLayout;
  const CollarLineCase cases[] = {
      {"map_first_full", L::MapFirst, "H1, 5000, 7000, 300, 250, 100, 200",
       collar_row("H1", 100, 200, 300, 5000, 7000, 250, 0, 90)},
      {"plain_short", L::Plain, "H2, 100, 200", collar_row("H2", 100, 200, 0, 100, 200, 0, 0, 90)},
      {"plain_full", L::Plain, "H3 1 2 3 45 60 150", collar_row("H3", 1, 2, 3, 1, 2, 150, 45, 60)},
      {"plain_stops_at_text", L::Plain, "H3 1 2 3 x 60", collar_row("H3", 1, 2, 3, 1, 2, 0, 0, 90)},
      {"map_last_full", L::MapLast, "H5\t10\t20\t30\t40\t500\t600",
       collar_row("H5", 10, 20, 30, 500, 600, 40, 0, 90)},
      {"map_last_text_map_x", L::MapLast, "H4 10 20 30 40 x 600", std::nullopt},
      {"map_last_text_map_y", L::MapLast, "H4 10 20 30 40 500 y", std::nullopt},
      {"map_first_without_local", L::MapFirst, "H4 10 20 30 40", std::nullopt},
      {"map_first_without_local_y", L::MapFirst, "H4 10 20 30 40 50", std::nullopt},
      // A row that ends before its map columns lies on the map at its own X and Y.
      {"map_first_short", L::MapFirst, "H6 5000 7000 300",
       collar_row("H6", 5000, 7000, 300, 5000, 7000, 0, 0, 90)},
      {"map_last_rl_text", L::MapLast, "H7 10 20 top 40 500 600",
       collar_row("H7", 10, 20, 0, 10, 20, 0, 0, 90)},
      {"quoted_name", L::Plain, "\"DH 9\",1,2", collar_row("DH 9", 1, 2, 0, 1, 2, 0, 0, 90)},
      {"name_only", L::Plain, "H8", std::nullopt},
      {"x_text", L::Plain, "H8 abc 2", std::nullopt},
      {"x_last", L::Plain, "H8 1", std::nullopt},
      {"y_text", L::Plain, "H8 1 b", std::nullopt},
      {"blank", L::Plain, "   ", std::nullopt},
  };
  for (const CollarLineCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<CollarRow> row = parse_collar_line(c.line, c.layout);
    ASSERT_EQ(row.has_value(), c.expected.has_value());
    if (!row) continue;
    const CollarRow& e = *c.expected;
    EXPECT_EQ(row->HoleID, e.HoleID);
    EXPECT_EQ(row->HoleNumber, e.HoleNumber);
    EXPECT_EQ(row->X, e.X);
    EXPECT_EQ(row->Y, e.Y);
    EXPECT_EQ(row->RL, e.RL);
    EXPECT_EQ(row->MapX, e.MapX);
    EXPECT_EQ(row->MapY, e.MapY);
    EXPECT_EQ(row->EOH, e.EOH);
    EXPECT_EQ(row->Azimuth, e.Azimuth);
    EXPECT_EQ(row->Dip, e.Dip);
  }
}

TEST(DrillholeCollarLine, TheHeaderChoosesTheLayout) {
  EXPECT_EQ(collar_layout("Hole-ID,MapX,MapY,RL,EOH,X,Y"), CollarLayout::MapFirst);
  EXPECT_EQ(collar_layout("hole,x,y,rl,eoh,mapx,mapy"), CollarLayout::MapLast);
  EXPECT_EQ(collar_layout("HOLE X Y RL AZIMUTH DIP EOH"), CollarLayout::Plain);
}

TEST(DrillholeCollarLine, EachTableNumbersItsHolesByItsOwnRule) {
  struct Case {
    const char* hole;
    double collar, electrode;
  };
  for (const Case& c : {Case{"12A", 12, 12}, Case{"DH7", 0, 0}, Case{"105", 10, 105},
                        Case{"2.5X", 2, 2.5}, Case{"", 0, 0}}) {
    SCOPED_TRACE(c.hole);
    EXPECT_EQ(collar_hole_number(c.hole), c.collar);
    EXPECT_EQ(electrode_hole_number(c.hole), c.electrode);
  }
}

class DrillholeCollarImportTest : public DrillholeImportTest {
 protected:
  double collar_value(const std::string& hole, const std::string& column) {
    return value_where("Drillhole Collars", column, "HoleID = ?", {Value(hole)}).as_double();
  }
};

TEST_F(DrillholeCollarImportTest, StoresEachHoleOnceAndReplacesItsValues) {
  const std::filesystem::path before = start_elsewhere();
  const std::string file = choose_file("collars.csv",
                                       "HOLE-ID,MAPX,MAPY,RL,EOH,X,Y\r\n"
                                       "H1, 5000, 7000, 300, 250, 100, 200\r\n"
                                       "\r\n"
                                       "12A, 1, 2\r\n"
                                       "H1, 5100, 7100, 310, 260, 110, 210\r\n");
  menu_import_drillhole_collars();

  EXPECT_EQ(row_count("Drillhole Collars"), 2);
  struct Expect {
    const char* column;
    double h1, h12a;
  };
  for (const Expect& e :
       {Expect{"MapX", 5100, 1}, Expect{"MapY", 7100, 2}, Expect{"RL", 310, 0},
        Expect{"EOH", 260, 0}, Expect{"X", 110, 1}, Expect{"Y", 210, 2}, Expect{"Azimuth", 0, 0},
        Expect{"Dip", 90, 90}, Expect{"HoleNumber", 0, 12}}) {
    SCOPED_TRACE(e.column);
    EXPECT_EQ(collar_value("H1", e.column), e.h1);
    // The short row after a full one does not take that row's map position.
    EXPECT_EQ(collar_value("12A", e.column), e.h12a);
  }
  EXPECT_EQ(audit_rows(), (std::vector<std::pair<std::string, std::string>>{
                              {"Drillhole Collars", "Drillhole collars imported from: " + file}}));
  EXPECT_EQ(shown(), std::vector<std::string>{"Drillhole collar import complete"});
  EXPECT_EQ(std::filesystem::current_path(), before);
  ASSERT_EQ(dialogs_->requests.size(), 1u);
  EXPECT_EQ(dialogs_->requests[0].title, "Select Drillhole Collar File");
}

TEST_F(DrillholeCollarImportTest, AHeaderOnlyFileStillCompletes) {
  // The first line is never data, even when it looks like a collar.
  const std::string file = choose_file("header.dat", "H9 1 2 3\n");
  menu_import_drillhole_collars();
  EXPECT_EQ(row_count("Drillhole Collars"), 0);
  EXPECT_EQ(audit_rows(), (std::vector<std::pair<std::string, std::string>>{
                              {"Drillhole Collars", "Drillhole collars imported from: " + file}}));
  EXPECT_EQ(shown(), std::vector<std::string>{"Drillhole collar import complete"});
}

TEST_F(DrillholeCollarImportTest, CancelAndAMissingFileLeaveNothingBehind) {
  const std::filesystem::path before = start_elsewhere();
  dialogs_->answer(std::nullopt);
  menu_import_drillhole_collars();
  EXPECT_TRUE(shown().empty());
  EXPECT_EQ(std::filesystem::current_path(), before);

  dialogs_->answer(path("missing.dat"));
  menu_import_drillhole_collars();
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0].rfind("An error occurred while importing the drillhole collars: ", 0), 0u)
      << shown()[0];
  EXPECT_TRUE(audit_rows().empty());
  EXPECT_EQ(std::filesystem::current_path(), before);
}

}  // namespace
}  // namespace orvex::mainwin::testing
