// The format code of input files from their extension and first lines, with the data
// type and window range each format fixes; Geosoft databases through a GX double.
#include "../support/util_test_support.h"
#include "detection_test_files.h"

#include "import/driver/file_type_detection.h"
#include "import/import_options.h"
#include "../support/reader_table_test_support.h"
#include "import/import_state.h"
#include "processing/processing_state.h"

#include "support/test_data.h"

#include "gx/gx_api.h"
#include "gx/gx_session.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace orvex::import {
namespace {

struct DetectionCase {
  const char* name;
  const char* file_name;
  std::string content;
  int32_t code;
  const char* data_type;  // "" when the detection leaves it alone
  int32_t windows;        // window range 1..windows and NumWindows; 0 when untouched
};

using testing::lines;
using testing::plain_lines;

class FileTypeDetectionTest : public util::testing::UtilTest,
                              public ::testing::WithParamInterface<DetectionCase> {
 protected:
  testing::ReaderTableScope table_;
};

TEST_P(FileTypeDetectionTest, DetectsCodeDataTypeAndWindows) {
  const DetectionCase& c = GetParam();
  // The generic rules alone: the ELREC test that comes first has its own tests, and a
  // "#" header would be an ELREC listing to it.
  testing::replace_elrec_format_test(nullptr);
  import_options().import_data_type_name = "unchanged";
  processing::current_window_set().NumWindows = 77;
  write_file(c.file_name, c.content);
  std::string file = path(c.file_name);
  int32_t code = 99;
  check_input_file_format(code, file);
  EXPECT_EQ(code, c.code);
  EXPECT_EQ(import_options().import_data_type_name,
            std::string(c.data_type).empty() ? "unchanged" : c.data_type);
  if (std::string(c.data_type) == "Frequency Domain") {
    EXPECT_EQ(import_options().import_data_type, 2);
  }
  if (std::string(c.data_type) == "Time Domain") {
    EXPECT_EQ(import_options().import_data_type, 1);
  }
  if (c.windows > 0) {
    EXPECT_EQ(import_state().window_range_first, 1);
    EXPECT_EQ(import_state().window_range_last, c.windows);
    EXPECT_EQ(processing::current_window_set().NumWindows, c.windows);
  } else {
    EXPECT_EQ(processing::current_window_set().NumWindows, 77);
  }
  EXPECT_TRUE(prompt_->texts().empty());
}

const std::string kGeoterrexBody = lines({"1234", "a", "b", "GEOTERREX TDIP", "c"});

INSTANTIATE_TEST_SUITE_P(
    Formats, FileTypeDetectionTest,
    ::testing::Values(
        DetectionCase{"gdd_extension", "x.GDD", "S C I N T R E X\nmore\n", 4, "Time Domain", 0},
        DetectionCase{"gdd_lower_case", "x.gdd", "", 4, "Time Domain", 0},
        DetectionCase{"esf_extension", "x.esf", "anything\n", 9, "Time Domain", 0},
        DetectionCase{"keyword_only_line", "a.txt", "\n\n  S C I N T R E X  \n", 0, "", 0},
        DetectionCase{"empty_file", "b.txt", "", 0, "", 0},
        DetectionCase{"scintrex", "c.txt", lines({"S C I N T R E X", "x"}), 3, "Time Domain", 0},
        DetectionCase{"geoterrex", "d.txt", lines({"GeoTerrex tdip", "x"}), 7, "Time Domain", 0},
        DetectionCase{"ip2_printer", "e.txt", lines({"ip - 2  v2.1   printer", "x"}), 6,
                      "Time Domain", 0},
        DetectionCase{"ip2_recall", "f.txt", lines({"data recall", "x"}), 6, "Time Domain", 0},
        DetectionCase{"hash_header_markers", "g.txt",
                      lines({"# header", "x", "M M M", "M M", "1 2 3", "4 5 6"}), 2, "Time Domain",
                      5},
        DetectionCase{"star_header_small_m_ignored", "g2.txt",
                      lines({"* header", "M m M", "1 2 3", "4 5 6"}), 2, "Time Domain", 2},
        DetectionCase{"marker_line_last", "h.txt", lines({"# header", "x", "M M"}), -1,
                      "Time Domain", 0},
        DetectionCase{"event_no", "i.txt", lines({"Event No  Line", "x"}), 4, "Time Domain", 0},
        DetectionCase{"event_no_lower", "j.txt", lines({"event no", "1", "2"}), -1, "", 0},
        DetectionCase{"zonge_avg", "k.txt", lines({"cr data from CRAVGW 1.2", "x"}), 8,
                      "Frequency Domain", 0},
        DetectionCase{"avg_data_file", "l.txt", lines({"\\ AVG DATA FILE", "x"}), 8,
                      "Frequency Domain", 0},
        DetectionCase{"tdavg", "m.txt", lines({"TDIP DATA FROM TDAVG", "x"}), 4, "Time Domain", 0},
        DetectionCase{"zonge_raw", "n.txt", "1234\n" + plain_lines(8), 5, "", 0},
        DetectionCase{"zonge_raw_short_file", "n2.txt", "12345\n" + plain_lines(3), 5, "", 0},
        DetectionCase{"number_then_line", "o.txt", lines({"1234", "LINE: 10", "x"}), 4, "", 0},
        DetectionCase{"plain_columns", "p.txt", "123456\n" + plain_lines(8), 1, "", 10},
        // A column file of a few readings: every row has a value for each name (a date
        // and time of day give a row more values than names).
        DetectionCase{"short_file_more_values_than_names", "q.txt", "a b c\n" + plain_lines(7), 1,
                      "", 10},
        DetectionCase{"short_column_file", "q2.txt", "a b c d\n" + plain_lines(1), 1, "", 10},
        DetectionCase{"short_csv_file", "q3.csv",
                      lines({"C1X,P1X,P2X,Rho", "0,10,20,115.5", "10,20,30,98.25"}), 1, "", 10},
        DetectionCase{"short_file_rows_not_lined_up", "q4.txt",
                      lines({"a b c d", "0 1.5 2.5 3.5", "1 1.5 2.5"}), -1, "", 0},
        DetectionCase{"short_file_rows_without_a_value_each", "q6.txt",
                      lines({"a b c d e", "0 1.5 2.5 3.5", "1 1.5 2.5 3.5"}), -1, "", 0},
        DetectionCase{"short_file_one_name", "q5.txt", lines({"notes", "1", "2"}), -1, "", 0},
        DetectionCase{"short_file_without_names", "q9.txt", lines({"1 2 3", "4 5 6"}), -1, "", 0},
        DetectionCase{"short_file_line_first", "q7.txt",
                      lines({"LINE 0N", "C1X P1X P2X Rho", "0 10 20 115.5"}), 1, "", 10},
        DetectionCase{"line_first_names_only", "q8.txt", lines({"LINE 0N", "C1X P1X P2X Rho"}), -1,
                      "", 0},
        DetectionCase{"geoterrex_look_ahead", "r.txt", kGeoterrexBody, 7, "Time Domain", 0},
        DetectionCase{"smartem", "s.txt", lines({"header", "x", "SMARTem24 v2", "y"}), 4, "", 0},
        DetectionCase{"sjg", "t.txt", lines({"header", "SJG-2", "y"}), 4, "", 0},
        // Keywords of two formats on one line: the earlier test of the order decides.
        DetectionCase{"geoterrex_before_recall", "v1.txt", lines({"GEOTERREX RECALL", "x"}), 7,
                      "Time Domain", 0},
        DetectionCase{"scintrex_before_geoterrex", "v2.txt",
                      lines({"S C I N T R E X GEOTERREX", "x"}), 3, "Time Domain", 0},
        DetectionCase{"recall_before_hash_header", "v3.txt", lines({"# recall", "M M", "1"}), 6,
                      "Time Domain", 0},
        DetectionCase{"event_no_before_avg", "v4.txt", lines({"Event No CR DATA FROM CRAVGW", "x"}),
                      4, "Time Domain", 0},
        DetectionCase{"avg_before_tdavg", "v5.txt",
                      lines({"TDIP DATA FROM TDAVG \\ AVG DATA FILE", "x"}), 8, "Frequency Domain",
                      0},
        DetectionCase{"line_before_geoterrex", "v6.txt", lines({"head", "LINE GEOTERREX", "y"}), 4,
                      "", 0},
        DetectionCase{"earlier_line_decides", "v7.txt",
                      lines({"head", "SMARTem24", "GEOTERREX", "y"}), 4, "", 0},
        DetectionCase{"geoterrex_before_sjg", "v8.txt", lines({"head", "GEOTERREX SJG", "y"}), 7,
                      "Time Domain", 0},
        DetectionCase{"blank_lines_do_not_count", "u.txt",
                      "head\n\n\n" + plain_lines(3) + "\n\n" + plain_lines(4) + "\n", -1, "", 0}),
    [](const ::testing::TestParamInfo<DetectionCase>& p) { return std::string(p.param.name); });

using FileTypeDetectionEdgeTest = util::testing::UtilTest;

TEST_F(FileTypeDetectionEdgeTest, MissingOrBlankPathIsRefused) {
  for (std::string p : {path("absent.txt"), std::string("  ")}) {
    int32_t code = 5;
    check_input_file_format(code, p);
    EXPECT_EQ(code, -1) << p;
  }
  EXPECT_TRUE(prompt_->texts().empty());
}

TEST_F(FileTypeDetectionEdgeTest, ElrecTestDecidesBeforeTheLines) {
  testing::ReaderTableScope table;
  std::vector<std::string> asked;
  testing::replace_elrec_format_test([&](const std::string& p) {
    asked.push_back(p);
    return p.ends_with("elrec.bin") ? 205 : -1;
  });
  write_file("elrec.bin", "S C I N T R E X\nx\n");
  write_file("other.txt", "S C I N T R E X\nx\n");
  std::string elrec = path("elrec.bin"), other = path("other.txt");
  int32_t code = 0;
  check_input_file_format(code, elrec);
  EXPECT_EQ(code, 205);
  check_input_file_format(code, other);
  EXPECT_EQ(code, 3);
  EXPECT_EQ(asked.size(), 2u);
}

TEST_F(FileTypeDetectionEdgeTest, InstrumentTextExportsAreColumnFiles) {
  // Text exports of resistivity instruments carry no keyword the detection knows: they
  // are plain column files with the default ten windows.
  for (const char* name :
       {"iris-prosys/ip_data_normal.txt", "iris-prosys/small_data.txt",
        "resipy-examples/syscal-bin.csv", "resipy-examples/res2dinv-ipgeneral.dat"}) {
    std::string p = kestrine::testing::testdata(name).string();
    processing::current_window_set().NumWindows = 0;
    int32_t code = -5;
    check_input_file_format(code, p);
    EXPECT_EQ(code, 1) << name;
    EXPECT_EQ(processing::current_window_set().NumWindows, 10) << name;
  }
  EXPECT_TRUE(prompt_->texts().empty());
}

// A GX double whose databases open or not, recording what is destroyed.
class DetectionDatabaseGx : public kestrine::gx::NotInstalledGx {
 public:
  explicit DetectionDatabaseGx(int32_t handle) : handle_(handle) {}
  int32_t Std_Create_GEO(std::string_view, std::string_view, int32_t, int32_t, int32_t) override {
    return 7;
  }
  int16_t Std_sGetError_GEO(int32_t, std::string&, int32_t, std::string&, int32_t,
                            int32_t&) override {
    return 0;
  }
  int32_t Std_Open_DB(int32_t, std::string_view path, std::string_view, std::string_view) override {
    opened.emplace_back(path);
    return handle_;
  }
  int32_t Std_iCanOpen_DB(int32_t, std::string_view, std::string_view, std::string_view) override {
    return handle_ != 0 ? 1 : 0;
  }
  void Std_Destroy_DB(int32_t, int32_t database) override { destroyed.push_back(database); }
  std::vector<std::string> opened;
  std::vector<int32_t> destroyed;

