#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <unistd.h>
#include <vector>

#include "common/byte_file.h"
#include "gridio/binary/block_stream.h"
#include "gridio/text/text_files.h"
#include "qelmath/qel_system.h"
#include "support/scratch_folder.h"
#include "support/test_data.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

Bytes pattern(size_t n, int seed = 0) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<unsigned char>((i * 7 + seed) & 0xFF);
  return b;
}

class GridioStreams : public ::testing::Test {
 protected:
  void SetUp() override { qel::UnitTable::instance().close_all(); }
  void TearDown() override { qel::UnitTable::instance().close_all(); }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  static void write_file(const std::string& p, const Bytes& b) {
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  }
  static Bytes read_file(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }

  // A stream opened through the exported routine.
  struct Stream {
    int32_t unit = 0, position = 0, block = 0, status = 0;
    Bytes buffer = Bytes(3 * 4096, 0);
  };
  Stream open(const std::string& p) {
    Stream s;
    OPENBUFF(p.data(), static_cast<int32_t>(p.size()), &s.unit, &s.position, &s.block, &s.status);
    return s;
  }
  static int32_t put(Stream& s, const Bytes& data) {
    const int32_t n = static_cast<int32_t>(data.size());
    PUTBUF(&n, data.data(), &s.unit, &s.position, &s.block, s.buffer.data(), &s.status);
    return s.status;
  }
  static int32_t get(Stream& s, Bytes& out, int32_t n) {
    out.assign(static_cast<size_t>(std::max(n, 0)), 0);
    GETBUF(&n, out.data(), &s.unit, &s.position, &s.block, s.buffer.data(), &s.status);
    return s.status;
  }
  static void close(Stream& s) { CLOSBUFF(&s.unit, &s.position, &s.block, s.buffer.data()); }

  kestrine::testing::ScratchFolder scratch_;
  fs::path dir_ = scratch_.path();
};

TEST_F(GridioStreams, WrittenStreamsAreWholeBlocks) {
  const std::string p = path("small.bin");
  Stream s = open(p);
  ASSERT_EQ(s.status, 0);
  const Bytes data = pattern(10);
  EXPECT_EQ(put(s, data), 0);
  EXPECT_EQ(s.position, 10);
  EXPECT_EQ(s.block, 0);
  close(s);
  EXPECT_EQ(s.position, 0);
  EXPECT_EQ(s.block, 0);
  const Bytes file = read_file(p);
  ASSERT_EQ(file.size(), 4096u);
  EXPECT_TRUE(std::equal(data.begin(), data.end(), file.begin()));
}

