#include "util/runtime/temp_files.h"
#include "util/parsing/text_fields.h"
#include "util/parsing/text_lines.h"
#include "../support/util_test_support.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace orvex::util;
using orvex::util::testing::UtilTest;

namespace {

std::vector<std::string> all_text_lines(const std::string& bytes) {
  std::istringstream in(bytes);
  std::vector<std::string> lines;
  while (in.peek() != std::char_traits<char>::eof()) lines.push_back(read_text_line(in));
  return lines;
}

using Lines = std::vector<std::string>;

}  // namespace

TEST(UtilTextLines, ReadTextLineAcceptsEveryLineEnd) {
  struct Case {
    std::string bytes;
    Lines lines;
  };
  const std::vector<Case> cases = {
      {"a,b\r\nc", {"a,b", "c"}},
      {"a\rb", {"a", "b"}},  // a lone CR: the next character starts a line
      {"a\nb\n", {"a", "b"}},
      {"a\r\rb", {"a", "", "b"}},
      {"a\tb\x01"
       "c\r\n",
       {"a bc"}},                                    // tab as blank, control character dropped
      {"\xEF\xBB\xBFname\xE9\x7F!\r\n", {"name!"}},  // BOM and bytes above 126 dropped
      {"\r\n\r\n", {"", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(all_text_lines(c.bytes), c.lines) << c.bytes;
}

TEST(UtilTextLines, LongLinesComeInPiecesOf10240) {
  std::string bytes(25000, 'x');
  bytes += "\r\nend";
  std::istringstream in(bytes);
  EXPECT_EQ(read_text_line(in).size(), 10240u);
  EXPECT_EQ(read_text_line(in).size(), 10240u);
  EXPECT_EQ(read_text_line(in).size(), 4520u);
  EXPECT_EQ(read_text_line(in), "end");
  EXPECT_EQ(read_text_line(in), "");
}

// A reader that mixes line reads with its own (tellg, peek, seekg) finds the stream
// just after the line read: after its LF, before the character after a lone CR, and
// at the end with eofbit set once the last line ran into it.
TEST(UtilTextLines, ReadTextLineLeavesTheStreamJustAfterItsLine) {
  struct Case {
    std::string bytes;
    std::vector<std::streamoff> positions;  // after each line; -1 once at the end
  };
  const std::vector<Case> cases = {
      {"ab\r\ncd\n", {4, 7}},
      {"ab\rcd", {3, -1}},
      {"ab\r\r\n", {3, 5}},
      {"last", {-1}},
  };
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / "util_text_lines_position.txt";
  for (const Case& c : cases) {
    {
      std::ofstream out(file, std::ios::binary);
      out << c.bytes;
    }
    std::ifstream in(file, std::ios::binary);
    for (std::streamoff at : c.positions) {
      read_text_line(in);
      EXPECT_EQ(static_cast<std::streamoff>(in.tellg()), at) << c.bytes;
    }
    EXPECT_TRUE(kestrine::text::at_end_of_text(in)) << c.bytes;
    EXPECT_EQ(read_text_line(in), "");
  }
  std::filesystem::remove(file);
}

namespace {

// A buffer that hands out its bytes a few at a time (get areas of 1 to 7 bytes), or,
// with `areas` false, one at a time with no get area at all, as a buffer of its own may.
class PiecesBuffer : public std::streambuf {
 public:
  PiecesBuffer(std::string bytes, bool areas) : bytes_(std::move(bytes)), areas_(areas) {}

 protected:
  int_type underflow() override {
    if (gptr() != egptr()) return traits_type::to_int_type(*gptr());
    if (at_ >= bytes_.size()) return traits_type::eof();
    if (!areas_) return traits_type::to_int_type(bytes_[at_]);
    const std::size_t n = std::min<std::size_t>(1 + pieces_++ % 7, bytes_.size() - at_);
    char* start = bytes_.data() + at_;
    setg(start, start, start + n);
    at_ += n;
    return traits_type::to_int_type(*gptr());
  }
  int_type uflow() override {
    if (areas_) return std::streambuf::uflow();
    if (at_ >= bytes_.size()) return traits_type::eof();
    return traits_type::to_int_type(bytes_[at_++]);
  }

 private:
  std::string bytes_;
  bool areas_;
  std::size_t at_ = 0;
  std::size_t pieces_ = 0;
};

}  // namespace

// Lines read from a buffer's get area come out the same wherever its pieces end, and from
// a buffer that has no get area.
TEST(UtilTextLines, ReadTextLineReadsAlikeFromEveryBuffer) {
  std::string bytes = "a,b\r\nc\rd\r\re\n\tf\x01g\xE9\r\n\r\n";
  bytes += std::string(10300, 'x') + "\r\nend";
  const Lines expected = all_text_lines(bytes);
  ASSERT_EQ(expected.size(), 10u);  // the long line in two
  for (const bool areas : {true, false}) {
    PiecesBuffer buffer(bytes, areas);
    std::istream in(&buffer);
    Lines lines;
    while (in.peek() != std::char_traits<char>::eof()) lines.push_back(read_text_line(in));
    EXPECT_EQ(lines, expected) << (areas ? "in pieces" : "without a get area");
    EXPECT_TRUE(in.eof());
  }
}

TEST(UtilTextLines, OtherReaders) {
  std::istringstream nonblank("   \r\n\t\r\n  x  \r\n\r\n");
  EXPECT_EQ(read_nonblank_line(nonblank), "  x  ");
  EXPECT_EQ(read_nonblank_line(nonblank), "");  // blank only at the end

  // Line input ends at CR or CR LF; a bare LF stays in the line.
  std::istringstream cr("one\r\ntwo\rthree\nstill three\r\n");
  EXPECT_EQ(read_line_unless_eof(cr), "one");
  EXPECT_EQ(read_line_unless_eof(cr), "two");
  EXPECT_EQ(read_line_unless_eof(cr), "three\nstill three");
  EXPECT_EQ(read_line_unless_eof(cr), "");
  std::istringstream latin(
      "Gr\xfc\xdf"
      "e\r");
  EXPECT_EQ(read_line_unless_eof(latin),
            "Gr\xc3\xbc\xc3\x9f"
            "e");
}

TEST(UtilTextLines, DecodedLinesKeepEveryByteAndTellTheEndFromAnEmptyLine) {
  struct Case {
    std::string bytes;
    Lines lines;
  };
  const std::vector<Case> cases = {
      {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
      {"\r\n\n", {"", ""}},
      {"", {}},
      {"x\ty \x80\xe9\r\n", {"x\ty \xe2\x82\xac\xc3\xa9"}},  // Windows-1252 to UTF-8
  };
  for (const Case& c : cases) {
    std::istringstream in(c.bytes);
    Lines lines;
    while (auto line = read_decoded_line(in)) lines.push_back(*line);
    EXPECT_EQ(lines, c.lines) << c.bytes;
  }
}

TEST(UtilTextLines, DetectLineEnds) {
  struct Case {
    std::string bytes;
    int result;
  };
  const std::vector<Case> cases = {
      {"a\r\nb", 0},
      {"a\nb\n", 1},
      {"\xEF\xBB\xBF"
       "a\r\nb",
       1},                                  // a byte-order mark wins over CR LF
      {std::string(600, 'x') + "\r\n", 1},  // only the first 512 bytes are looked at
      {"", 1},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.bytes);
    EXPECT_EQ(detect_line_ends(in), c.result);
    EXPECT_EQ(in.tellg(), 0);  // back at the first byte, ready to read
    if (!c.bytes.empty()) {
      EXPECT_EQ(in.peek(), static_cast<unsigned char>(c.bytes[0]));
    }
  }
}

TEST(UtilTextFields, SplitFields) {
  struct Case {
    int32_t count;
    std::string line, delimiter;
    Lines fields;
    int32_t count_after;
    std::string rest;
  };
  const std::vector<Case> cases = {
      {0, "1, 2 ,,4", "", {"1", "2", "", "4"}, 4, ""},
      {0, "10 20 30", ",", {"10", "20", "30"}, 3, ""},
      {2, "a,b,c,d", ",", {"a", "b"}, 2, "c,d"},
      {0, "\"a,b\",c", ",", {"a,b", "c"}, 2, ""},
      {4, "x;y", ";", {"x", "y", "", ""}, 4, ""},
      {0, "  ", ",", {}, 0, ""},
      {0, "\"q\" 7", ",", {"q", "7"}, 2, ""},
      {0, "a|b|", "|x", {"a", "b"}, 2, ""},
  };
  for (const Case& c : cases) {
    int32_t count = c.count;
    std::string line = c.line;
    Lines fields = {"stale", "stale", "stale", "stale", "stale", "stale"};
    split_fields(count, line, c.delimiter, fields);
    EXPECT_EQ(fields, c.fields) << c.line;
    EXPECT_EQ(count, c.count_after) << c.line;
    EXPECT_EQ(line, c.rest) << c.line;
  }
}

TEST(UtilTextFields, DefinitionItemsOneByOne) {
  std::string definition = "A = 1 B=2";
  std::string value;
  EXPECT_EQ(next_definition_item('=', definition, value), "A");
  EXPECT_EQ(value, "1");
  EXPECT_EQ(definition, "B=2");
  EXPECT_EQ(next_definition_item('=', definition, value), "B");
  EXPECT_EQ(value, "2");
  EXPECT_EQ(definition, "");

  definition = "Title = \" Line 3 \" Delays=(0.1,0.2,0.4) Units:mV";
  EXPECT_EQ(next_definition_item('=', definition, value), "Title");
  EXPECT_EQ(value, "Line 3");
  EXPECT_EQ(next_definition_item('=', definition, value), "Delays");
  EXPECT_EQ(value, "0.1,0.2,0.4");
  EXPECT_EQ(definition, "Units:mV");
  EXPECT_EQ(next_definition_item(':', definition, value), "Units");
  EXPECT_EQ(value, "mV");
}

TEST(UtilTextFields, MalformedDefinitionsEndTheCallersLoop) {
  struct Case {
    std::string definition;
    char separator;
    std::string value;
  };
  const std::vector<Case> cases = {
      {"no separator", '=', ""},  // value emptied
      {"=5", '=', ""},
      {"Name=", '=', "kept"},  // value left as it was
      {"Name=\"open", '=', "kept"},
      {"Name=(1,2", '=', "kept"},
  };
  for (const Case& c : cases) {
    std::string definition = c.definition;
    std::string value = "kept";
    EXPECT_EQ(next_definition_item(c.separator, definition, value), "") << c.definition;
    EXPECT_EQ(definition, "") << c.definition;
    EXPECT_EQ(value, c.value) << c.definition;
  }
}

TEST(UtilTextFields, BytesToTextAndPadLeft) {
  const std::vector<uint8_t> record = {'A', 'B', 0, 'C', ' ', 0xE9, 't', 'e'};
  int32_t pos = 0;
  EXPECT_EQ(bytes_to_text(record, 3, pos), "AB");
  EXPECT_EQ(pos, 3);
  EXPECT_EQ(bytes_to_text(record, 5, pos), "C \xc3\xa9te");
  EXPECT_EQ(pos, 8);
  int32_t negative = -4;
  EXPECT_EQ(bytes_to_text(record, 2, negative), "AB");
  EXPECT_EQ(negative, -4);
  EXPECT_EQ(bytes_to_text(record, 0, pos), "");
  EXPECT_EQ(pos, 8);
  EXPECT_THROW(bytes_to_text(record, 1, pos), std::out_of_range);

  EXPECT_EQ(pad_left("7", 4), "   7");
  EXPECT_EQ(pad_left("12345", 3), "123");
  EXPECT_EQ(pad_left("\xc3\xa9t\xc3\xa9", 4), " \xc3\xa9t\xc3\xa9");  // counts characters
  EXPECT_EQ(pad_left("abc", 0), "");
  EXPECT_THROW(pad_left("abc", -1), std::invalid_argument);
}

namespace {
class UtilTempFiles : public UtilTest {};

TEST_F(UtilTempFiles, MakesNewEmptyFilesWithUniqueNames) {
  const std::string a = make_temp_file_name("  " + dir_.string() + "  ", "grid");
  const std::string b = make_temp_file_name(dir_.string(), "grid");
  ASSERT_FALSE(a.empty());
  ASSERT_NE(a, b);
  for (const std::string& name : {a, b}) {
    const std::filesystem::path p(name);
    EXPECT_EQ(p.parent_path(), std::filesystem::absolute(dir_));
    EXPECT_EQ(p.filename().string().substr(0, 3), "gri");
    EXPECT_EQ(p.extension(), ".tmp");
    const std::string hex = p.stem().string().substr(3);
    EXPECT_FALSE(hex.empty());
    EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos) << hex;
    EXPECT_TRUE(std::filesystem::is_regular_file(p));
    EXPECT_EQ(std::filesystem::file_size(p), 0u);
  }
  EXPECT_EQ(make_temp_file_name(path("missing-folder"), "x"), "");
}

}  // namespace
