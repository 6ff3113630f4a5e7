#include "gridproc/contours/contour_file.h"

#include <algorithm>

namespace qel::gridproc {

namespace {
constexpr int32_t LINE_HEADER_BYTES = 22;
constexpr int32_t EXTENT_BYTES = 32;

template <typename T>
bool put(ByteFile& f, const T* v, size_t n) {
  return f.write(v, n * sizeof(T));
}
template <typename T>
bool get(ByteFile& f, T* v, size_t n) {
  return f.read(v, n * sizeof(T));
}
size_t items(int32_t count, size_t available) {
  return count < 1 ? 0 : std::min(static_cast<size_t>(count), available);
}
}  // namespace

bool write_int_item(ByteFile& f, int32_t v) { return put(f, &v, 1); }
bool write_real_item(ByteFile& f, float v) { return put(f, &v, 1); }
bool write_real_array(ByteFile& f, std::span<const float> v, int32_t count) {
  return put(f, v.data(), items(count, v.size()));
}
bool write_double_item(ByteFile& f, double v) { return put(f, &v, 1); }
bool write_double_array(ByteFile& f, std::span<const double> v, int32_t count) {
  return put(f, v.data(), items(count, v.size()));
}
bool write_text_item(ByteFile& f, std::string_view text, int32_t count) {
  if (count < 1) return true;
  std::string padded(text.substr(0, static_cast<size_t>(count)));
  padded.resize(static_cast<size_t>(count), ' ');
  return put(f, padded.data(), padded.size());
}
bool read_int_item(ByteFile& f, int32_t& v) { return get(f, &v, 1); }
bool read_real_item(ByteFile& f, float& v) { return get(f, &v, 1); }
bool read_double_item(ByteFile& f, double& v) { return get(f, &v, 1); }
bool read_real_array(ByteFile& f, std::span<float> v, int32_t count) {
  return get(f, v.data(), items(count, v.size()));
}
bool read_text_item(ByteFile& f, std::string& text, int32_t count) {
  text.assign(count < 1 ? 0 : static_cast<size_t>(count), ' ');
  return get(f, text.data(), text.size());
}

void ContourFileWriter::header() {
  frame(LINE_HEADER_BYTES);
  for (int k = 0; k < 3; ++k) ok_ = ok_ && write_int_item(file_, 0);
  ok_ = ok_ && write_text_item(file_, CONTOUR_FILE_TAG, CONTOUR_LABEL_WIDTH);
  frame(LINE_HEADER_BYTES);
}

void ContourFileWriter::extent(const std::array<double, 4>& xy) {
  frame(EXTENT_BYTES);
  ok_ = ok_ && write_double_array(file_, xy, 4);
  frame(EXTENT_BYTES);
}

void ContourFileWriter::line(int32_t piece_count, std::string_view label,
                             std::span<const ContourPoint> points) {
  const auto n = static_cast<int32_t>(points.size());
  const size_t last = label.find_last_not_of(' ');
  const auto length = static_cast<int32_t>(last == std::string_view::npos ? 0 : last + 1);
  frame(LINE_HEADER_BYTES);
  ok_ = ok_ && write_int_item(file_, piece_count) && write_int_item(file_, n) &&
        write_int_item(file_, length) && write_text_item(file_, label, CONTOUR_LABEL_WIDTH);
  frame(LINE_HEADER_BYTES);
  frame(12 * n);
  static_assert(sizeof(ContourPoint) == 12);
  ok_ = ok_ && put(file_, points.data(), points.size());
  frame(12 * n);
}

void ContourFileWriter::end() {
  frame(LINE_HEADER_BYTES);
  ok_ = ok_ && write_int_item(file_, 0) && write_int_item(file_, -1) && write_int_item(file_, 0) &&
        write_text_item(file_, "", CONTOUR_LABEL_WIDTH);
  frame(LINE_HEADER_BYTES);
}

namespace {
bool expect_count(ByteFile& f, int32_t expected) {
  int32_t v = 0;
  return read_int_item(f, v) && v == expected;
}
}  // namespace

std::optional<ContourFileContent> read_contour_file(const std::filesystem::path& path) {
  ByteFile f;
  if (!f.open(path, ByteFile::Mode::Read)) return std::nullopt;
  ContourFileContent content;
  int32_t zero[3];
  std::string tag;
  if (!expect_count(f, LINE_HEADER_BYTES) || !get(f, zero, 3) || !read_text_item(f, tag, 10) ||
      !expect_count(f, LINE_HEADER_BYTES) || !expect_count(f, EXTENT_BYTES) ||
      !get(f, content.extent.data(), 4) || !expect_count(f, EXTENT_BYTES))
    return std::nullopt;
  for (;;) {
    ContourLine line;
    int32_t n = 0;
    if (!expect_count(f, LINE_HEADER_BYTES) || !read_int_item(f, line.piece_count) ||
        !read_int_item(f, n) || !read_int_item(f, line.label_length) ||
        !read_text_item(f, line.label, 10) || !expect_count(f, LINE_HEADER_BYTES))
      return std::nullopt;
    if (n == -1) break;
    // The count is checked against the file before anything is sized from it.
    if (n < 0 || f.tell() + 8 + int64_t{12} * n > f.size() || !expect_count(f, 12 * n))
      return std::nullopt;
    line.points.resize(static_cast<size_t>(n));
    if (!get(f, line.points.data(), line.points.size()) || !expect_count(f, 12 * n))
      return std::nullopt;
    content.lines.push_back(std::move(line));
  }
  if (f.tell() != f.size()) return std::nullopt;
  return content;
}

}  // namespace qel::gridproc
