#include "import/readers/elrec/elrec_format_detection.h"

#include "import/import_state.h"
#include "import/readers/dump/dump_reader_state.h"
#include "processing/processing_state.h"
#include "prompt/prompt.h"
#include "text/text_basics.h"
#include "util/numbers/locale_numbers.h"
#include "util/parsing/text_lines.h"
#include "util/parsing/text_tokens.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <optional>
#include <stdexcept>

namespace orvex::import {

namespace {

constexpr int32_t kNotElrec = -1;

// Little-endian values at 1-based byte positions; bytes beyond the end read as 0.
class ByteReader {
 public:
  explicit ByteReader(const std::string& path) : in_(path, std::ios::binary) {
    if (!in_) throw std::runtime_error("The file " + path + " cannot be opened");
  }
  template <typename T>
  T at(int64_t position) {
    std::array<unsigned char, sizeof(T)> bytes{};
    in_.clear();
    in_.seekg(position - 1);
    if (in_) in_.read(reinterpret_cast<char*>(bytes.data()), sizeof(T));
    uint64_t raw = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) raw |= uint64_t{bytes[i]} << (8 * i);
    T value;
    if constexpr (sizeof(T) == 4) {
      const auto word = static_cast<uint32_t>(raw);
      std::memcpy(&value, &word, sizeof(T));
    } else if constexpr (sizeof(T) == 2) {
      const auto half = static_cast<uint16_t>(raw);
      std::memcpy(&value, &half, sizeof(T));
    } else {
      const auto byte = static_cast<uint8_t>(raw);
      std::memcpy(&value, &byte, sizeof(T));
    }
    return value;
  }