 private:
  int32_t handle_;
};

class GeosoftDatabaseDetectionTest : public util::testing::UtilTest {
 protected:
  void TearDown() override {
    kestrine::gx::install_gx(nullptr);
    kestrine::gx::reset_gx_state();
    UtilTest::TearDown();
  }
};

TEST_F(GeosoftDatabaseDetectionTest, DatabaseThatOpensIsClosedAgain) {
  auto gx = std::make_shared<DetectionDatabaseGx>(42);
  kestrine::gx::install_gx(gx);
  write_file("survey.GDB", std::string(300, 'x'));
  std::string p = path("survey.GDB");
  int32_t code = 0;
  check_input_file_format(code, p);
  EXPECT_EQ(code, 300);
  EXPECT_EQ(gx->opened, std::vector<std::string>{p});
  EXPECT_EQ(gx->destroyed, std::vector<int32_t>{42});
  EXPECT_EQ(kestrine::gx::gx_state().gx_database, 0);
  EXPECT_TRUE(prompt_->texts().empty());
}

TEST_F(GeosoftDatabaseDetectionTest, RefusedDatabaseIsReportedWithoutTextTests) {
  auto gx = std::make_shared<DetectionDatabaseGx>(0);
  kestrine::gx::install_gx(gx);
  write_file("survey.gdb", "S C I N T R E X\nx\n");
  std::string p = path("survey.gdb");
  int32_t code = 0;
  check_input_file_format(code, p);
  EXPECT_EQ(code, -1);
  EXPECT_TRUE(gx->destroyed.empty());
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{"The database could not be opened"});
}

TEST_F(GeosoftDatabaseDetectionTest, WithoutTheApiTheDatabaseIsRefused) {
  write_file("survey.gdb", "x");
  std::string p = path("survey.gdb");
  int32_t code = 0;
  check_input_file_format(code, p);
  EXPECT_EQ(code, -1);
  ASSERT_FALSE(prompt_->texts().empty());
}

}  // namespace
}  // namespace orvex::import
