#include "gridio/text/text_files.h"

#include <algorithm>
#include <cstring>
#include <system_error>
#include <vector>

#include "common/byte_file.h"

namespace qel {

int32_t line_end_kind(const std::filesystem::path& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size == 0) return -1;
  ByteFile file;
  if (!file.open(path, ByteFile::Mode::Read)) return -1;
  std::vector<unsigned char> head(static_cast<size_t>(std::min<uintmax_t>(size, 1024)));
  if (!file.read_at(0, head.data(), head.size())) return -1;
  const auto cr = std::find(head.begin(), head.end(), '\r');
  const auto lf = std::find(head.begin(), head.end(), '\n');
  const bool has_cr = cr != head.end(), has_lf = lf != head.end();
  if (!has_cr && !has_lf) return -1;
  if (has_lf && !has_cr) return 1;
  if (has_cr && !has_lf) return 2;
  return lf == cr + 1 ? 0 : -1;
}

std::string read_line(ByteFile& file, size_t max_chars) {
  std::string line;
  if (max_chars == 0) return line;
  int64_t pos = file.tell();
  unsigned char chunk[512];
  for (;;) {
    const int64_t got = file.read_some_at(pos, chunk, sizeof chunk);
    if (got <= 0) break;
    for (int64_t i = 0; i < got; ++i) {
      const unsigned char c = chunk[i];
      if (c == '\n') {
        file.seek(pos + i + 1);
        return line;
      }
      if (c == '\r') {
        // CR LF is one line end; a lone CR leaves the next byte for the next line.
        unsigned char next = 0;
        const bool lf = file.read_some_at(pos + i + 1, &next, 1) == 1 && next == '\n';
        file.seek(pos + i + (lf ? 2 : 1));
        return line;
      }
      line.push_back(static_cast<char>(c));
      if (line.size() == max_chars) {
        file.seek(pos + i + 1);
        return line;
      }
    }
    pos += got;
  }
  file.seek(pos);
  return line;
}

}  // namespace qel