TEST_F(GridioStreams, PutWritesEachFullBlockDuringTheCall) {
  const std::string p = path("big.bin");
  Stream s = open(p);
  const Bytes data = pattern(5000);
  EXPECT_EQ(put(s, data), 0);
  EXPECT_EQ(s.position, 904);
  EXPECT_EQ(s.block, 1);
  EXPECT_EQ(fs::file_size(p), 4096u);
  EXPECT_EQ(GETBUFFPOS(&s.unit, &s.unit), 4096);
  // Moving the unit's position does not move where the next block goes.
  const int32_t elsewhere = 12345;
  int32_t st = -9;
  SETBUFFPOS(&s.unit, &elsewhere, &st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(GETBUFFPOS(&s.unit, &s.unit), elsewhere);
  const Bytes more = pattern(3192, 1);
  EXPECT_EQ(put(s, more), 0);
  EXPECT_EQ(s.block, 2);
  EXPECT_EQ(s.position, 0);
  close(s);
  Bytes both = data;
  both.insert(both.end(), more.begin(), more.end());
  EXPECT_EQ(read_file(p), both);
}

TEST_F(GridioStreams, PrePackedBufferIsWrittenFirst) {
  const std::string p = path("packed.bin");
  Stream s = open(p);
  const Bytes packed = pattern(10000, 3);
  std::copy(packed.begin(), packed.end(), s.buffer.begin());
  s.position = 10000;
  const Bytes tail = {0xA1, 0xA2, 0xA3};
  EXPECT_EQ(put(s, tail), 0);
  EXPECT_EQ(s.block, 2);
  EXPECT_EQ(s.position, 1808 + 3);
  EXPECT_TRUE(std::equal(packed.begin() + 8192, packed.end(), s.buffer.begin()));
  EXPECT_EQ(Bytes(s.buffer.begin() + 1808, s.buffer.begin() + 1811), tail);
  const Bytes file = read_file(p);
  ASSERT_EQ(file.size(), 8192u);
  EXPECT_TRUE(std::equal(file.begin(), file.end(), packed.begin()));
  close(s);
  const Bytes whole = read_file(p);
  ASSERT_EQ(whole.size(), 12288u);
  EXPECT_TRUE(std::equal(packed.begin(), packed.end(), whole.begin()));
  EXPECT_EQ(Bytes(whole.begin() + 10000, whole.begin() + 10003), tail);
}

TEST_F(GridioStreams, CountOfZeroOrLessIsRefused) {
  Stream s = open(path("none.bin"));
  s.position = 7;
  for (int32_t n : {0, -3}) {
    int32_t st = 0;
    PUTBUF(&n, s.buffer.data(), &s.unit, &s.position, &s.block, s.buffer.data(), &st);
    EXPECT_EQ(st, -1);
    st = 5;
    GETBUF(&n, s.buffer.data(), &s.unit, &s.position, &s.block, s.buffer.data(), &st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(s.position, 7);
    EXPECT_EQ(s.block, 0);
  }
}

TEST_F(GridioStreams, GetReadsWholeBlocks) {
  const std::string p = path("in.bin");
  const Bytes content = pattern(3 * 4096, 5);
  write_file(p, content);
  Stream s = open(p);
  Bytes out;
  EXPECT_EQ(get(s, out, 1), 0);
  EXPECT_EQ(s.position, 1);
  EXPECT_EQ(s.block, 1);
  EXPECT_EQ(out[0], content[0]);

  Stream t = open(p);
  EXPECT_EQ(get(t, out, 4097), 0);
  EXPECT_EQ(t.position, 1);
  EXPECT_EQ(t.block, 2);
  EXPECT_TRUE(std::equal(out.begin(), out.end(), content.begin()));
  EXPECT_EQ(GETBUFFPOS(&t.unit, &t.unit), 8192);
  close(s);
  close(t);
  // Closing streams that were only read leaves the file as it was.
  EXPECT_EQ(read_file(p), content);

  // A file that may not be written is still read.
  fs::permissions(p, fs::perms::owner_read, fs::perm_options::replace);
  if (::access(p.c_str(), W_OK) != 0) {
    Stream r = open(p);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(get(r, out, 10), 0);
    EXPECT_TRUE(std::equal(out.begin(), out.end(), content.begin()));
    EXPECT_EQ(put(r, pattern(4096)), -2);
    close(r);
  }
  fs::permissions(p, fs::perms::owner_all, fs::perm_options::replace);
}

TEST_F(GridioStreams, FailedBlockReadIsRetriedByTheNextCall) {
  const std::string p = path("growing.bin");
  const Bytes content = pattern(8192, 9);
  write_file(p, Bytes(content.begin(), content.begin() + 4196));
  Stream s = open(p);
  Bytes out;
  // The short last block cannot be delivered: the end of the file.
  EXPECT_EQ(get(s, out, 5000), -1);
  EXPECT_EQ(s.position, 4096);
  EXPECT_EQ(s.block, 1);
  EXPECT_TRUE(std::equal(out.begin(), out.begin() + 4096, content.begin()));
  write_file(p, content);
  EXPECT_EQ(get(s, out, 904), 0);
  EXPECT_EQ(s.block, 2);
  EXPECT_EQ(s.position, 904);
  EXPECT_TRUE(std::equal(out.begin(), out.end(), content.begin() + 4096));

  // On a fresh stream over an empty file the state stays fresh.
  const std::string e = path("empty.bin");
  write_file(e, {});
  Stream f = open(e);
  EXPECT_EQ(get(f, out, 1), -1);
  EXPECT_EQ(f.position, 0);
  EXPECT_EQ(f.block, 0);
}

TEST_F(GridioStreams, RewritingALongerFileLeavesNoStaleTail) {
  const std::string p = path("old.bin");
  write_file(p, pattern(20000, 1));
  Stream s = open(p);
  const Bytes data = pattern(10, 2);
  put(s, data);
  close(s);
  const Bytes file = read_file(p);
  ASSERT_EQ(file.size(), 4096u);
  EXPECT_TRUE(std::equal(data.begin(), data.end(), file.begin()));
  // Opening and closing without a transfer changes nothing.
  write_file(p, pattern(5000, 4));
  Stream t = open(p);
  close(t);
  EXPECT_EQ(read_file(p), pattern(5000, 4));
}

TEST_F(GridioStreams, FailedWritesAndOpensAreReported) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  Stream s = open("/dev/full");
  ASSERT_EQ(s.status, 0);
  EXPECT_EQ(put(s, pattern(4096)), -2);
  EXPECT_TRUE(qel::UnitTable::instance().connected(s.unit));
  close(s);
  EXPECT_FALSE(qel::UnitTable::instance().connected(s.unit));

  Stream bad = open(path("no/such/folder.bin"));
  EXPECT_LT(bad.status, 0);
  EXPECT_EQ(bad.unit, 101);
  EXPECT_FALSE(fs::exists(dir_ / "no"));
}

TEST_F(GridioStreams, UnitsAreHandedOutFrom101) {
  const std::string a = path("a.bin"), b = path("b.bin"), c = path("c.bin");
  write_file(a, {1});
  write_file(b, {2});
  const int32_t ua = FOPEN(a.data(), static_cast<int32_t>(a.size()), nullptr);
  const int32_t ub = FOPEN(b.data(), static_cast<int32_t>(b.size()), nullptr);
  EXPECT_EQ(ua, 101);
  EXPECT_EQ(ub, 102);
  Stream s = open(c);
  EXPECT_EQ(s.unit, 103);
  close(s);
  EXPECT_EQ(FCLOSE(&ua), 0);
  EXPECT_EQ(FCLOSE(&ua), 0);  // closing a closed unit does nothing
  EXPECT_EQ(open(c).unit, 101);

  const std::string missing = path("missing.bin");
  EXPECT_EQ(FOPEN(missing.data(), static_cast<int32_t>(missing.size()), nullptr), -1);
  EXPECT_FALSE(fs::exists(missing));
  // Folders are not files.
  const std::string folder = dir_.string();
  EXPECT_EQ(FOPEN(folder.data(), static_cast<int32_t>(folder.size()), nullptr), -1);
}

TEST_F(GridioStreams, UnitZeroHoldsACreatedFile) {
  const std::string p = path("created.bin");
  write_file(p, pattern(100));
  EXPECT_EQ(FCREAT(p.data(), static_cast<int32_t>(p.size()), nullptr), 0);
  EXPECT_EQ(fs::file_size(p), 0u);
  qel::ByteFile* f = qel::UnitTable::instance().get(0);
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->write("xyz", 3));
  const int32_t zero = 0;
  EXPECT_EQ(GETBUFFPOS(&zero, &zero), 3);
  EXPECT_EQ(FCLOSE(&zero), 0);
  EXPECT_EQ(read_file(p), (Bytes{'x', 'y', 'z'}));
  const std::string bad = path("no/such/file.bin");
  EXPECT_EQ(FCREAT(bad.data(), static_cast<int32_t>(bad.size()), nullptr), -1);
}

