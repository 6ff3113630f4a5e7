#include "import/readers/inversion/inversion_result_file.h"

#include "db/readings/survey_types.h"
#include "util/numbers/locale_numbers.h"
#include "util/numbers/number_format.h"
#include "util/parsing/text_fields.h"
#include "util/parsing/text_lines.h"
#include "util/parsing/text_tokens.h"

#include "text/text_basics.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

namespace orvex::import {

namespace {

using kestrine::text::trim;

// The split of a data line holds fields 1 to 2560.
constexpr int32_t kMaxField = 2560;
constexpr int32_t kMaxElectrodes = 4;
constexpr int32_t kGeneralArray = 11;

const char* const kRefused3d = "You have supplied an valid resinv3d file";
const char* const kRefused2d = "You have supplied an valid resinv2d file";

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}
bool starts_with(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}
std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// A whole token read as a number ("." decimal point); a trailing "," of comma-separated
// files is allowed.
std::optional<double> number_of(std::string_view token) {
  if (!token.empty() && token.front() == '+') token.remove_prefix(1);
  if (!token.empty() && token.back() == ',') token.remove_suffix(1);
  if (token.empty()) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
  if (error != std::errc() || end != token.data() + token.size()) return std::nullopt;
  return value;
}

std::string first_token(std::string line) { return util::next_token(line); }

// The leading number of a token, 0 when it has none.
double token_value(const std::string& token) { return util::leading_number(token); }

// A code the file gives as a number, truncated as the programs read it; none when it is
// not finite or lies beyond a 32-bit whole number (1e13 and 1e40 are seen).
std::optional<int32_t> whole_code(double value) {
  if (!(value > -2147483649.0 && value < 2147483648.0)) return std::nullopt;
  return static_cast<int32_t>(value);
}

int32_t code_or_refused(double value, const char* refused) {
  const std::optional<int32_t> code = whole_code(value);
  if (!code) throw InversionFileRefused(refused);
  return *code;
}

class ResultFile {
 public:
  explicit ResultFile(std::istream& in) : in_(in) {}

  // Where the file is read, and the number of the last line read (for messages).
  struct Mark {
    std::streampos at;
    int64_t line = 0;
  };

  bool at_end() const { return !in_.good() || in_.peek() == std::char_traits<char>::eof(); }
  // The next line that is not blank (the last line of the file when all are).
  std::string line() {
    std::string text;
    do {
      text = counted_line();
    } while (kestrine::text::trim_blanks(text).empty() && !at_end());
    return text;
  }
  std::string trimmed_line() { return trim(line()); }
  std::string text_line() { return trim(counted_line()); }
  void skip_lines(int64_t count) {
    for (int64_t i = 0; i < count && !at_end(); ++i) line();
  }
  Mark position() {
    in_.clear();
    return {in_.tellg(), line_number_};
  }
  void go_to(const Mark& m) {
    in_.clear();
    in_.seekg(m.at);
    line_number_ = m.line;
  }
  int64_t line_number() const { return line_number_; }

  // Tokens taken across lines, a further line read whenever the current one is used
  // up; empty at the end of the file.
  std::string token(bool text_lines) {
    while (trim(tokens_).empty()) {
      tokens_.clear();
      if (at_end()) return {};
      tokens_ = text_lines ? counted_line() : line();
    }
    return util::next_token(tokens_);
  }
  void drop_tokens() { tokens_.clear(); }

 private:
  std::string counted_line() {
    ++line_number_;
    return util::read_text_line(in_);
  }

