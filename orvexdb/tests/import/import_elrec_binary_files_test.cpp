// Reading the public IRIS Prosys binary files and checking every reading against the
// text exports that the instrument software and another program wrote of them.
#include "../support/elrec_binary_test_support.h"

#include "import/readers/elrec/elrec_binary_header.h"
#include "import/readers/elrec/elrec_format_detection.h"
#include "support/test_data.h"
#include "util/parsing/text_tokens.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace orvex::import::testing {
namespace {

class ProsysFileTest : public ElrecBinaryTest {
 protected:
  ReaderCall read_file(const std::string& name) {
    const std::string path = kestrine::testing::testdata(name).string();
    const int32_t code = check_elrec_format(path);
    EXPECT_EQ(code, 220) << name;
    std::ifstream file(path, std::ios::binary);
    return read_stream(code, file);
  }
};

std::vector<std::string> split_fields(const std::string& line, char separator) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  std::string field;
  while (std::getline(in, field, separator)) fields.push_back(field);
  return fields;
}

TEST_F(ProsysFileTest, EveryRecordOfThePublicFilesIsRead) {
  const struct {
    const char* name;
    int32_t readings;
  } files[] = {
      {"iris-prosys/small_data.bin", 16},       {"iris-prosys/rollalong_profile_1.bin", 1460},
      {"iris-prosys/ip_data_normal.bin", 1249}, {"iris-prosys/ip_l1_1_mg.bin", 2720},
      {"iris-prosys/dd_p1_1_nor.bin", 1402},    {"resipy-examples/syscal-bin.bin", 68}};
  for (const auto& f : files) {
    handed().clear();
    const ReaderCall call = read_file(f.name);
    EXPECT_EQ(call.status, 0) << f.name;
    EXPECT_EQ(call.reading_counter, f.readings) << f.name;
    EXPECT_EQ(pane().find("incomplete"), std::string::npos) << f.name;
    ASSERT_FALSE(handed().empty()) << f.name;
    // The channel byte holds the channel count in its high bits: channels stay 1 to 10.
    for (const HandedReading& h : handed()) {
      EXPECT_GE(h.reading.ReadingChannel, 1) << f.name;
      EXPECT_LE(h.reading.ReadingChannel, 10) << f.name;
    }
  }
}

TEST_F(ProsysFileTest, SyscalReadingsMatchTheirCsvExport) {
  const ReaderCall call = read_file("resipy-examples/syscal-bin.bin");
  ASSERT_EQ(call.status, 0);
  EXPECT_NE(pane().find("on time  500\r\n"), std::string::npos);
  EXPECT_NE(pane().find("mDelay  60\r\n"), std::string::npos);
  std::ifstream csv(kestrine::testing::testdata("resipy-examples/syscal-bin.csv"));
  std::string line;
  std::getline(csv, line);
  std::size_t i = 0;
  while (std::getline(csv, line)) {
    if (line.empty() || line == "\r") continue;
    const std::vector<std::string> f = split_fields(line, ',');
    ASSERT_GT(f.size(), 38u);
    ASSERT_LT(i, handed().size());
    const HandedReading& h = handed()[i];
    const db::ReadingWithTexts& r = h.reading;
    SCOPED_TRACE("row " + std::to_string(i + 1));
    for (std::size_t k = 0; k < 4; ++k) EXPECT_NEAR(h.stations[k], export_number(f[2 + k]), 0.005);
    EXPECT_NEAR(r.ApparentResistivity, export_number(f[6]), 0.005);
    EXPECT_NEAR(r.SD, export_number(f[7]), 0.005);
    EXPECT_NEAR(r.SelfPotential, export_number(f[8]), 0.005);
    EXPECT_NEAR(r.PrimaryVoltage, export_number(f[9]), 0.0005);
    EXPECT_NEAR(r.TransmitterCurrent, export_number(f[10]), 0.0005);
    EXPECT_EQ(r.OnTime, export_number<float>(f[11]));
    EXPECT_EQ(r.RepeatCount, std::stoi(f[29]));
    EXPECT_EQ(r.ReadingChannel, std::stoi(f[38]));
    ++i;
  }
  EXPECT_EQ(i, 68u);
  EXPECT_NEAR(handed()[0].reading.ReadingDateTime, 44775.43006944, 1e-6);
}

TEST_F(ProsysFileTest, RedaReadingsMatchTheirTextExport) {
  const ReaderCall call = read_file("iris-prosys/small_data.bin");
  ASSERT_EQ(call.status, 0);
  std::ifstream txt(kestrine::testing::testdata("iris-prosys/small_data.txt"));
  std::string line;
  std::getline(txt, line);
  std::size_t i = 0;
  while (std::getline(txt, line)) {
    std::vector<std::string> t;
    std::istringstream words(line);
    for (std::string w; words >> w;) t.push_back(w);
    if (t.size() < 13) continue;
    // From the end: Spa.1-4, Rho, Dev., M, Sp, Vp, In, Time, Channel, date, time.
    const std::size_t n = t.size();
    ASSERT_LT(i, handed().size());
    const HandedReading& h = handed()[i];
    SCOPED_TRACE("line " + std::to_string(i + 1));
    for (std::size_t k = 0; k < 4; ++k)
      EXPECT_NEAR(h.stations[k], export_number(t[n - 14 + k]), 0.005);
    EXPECT_NEAR(h.reading.ApparentResistivity, export_number(t[n - 10]), 0.005);
    EXPECT_NEAR(h.reading.Mx, export_number(t[n - 8]), 0.005);
    EXPECT_NEAR(h.reading.PrimaryVoltage, export_number(t[n - 6]), 0.0005);
    EXPECT_NEAR(h.reading.TransmitterCurrent, export_number(t[n - 5]), 0.0005);
    EXPECT_EQ(h.reading.ReadingChannel, std::stoi(t[n - 3]));
    ++i;
  }
  EXPECT_EQ(i, 16u);
}

TEST_F(ProsysFileTest, RecordSizeOfTheNewestVariantFitsTheFileExactly) {
  // 68 records of 4223 bytes after a 42-byte header: an exact fit is kept.
  const std::string path = kestrine::testing::testdata("resipy-examples/syscal-bin.binx").string();
  ASSERT_EQ(check_elrec_format(path), 215);
  import_state().import_file_type = 215;
  std::ifstream file(path, std::ios::binary);
  std::string message;
  EXPECT_EQ(decode_elrec_binary_header(file, message), 0) << message;
  EXPECT_EQ(dump_reader_state().elrec.elrec_record_count, 68);
  EXPECT_EQ(dump_reader_state().elrec.elrec_record_size, 4223);
  EXPECT_EQ(file.tellg(), 42);
}

}  // namespace
}  // namespace orvex::import::testing
