#include "gridio/text/record_layout.h"

#include <cctype>
#include <stdexcept>

namespace qel::modelling {
namespace {

// Expanded layouts stay small; a count beyond this is a mistake in the layout.
constexpr size_t kMaxFields = 100000;

class LayoutParser {
 public:
  explicit LayoutParser(std::string_view text) : text_(text) {}

  std::vector<RecordField> parse_all() {
    std::vector<RecordField> fields = parse_list();
    skip_blanks();
    if (pos_ != text_.size()) fail("unexpected ')'");
    return fields;
  }

 private:
  [[noreturn]] void fail(const std::string& why) const {
    throw std::invalid_argument("record layout \"" + std::string(text_) + "\": " + why);
  }

  void skip_blanks() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
  }
  bool at(char c) {
    skip_blanks();
    return pos_ < text_.size() && std::toupper(static_cast<unsigned char>(text_[pos_])) == c;
  }
  bool digit_next() {
    skip_blanks();
    return pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]));
  }
  // An unsigned number, or -1 when none stands here.
  int32_t number() {
    if (!digit_next()) return -1;
    int64_t n = 0;
    while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
      n = n * 10 + (text_[pos_++] - '0');
      if (n > 1000000) fail("number too large");
    }
    return static_cast<int32_t>(n);
  }
  int32_t required_number() {
    const int32_t n = number();
    if (n < 0) fail("a width is missing");
    return n;
  }

  static void append(std::vector<RecordField>& out, const std::vector<RecordField>& part,
                     int32_t times) {
    for (int32_t i = 0; i < times; ++i) {
      if (out.size() + part.size() > kMaxFields)
        throw std::invalid_argument("record layout too long");
      out.insert(out.end(), part.begin(), part.end());
    }
  }

  // Items up to the end of the text or a closing parenthesis (left unread).
  std::vector<RecordField> parse_list() {
    std::vector<RecordField> out;
    while (true) {
      skip_blanks();
      if (pos_ == text_.size() || text_[pos_] == ')') return out;
      if (text_[pos_] == ',') {
        ++pos_;
        continue;
      }
      parse_item(out);
    }
  }

  void parse_item(std::vector<RecordField>& out) {
    bool negative = false;
    if (at('-') || at('+')) {
      negative = text_[pos_++] == '-';
      if (!digit_next()) fail("a sign must precede a scale factor");
    }
    const int32_t count = number();
    if (at('P')) {
      ++pos_;
      if (count < 0) fail("a scale factor needs its number");
      RecordField f;
      f.kind = RecordField::Kind::Scale;
      f.width = negative ? -count : count;
      out.push_back(f);
      return;
    }
    if (negative) fail("a sign must precede a scale factor");
    if (count == 0) fail("a repeat count must be positive");
    const int32_t times = count < 0 ? 1 : count;
    if (at('(')) {
      ++pos_;
      const std::vector<RecordField> group = parse_list();
      if (!at(')')) fail("a group is not closed");
      ++pos_;
      append(out, group, times);
      return;
    }
    if (at('\'') || at('"')) {
      if (count >= 0) fail("a quoted text takes no count");
      out.push_back(literal());
      return;
    }
    if (pos_ >= text_.size()) fail("a field is missing after its count");
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text_[pos_++])));
    RecordField f;
    switch (c) {
      case 'X':
        f.kind = RecordField::Kind::Blanks;
        f.width = times;
        out.push_back(f);
        return;
      case '/':
        f.kind = RecordField::Kind::LineEnd;
        break;
      case 'A':
        f.kind = RecordField::Kind::Text;
        f.width = number();
        break;
      case 'I':
        f.kind = RecordField::Kind::Integer;
        f.width = required_number();
        if (at('.')) ++pos_, f.digits = required_number();
        break;
      case 'F':
      case 'E':
      case 'G':
        f.kind = c == 'F'   ? RecordField::Kind::Fixed
                 : c == 'E' ? RecordField::Kind::Exponent
                            : RecordField::Kind::General;
        f.width = required_number();
        if (!at('.')) fail(std::string("a field ") + c + " needs its decimals");
        ++pos_;
        f.digits = required_number();
        break;
      default:
        fail(std::string("unknown field '") + c + "'");
    }
    append(out, {f}, times);
  }

  RecordField literal() {
    const char quote = text_[pos_++];
    RecordField f;
    while (true) {
      if (pos_ >= text_.size()) fail("a quoted text is not closed");
      const char c = text_[pos_++];
      if (c == quote) {
        if (pos_ < text_.size() && text_[pos_] == quote) {
          f.text.push_back(quote);  // a doubled quote stands for one
          ++pos_;
          continue;
        }
        return f;
      }
      f.text.push_back(c);
    }
  }

  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace

std::vector<RecordField> parse_record_layout(std::string_view layout) {
  size_t b = layout.find_first_not_of(" \t");
  size_t e = layout.find_last_not_of(" \t");
  if (b == std::string_view::npos) return {};
  std::string_view inner = layout.substr(b, e - b + 1);
  if (inner.size() >= 2 && inner.front() == '(' && inner.back() == ')') {
    // Outer parentheses only when they enclose the whole list.
    int depth = 0;
    bool quoted = false;
    char quote = 0;
    bool whole = true;
    for (size_t i = 0; i < inner.size(); ++i) {
      const char c = inner[i];
      if (quoted) {
        if (c == quote) quoted = false;
        continue;
      }
      if (c == '\'' || c == '"')
        quoted = true, quote = c;
      else if (c == '(')
        ++depth;
      else if (c == ')' && --depth == 0 && i + 1 < inner.size())
        whole = false;
    }
    if (whole) inner = inner.substr(1, inner.size() - 2);
  }
  return LayoutParser(inner).parse_all();
}

}  // namespace qel::modelling
