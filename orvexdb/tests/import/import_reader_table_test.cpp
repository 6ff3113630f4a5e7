// The reader table: every record a unique code, the format codes from 0 up taken by
// exactly one band, each record's content probe claiming its own files ahead of every
// other record, and a new record joining the detection and the routing by its line alone.
#include "../support/reader_table_test_support.h"
#include "../support/util_test_support.h"
#include "detection_test_files.h"

#include "import/driver/file_type_detection.h"
#include "import/driver/import_file_types.h"
#include "import/driver/reader_table.h"
#include "processing/processing_state.h"

#include "support/test_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <string>
#include <vector>

namespace orvex::import {
namespace {

using ReaderTableTest = util::testing::UtilTest;

TEST_F(ReaderTableTest, CodesNamesAndExtensionsAreUnique) {
  std::set<std::string_view> codes, names, extensions;
  for (const ReaderRecord& r : reader_table()) {
    EXPECT_TRUE(codes.insert(r.code).second) << r.code;
    EXPECT_TRUE(names.insert(r.name).second) << r.name;
    EXPECT_FALSE(r.code.empty());
    EXPECT_TRUE(static_cast<bool>(r.read)) << r.code;
    for (const NamedExtension& e : r.extensions)
      EXPECT_TRUE(extensions.insert(e.extension).second) << e.extension;
    // A filter is pairs of a description and its patterns.
    if (!r.file_filter.empty()) {
      EXPECT_EQ(std::count(r.file_filter.begin(), r.file_filter.end(), '|') % 2, 1) << r.code;
    }
  }
  EXPECT_THROW(find_reader("no-such-reader"), std::out_of_range);
}

TEST_F(ReaderTableTest, EveryFormatCodeBelongsToExactlyOneBand) {
  // Bands that take their codes outright never overlap; every code between them lies in
  // exactly one band that fills gaps.
  std::vector<FileTypeBand> own, gaps;
  for (const ReaderRecord& r : reader_table())
    for (const FileTypeBand& b : r.file_types) {
      EXPECT_LE(b.first, b.last) << r.code;
      EXPECT_FALSE(b.instrument.empty()) << r.code;
      (b.fills_gaps ? gaps : own).push_back(b);
    }
  auto by_first = [](const FileTypeBand& a, const FileTypeBand& b) { return a.first < b.first; };
  std::sort(own.begin(), own.end(), by_first);
  std::sort(gaps.begin(), gaps.end(), by_first);
  ASSERT_FALSE(own.empty());
  for (const std::vector<FileTypeBand>* bands : {&own, &gaps})
    for (size_t i = 1; i < bands->size(); ++i)
      EXPECT_GT((*bands)[i].first, (*bands)[i - 1].last) << "overlap at " << (*bands)[i].first;
  auto in_one_gap_band = [&gaps](int64_t first, int64_t last) {
    return std::count_if(gaps.begin(), gaps.end(), [&](const FileTypeBand& b) {
             return b.first <= first && last <= b.last;
           }) == 1;
  };
  int64_t next = 0;
  for (const FileTypeBand& b : own) {
    if (b.first > next) {
      EXPECT_TRUE(in_one_gap_band(next, b.first - 1)) << "gap at " << next;
    }
    next = int64_t{b.last} + 1;
  }
  if (next <= INT32_MAX) {
    EXPECT_TRUE(in_one_gap_band(next, INT32_MAX)) << "gap at " << next;
  }
  EXPECT_EQ(file_type_route(kFileTypeUnknown).reader, nullptr);
}

TEST_F(ReaderTableTest, RoutesGoToTheRecordOfTheirFormat) {
  const std::pair<int32_t, const char*> cases[] = {{0, "columns"},
                                                   {2, "columns"},
                                                   {3, "scintrex"},
                                                   {4, "columns"},
                                                   {5, "zonge-raw"},
                                                   {6, "scintrex"},
                                                   {7, "geoterrex"},
                                                   {8, "zonge-avg"},
                                                   {9, "columns"},
                                                   {99, "columns"},
                                                   {100, "ubc-data"},
                                                   {105, "ubc-data"},
                                                   {106, "inversion-results"},
                                                   {107, "inversion-results"},
                                                   {199, "ubc-data"},
                                                   {200, "elrec"},
                                                   {299, "elrec"},
                                                   {300, "geosoft-database"}};
  for (auto [code, reader] : cases) {
    const FileTypeRoute route = file_type_route(code);
    ASSERT_NE(route.reader, nullptr) << code;
    EXPECT_EQ(route.reader->code, reader) << code;
  }
}

TEST_F(ReaderTableTest, ProbeOrderIsOneList) {
  // The tests the records name, in the order the detection has always asked them.
  const char* const order[] = {"scintrex-ipr12",   "geoterrex", "scintrex-ip2", "columns-headered",
                               "columns-event-no", "zonge-avg", "columns-tdavg"};
  for (size_t i = 1; i < std::size(order); ++i)
    EXPECT_LT(probe_place(order[i - 1]), probe_place(order[i])) << order[i];
  const char* const following[] = {"columns-line", "geoterrex", "columns-smartem"};
  for (size_t i = 1; i < std::size(following); ++i)
    EXPECT_LT(probe_place(following[i - 1]), probe_place(following[i])) << following[i];
  EXPECT_GT(probe_place("no-such-test"), probe_place("columns-tdavg"));
  EXPECT_EQ(probe_place("no-such-test"), probe_place("another-test"));
}

TEST_F(ReaderTableTest, ImportDialogFilterIsBuiltFromTheRecords) {
  // The text the dialogs have always shown.
  EXPECT_EQ(import_file_filter(),
            "IP Files|*.raw;*.dat;*.asc;*.bin;*.wtx;*.dmp;*.raw;*.gdb;*.gdd;*.ip;*.binx|"
            "Geosoft Files (*.dat)|*.dat|Geosoft Database Files (*.gdb)|*.gdb|"
            "Elrec Files (*.asc)|*.asc|Elrec Binary (*.bin;*.wtx;*.binx)|*.bin;*.wtx;*.binx|"
            "Scintrex Files (*.dmp)|*.dmp|GDD Files (*.gdd)|*.gdd|SMARTem Files (*.ip)|*.ip|"
            "All Files|*.*");
  testing::expect_every_import_filter(
      kestrine::desktop::open_dialog_request("./", import_file_filter(), "t", false, 1));
  // The inversion-result commands ask for their own files.
  for (const char* code : {"ubc-data", "inversion-results"}) {
    EXPECT_EQ(find_reader(code).filter_dialog, FilterDialog::InversionCommands);
    EXPECT_EQ(import_file_filter().find(find_reader(code).file_filter), std::string::npos);
  }
}

struct Fixture {
  const char* reader;
  const char* name;
  std::string content;  // empty: `name` is a file of the shared test data
  int32_t code;
};

using testing::lines;
using testing::plain_lines;

// A "*" or "#" column header is not among them: the ELREC test, which comes first, takes
// such a file for an ELREC listing.
const std::vector<Fixture>& fixtures() {
  static const std::vector<Fixture> all = {
      {"elrec", "iris-prosys/small_data.bin", "", 220},
      {"elrec", "resipy-examples/syscal-bin.bin", "", 220},
      {"scintrex", "ipr12.dmp", lines({"S C I N T R E X   IPR-12", "Job 12", "Line 100N"}), 3},
      {"scintrex", "ip2.txt", lines({"IP - 2  V2.1   PRINTER", "Line 4", "1 2 3"}), 6},
      {"geoterrex", "geoterrex.txt", lines({"GEOTERREX TDIP", "LINE 100", "DATE 1990"}), 7},
      {"geoterrex", "geoterrex_later.txt", lines({"job 7", "a", "b", "GEOTERREX", "c"}), 7},
      {"columns", "iris-prosys/small_data.txt", "", 1},
      {"columns", "resipy-examples/syscal-bin.csv", "", 1},
      {"columns", "event.txt", lines({"Event No  Line  Station", "1 100 10"}), 4},
      {"columns", "smartem.txt", lines({"header", "SMARTem24 v2", "1 2"}), 4},
      {"zonge-avg", "zonge.avg", lines({"\\ AVG DATA FILE", "$ job", "1 2"}), 8},
      {"zonge-avg", "cravgw.avg", lines({"CR data from CRAVGW 1.2", "$ job"}), 8},
      {"zonge-raw", "gdp.raw", "1234\n" + plain_lines(8), 5},
  };
  return all;
}

class ReaderProbeTest : public util::testing::UtilTest {
 protected:
  std::string fixture_path(const Fixture& f) {
    if (f.content.empty()) return kestrine::testing::testdata(f.name).string();
    write_file(f.name, f.content);
    return path(f.name);
  }
};

TEST_F(ReaderProbeTest, EachProbeClaimsItsOwnFilesAheadOfEveryOtherRecord) {
  for (const Fixture& f : fixtures()) {
    SCOPED_TRACE(f.name);
    std::string p = fixture_path(f);
    processing::current_window_set().NumWindows = 0;
    FileSample sample(p);
    const ReaderRecord& own = find_reader(f.reader);
    ASSERT_TRUE(own.identify);
    const std::optional<ProbeMatch> claim = own.identify(sample);
    ASSERT_TRUE(claim.has_value());
    EXPECT_EQ(claim->code, f.code);
    // A first-line or following-line test stands in the table file's probe order.
    if (claim->rank.stage == ProbeStage::FirstLine ||
        claim->rank.stage == ProbeStage::FollowingLine) {
      EXPECT_LT(claim->rank.order, probe_place("no-such-test"));
    }
    // Another record refuses the file, or its claim stands later in the detection
    // order (the plain-column rule takes any long file no test named).
    for (const ReaderRecord& other : reader_table()) {
      if (other.code == own.code || !other.identify) continue;
      processing::current_window_set().NumWindows = 0;
      const std::optional<ProbeMatch> rival = other.identify(sample);
      EXPECT_TRUE(!rival || claim->rank < rival->rank) << other.code << " claims it too";
    }
    processing::current_window_set().NumWindows = 0;
    int32_t code = -5;
    check_input_file_format(code, p);
    EXPECT_EQ(code, f.code);
    ASSERT_NE(file_type_route(code).reader, nullptr);
    EXPECT_EQ(file_type_route(code).reader->code, own.code);
  }
  EXPECT_TRUE(prompt_->texts().empty());
}

TEST_F(ReaderProbeTest, NamedExtensionsDecideBeforeAnyProbe) {
  const std::pair<const char*, const char*> cases[] = {{"x.gdd", "columns"}, {"x.ESF", "columns"}};
  for (auto [name, reader] : cases) {
    write_file(name, "S C I N T R E X\nx\n");
    std::string p = path(name);
    int32_t code = -5;
    check_input_file_format(code, p);
    EXPECT_EQ(file_type_route(code).reader->code, reader) << name;
  }
}

TEST_F(ReaderProbeTest, ANewRecordIsOneTableLine) {
  testing::ReaderTableScope scope;
  bool read = false;
  ReaderRecord record{
      .code = "test-format",
      .name = "Test format",
      .file_filter = "Test Files (*.tst)|*.tst",
      .file_types = {{50, 50, InputOpening::Text, "Test File"}},
      .extensions = {},
      .identify = [](const FileSample& s) -> std::optional<ProbeMatch> {
        if (!s.first_line() || !s.first_line()->starts_with("TESTFORMAT")) return std::nullopt;
        ProbeMatch m;
        m.code = 50;
        m.rank = {ProbeStage::FirstLine, 0, 0};
        return m;
      },
      .read = [&](ReaderCall&) { read = true; },
  };
  reader_table().insert(reader_table().begin(), record);
  write_file("t.tst", lines({"TESTFORMAT 1", "x"}));
  std::string p = path("t.tst");
  int32_t code = -5;
  check_input_file_format(code, p);
  EXPECT_EQ(code, 50);
  const FileTypeRoute route = file_type_route(code);
  ASSERT_NE(route.reader, nullptr);
  EXPECT_EQ(route.reader->code, "test-format");
  EXPECT_EQ(route.instrument, "Test File");
  ReaderCall call;
  route.reader->read(call);
  EXPECT_TRUE(read);
  // Its code, inside the column files' band, needs no cut there; its filter joins the
  // import dialogs' after the others, its pattern the first entry's.
  EXPECT_EQ(file_type_route(49).reader->code, "columns");
  EXPECT_EQ(file_type_route(51).reader->code, "columns");
  const std::string filter = import_file_filter();
  EXPECT_TRUE(filter.starts_with(
      "IP Files|*.raw;*.dat;*.asc;*.bin;*.wtx;*.dmp;*.raw;*.gdb;*.gdd;*.ip;*.binx;*.tst|"));
  EXPECT_TRUE(filter.ends_with("|Test Files (*.tst)|*.tst|All Files|*.*"));
}

}  // namespace
}  // namespace orvex::import
