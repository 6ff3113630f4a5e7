// Readings a crew must not take as they stand reach the survey flagged and counted: a
// current the instrument did not measure (its 9999 mA) and a negative apparent
// resistivity (stored as its absolute value) are stored with their resistivity off,
// and the file's summary names how many there were.
#include "../support/real_import_test_support.h"

#include "db/survey_recordsets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <filesystem>
#include <string>
#include <vector>

namespace orvex::import::testing {
namespace {

// What the Prosys .bin file itself says of each record, read apart from the reader: the
// 1029-byte header, then 304-byte records whose measured values start 4 bytes in.
struct FileRecord {
  float vp, current, rho, m;
};

std::vector<FileRecord> prosys_records(const std::string& name) {
  const std::filesystem::path file = kestrine::testing::testdata(name);
  std::string bytes(std::filesystem::file_size(file), '\0');
  std::ifstream(file, std::ios::binary)
      .read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  std::vector<FileRecord> records;
  for (std::size_t at = 1029; at + 304 <= bytes.size(); at += 304) {
    auto value = [&](std::size_t offset) {
      float f = 0;
      std::memcpy(&f, bytes.data() + at + 4 + offset, sizeof f);
      return f;
    };
    records.push_back({value(64), value(68), value(72), value(76)});
  }
  return records;
}

class FlaggedReadingsTest : public RealImportTest {
 protected:
  long count_where(const std::string& condition) {
    auto rs = db().OpenRecordset("SELECT COUNT(*) FROM [Readings Data Table] WHERE " + condition);
    return rs.Fields(0).value().as_long();
  }
  // The survey as it was before any file: each case imports into an empty one.
  void empty_survey() {
    for (const char* sql : {"DELETE FROM [Readings Data Table]", "DELETE FROM [Survey Data Files]",
                            "DELETE FROM [Output Time Windows]",
                            "DELETE FROM [Survey Structure] WHERE ID > 7 AND ID <> ?"})
      db().Execute(sql, std::string(sql).find('?') == std::string::npos
                            ? std::vector<kestrine::dao::Value>{}
                            : std::vector<kestrine::dao::Value>{kestrine::dao::Value(node_)});
    db::reopen_readings_recordset();
  }
};

TEST_F(FlaggedReadingsTest, UnmeasuredCurrentsAndNegativeResistivitiesAreStoredFlagged) {
  struct Case {
    const char* file;
    long readings;
    bool window_sets;  // the file's readings carry a window set to be named
    const char* summary;
  };
  const Case cases[] = {
      {"iris-prosys/ip_l1_1_mg.bin", 2720, true,
       "Number of records imported: 2720\r\n"
       "44 readings with a negative apparent resistivity: stored as its absolute value, with "
       "the resistivity off\r\n"
       "29 readings without a measured current (the instrument wrote 9999 mA): stored with "
       "the resistivity off"},
      {"iris-prosys/ip_data_normal.bin", 1249, true,
       "Number of records imported: 1249\r\n"
       "1 reading with a negative apparent resistivity: stored as its absolute value, with "
       "the resistivity off"},
      {"iris-prosys/dd_p1_1_nor.bin", 1402, true, "Number of records imported: 1402"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    empty_survey();
    prompt_->clear();
    if (c.window_sets) prompt_->queue_input("Prosys windows");
    import_file(c.file);
    ASSERT_EQ(readings(), c.readings);
    const std::vector<std::string> texts = prompt_->texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), c.summary);

    // Each stored reading against its record in the file, which the readings follow.
    const std::vector<FileRecord> records = prosys_records(c.file);
    ASSERT_EQ(static_cast<long>(records.size()), c.readings);
    auto rs = db().OpenRecordset(
        "SELECT TransmitterCurrent, ApparentResistivity, UseRes, UseReading, TotalChargeability "
        "FROM "
        "[Readings Data Table] ORDER BY ReadingID");
    for (const FileRecord& f : records) {
      ASSERT_FALSE(rs.IsEOF());
      const bool suspect = f.current == 9999 || f.rho < 0;
      EXPECT_EQ(rs.Fields("UseRes").value().as_long() == 0, suspect)
          << "I " << f.current << " rho " << f.rho;
      // The resistivity stays the absolute value the completion forms.
      EXPECT_GE(rs.Fields("ApparentResistivity").value().as_double(), 0);
      if (f.rho < 0) {
        EXPECT_NEAR(rs.Fields("ApparentResistivity").value().as_double(), -f.rho,
                    1e-4 * -f.rho + 1e-9);
      }
      // The instrument's total chargeability, as the record holds it.
      EXPECT_EQ(rs.Fields("TotalChargeability").value().as_double(), double(f.m));
      rs.MoveNext();
    }
    // The reading as a whole stays in use: only its resistivity is held back.
    EXPECT_EQ(count_where("UseReading = 0"), 0);
  }
}

}  // namespace
}  // namespace orvex::import::testing
