// Recognising the ELREC variants from hand-made files that hold exactly the bytes and
// lines each test looks at, and from instrument files written by other programs.
#include "../support/util_test_support.h"

#include "import/import_state.h"
#include "import/readers/dump/dump_reader_state.h"
#include "import/readers/elrec/elrec_format_detection.h"
#include "processing/processing_state.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace orvex::import {
namespace {

// A binary file of `size` bytes; values are placed at 1-based positions, little-endian.
class Bytes {
 public:
  explicit Bytes(std::size_t size) : data_(size, '\0') {}
  template <typename T>
  Bytes& put(std::size_t position, T value) {
    std::memcpy(&data_[position - 1], &value, sizeof(T));
    return *this;
  }
  // The signature bytes 5 to 9 with byte 8 and the kind.
  Bytes& signature(uint8_t byte8, uint8_t kind) {
    return put<uint8_t>(5, 2).put<uint8_t>(8, byte8).put<uint8_t>(9, kind);
  }
  Bytes& floats(std::size_t position, std::vector<float> values) {
    for (std::size_t i = 0; i < values.size(); ++i) put(position + 4 * i, values[i]);
    return *this;
  }
  const std::string& str() const { return data_; }

 private:
  std::string data_;
};

constexpr int32_t kUnchecked = -99;

struct ElrecDetectionCase {
  const char* name;
  std::string bytes;
  int32_t chosen_windows;  // NumWindows of the current set before the test
  int32_t code;
  int32_t windows;     // NumWindows afterwards
  int32_t range_last;  // last window of the import range afterwards
  int32_t version = kUnchecked;
};

std::vector<ElrecDetectionCase> binary_cases() {
  const auto sig8 = [](int16_t channel) {
    return Bytes(1200)
        .signature(0x80, 8)
        .put<int16_t>(1030, 0)
        .put<int16_t>(1032, channel)
        .floats(1118, {5, 5, 5, 0, 5});
  };
  return {
      {"version_2", Bytes(64).put<int32_t>(1, 2).str(), 0, 220, 20, 20, 2},
      {"top_bit_version_1", Bytes(64).put<uint32_t>(1, 0x80000002u).str(), 6, 220, 20, 20, 1},
      {"records_of_type_215", Bytes(64).put<int32_t>(1, 6).str(), 0, 215, 20, 20, 6},
      {"channel_3_is_212", sig8(3).str(), 0, 212, 3, 3},
      {"channel_2_is_209", sig8(2).str(), 0, 209, 3, 3},
      {"channel_0_is_208", sig8(0).str(), 0, 208, 3, 3},
      {"chosen_set_kept", sig8(3).str(), 7, 212, 7, kUnchecked},
      {"moved_header_is_213",
       Bytes(769200)
           .signature(0x81, 8)
           .put<int16_t>(769030, 1)
           .put<int16_t>(769032, 3)
           .floats(769118, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20})
           .str(),
       0, 213, 20, 20},
      {"kind_8_without_windows_is_not_elrec",
       Bytes(1200).signature(0x80, 8).put<int16_t>(1030, 0).str(), 0, -1, kUnchecked, kUnchecked},
      {"kind_9_byte_17_is_214", Bytes(1300).signature(0x80, 9).put<uint8_t>(1278, 17).str(), 0, 214,
       1, 1},
      {"kind_9_other_is_211",
       Bytes(1300).signature(0x80, 9).put<uint8_t>(1278, 19).floats(1118, {2, 2}).str(), 0, 211, 2,
       2},
      {"kind_6_is_206",
       Bytes(1200)
           .signature(0x80, 6)
           .put<int16_t>(1123, 4)
           .put<int16_t>(1098, 80)
           .put<int16_t>(1100, 80)
           .put<int16_t>(1102, 80)
           .put<int16_t>(1104, 80)
           .str(),
       0, 206, 4, 4},
      {"kind_6_without_windows", Bytes(1200).signature(0x80, 6).str(), 0, -1, kUnchecked,
       kUnchecked},
      {"fixed_header_205",
       Bytes(200)
           .put<int16_t>(1, 16)
           .put<int16_t>(106, 5)
           .put<int16_t>(138, 40)
           .put<int16_t>(140, 40)
           .str(),
       0, 205, 2, 2},
      {"fixed_header_out_of_range_is_text",
       Bytes(200).put<int16_t>(1, 16).put<int16_t>(106, 11).str(), 0, -1, kUnchecked, kUnchecked},
  };
}