  std::istream& in_;
  std::string tokens_;
  int64_t line_number_ = 0;
};

// A header count: numeric and above 0, else refused with the message.
int64_t positive_count(const std::string& line, const char* message) {
  const std::optional<double> n = number_of(first_token(line));
  if (!n || !(*n > 0) || *n > 1e9) throw InversionFileRefused(message);
  return static_cast<int64_t>(*n);
}

void read_grid(ResultFile& f) {
  const int64_t nx = positive_count(f.line(),
                                    "You have supplied an invalid resinv3d file as the number "
                                    "of X cells is invalid");
  const int64_t ny = positive_count(f.line(),
                                    "You have supplied an invalid resinv3d file as the number "
                                    "of Y cells is invalid");
  const std::string spacing = f.trimmed_line();
  if (!contains(spacing, "Nonuniform") && !contains(spacing, "Trapezoidal"))
    throw InversionFileRefused(kRefused3d);
  const std::string layout = f.trimmed_line();
  if (contains(layout, "line by line")) {
    for (int64_t j = 0; j < ny && !f.at_end(); ++j) f.skip_lines(nx + 1);
    return;
  }
  for (int64_t i = 0; i < nx && !f.at_end(); ++i) f.token(false);
  f.drop_tokens();
  f.line();
  for (int64_t j = 0; j < ny && !f.at_end(); ++j) f.token(false);
  f.drop_tokens();
}

// The measurement type a general-array header gives: 0 for apparent resistivities, 1 for
// resistances. Any other value names neither, and taking it as either would store every
// datum wrong, so the file is refused. An empty text is refused by the caller.
bool measures_resistance(const std::string& type, const char* program) {
  if (type.empty()) return false;
  const std::optional<double> code = number_of(first_token(type));
  if (code && *code == 1) return true;
  if (code && *code == 0) return false;
  throw InversionFileRefused(std::string("This ") + program +
                             " file gives the measurement type \"" + type +
                             "\", which is neither 0 (apparent resistivities) nor 1 "
                             "(resistances): what its values are is not known and it cannot be "
                             "imported");
}

// The array code and measurement type of a Res3dinv result; returns the measurement
// type text.
std::string read_res3dinv_array(ResultFile& f, InversionResultHeader& h) {
  std::string kept = f.trimmed_line();
  if (contains(kept, "geometric")) {
    f.line();
    kept = f.trimmed_line();
  }
  const std::string code = first_token(kept);
  const std::optional<double> array = number_of(code);
  if (!array || !(*array > 0)) throw InversionFileRefused(kRefused3d);
  h.ArrayCode = code_or_refused(*array, kRefused3d);
  if (h.ArrayCode != kGeneralArray) {
    h.SubArrayType = h.ArrayCode;
    return code;
  }
  h.SubArrayType = code_or_refused(token_value(first_token(f.line())), kRefused3d);
  std::string type = f.trimmed_line();
  if (upper(type.substr(0, 4)) == "TYPE") type = f.trimmed_line();
  h.MeasuresResistance = measures_resistance(type, "Res3dinv");
  return type;
}

// A line of a data section: three or more numbers.
bool looks_like_data(const std::string& line) {
  std::string rest = line;
  int32_t numbers = 0;
  for (std::string t = util::next_token(rest); !t.empty(); t = util::next_token(rest)) {
    if (!number_of(t)) return false;
    ++numbers;
  }
  return numbers >= 3;
}

// The caption of the measurement type of a general-array header, in the forms the
// programs write: "Type of measurement (0=app. resistivity,1=resistance)", "Type of
// measurements ..." or, in multi-gradient files, "Type of data(0=apparent resistivity,
// 1=resistance)".
bool measurement_caption(const std::string& line) {
  const std::string u = upper(line);
  return starts_with(u, "TYPE OF MEASUREMENT") || starts_with(u, "TYPE OF DATA") ||
         contains(line, "Type of measurement ");
}

// What the standard array codes hold, for the message that refuses them.
std::string standard_array_name(int32_t code) {
  switch (code) {
    case 1:
      return "Wenner";
    case 2:
      return "pole-pole";
    case 3:
      return "dipole-dipole";
    case 4:
      return "Wenner beta";
    case 5:
      return "Wenner gamma";
    case 6:
      return "pole-dipole";
    case 7:
      return "Wenner-Schlumberger";
    case 8:
      return "equatorial dipole-dipole";
    default:
      return {};
  }
}

// A standard-array file gives a position, a spacing (and a factor) and the value per
// datum, not the electrodes, which this reader needs: it is refused by its name.
InversionFileRefused standard_layout_refused(int32_t code, bool remote_electrodes) {
  const std::string name = standard_array_name(code);
  return InversionFileRefused(
      "This Res2dinv file holds " + (name.empty() ? std::string("its data") : name + " data") +
      (remote_electrodes ? " with remote electrodes" : "") +
      " in the standard-array layout (array code " + std::to_string(code) +
      "), which gives a position and spacings per datum instead of its electrodes, and cannot "
      "be imported. Only the general-array layout (array code 11), which gives every "
      "electrode's position, can be read: convert the file to the general-array layout (the "
      "inversion program and most field programs can write it) and import that file.");
}

std::string read_res2dinv_array(ResultFile& f, InversionResultHeader& h) {
  f.line();
  f.line();
  std::string line3 = trim(f.line());
  const std::optional<double> array = number_of(util::next_token(line3));
  if (!array || !(*array > 0)) throw InversionFileRefused(kRefused2d);
  h.ArrayCode = code_or_refused(*array, kRefused2d);
  const bool general = h.ArrayCode == kGeneralArray;
  bool held = false;
  h.SubArrayType = h.ArrayCode;
  if (general) {
    // The sub-array line may be left out: the caption of the measurement type follows
    // the array code directly then, and the array is the plain general one.
    const std::string sub_array = f.trimmed_line();
    held = measurement_caption(sub_array);
    h.SubArrayType = held ? 0 : code_or_refused(token_value(first_token(sub_array)), kRefused2d);
  }
  if (trim(line3).empty() && !held) {
    // Only the general-array layout names its measurement type. A standard-array file
    // (x, a, n and value per line) reaches its data without one and is refused there,
    // instead of being read to the end of the file.
    bool remote = false;
    while (!held && !f.at_end()) {
      const std::string line = f.trimmed_line();
      held = measurement_caption(line);
      remote = remote || contains(upper(line), "REMOTE ELECTRODE");
      if (!held && looks_like_data(line)) {
        if (general)
          throw InversionFileRefused(
              "This Res2dinv general-array file reaches its data without a \"Type of "
              "measurement\" (or \"Type of data\") line, so whether its values are apparent "
              "resistivities or resistances is not known and it cannot be imported. Add the "
              "line and its value (0 for apparent resistivities, 1 for resistances) after the "
              "sub-array type.");
        throw standard_layout_refused(h.ArrayCode, remote);
      }
    }
    if (!held)
      throw InversionFileRefused(
          "This Res2dinv file has no \"Type of measurement\" line, so its data layout is not "
          "known and it cannot be imported");
  }
  const std::string type = f.trimmed_line();
  h.MeasuresResistance = measures_resistance(type, "Res2dinv");
  return type;
}

// Returns the line after the point-electrode block (or the line read to test for one).
std::string read_point_electrodes(ResultFile& f, InversionResultHeader& h) {
  std::string line = f.trimmed_line();
  if (!contains(upper(line), "POINT ELECTRODES")) return line;
  f.line();
  const std::string count_line = f.line();
  const double count = std::max(0.0, token_value(first_token(count_line)));
  // A count beyond every file's lines would not convert to a whole number.
  if (!(count <= 1e9))
    throw InversionDecodeError("The number of point electrodes is not valid: " + count_line);
  const auto m = static_cast<int64_t>(count);
  line = f.line();
  if (upper(line) == "SUBSURFACE POINT ELECTRODES PRESENT") {
    h.SubsurfaceElectrodes = true;
    line = f.line();
  }
  if (contains(line, "Compressed")) {
    f.skip_lines(m);
  } else if (m > 0) {
    f.skip_lines(2);
    f.skip_lines(3 * (m - 1));
  }
  return f.line();
}

void read_flags(ResultFile& f, InversionProgram program, InversionResultHeader& h) {
  if (program == InversionProgram::Res3dinv) {
    const ResultFile::Mark p = f.position();
    h.IpPresent = f.trimmed_line() == "IP present";
    if (!h.IpPresent) f.go_to(p);
  } else {
    f.line();
    h.IpPresent = f.trimmed_line() == "1";
  }
  if (h.IpPresent) f.skip_lines(3);
  if (program == InversionProgram::Res2dinv) {
    const ResultFile::Mark p = f.position();
    h.ErrorsPresent = f.trimmed_line() == "Error estimate for data present";
    if (h.ErrorsPresent)
      f.skip_lines(2);
    else
      f.go_to(p);
  }
}

// The fields of one line, 1-based, values read strictly; a value that is not finite (a
// position of nan or inf) is refused with the line it stands on.
class LineFields {
 public:
  LineFields(const std::string& line, int32_t datum, int64_t line_number)
      : datum_(datum), line_number_(line_number) {
    std::string work = line;
    util::split_fields(count_, work, " ", fields_);
  }
  int32_t count() const { return count_; }
  double at(int32_t k) const {
    if (k > kMaxField)
      throw InversionDecodeError("Datum " + std::to_string(datum_) + " has more than " +
                                 std::to_string(kMaxField) + " fields");
    if (k < 1 || k > count_) return 0;
    const std::optional<double> v = number_of(fields_[static_cast<size_t>(k - 1)]);
    if (!v)
      throw InversionDecodeError("Field " + std::to_string(k) + " of datum " +
                                 std::to_string(datum_) +
                                 " is not a number: " + fields_[static_cast<size_t>(k - 1)]);
    if (!std::isfinite(*v))
      throw InversionDecodeError("Field " + std::to_string(k) + " of datum " +
                                 std::to_string(datum_) + " on line " +
                                 std::to_string(line_number_) +
                                 " is not a finite number: " + fields_[static_cast<size_t>(k - 1)]);
    return *v;
  }
  // A datum is measured between two electrodes at least: with fewer the line's value
  // would be read as an electrode's position.
  int32_t electrodes(int32_t k) const {
    const double n = at(k);
    if (!(n >= 2 && n <= kMaxElectrodes) || n != static_cast<int32_t>(n))
      throw InversionDecodeError(
          "Datum " + std::to_string(datum_) + " on line " + std::to_string(line_number_) +
          " gives an electrode count of " +
          (k <= count_ ? fields_[static_cast<size_t>(k - 1)] : std::string("0")) +
          "; a datum has 2 to 4 electrodes");
    return static_cast<int32_t>(n);
  }

