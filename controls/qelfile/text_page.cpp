#include "qelfile/text_page.h"

#include "text/code_page.h"
#include "text/text_basics.h"

#include <fstream>
#include <iterator>

namespace qel {

namespace {

// Lines ended by LF, CR LF or a lone CR; printable ASCII kept, a tab as a blank.
std::vector<std::string> byte_reader_lines(const std::string& bytes, int limit) {
  std::vector<std::string> lines;
  std::string line;
  bool open = false;
  for (std::size_t i = 0; i < bytes.size() && static_cast<int>(lines.size()) < limit; ++i) {
    const char c = bytes[i];
    if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      lines.push_back(line);
      line.clear();
      open = false;
      continue;
    }
    open = true;
    if (c == '\t')
      line.push_back(' ');
    else if (c >= 32 && c < 127)
      line.push_back(c);
  }
  if (open && static_cast<int>(lines.size()) < limit) lines.push_back(line);
  return lines;
}

// Lines ended by CR or CR LF (a bare LF stays in the line), from the single-byte code page.
std::vector<std::string> cr_lines(const std::string& bytes, int limit) {
  std::vector<std::string> lines;
  std::string line;
  bool open = false;
  for (std::size_t i = 0; i < bytes.size() && static_cast<int>(lines.size()) < limit; ++i) {
    if (bytes[i] == '\r') {
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      lines.push_back(kestrine::text::utf8_from_cp1252(line));
      line.clear();
      open = false;
      continue;
    }
    open = true;
    line.push_back(bytes[i]);
  }
  if (open && static_cast<int>(lines.size()) < limit)
    lines.push_back(kestrine::text::utf8_from_cp1252(line));
  return lines;
}

}  // namespace

TextPage read_text_page(const std::string& path) {
  TextPage page;
  std::ifstream in(path, std::ios::binary);
  if (!in) return page;
  // 128 lines rarely need much; read in blocks until enough line ends are seen, and
  // never hold more than a bounded prefix of a file without line ends.
  constexpr std::size_t kMaxPrefix = std::size_t{16} << 20;
  std::string bytes;
  char block[65536];
  int line_ends = 0;
  while (line_ends <= kTextPageLines && bytes.size() < kMaxPrefix) {
    in.read(block, sizeof block);
    const auto got = in.gcount();
    if (got <= 0) break;
    for (std::streamsize i = 0; i < got; ++i)
      if (block[i] == '\n' || block[i] == '\r') ++line_ends;
    bytes.append(block, static_cast<std::size_t>(got));
    if (!in) break;
  }
  page.byte_reader = bytes.substr(0, 512).find('\r') == std::string::npos;
  page.lines =
      page.byte_reader ? byte_reader_lines(bytes, kTextPageLines) : cr_lines(bytes, kTextPageLines);
  for (auto& line : page.lines) line = kestrine::text::trim(line);
  return page;
}

}  // namespace qel
