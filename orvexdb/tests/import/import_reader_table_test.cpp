// The reader table: its rules checked over every record (unique codes, names, extensions
// and probe places; the format codes from 0 up taken by exactly one band; no new code in
// another record's gap-filling band), the codes the formats keep, each record's content
// probe claiming its own files ahead of every other record, and a new record joining the
// detection, the routing and the dialogs by its line alone.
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
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace orvex::import {
namespace {

using ReaderTableTest = util::testing::UtilTest;

// The codes the formats keep: the detection, the commands and the other areas name them,
// so each stays with its format. A subset: a new record takes codes of its own.
constexpr std::pair<int32_t, const char*> kKeptCodes[] = {{0, "columns"},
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
                                                          {300, "geosoft-database"},
                                                          {301, "geosoft-database"},
                                                          {INT32_MAX, "geosoft-database"}};

bool kept_code(int32_t code, std::string_view reader) {
  return std::any_of(std::begin(kKeptCodes), std::end(kKeptCodes),
                     [&](const auto& kept) { return kept.first == code && kept.second == reader; });
}

struct OwnedBand {
  FileTypeBand band;
  std::string_view reader;
};

// Bands of one kind that share a code, named by the first code they share.
void overlap_faults(std::vector<OwnedBand> bands, std::vector<std::string>& faults) {
  std::sort(bands.begin(), bands.end(),
            [](const OwnedBand& a, const OwnedBand& b) { return a.band.first < b.band.first; });
  for (size_t i = 1; i < bands.size(); ++i)
    if (bands[i].band.first <= bands[i - 1].band.last)
      faults.push_back("code " + std::to_string(bands[i].band.first) + ": " +
                       std::string(bands[i - 1].reader) + " and " + std::string(bands[i].reader) +
                       " both take it");
}

// What is wrong with the reader table, one text a fault, each naming the record and the
// code or name at fault; none for a sound table.
std::vector<std::string> table_faults() {
  std::vector<std::string> faults;
  auto fault = [&faults](std::string_view reader, const std::string& text) {
    faults.push_back(std::string(reader) + ": " + text);
  };
  std::set<std::string_view> codes, names, extensions, tests;
  std::map<int32_t, std::string_view> places;
  std::vector<OwnedBand> own, gaps;
  for (const ReaderRecord& r : reader_table()) {
    if (r.code.empty()) fault(r.name, "no record code");
    if (!codes.insert(r.code).second) fault(r.code, "record code used twice");
    if (!names.insert(r.name).second) fault(r.code, "name \"" + std::string(r.name) + "\" twice");
    if (!r.read) fault(r.code, "no reader");
    for (const NamedExtension& e : r.extensions)
      if (!extensions.insert(e.extension).second)
        fault(r.code, "extension " + std::string(e.extension) + " named twice");
    // A filter is pairs of a description and its patterns.
    if (!r.file_filter.empty() &&
        std::count(r.file_filter.begin(), r.file_filter.end(), '|') % 2 != 1)
      fault(r.code, "filter is not pairs of a description and its patterns");
    for (const ProbePlace& p : r.probe_places) {
      if (!tests.insert(p.test).second)
        fault(r.code, "content test " + std::string(p.test) + " named twice");
      if (p.place == INT32_MAX) fault(r.code, std::string(p.test) + " has no place");
      const auto [at, added] = places.emplace(p.place, r.code);
      if (!added)
        fault(r.code, "probe place " + std::to_string(p.place) + " is " + std::string(at->second) +
                          "'s too");
    }
    for (const FileTypeBand& b : r.file_types) {
      if (b.first > b.last) fault(r.code, "band from " + std::to_string(b.first) + " ends first");
      if (b.instrument.empty()) fault(r.code, "band without an instrument text");
      (b.fills_gaps ? gaps : own).push_back({b, r.code});
    }
  }
  overlap_faults(own, faults);
  overlap_faults(gaps, faults);
  // Every code between the bands that take theirs outright lies in exactly one band that
  // fills gaps.
  std::sort(own.begin(), own.end(),
            [](const OwnedBand& a, const OwnedBand& b) { return a.band.first < b.band.first; });
  auto in_one_gap_band = [&gaps](int64_t first, int64_t last) {
    return std::count_if(gaps.begin(), gaps.end(), [&](const OwnedBand& g) {
             return g.band.first <= first && last <= g.band.last;
           }) == 1;
  };
  int64_t next = 0;
  for (const OwnedBand& b : own) {
    if (b.band.first > next && !in_one_gap_band(next, b.band.first - 1))
      faults.push_back("code " + std::to_string(next) + ": no record takes it");
    next = std::max(next, int64_t{b.band.last} + 1);
  }
  if (next <= INT32_MAX && !in_one_gap_band(next, INT32_MAX))
    faults.push_back("code " + std::to_string(next) + ": no record takes it");
  // A code inside another record's gap-filling band would take that record's files over:
  // only the codes the formats have always kept stand there, and new formats' codes.
  for (const OwnedBand& b : own)
    for (const OwnedBand& g : gaps) {
      if (g.reader == b.reader) continue;
      const int64_t last = std::min<int64_t>({b.band.last, g.band.last, kNewFormatCodes.first - 1});
      for (int64_t c = std::max(b.band.first, g.band.first); c <= last; ++c)
        if (!kept_code(static_cast<int32_t>(c), b.reader))
          fault(b.reader, "code " + std::to_string(c) + " lies in the gap-filling band " +
                              std::to_string(g.band.first) + " to " + std::to_string(g.band.last) +
                              " of " + std::string(g.reader) + "; a new format takes codes from " +
                              std::to_string(kNewFormatCodes.first));
    }
  // Each band and each named extension reaches its own record.
  for (const ReaderRecord& r : reader_table()) {
    for (const FileTypeBand& b : r.file_types)
      for (const int32_t c : {b.first, b.last}) {
        const FileTypeRoute route = file_type_route(c);
        if (route.reader == nullptr || route.reader->code != r.code)
          fault(r.code, "code " + std::to_string(c) + " routes elsewhere");
      }
    for (const NamedExtension& e : r.extensions) {
      const FileTypeRoute route = file_type_route(e.code);
      if (route.reader == nullptr || route.reader->code != r.code)
        fault(r.code, "extension " + std::string(e.extension) + " gives a code it does not take");
    }
  }
  return faults;
}

std::string joined(const std::vector<std::string>& texts) {
  std::string all;
  for (const std::string& t : texts) all += t + "\n";
  return all;
}

TEST_F(ReaderTableTest, TheTableKeepsItsRules) {
  EXPECT_EQ(joined(table_faults()), "");
  EXPECT_THROW(find_reader("no-such-reader"), std::out_of_range);
  EXPECT_EQ(file_type_route(kFileTypeUnknown).reader, nullptr);
}

TEST_F(ReaderTableTest, EachFormatKeepsItsCodes) {
  for (auto [code, reader] : kKeptCodes) {
    const FileTypeRoute route = file_type_route(code);
    ASSERT_NE(route.reader, nullptr) << code;
    EXPECT_EQ(route.reader->code, reader) << code;
  }
}

// A record that breaks a rule of the table is named, with what it breaks.
TEST_F(ReaderTableTest, AWrongRecordIsNamed) {
  struct Case {
    const char* what;
    std::function<void(ReaderRecord&)> change;
    const char* fault;
  };
  const Case cases[] = {
      {"a code in the column files' band",
       [](ReaderRecord& r) {
         r.file_types = {{50, 50, InputOpening::Text, "Bad File"}};
       },
       "bad-format: code 50 lies in the gap-filling band 0 to 99 of columns; a new format "
       "takes codes from 1000"},
      {"a code of the UBC data",
       [](ReaderRecord& r) {
         r.file_types = {{150, 150, InputOpening::Text, "Bad File"}};
       },
       "code 150: ubc-data and bad-format both take it"},
      {"a record code twice", [](ReaderRecord& r) { r.code = "geoterrex"; },
       "geoterrex: record code used twice"},
      {"an extension twice",
       [](ReaderRecord& r) {
         r.extensions = {{"GDD", 1000, DataTypeFix::Unchanged, {}}};
       },
       "bad-format: extension GDD named twice"},
      {"a probe place twice",
       [](ReaderRecord& r) {
         r.probe_places = {{"bad-test", 30}};
       },
       "bad-format: probe place 30 is geoterrex's too"},
      {"an extension of another record's code",
       [](ReaderRecord& r) {
         r.extensions = {{"BAD", 7, DataTypeFix::Unchanged, {}}};
       },
       "bad-format: extension BAD gives a code it does not take"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::ReaderTableScope scope;
    ReaderRecord record{.code = "bad-format",
                        .name = "Bad format",
                        .file_filter = "",
                        .file_types = {{1000, 1000, InputOpening::Text, "Bad File"}},
                        .extensions = {},
                        .identify = {},
                        .read = [](ReaderCall&) {}};
    c.change(record);
    reader_table().push_back(record);
    EXPECT_NE(joined(table_faults()).find(c.fault), std::string::npos) << joined(table_faults());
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
  // The entries the dialogs have always shown stand first, in their order; a new
  // record's entries follow them.
  const std::vector<kestrine::desktop::FileFilter> shown =
      kestrine::desktop::parse_filter_list(import_file_filter());
  const std::pair<const char*, const char*> kept[] = {
      {"Geosoft Files (*.dat)", "*.dat"},
      {"Geosoft Database Files (*.gdb)", "*.gdb"},
      {"Elrec Files (*.asc)", "*.asc"},
      {"Elrec Binary (*.bin;*.wtx;*.binx)", "*.bin;*.wtx;*.binx"},
      {"Scintrex Files (*.dmp)", "*.dmp"},
      {"GDD Files (*.gdd)", "*.gdd"},
      {"SMARTem Files (*.ip)", "*.ip"}};
  ASSERT_GE(shown.size(), std::size(kept) + 2);
  EXPECT_EQ(shown.front().description, "IP Files");
  EXPECT_EQ((shown.front().pattern + ";").substr(0, 66),
            "*.raw;*.dat;*.asc;*.bin;*.wtx;*.dmp;*.raw;*.gdb;*.gdd;*.ip;*.binx;");
  for (size_t i = 0; i < std::size(kept); ++i) {
    EXPECT_EQ(shown[i + 1].description, kept[i].first);
    EXPECT_EQ(shown[i + 1].pattern, kept[i].second);
  }
  EXPECT_EQ(shown.back().description, "All Files");
  EXPECT_EQ(shown.back().pattern, "*.*");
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

// The first new-format code and the first probe place no record takes yet.
int32_t free_new_format_code() {
  int32_t code = kNewFormatCodes.first;
  for (bool taken = true; taken; code += taken ? 1 : 0) {
    taken = false;
    for (const ReaderRecord& r : reader_table())
      for (const FileTypeBand& b : r.file_types)
        taken = taken || (!b.fills_gaps && b.first <= code && code <= b.last);
  }
  return code;
}

int32_t free_probe_place() {
  int32_t place = 0;
  for (const ReaderRecord& r : reader_table())
    for (const ProbePlace& p : r.probe_places) place = std::max(place, p.place);
  return place + 1;
}

TEST_F(ReaderProbeTest, ANewRecordIsOneTableLine) {
  testing::ReaderTableScope scope;
  bool read = false;
  const int32_t new_code = free_new_format_code();
  ReaderRecord record{
      .code = "test-format",
      .name = "Test format",
      .file_filter = "Test Files (*.tst)|*.tst",
      .file_types = {{new_code, new_code, InputOpening::Text, "Test File"}},
      .extensions = {},
      .probe_places = {{"test-format", free_probe_place()}},
      .identify = [new_code](const FileSample& s) -> std::optional<ProbeMatch> {
        if (!s.first_line() || !s.first_line()->starts_with("TESTFORMAT")) return std::nullopt;
        ProbeMatch m;
        m.code = new_code;
        m.rank = {ProbeStage::FirstLine, 0, probe_place("test-format")};
        return m;
      },
      .read = [&](ReaderCall&) { read = true; },
  };
  reader_table().insert(reader_table().begin(), record);
  write_file("t.tst", lines({"TESTFORMAT 1", "x"}));
  std::string p = path("t.tst");
  int32_t code = -5;
  check_input_file_format(code, p);
  EXPECT_EQ(code, new_code);
  const FileTypeRoute route = file_type_route(code);
  ASSERT_NE(route.reader, nullptr);
  EXPECT_EQ(route.reader->code, "test-format");
  EXPECT_EQ(route.instrument, "Test File");
  ReaderCall call;
  route.reader->read(call);
  EXPECT_TRUE(read);
  // The table keeps its rules with it; its code needs no cut in the band that fills the
  // codes around it, and its filter joins the import dialogs' after the others, its
  // pattern the first entry's.
  EXPECT_EQ(joined(table_faults()), "");
  EXPECT_EQ(file_type_route(free_new_format_code()).reader->code, "geosoft-database");
  const std::string filter = import_file_filter();
  EXPECT_TRUE(filter.starts_with(
      "IP Files|*.raw;*.dat;*.asc;*.bin;*.wtx;*.dmp;*.raw;*.gdb;*.gdd;*.ip;*.binx;"));
  EXPECT_NE(filter.substr(0, filter.find('|', 9)).find(";*.tst"), std::string::npos);
  EXPECT_NE(filter.find("|Test Files (*.tst)|*.tst|"), std::string::npos);
  EXPECT_TRUE(filter.ends_with("|All Files|*.*"));
}

}  // namespace
}  // namespace orvex::import
