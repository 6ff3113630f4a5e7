// The benchmarks' digest of what a press wrote stays the same whenever the press ran: the
// header lines' dates and times and a section grid file's month and year are masked, the
// rest of every file counts.
#include "bench/support/written_files.h"
#include "dao/dao_value.h"
#include "eminv/sections/section_grid_file.h"
#include "util/dates/date_text.h"

#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace orvex::bench {
namespace {

namespace fs = std::filesystem;
using kestrine::dao::date_serial;

constexpr double kSecond = 1.0 / 86400;
// The part the digest reads a file by (written_files.cpp).
constexpr std::size_t kPart = std::size_t{4} << 20;

void write(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  ASSERT_TRUE(out.good()) << path;
}

// The files of a UBC 2-D line as a press at `time` writes them: an observation file whose
// header ends with the date and time, and two section grid files, one dated at the
// press's start and one at its end. `title` stands in the section files' third line.
std::string line_digest(const fs::path& folder, PressTime time,
                        const std::string& title = "Inverted resistivity for 0N") {
  fs::create_directories(folder);
  write(folder / "Line_0N_vp.obs",
        "!DC voltages Line 0N from survey " + util::numeric_date_time_text(time.first) +
            "\r\n        0.00        1.00         2.00        3.00   1.2346E+3   5.0000E-4\r\n");
  eminv::SectionGridSpecification spec;
  eminv::preset_section_grid_specification(spec);
  spec.Title = title;
  write(folder / "Line_0N_res.sct", eminv::section_grid_specification_text(spec, time.first));
  write(folder / "Line_0N_ip.sct", eminv::section_grid_specification_text(spec, time.last));
  return written_files_digest(
      {folder / "Line_0N_ip.sct", folder / "Line_0N_res.sct", folder / "Line_0N_vp.obs"}, folder,
      time);
}

TEST(WrittenFilesDigest, IsTheSameInEveryMonthThePressRunsIn) {
  kestrine::testing::ScratchFolder scratch;
  const double december = date_serial(2026, 12, 19, 21, 2, 52);
  const std::string recorded = line_digest(scratch.path() / "december", {december, december});
  struct Case {
    const char* what;
    PressTime time;
  };
  const double january = date_serial(2027, 1, 1, 3, 18, 22);
  const double may = date_serial(2027, 5, 5, 10, 0, 0);
  const double month_end = date_serial(2027, 9, 30, 23, 59, 59);
  const std::vector<Case> cases{
      {"a shorter month name", {january, january + 2 * kSecond}},
      {"a month name of three letters, before noon", {may, may}},
      {"a press from the end of September into October", {month_end, month_end + 2 * kSecond}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(line_digest(scratch.path() / c.what, c.time), recorded) << c.what;

  // What the files hold beside the time still counts.
  EXPECT_NE(line_digest(scratch.path() / "other title", {january, january}, "Inverted IP for 0N"),
            recorded);
}

// A month text that spans the end of a part the digest reads is masked as one anywhere else.
TEST(WrittenFilesDigest, MasksAMonthAcrossTheEndOfAPart) {
  kestrine::testing::ScratchFolder scratch;
  const auto digest = [&](const std::string& name, double date) {
    const fs::path folder = scratch.path() / name;
    fs::create_directories(folder);
    const std::string month = util::month_name_year_text(date);
    write(folder / "big.sct", std::string(kPart - 4, ' ') + month + "\r\nend\r\n");
    return written_files_digest({folder / "big.sct"}, folder, {date, date});
  };
  EXPECT_EQ(digest("may", date_serial(2027, 5, 5, 10, 0, 0)),
            digest("september", date_serial(2027, 9, 5, 10, 0, 0)));
}

}  // namespace
}  // namespace orvex::bench