TEST_F(GridioStreams, LineEndKinds) {
  struct Case {
    std::string bytes;
    int32_t expected;
  };
  const Case cases[] = {
      {"a\r\nb", 0}, {"a\nb", 1}, {"a\rb", 2},      {"a\r b\n", -1},
      {"ab", -1},    {"", -1},    {"a\n\r\nb", -1},
  };
  const std::string p = path("lines.txt");
  for (const auto& c : cases) {
    write_file(p, Bytes(c.bytes.begin(), c.bytes.end()));
    EXPECT_EQ(ISFILEUNIX(p.data(), static_cast<int32_t>(p.size())), c.expected) << c.bytes;
  }
  // Only the first 1024 bytes count.
  std::string late(1024, 'x');
  late += "\n";
  write_file(p, Bytes(late.begin(), late.end()));
  EXPECT_EQ(ISFILEUNIX(p.data(), static_cast<int32_t>(p.size())), -1);
  const std::string missing = path("missing.txt");
  EXPECT_EQ(ISFILEUNIX(missing.data(), static_cast<int32_t>(missing.size())), -1);
  EXPECT_FALSE(fs::exists(missing));
}

TEST_F(GridioStreams, LinesOfRealFilesEndAsTheyWereWritten) {
  const std::string unix_text =
      kestrine::testing::testdata("geosoft-grids/om_expected.txt").string();
  const std::string dos_text = kestrine::testing::testdata("iris-prosys/small_data.Dat").string();
  EXPECT_EQ(ISFILEUNIX(unix_text.data(), static_cast<int32_t>(unix_text.size())), 1);
  EXPECT_EQ(ISFILEUNIX(dos_text.data(), static_cast<int32_t>(dos_text.size())), 0);
  qel::ByteFile f;
  ASSERT_TRUE(f.open(dos_text, qel::ByteFile::Mode::Read));
  EXPECT_EQ(qel::read_line(f, 80), "data.bin");
  EXPECT_EQ(f.tell(), 10);
}

