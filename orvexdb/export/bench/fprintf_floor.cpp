#include "fprintf_floor.h"

#include "bench/support/fnv1a.h"

#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

namespace orvex::bench {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// How much of a file is split before its fields are written: bounded, so a file of
// several hundred megabytes needs no more memory than this.
constexpr std::size_t kPart = std::size_t{4} << 20;

enum class Kind : uint8_t { Fixed, Exponent, Text, Bytes };

// One call: a format of the table below (with its literal text before the field), and
// the field's value.
struct Field {
  Kind kind;
  uint32_t format;  // index into Formats
  int32_t exponent = 0;
  double value = 0;
  uint32_t text = 0, length = 0;  // into the part's text: a Text or Bytes field
};

// The formats of a file, each once: "<literal>%*.*f" baked to its width and precision.
class Formats {
 public:
  uint32_t of(const std::string& format) {
    const auto [it, added] = index_.try_emplace(format, static_cast<uint32_t>(texts_.size()));
    if (added) texts_.push_back(format);
    return it->second;
  }
  const char* text(uint32_t i) const { return texts_[i].c_str(); }

 private:
  std::unordered_map<std::string, uint32_t> index_;
  std::vector<std::string> texts_;
};

std::string escaped(std::string_view literal) {
  std::string out;
  for (const char c : literal) {
    if (c == '%') out += '%';
    out += c;
  }
  return out;
}

bool digits(std::string_view s) {
  if (s.empty()) return false;
  for (const char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// A fixed-point number "-12.345": its precision, or -1.
int fixed_precision(std::string_view s) {
  if (!s.empty() && s.front() == '-') s.remove_prefix(1);
  const std::size_t point = s.find('.');
  if (point == std::string_view::npos) return digits(s) ? 0 : -1;
  if (!digits(s.substr(0, point)) || !digits(s.substr(point + 1))) return -1;
  return static_cast<int>(s.size() - point - 1);
}

// A number the splitter has found well formed, read in the C locale whatever the user's;
// the benchmark program runs in the C locale, so fprintf writes it back the same way.
double c_locale_number(std::string_view s) {
  double value = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (error != std::errc() || end != s.data() + s.size())
    throw std::runtime_error("the fprintf floor cannot read the number " + std::string(s));
  return value;
}

class Splitter {
 public:
  Splitter(Formats& formats, std::vector<Field>& fields, std::string& text)
      : formats_(formats), fields_(fields), text_(text) {}

  // One text line, its line end included in `end`.
  void line(std::string_view l, std::string_view end) {
    std::size_t at = 0;
    while (at < l.size()) {
      const std::size_t start = at;
      while (at < l.size() && l[at] == ' ') ++at;
      const std::size_t token = at;
      while (at < l.size() && l[at] != ' ' && l[at] != ',' && l[at] != '\t') ++at;
      if (at == token) {
        // Blanks before a separator or the line's end, and the separator.
        if (at < l.size()) ++at;
        literal_ += l.substr(start, at - start);
        continue;
      }
      field(l.substr(start, at - start), l.substr(token, at - token));
    }
    literal_ += end;
  }

  // The literal text after the last field, as it stands.
  void finish() {
    if (literal_.empty()) return;
    Field f{Kind::Bytes, 0};
    f.text = static_cast<uint32_t>(text_.size());
    f.length = static_cast<uint32_t>(literal_.size());
    text_ += literal_;
    fields_.push_back(f);
    literal_.clear();
  }

 private:
  void field(std::string_view whole, std::string_view token) {
    const int width = static_cast<int>(whole.size());
    char written[128];
    if (const int precision = fixed_precision(token); precision >= 0) {
      const double value = c_locale_number(token);
      const std::string format =
          "%" + std::to_string(width) + "." + std::to_string(precision) + "f";
      std::snprintf(written, sizeof written, format.c_str(), value);
      if (whole == written) {
        fields_.push_back({Kind::Fixed, formats_.of(escaped(literal_) + format), 0, value});
        literal_.clear();
        return;
      }
    }
    const std::size_t e = token.find_first_of("Ee");
    if (e != std::string_view::npos && e > 0 && fixed_precision(token.substr(0, e)) >= 0) {
      std::string_view exponent = token.substr(e + 1);
      const bool sign = !exponent.empty() && (exponent[0] == '+' || exponent[0] == '-');
      if (digits(sign ? exponent.substr(1) : exponent)) {
        const std::string mantissa(token.substr(0, e));
        const double value = c_locale_number(mantissa);
        const int power = std::atoi(std::string(exponent).c_str());
        const std::string format =
            "%" + std::to_string(width - static_cast<int>(token.size() - e)) + "." +
            std::to_string(fixed_precision(mantissa)) + "f" + token[e] + (sign ? "%+0" : "%0") +
            std::to_string(exponent.size()) + "d";
        std::snprintf(written, sizeof written, format.c_str(), value, power);
        if (whole == written) {
          fields_.push_back(
              {Kind::Exponent, formats_.of(escaped(literal_) + format), power, value});
          literal_.clear();
          return;
        }
      }
    }
    Field f{Kind::Text, formats_.of(escaped(literal_) + "%" + std::to_string(width) + "s")};
    f.text = static_cast<uint32_t>(text_.size());
    f.length = static_cast<uint32_t>(token.size());
    text_ += token;
    text_ += '\0';
    fields_.push_back(f);
    literal_.clear();
  }

  Formats& formats_;
  std::vector<Field>& fields_;
  std::string& text_;
  std::string literal_;
};

std::string file_hash(const fs::path& path, std::string& part) {
  std::ifstream in(path, std::ios::binary);
  Fnv1a h;
  while (in) {
    in.read(part.data(), static_cast<std::streamsize>(part.size()));
    h.add(std::string_view(part.data(), static_cast<std::size_t>(in.gcount())));
  }
  return h.hex();
}

// Writes one part's fields; returns the seconds.
double write_fields(std::FILE* out, const Formats& formats, const std::vector<Field>& fields,
                    const std::string& text) {
  const auto start = Clock::now();
  for (const Field& f : fields) {
    switch (f.kind) {
      case Kind::Fixed:
        std::fprintf(out, formats.text(f.format), f.value);
        break;
      case Kind::Exponent:
        std::fprintf(out, formats.text(f.format), f.value, f.exponent);
        break;
      case Kind::Text:
        std::fprintf(out, formats.text(f.format), text.c_str() + f.text);
        break;
      case Kind::Bytes:
        std::fwrite(text.data() + f.text, 1, f.length, out);
        break;
    }
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

class FloorFile {
 public:
  // `part` is the buffer each part of the file is read into, kPart bytes.
  FloorFile(const fs::path& source, const fs::path& target, const BinaryLayout& binary,
            std::string& part)
      : source_(source), target_(target), binary_(binary), part_(part) {}

  double write() {
    std::ifstream in(source_, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + source_.string());
    const auto open_start = Clock::now();
    std::FILE* out = std::fopen(target_.c_str(), "wb");
    if (out == nullptr) throw std::runtime_error("cannot write " + target_.string());
    double seconds = std::chrono::duration<double>(Clock::now() - open_start).count();
    const bool binary = source_.extension() == ".bin";
    std::string pending;
    std::string& part = part_;
    Fnv1a source_hash;
    bool first = true;
    for (;;) {
      in.read(part.data(), static_cast<std::streamsize>(part.size()));
      const std::string_view got(part.data(), static_cast<std::size_t>(in.gcount()));
      source_hash.add(got);
      pending += got;
      const bool last = !in;
      std::size_t used = binary ? split_binary(pending, last, first) : split_text(pending, last);
      first = false;
      seconds += write_fields(out, formats_, fields_, text_);
      pending.erase(0, used);
      fields_.clear();
      text_.clear();
      if (last) break;
    }
    const auto close_start = Clock::now();
    const bool closed = std::fclose(out) == 0;
    seconds += std::chrono::duration<double>(Clock::now() - close_start).count();
    if (!closed) throw std::runtime_error("cannot write " + target_.string());
    if (!pending.empty() || file_hash(target_, part) != source_hash.hex())
      throw std::runtime_error("the fprintf floor of " + source_.string() +
                               " did not write the same bytes");
    return seconds;
  }

 private:
  // Whole lines of the text; what follows the last line end waits for the next part.
  std::size_t split_text(std::string_view text, bool last) {
    Splitter splitter(formats_, fields_, text_);
    std::size_t at = 0;
    while (at < text.size()) {
      const std::size_t newline = text.find('\n', at);
      if (newline == std::string_view::npos && !last) break;
      const std::size_t end = newline == std::string_view::npos ? text.size() : newline + 1;
      std::size_t content = end;
      while (content > at && (text[content - 1] == '\n' || text[content - 1] == '\r')) --content;
      splitter.line(text.substr(at, content - at), text.substr(content, end - content));
      at = end;
    }
    splitter.finish();
    return at;
  }

  void bytes(std::string_view b) {
    Field f{Kind::Bytes, 0};
    f.text = static_cast<uint32_t>(text_.size());
    f.length = static_cast<uint32_t>(b.size());
    text_ += b;
    fields_.push_back(f);
  }

  // The preamble, then whole records.
  std::size_t split_binary(std::string_view data, bool last, bool first) {
    std::size_t at = 0;
    if (first) {
      if (data.size() < binary_.preamble) throw std::runtime_error(source_.string() + " is short");
      bytes(data.substr(0, binary_.preamble));
      at = binary_.preamble;
    }
    std::size_t record = 0;
    for (const auto& [size, count] : binary_.fields)
      record += size * static_cast<std::size_t>(count);
    if (record == 0) throw std::runtime_error("no record layout for " + source_.string());
    for (; data.size() - at >= record;) {
      for (const auto& [size, count] : binary_.fields)
        for (int i = 0; i < count; ++i, at += size) bytes(data.substr(at, size));
    }
    if (last && at != data.size())
      throw std::runtime_error(source_.string() + " does not end after a whole record");
    return at;
  }

  const fs::path& source_;
  fs::path target_;
  const BinaryLayout& binary_;
  std::string& part_;
  Formats formats_;
  std::vector<Field> fields_;
  std::string text_;
};

}  // namespace

double fprintf_floor_seconds(const std::vector<fs::path>& files, const fs::path& folder,
                             const BinaryLayout& binary) {
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder);
  double seconds = 0;
  int i = 0;
  // One buffer for every file: a survey's export of all lines writes hundreds.
  std::string part(kPart, '\0');
  for (const fs::path& f : files)
    seconds +=
        FloorFile(f, folder / (std::to_string(i++) + f.extension().string()), binary, part).write();
  fs::remove_all(folder, ec);
  return seconds;
}

}  // namespace orvex::bench