 private:
  int32_t datum_;
  int64_t line_number_;
  int32_t count_ = 0;
  std::vector<std::string> fields_;
};

struct Layout {
  int32_t electrodes;
  db::SurveyType survey_type;
};

// The electrode layout of the data lines by sub-array type; nothing for the general
// layout, whose lines begin with their electrode count.
std::optional<Layout> fixed_layout(int32_t sub_array) {
  switch (sub_array) {
    case 1:
    case 4:
    case 5:
    case 7:
      return Layout{4, db::SurveyType::Schlumberger};
    case 2:
      return Layout{2, db::SurveyType::PolePole};
    case 3:
      return Layout{4, db::SurveyType::DipoleDipole};
    case 6:
      return Layout{3, db::SurveyType::PoleDipole};
    case 8:
      // Equatorial dipole-dipole: two dipoles side by side, four electrodes.
      return Layout{4, db::SurveyType::DipoleDipole};
    default:
      return std::nullopt;
  }
}

void move_electrode(InversionResultDatum& d, int32_t from, int32_t to) {
  d.X[to] = d.X[from];
  d.Y[to] = d.Y[from];
  d.Z[to] = d.Z[from];
}

void drop_fixed_electrodes(InversionResultDatum& d, const FixedElectrodes& fixed) {
  if (fixed.tx_infinite && d.NumElectrodes == 4) {
    if (fixed.fixed_tx_electrode == 1) move_electrode(d, 1, 0);
    move_electrode(d, 2, 1);
    move_electrode(d, 3, 2);
    d.NumElectrodes = 3;
    d.SurveyType = 0;
  }
  if (fixed.rx_infinite && d.NumElectrodes >= 2) {
    const int32_t last = d.NumElectrodes - 1;
    if (fixed.fixed_rx_electrode == 1) move_electrode(d, last, last - 1);
    d.NumElectrodes = last;
    d.SurveyType = 0;
  }
}

int32_t survey_type_of(int32_t electrodes) {
  switch (electrodes) {
    case 2:
      return db::code(db::SurveyType::PolePole);
    case 3:
      return db::code(db::SurveyType::PoleDipole);
    case 4:
      return db::code(db::SurveyType::DipoleDipole);
    default:
      return 0;
  }
}

InversionResultDatum read_datum(const std::string& line, int64_t line_number, int32_t i,
                                InversionProgram program, InversionResultHeader& h,
                                const FixedElectrodes& fixed) {
  InversionResultDatum d;
  d.FileLine = line_number;
  const LineFields f(line, i, line_number);
  int32_t p = 0;
  if (const std::optional<Layout> layout = fixed_layout(h.SubArrayType)) {
    d.NumElectrodes = layout->electrodes;
    d.SurveyType = db::code(layout->survey_type);
  } else if (h.ArrayCode == kGeneralArray || h.SubArrayType == 12 || h.SubArrayType == 13 ||
             h.SubArrayType == 15) {
    d.NumElectrodes = f.electrodes(1);
    p = 1;
  }
  if (program == InversionProgram::Res3dinv) {
    for (int32_t k = 0; k < d.NumElectrodes; ++k) {
      d.X[k] = f.at(++p);
      d.Y[k] = f.at(++p);
      if (h.SubsurfaceElectrodes) d.Z[k] = f.at(++p);
    }
  } else {
    // Every electrode gives its position along the line and its elevation.
    const int32_t c = f.electrodes(1);
    d.FileElectrodeCount = c;
    p = 1;
    int32_t e = 0;
    auto take = [&] {
      d.X[e] = f.at(++p);
      d.Z[e] = f.at(++p);
      ++e;
    };
    take();
    if (c == 4) take();
    take();
    if (c > 2) take();
  }
  drop_fixed_electrodes(d, fixed);
  if (d.SurveyType == 0) d.SurveyType = survey_type_of(d.NumElectrodes);
  const bool res2d = program == InversionProgram::Res2dinv;
  d.Value = f.at(++p);
  if (res2d && h.ErrorsPresent) d.ValueError = f.at(++p);
  if (h.IpPresent) {
    d.Ip = f.at(++p);
    if (d.Ip == kInversionNullIp) ++h.NullIpCount;
    if (res2d && h.ErrorsPresent) d.IpError = f.at(++p);
  }
  return d;
}

bool has_ip(const InversionResultDatum& d) {
  return d.Ip != kInversionNullIp && !(d.Ip < kInversionMissing);
}

// The calculated blocks; true when they ended at the "Error distribution" line.
bool read_calculated_blocks(ResultFile& f, InversionProgram program, InversionResult& r) {
  for (;;) {
    std::string line;
    while (!f.at_end()) {
      line = f.text_line();
      if (starts_with(line, "CALCULATED") || contains(line, "Error distribution")) break;
      line.clear();
    }
    if (!starts_with(line, "CALCULATED")) return contains(line, "Error distribution");
    if (program == InversionProgram::Res2dinv) {
      for (InversionResultDatum& d : r.data) {
        std::string rest = f.text_line();
        util::next_token(rest);
        for (int32_t k = 0; k < 2 * d.FileElectrodeCount; ++k) util::next_token(rest);
        d.ValueModel = token_value(util::next_token(rest));
        if (r.header.IpPresent)
          d.IpModel =
              d.Ip == kInversionNullIp ? kInversionMissing : token_value(util::next_token(rest));
      }
    } else if (contains(line, "CALCULATED APPARENT RESISTIVITY") ||
               contains(line, "CALCULATED RESISTANCE")) {
      for (InversionResultDatum& d : r.data) d.ValueModel = token_value(f.token(true));
    } else {
      for (InversionResultDatum& d : r.data)
        if (has_ip(d)) d.IpModel = token_value(f.token(true));
    }
    f.drop_tokens();
  }
}

// The Res3dinv block of electrode positions after the error distribution, which gives
// back the positions that fixed electrodes took away.
void read_electrode_positions(ResultFile& f, InversionResult& r) {
  f.text_line();
  f.text_line();
  int32_t i = 0;
  for (InversionResultDatum& d : r.data) {
    ++i;
    const std::string line = f.text_line();
    const LineFields fields(line, i, f.line_number());
    // A missing line keeps the positions of the data line.
    if (fields.count() == 0) continue;
    d.NumElectrodes = fields.electrodes(1);
    int32_t p = 1;
    for (int32_t k = 0; k < d.NumElectrodes; ++k) {
      d.X[k] = fields.at(++p);
      d.Y[k] = fields.at(++p);
    }
  }
}

std::string listed(double value) {
  return kestrine::text::listing_column(util::format_pattern(value, "0.00", '.'), 10);
}

}  // namespace