 private:
  std::ifstream in_;
};

// The number of leading values that pass, all of them when every one does.
template <typename T, typename Pass>
int32_t leading_count(ByteReader& file, int64_t position, int32_t n, Pass pass) {
  for (int32_t i = 0; i < n; ++i)
    if (!pass(file.at<T>(position + int64_t{i} * int64_t{sizeof(T)}))) return i;
  return n;
}

void set_window_count(int32_t count) {
  import_state().window_range_first = 1;
  import_state().window_range_last = count;
  processing::current_window_set().NumWindows = count;
}

// Applies a window count found in the file: none at all means no ELREC file.
int32_t with_window_count(int32_t code, int32_t count) {
  if (count == 0) return kNotElrec;
  set_window_count(count);
  return code;
}

// The variants with the signature bytes: the code, -1 for a variant without windows,
// nothing when the signature does not hold.
std::optional<int32_t> signature_test(ByteReader& file, bool set_chosen) {
  const uint8_t b8 = file.at<uint8_t>(8);
  if (file.at<uint8_t>(5) != 2 || file.at<uint8_t>(6) != 0 || file.at<uint8_t>(7) != 0 || b8 < 128)
    return std::nullopt;
  const uint8_t kind = file.at<uint8_t>(9);
  if (kind != 6 && kind != 8 && kind != 9 && kind != 11) return std::nullopt;
  const bool moved = b8 == 129;
  const int64_t header = kind == 6 ? 1123 : (moved ? 769030 : 1030);
  const int16_t first = file.at<int16_t>(header);
  if (first < 0 || first > 13) return std::nullopt;
  int16_t channel = 0;
  if (kind == 8) {
    channel = file.at<int16_t>(header + 2);
    if (channel < 0 || channel > 10) return std::nullopt;
  }
  int32_t code = 206;
  if (kind == 8 || kind == 11) {
    if (channel == 3 && !moved)
      code = 212;
    else if (channel == 2)
      code = 209;
    else if (moved)
      code = 213;
    else
      code = 208;
  } else if (kind == 9) {
    const uint8_t b1278 = file.at<uint8_t>(1278);
    code = b1278 >= 16 && b1278 <= 18 ? 214 : 211;
  }
  if (set_chosen) return code;
  const auto positive = [](auto v) { return v > 0; };
  if (code == 206) return with_window_count(code, leading_count<int16_t>(file, 1098, 10, positive));
  if (kind == 8 && (code == 208 || code == 209 || code == 213)) {
    const int64_t widths = code == 213 ? 769118 : 1118;
    return with_window_count(code, leading_count<float>(file, widths, 20, positive));
  }
  return with_window_count(code, std::max(1, leading_count<float>(file, 1118, 20, positive)));
}

// The variant with its header at fixed byte positions, as signature_test.
std::optional<int32_t> fixed_header_test(ByteReader& file, bool set_chosen) {
  if (file.at<int16_t>(1) < 0) return std::nullopt;
  const int16_t at106 = file.at<int16_t>(106);
  if (at106 < 1 || at106 > 10) return std::nullopt;
  if (file.at<uint8_t>(128) != 0) return std::nullopt;
  if (set_chosen) return 205;
  const auto width = [](int16_t v) { return v >= 1; };
  return with_window_count(205, leading_count<int16_t>(file, 138, 20, width));
}

// The code of a binary variant (-1 for one without windows), nothing for a file that
// is to be tried as text.
std::optional<int32_t> binary_tests(const std::string& path, bool set_chosen) {
  ByteReader file(path);
  int32_t version = file.at<int32_t>(1);
  if (version < 0) {
    version &= 0x3fffffff;
    if (version == 2) version = 1;
  }
  dump_reader_state().elrec.elrec_file_version = version;
  if (version >= 1 && version <= 4) {
    set_window_count(20);
    return 220;
  }
  if (version == 6) {
    set_window_count(20);
    dump_reader_state().elrec.elrec_record_size = 0;
    dump_reader_state().elrec.elrec_first_record_bytes = 0;
    return 215;
  }
  if (const auto code = signature_test(file, set_chosen)) return code;
  return fixed_header_test(file, set_chosen);
}

bool at_end(std::istream& in) { return in.peek() == std::char_traits<char>::eof(); }

std::string trimmed_line(std::istream& in) {
  return kestrine::text::trim(util::read_text_line(in));
}

std::string next_nonblank(std::istream& in) {
  std::string line;
  while (line.empty() && !at_end(in)) line = trimmed_line(in);
  return line;
}

bool begins_with(std::string_view text, std::string_view lead) { return text.starts_with(lead); }

// The windows of the text data format: the items "M<k>=" or "N<k>:" of the first window
// line and those after it.
int32_t count_text_windows(std::istream& in) {
  set_window_count(10);
  std::string line;
  for (;;) {
    if (at_end(in)) return kNotElrec;
    line = trimmed_line(in);
    if ((begins_with(line, "M") || begins_with(line, "N")) && line.find("Em") == std::string::npos)
      break;
  }
  if (at_end(in)) return kNotElrec;
  int32_t count = 0;
  while (!at_end(in)) {
    if (line.empty()) line = next_nonblank(in);
    std::size_t mark = line.find(':');
    if (mark == std::string::npos) mark = line.find('=');
    if (mark == std::string::npos) break;
    line[mark] = ' ';
    std::string name = util::next_token(line);
    if (begins_with(name, "M") || begins_with(name, "N")) name.erase(0, 1);
    if (!util::is_numeric(name)) break;
    util::next_token(line);
    ++count;
  }
  return with_window_count(204, count);
}

int32_t text_tests(const std::string& path, bool set_chosen) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("The file " + path + " cannot be opened");
  for (int32_t examined = 1;; ++examined) {
    const std::string line = next_nonblank(in);
    if (line.empty() || at_end(in)) return kNotElrec;
    const std::string upper = kestrine::text::ascii_upper_case(line);
    if (upper.find("ELREC") != std::string::npos && upper.find("PRINTER") == std::string::npos)
      return set_chosen ? 204 : count_text_windows(in);
    if (upper.find("IP-6") != std::string::npos) {
      const std::string next = kestrine::text::ascii_upper_case(next_nonblank(in));
      if (!begins_with(next, "LINE")) return kNotElrec;
      if (!set_chosen) {
        import_state().window_range_first = 1;
        import_state().window_range_last = 10;
      }
      return 210;
    }
    if (begins_with(line, "*") || begins_with(line, "#")) {
      int32_t code = 202;
      if (begins_with(line, "#") && line.find("data from dipole") != std::string::npos) {
        code = 203;
        processing::current_window_set().NumWindows = 0;
      }
      if (processing::current_window_set().NumWindows == 0) set_window_count(10);
      return code;
    }
    if (examined >= 5 || (examined == 2 && begins_with(upper, "LINE"))) return kNotElrec;
  }
}

}  // namespace

int32_t check_elrec_format(const std::string& path) {
  try {
    const bool set_chosen = processing::current_window_set().NumWindows != 0;
    if (const auto code = binary_tests(path, set_chosen)) return *code;
    return text_tests(path, set_chosen);
  } catch (const std::exception& e) {
    kestrine::prompt::message_box(
        std::string("An error occurred while decoding the Elrec file format: ") + e.what());
    return kNotElrec;
  }
}

}  // namespace orvex::import