std::vector<ElrecDetectionCase> text_cases() {
  const std::string elrec_text =
      "IRIS ELREC-6 data\r\n# 1 12/05/2003\r\nDIPOLE 1 x TX1\r\n"
      "M1=1 M2=2 M3=3 M4=4 M5=5\r\nM6=6 M7=7 M8=8 M9=9 M10=10\r\nTp=2 Nc=3\r\n";
  return {
      {"elrec_text_counts_windows", elrec_text, 0, 204, 10, 10},
      {"elrec_text_without_items", "ELREC\r\nMx=abc\r\nmore\r\n", 0, -1, kUnchecked, kUnchecked},
      {"elrec_printer_is_not_text_data", "ELREC PRINTER\r\nnothing\r\nhere\r\n", 0, -1, kUnchecked,
       kUnchecked},
      {"ip6_listing", "IRIS IP-6\r\n\r\nLINE 100\r\nmore\r\n", 0, 210, kUnchecked, 10},
      {"ip6_without_line", "IRIS IP-6\r\nSTATION 1\r\nmore\r\n", 0, -1, kUnchecked, kUnchecked},
      {"dipole_listing_forces_ten", "# 1 data from dipole 3 Pole - Dipole\r\nmore\r\n", 6, 203, 10,
       10},
      {"star_listing_keeps_chosen_set", "* block\r\nmore\r\n", 6, 202, 6, kUnchecked},
      {"star_listing_without_set", "* block\r\nmore\r\n", 0, 202, 10, 10},
      {"one_line_file", "ELREC\r\n", 0, -1, kUnchecked, kUnchecked},
      {"line_heading_second", "header\r\nLINE 5\r\n* x\r\nmore\r\n", 0, -1, kUnchecked, kUnchecked},
  };
}

class ElrecDetectionTest : public util::testing::UtilTest {
 protected:
  void run_cases(const std::vector<ElrecDetectionCase>& cases) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      processing::current_window_set().NumWindows = c.chosen_windows;
      import_state().window_range_last = kUnchecked;
      write_file("f.dat", c.bytes);
      EXPECT_EQ(check_elrec_format(path("f.dat")), c.code);
      if (c.windows != kUnchecked) {
        EXPECT_EQ(processing::current_window_set().NumWindows, c.windows);
      }
      if (c.range_last != kUnchecked) {
        EXPECT_EQ(import_state().window_range_last, c.range_last);
      }
      if (c.version != kUnchecked) {
        EXPECT_EQ(dump_reader_state().elrec.elrec_file_version, c.version);
      }
    }
  }
};

TEST_F(ElrecDetectionTest, BinaryVariants) {
  dump_reader_state().elrec.elrec_record_size = 5;
  run_cases(binary_cases());
  EXPECT_EQ(dump_reader_state().elrec.elrec_record_size, 0);
  EXPECT_EQ(dump_reader_state().elrec.elrec_first_record_bytes, 0);
}

TEST_F(ElrecDetectionTest, TextVariants) { run_cases(text_cases()); }

TEST_F(ElrecDetectionTest, InstrumentFilesAreRecordFiles) {
  for (const char* file : {"iris-prosys/dd_p1_1_nor.bin", "iris-prosys/ip_data_normal.bin",
                           "iris-prosys/ip_l1_1_mg.bin", "iris-prosys/rollalong_profile_1.bin",
                           "iris-prosys/small_data.bin", "resipy-examples/syscal-bin.bin"}) {
    SCOPED_TRACE(file);
    processing::current_window_set().NumWindows = 0;
    EXPECT_EQ(check_elrec_format(kestrine::testing::testdata(file).string()), 220);
    EXPECT_EQ(dump_reader_state().elrec.elrec_file_version, 1);
  }
}

TEST_F(ElrecDetectionTest, UnreadableFileIsReported) {
  EXPECT_EQ(check_elrec_format(path("missing.bin")), -1);
  ASSERT_EQ(prompt_->shown().size(), 1u);
  EXPECT_TRUE(prompt_->shown()[0].text.starts_with(
      "An error occurred while decoding the Elrec file format: "));
}

}  // namespace
}  // namespace orvex::import