bool decode_inversion_result(std::istream& file, InversionProgram program,
                             const FixedElectrodes& fixed, const NullIpQuestion& go_on_with_null_ip,
                             InversionResult& result) {
  result = {};
  file.clear();
  file.seekg(0);
  ResultFile f(file);
  InversionResultHeader& h = result.header;
  std::string type;
  if (program == InversionProgram::Res3dinv) {
    f.line();
    read_grid(f);
    type = read_res3dinv_array(f, h);
  } else {
    type = read_res2dinv_array(f, h);
  }
  if (type.empty())
    throw InversionFileRefused(program == InversionProgram::Res3dinv ? kRefused3d : kRefused2d);

  const std::string count_line = read_point_electrodes(f, h);
  const double n = token_value(first_token(count_line));
  if (n < 0 || n > 1e8)
    throw InversionDecodeError("The number of data is not valid: " + count_line);
  h.DatumCount = static_cast<int32_t>(n);
  read_flags(f, program, h);

  result.data.reserve(static_cast<size_t>(std::min(h.DatumCount, 100000)));
  for (int32_t i = 1; i <= h.DatumCount; ++i) {
    // A file that ends before its data does is damaged; reading on would make up data.
    if (f.at_end())
      throw InversionDecodeError("The file ends after " + std::to_string(i - 1) + " of " +
                                 std::to_string(h.DatumCount) + " data lines");
    const std::string line = f.trimmed_line();
    result.data.push_back(read_datum(line, f.line_number(), i, program, h, fixed));
  }

  if (h.NullIpCount > 0 && program == InversionProgram::Res3dinv && go_on_with_null_ip &&
      !go_on_with_null_ip())
    return false;

  const bool error_distribution = read_calculated_blocks(f, program, result);
  if (program == InversionProgram::Res3dinv && error_distribution)
    read_electrode_positions(f, result);
  return true;
}

std::string inversion_listing_line(const InversionResultDatum& d, bool ip_present, bool swap_xy) {
  std::string line;
  for (int32_t k = 0; k < d.NumElectrodes && k < kMaxElectrodes; ++k) {
    line += listed(swap_xy ? d.Y[k] : d.X[k]);
    line += listed(swap_xy ? d.X[k] : d.Y[k]);
  }
  line += listed(d.Value);
  line += listed(d.ValueModel);
  if (ip_present) {
    if (d.Ip == kInversionNullIp || d.Ip == kInversionMissing)
      line += "         *         *";
    else
      line += listed(d.Ip) + listed(d.IpModel);
  }
  return line;
}

}  // namespace orvex::import
