// The EBCDIC tables of the file view against each other and against dd's conversion.
#include "qelfile/ebcdic_tables.h"

#include "support/file_bytes.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>

namespace qel::filebytes {
namespace {

TEST(EbcdicTables, ArePermutationsAndMutuallyInverse) {
  const std::string& to_ebcdic = ascii_to_ebcdic_table();
  const std::string& to_ascii = ebcdic_to_ascii_table();
  ASSERT_EQ(to_ebcdic.size(), 256u);
  ASSERT_EQ(to_ascii.size(), 256u);
  EXPECT_EQ(std::set<char>(to_ebcdic.begin(), to_ebcdic.end()).size(), 256u);
  EXPECT_EQ(std::set<char>(to_ascii.begin(), to_ascii.end()).size(), 256u);
  for (int c = 0; c < 256; ++c) {
    const auto e = static_cast<unsigned char>(to_ebcdic[c]);
    EXPECT_EQ(static_cast<unsigned char>(to_ascii[e]), c) << c;
  }
  EXPECT_EQ(translate("\xC1\xC2\xF1", to_ascii), "AB1");
  EXPECT_EQ(translate("AB1", to_ebcdic), "\xC1\xC2\xF1");
}

// dd's "ibm" conversion is an independent ASCII-to-EBCDIC table; ours differs from it
// only at 0xD5 and 0xE5.
TEST(EbcdicTables, AsciiToEbcdicMatchesDdIbmExceptTwoCodes) {
  kestrine::testing::ScratchFolder folder;
  const auto in = folder / "all.bin";
  const auto out = folder / "ibm.bin";
  {
    std::ofstream f(in, std::ios::binary);
    for (int c = 0; c < 256; ++c) f.put(static_cast<char>(c));
  }
  const std::string command =
      "dd if='" + in.string() + "' of='" + out.string() + "' conv=ibm status=none 2>/dev/null";
  if (std::system(command.c_str()) != 0) GTEST_SKIP() << "dd is not available";
  const std::string dd = kestrine::testing::file_bytes(out);
  ASSERT_EQ(dd.size(), 256u);
  std::set<int> differing;
  for (int c = 0; c < 256; ++c)
    if (dd[c] != ascii_to_ebcdic_table()[c]) differing.insert(c);
  EXPECT_EQ(differing, (std::set<int>{0xD5, 0xE5}));
}

}  // namespace
}  // namespace qel::filebytes