TEST_F(GridioStreams, ReadLineSplitsAtEveryLineEnd) {
  const std::string p = path("text.txt");
  auto lines = [&](const std::string& bytes, int32_t width) {
    write_file(p, Bytes(bytes.begin(), bytes.end()));
    const int32_t unit = FOPEN(p.data(), static_cast<int32_t>(p.size()), nullptr);
    std::vector<std::string> out;
    std::vector<char> line(static_cast<size_t>(width) + 1, '#');
    for (int i = 0; i < 5; ++i) {
      int32_t count = -1;
      RDLINE(&unit, line.data(), width, &count);
      EXPECT_EQ(line[static_cast<size_t>(width)], '#');  // nothing beyond the text
      out.push_back(std::string(line.data(), static_cast<size_t>(width)) + "|" +
                    std::to_string(count));
    }
    FCLOSE(&unit);
    return out;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(lines("ab\rcd\n", 4), (V{"ab  |2", "cd  |2", "    |0", "    |0", "    |0"}));
  EXPECT_EQ(lines("abcdef\n", 3), (V{"abc|3", "def|3", "   |0", "   |0", "   |0"}));
  EXPECT_EQ(lines("a\r\nb\n\nc", 2), (V{"a |1", "b |1", "  |0", "c |1", "  |0"}));
  EXPECT_EQ(lines("x\r", 2), (V{"x |1", "  |0", "  |0", "  |0", "  |0"}));
}

TEST_F(GridioStreams, PlotVectorsDropRepeatedPenDownPoints) {
  struct Rec {
    float x, y;
    int32_t code;
  };
  const std::vector<Rec> recs = {{0, 0, 3}, {0, 0, 3}, {1, 1, 2}, {1, 1, 3}, {1, 1, 3}};
  Bytes buf(4 + 12 * recs.size());
  std::memcpy(buf.data() + 4, recs.data(), 12 * recs.size());
  float x[8] = {}, y[8] = {};
  int32_t code[8] = {};
  int32_t offset = 4, order = 1, count = 5, stored = 0;
  RDPLTVEC(&offset, buf.data(), &order, &count, x, y, code, &stored);
  EXPECT_EQ(stored, 3);
  EXPECT_EQ(offset, 64);
  EXPECT_EQ((std::vector<int32_t>(code, code + 3)), (std::vector<int32_t>{3, 2, 3}));
  EXPECT_EQ(x[1], 1.0f);
  EXPECT_EQ(y[2], 1.0f);

  // Reversed words, appended behind what is stored.
  Bytes rev = buf;
  for (size_t w = 4; w < rev.size(); w += 4) std::reverse(rev.begin() + w, rev.begin() + w + 4);
  offset = 4;
  order = -1;
  RDPLTVEC(&offset, rev.data(), &order, &count, x, y, code, &stored);
  EXPECT_EQ(stored, 6);
  EXPECT_EQ((std::vector<int32_t>(code, code + 6)), (std::vector<int32_t>{3, 2, 3, 3, 2, 3}));

  count = 0;
  RDPLTVEC(&offset, rev.data(), &order, &count, x, y, code, &stored);
  EXPECT_EQ(stored, 6);
}

}  // namespace
