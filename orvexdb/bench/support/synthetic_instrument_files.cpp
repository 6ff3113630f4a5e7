#include "bench/support/synthetic_instrument_files.h"

#include "util/dates/day_count.h"

#include "base/byte_order.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace orvex::bench {

namespace {

// Where a record keeps its values: the 244-byte block starts after the array and layout
// codes; the layout-3 records end in the reading's date.
constexpr std::size_t kBlock = 4;
constexpr std::size_t kCoordinates = kBlock + 12;  // 12 floats: X, Y and Z of A, B, M, N
constexpr std::size_t kSelfPotential = kBlock + 60;
constexpr std::size_t kPrimaryVoltage = kBlock + 64;
constexpr std::size_t kCurrent = kBlock + 68;
constexpr std::size_t kResistivity = kBlock + 72;
constexpr std::size_t kChargeability = kBlock + 76;
constexpr std::size_t kDeviation = kBlock + 80;
constexpr std::size_t kRepeatCount = kBlock + 244 + 24;
constexpr std::size_t kDate = 296;

template <typename T>
T value_at(const std::vector<uint8_t>& record, std::size_t offset) {
  return kestrine::base::load_little_endian<T>(record.data() + offset);
}

// The host is little-endian (byte_order.h checks it), as the file is.
void store_float(std::vector<uint8_t>& record, std::size_t offset, float value) {
  std::memcpy(record.data() + offset, &value, sizeof value);
}

class RunFolder {
 public:
  RunFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "kestrine-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder for the run");
    path_ = pattern;
  }
  // KESTRINE_BENCH_KEEP=1 keeps the folder, to look at what a case stored.
  ~RunFolder() {
    const char* keep = std::getenv("KESTRINE_BENCH_KEEP");
    if (keep && *keep == '1') {
      std::fprintf(stderr, "kept %s\n", path_.c_str());
      return;
    }
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

std::vector<uint8_t> file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The electrodes' X coordinates of a record (A, B, M, N).
constexpr int kElectrodes = 4;

ProsysSource load_source() {
  const std::vector<uint8_t> bytes = file_bytes(testdata_file("iris-prosys/ip_l1_1_mg.bin"));
  ProsysSource s;
  if (bytes.size() < ProsysSource::kHeaderBytes ||
      (bytes.size() - ProsysSource::kHeaderBytes) % ProsysSource::kRecordBytes != 0)
    throw std::runtime_error("ip_l1_1_mg.bin is not a file of 304-byte records");
  s.header.assign(bytes.begin(), bytes.begin() + ProsysSource::kHeaderBytes);
  std::set<float> positions;
  for (std::size_t at = ProsysSource::kHeaderBytes; at < bytes.size();
       at += ProsysSource::kRecordBytes) {
    s.records.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                           bytes.begin() + static_cast<std::ptrdiff_t>(at) +
                               static_cast<std::ptrdiff_t>(ProsysSource::kRecordBytes));
    for (int e = 0; e < kElectrodes; ++e)
      positions.insert(value_at<float>(s.records.back(), kCoordinates + 4 * e));
  }
  float spacing = 0;
  for (auto it = positions.begin(); std::next(it) != positions.end(); ++it) {
    const float gap = *std::next(it) - *it;
    if (spacing == 0 || gap < spacing) spacing = gap;
  }
  s.copy_shift = *positions.rbegin() - *positions.begin() + spacing;
  return s;
}

// Record `index` of the synthetic file: the source record it repeats, moved along the
// line by its copy's shift for distinct positions.
std::vector<uint8_t> synthetic_record(const ProsysSource& s, int32_t index, Positions positions) {
  const std::size_t n = s.records.size();
  std::vector<uint8_t> record = s.records[static_cast<std::size_t>(index) % n];
  if (positions == Positions::Distinct) {
    const float shift = s.copy_shift * static_cast<float>(static_cast<std::size_t>(index) / n);
    for (int e = 0; e < kElectrodes; ++e) {
      const std::size_t at = kCoordinates + 4 * static_cast<std::size_t>(e);
      store_float(record, at, value_at<float>(record, at) + shift);
    }
  }
  return record;
}

void append_fixed(std::string& out, double value, int decimals) {
  char buffer[64];
  const auto r =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  out.append(buffer, r.ptr);
}

void append_int(std::string& out, long long value) {
  char buffer[32];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, r.ptr);
}

// "2014-09-21 20:41:47": the date and time as the software writes them in ISO form, which
// reads the same in every locale (its regional forms depend on the user's).
void append_two_digits(std::string& out, int value) {
  if (value < 10) out += '0';
  append_int(out, value);
}

void append_date(std::string& out, double date) {
  const util::DateParts p = util::date_parts(date);
  append_int(out, p.year);
  out += '-';
  append_two_digits(out, p.month);
  out += '-';
  append_two_digits(out, p.day);
  out += ' ';
  append_two_digits(out, p.hour);
  out += ':';
  append_two_digits(out, p.minute);
  out += ':';
  append_two_digits(out, p.second);
}

void write_file(const std::filesystem::path& path, const char* data, std::size_t size) {
  const std::filesystem::path part = path.string() + ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
    if (!out) throw std::runtime_error("cannot write " + part.string());
  }
  std::filesystem::rename(part, path);
}

void append_scientific(std::string& out, double value, int digits) {
  char buffer[64];
  const auto r =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, digits);
  out.append(buffer, r.ptr);
}

// The run folder's file of that name (below the folder), made from the bytes `make` gives
// the first time it is asked for.
template <typename Make>
std::filesystem::path cached_file(const std::filesystem::path& name, Make&& make) {
  const std::filesystem::path path = run_folder() / name;
  if (!std::filesystem::exists(path)) {
    std::filesystem::create_directories(path.parent_path());
    const auto bytes = make();
    write_file(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  return path;
}

std::string file_stem(int32_t readings, Positions positions) {
  return "line_" + std::to_string(readings) + "_" + positions_name(positions);
}

// A file made of whole units (a transmitter's readings, a line) holds a multiple of them.
void require_multiple(int32_t readings, int32_t unit, const std::string& what) {
  if (unit <= 0 || readings <= 0 || readings % unit != 0)
    throw std::runtime_error(what + " holds a multiple of " + std::to_string(unit) +
                             " readings, not " + std::to_string(readings));
}

}  // namespace

const char* positions_name(Positions positions) {
  return positions == Positions::Distinct ? "distinct" : "repeated";
}

const std::filesystem::path& run_folder() {
  static const RunFolder folder;
  return folder.path();
}

std::filesystem::path testdata_file(const std::string& relative) {
  std::filesystem::path folder = KESTRINE_TESTDATA_DIR;
  if (const char* given = std::getenv("KESTRINE_TESTDATA"); given && *given) folder = given;
  const std::filesystem::path p = (folder / relative).lexically_normal();
  std::error_code ec;
  if (!std::filesystem::exists(p, ec))
    throw std::runtime_error("test data not found: " + p.string());
  return p;
}

const ProsysSource& prosys_source() {
  static const ProsysSource source = load_source();
  return source;
}

std::vector<uint8_t> prosys_file_bytes(int32_t readings, Positions positions) {
  const ProsysSource& s = prosys_source();
  std::vector<uint8_t> bytes = s.header;
  bytes.reserve(s.header.size() + static_cast<std::size_t>(readings) * ProsysSource::kRecordBytes);
  for (int32_t i = 0; i < readings; ++i) {
    const std::vector<uint8_t> record = synthetic_record(s, i, positions);
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  return bytes;
}

std::filesystem::path prosys_file(int32_t readings, Positions positions) {
  return cached_file(file_stem(readings, positions) + ".bin",
                     [&] { return prosys_file_bytes(readings, positions); });
}

namespace {

// The elevation the file gives an electrode at `station` along the line: a rolling
// ground, the same at a station wherever it recurs.
double synthetic_elevation(double station) {
  return 420 + 12 * std::sin(station / 150) + 3 * std::cos(station / 23);
}

}  // namespace

std::string column_file_text(int32_t readings, Positions positions) {
  return column_file_text(readings, positions, ColumnShape{});
}

std::string column_file_text(int32_t readings, Positions positions, ColumnShape shape) {
  require_multiple(readings, shape.lines,
                   "a column file of " + std::to_string(shape.lines) + " lines");
  const ProsysSource& s = prosys_source();
  const bool line_column = shape.lines > 1;
  std::string text = line_column ? "LINE 100N\r\nEl-array,C1_LINE,xA,xB,xM,xN"
                                 : "LINE 100N\r\nEl-array,xA,xB,xM,xN";
  if (shape.elevations) text += ",C1Z,C2Z,P1Z,P2Z";
  text += ",Rho,Dev.,SP,Vp,In,M,Stack,Date\r\n";
  text.reserve(text.size() + static_cast<std::size_t>(readings) * 140);
  const int32_t per_line = readings / shape.lines;
  for (int32_t i = 0; i < readings; ++i) {
    const std::vector<uint8_t> r = synthetic_record(s, i % per_line, positions);
    text += "Mixed / non conventional";
    if (line_column) {
      text += ',';
      append_int(text, 100 + 25 * (i / per_line));
      text += 'N';
    }
    float stations[kElectrodes];
    for (int e = 0; e < kElectrodes; ++e) {
      stations[e] = value_at<float>(r, kCoordinates + 4 * static_cast<std::size_t>(e));
      text += ',';
      append_fixed(text, stations[e], 2);
    }
    if (shape.elevations) {
      for (int e = 0; e < kElectrodes; ++e) {
        text += ',';
        // Of the station as the file writes it, so that one station has one elevation.
        append_fixed(text, synthetic_elevation(std::round(stations[e] * 100) / 100), 2);
      }
    }
    for (const auto& [offset, decimals] :
         {std::pair{kResistivity, 2}, std::pair{kDeviation, 2}, std::pair{kSelfPotential, 2},
          std::pair{kPrimaryVoltage, 3}, std::pair{kCurrent, 3}, std::pair{kChargeability, 2}}) {
      text += ',';
      append_fixed(text, value_at<float>(r, offset), decimals);
    }
    text += ',';
    append_int(text, std::lround(value_at<float>(r, kRepeatCount)));
    text += ',';
    append_date(text, value_at<double>(r, kDate));
    text += "\r\n";
  }
  return text;
}

std::filesystem::path column_file(int32_t readings, Positions positions) {
  return column_file(readings, positions, ColumnShape{});
}

std::filesystem::path column_file(int32_t readings, Positions positions, ColumnShape shape) {
  std::string stem = file_stem(readings, positions);
  if (shape.lines > 1) stem += "_" + std::to_string(shape.lines) + "lines";
  if (shape.elevations) stem += "_elevations";
  return cached_file(stem + ".csv", [&] { return column_file_text(readings, positions, shape); });
}

namespace {

constexpr int32_t kCsemReceivers = 10;
constexpr int32_t kCsemComponents = 4;  // the total field, Ex, Ey and Ez
constexpr double kCsemDipole = 50;
constexpr int kCsemFrequencies = 3;
constexpr int32_t kTemChannels = 20;

}  // namespace

std::string csem_file_text(int32_t readings) {
  static_assert(kCsemReadingsPerTransmitter == kCsemReceivers * kCsemComponents);
  require_multiple(readings, kCsemReadingsPerTransmitter, "a CSEM line");
  std::string text =
      "LINE 100N VULCAN ARRAY=CSEM BASEFREQ=0.125 NUMFREQ=3 TXDIPOLE=50\r\n"
      "YYYY MM DD HH MI SS TX_ALT TX1_X TX1_Y TX2_X TX2_Y RX_X RX_Y FREQ RES ETOT_R ETOT_I "
      "EX_R EX_I EY_R EY_I EZ_R EZ_I\r\n";
  const int32_t transmitters = readings / kCsemReadingsPerTransmitter;
  text.reserve(text.size() +
               static_cast<std::size_t>(transmitters) * kCsemReceivers * kCsemFrequencies * 170);
  // 14 March 2021 09:00, a row every 20 seconds.
  const double start = util::date_value(util::day_number(2021, 3, 14), 9.0 / 24);
  int64_t row = 0;
  // A sweep keeps one receiver offset while the transmitter rolls along the line.
  for (int32_t k = 0; k < kCsemReceivers; ++k) {
    for (int32_t t = 0; t < transmitters; ++t) {
      const double tx1 = kCsemDipole * t, tx2 = tx1 + kCsemDipole;
      const double rx = tx2 + kCsemDipole * (k + 1);
      const double offset = rx - (tx1 + tx2) / 2;
      // The field falls off with the cube of the offset, with a little change from place
      // to place; the phase turns with the frequency and the offset.
      const double field = 1e-6 * std::pow(kCsemDipole / offset, 3) *
                           (1 + 0.05 * static_cast<double>((t * 7 + k) % 11));
      const double resistivity = 100 + static_cast<double>((t * 13 + k * 7) % 40);
      for (int h = 0; h < kCsemFrequencies; ++h, ++row) {
        const double frequency = 0.125 * (2 * h + 1);
        const double amplitude = field / (1 + 0.2 * h);
        const double phase = -0.05 * (2 * h + 1) * std::sqrt(offset / kCsemDipole);
        const util::DateParts p = util::date_parts(start + static_cast<double>(row) * 20 / 86400);
        for (const int v : {p.year, p.month, p.day, p.hour, p.minute, p.second}) {
          append_int(text, v);
          text += ' ';
        }
        text += '5';
        for (const double v : {tx1, 1000.0, tx2, 1000.0, rx, 1000.0}) {
          text += ' ';
          append_fixed(text, v, 1);
        }
        text += ' ';
        append_fixed(text, frequency, 3);
        text += ' ';
        append_fixed(text, resistivity, 1);
        const double ex = 1, ey = 0.2, ez = 0.05;
        for (const double share : {std::sqrt(ex * ex + ey * ey + ez * ez), ex, ey, ez}) {
          text += ' ';
          append_scientific(text, share * amplitude * std::cos(phase), 4);
          text += ' ';
          append_scientific(text, share * amplitude * std::sin(phase), 4);
        }
        text += "\r\n";
      }
    }
  }
  return text;
}

std::filesystem::path csem_file(int32_t readings) {
  return cached_file("csem_" + std::to_string(readings) + ".dat",
                     [&] { return csem_file_text(readings); });
}

std::string tem_file_text(int32_t readings, Positions positions) {
  require_multiple(readings, kTemLineReadings, "a TEM survey");
  std::string text =
      "Gilvane processing file\r\nUNITS:nT/s\r\n"
      "LINE STATION EAST NORTH RL COMPONENT EVENT NODEGAIN RAMP STACKS CURRENT FLAGS";
  for (int32_t c = 1; c <= kTemChannels; ++c) {
    text += " CH";
    append_int(text, c);
  }
  text += "\r\n";
  // Windows from 0.09 ms on, each a third longer than the one before.
  std::vector<double> starts, ends;
  for (int32_t c = 0; c < kTemChannels; ++c) {
    starts.push_back(std::round(90 * std::pow(1.3, c)) / 1000);
    ends.push_back(std::round(117 * std::pow(1.3, c)) / 1000);
  }
  for (const auto& [head, times] : {std::pair{"/TIMESSTART=", &starts}, {"/TIMESEND=", &ends}}) {
    text += head;
    for (const double t : *times) {
      text += ' ';
      append_fixed(text, t, 3);
    }
    text += "\r\n";
  }
  constexpr double kStationSpacing = 25;
  const double run_length = kStationSpacing * kTemStations;
  text.reserve(text.size() + static_cast<std::size_t>(readings) * 260);
  for (int32_t i = 0; i < readings; ++i) {
    const int32_t line = i / kTemLineReadings;
    const int32_t s = i % kTemStations;
    const int32_t run = (i % kTemLineReadings) / kTemStations;
    const double shift = positions == Positions::Distinct ? run_length * run : 0;
    const double station = 100 + kStationSpacing * s + shift;
    const double northing = 1200 + 100.0 * line;
    append_int(text, std::lround(northing));
    text += "N ";
    append_fixed(text, station, 1);
    for (const double v : {5000 + station, northing + s % 3, 300.0 + s % 5}) {
      text += ' ';
      append_fixed(text, v, 1);
    }
    text += " Z ";
    append_int(text, i + 1);
    text += " 8 250 64 12.5 ";
    text += (i % 97 == 13) ? "0001" : "0000";
    // A decay falling as t^-1.5 from a strength that changes along the line and a little
    // from event to event.
    const double strength = 500 * (1 + 0.3 * std::sin(0.37 * s + 0.011 * run + 0.7 * line)) *
                            (1 + 0.002 * static_cast<double>(run % 7));
    for (int32_t c = 0; c < kTemChannels; ++c) {
      text += ' ';
      append_scientific(text, strength * std::pow((starts[c] + ends[c]) / 2, -1.5), 4);
    }
    text += "\r\n";
  }
  return text;
}

std::filesystem::path tem_file(int32_t readings, Positions positions) {
  // A folder of its own: the EM import lists the folder's processing files.
  return cached_file(std::filesystem::path("tem_" + file_stem(readings, positions)) /
                         (file_stem(readings, positions) + ".prc"),
                     [&] { return tem_file_text(readings, positions); });
}

}  // namespace orvex::bench

namespace orvex::bench {

namespace {

// The multi-gradient file as its lines (without their CR LF): the nine header lines,
// the data, then the closing zeros; and the data's electrode X coordinates.
struct Res2dinvSource {
  static constexpr std::size_t kHeaderLines = 9;
  static constexpr std::size_t kCountLine = 6;  // the number of data
  static constexpr int kElectrodeFields = 4;
  std::vector<std::string> header, trailer;
  // Each datum: its electrode count, then X and Z of the four electrodes, then its value,
  // each field as the file writes it.
  std::vector<std::vector<std::string>> data;
  double copy_shift = 0;
};

double parsed(const std::string& field) {
  double v = 0;
  const auto r = std::from_chars(field.data(), field.data() + field.size(), v);
  if (r.ec != std::errc() || r.ptr != field.data() + field.size())
    throw std::runtime_error("res2dinv-multigradient.dat: not a number: " + field);
  return v;
}

Res2dinvSource load_res2dinv_source() {
  const std::vector<uint8_t> bytes =
      file_bytes(testdata_file("resipy-examples/res2dinv-multigradient.dat"));
  std::vector<std::string> lines;
  std::string line;
  for (const uint8_t b : bytes) {
    if (b == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      line.clear();
    } else {
      line += static_cast<char>(b);
    }
  }
  if (!line.empty()) lines.push_back(line);
  Res2dinvSource s;
  if (lines.size() <= Res2dinvSource::kHeaderLines)
    throw std::runtime_error("res2dinv-multigradient.dat holds no data");
  s.header.assign(lines.begin(), lines.begin() + Res2dinvSource::kHeaderLines);
  const auto count = static_cast<std::size_t>(parsed(s.header[Res2dinvSource::kCountLine].substr(
      0, s.header[Res2dinvSource::kCountLine].find_last_not_of(' ') + 1)));
  if (lines.size() < Res2dinvSource::kHeaderLines + count)
    throw std::runtime_error("res2dinv-multigradient.dat holds fewer data than it says");
  std::set<double> positions;
  for (std::size_t i = 0; i < count; ++i) {
    std::vector<std::string> fields;
    const std::string& text = lines[Res2dinvSource::kHeaderLines + i];
    for (std::size_t at = text.find_first_not_of(' '); at != std::string::npos;) {
      const std::size_t end = text.find(' ', at);
      fields.push_back(text.substr(at, end == std::string::npos ? end : end - at));
      at = end == std::string::npos ? end : text.find_first_not_of(' ', end);
    }
    if (fields.size() != 2 + 2 * Res2dinvSource::kElectrodeFields || fields[0] != "4")
      throw std::runtime_error("res2dinv-multigradient.dat: not a four-electrode datum: " + text);
    for (int e = 0; e < Res2dinvSource::kElectrodeFields; ++e)
      positions.insert(parsed(fields[1 + 2 * static_cast<std::size_t>(e)]));
    s.data.push_back(std::move(fields));
  }
  s.trailer.assign(
      lines.begin() + static_cast<std::ptrdiff_t>(Res2dinvSource::kHeaderLines + count),
      lines.end());
  const double spacing = parsed(s.header[1]);
  s.copy_shift = *positions.rbegin() - *positions.begin() + spacing;
  return s;
}

const Res2dinvSource& res2dinv_source() {
  static const Res2dinvSource source = load_res2dinv_source();
  return source;
}

}  // namespace

std::string res2dinv_file_text(int32_t data, Positions positions) {
  const Res2dinvSource& s = res2dinv_source();
  std::string text;
  text.reserve(static_cast<std::size_t>(data) * 100 + 400);
  for (std::size_t i = 0; i < s.header.size(); ++i) {
    if (i == Res2dinvSource::kCountLine)
      append_int(text, data);
    else
      text += s.header[i];
    text += "\r\n";
  }
  const std::size_t n = s.data.size();
  for (int32_t i = 0; i < data; ++i) {
    const std::vector<std::string>& d = s.data[static_cast<std::size_t>(i) % n];
    const double shift = positions == Positions::Distinct
                             ? s.copy_shift * static_cast<double>(static_cast<std::size_t>(i) / n)
                             : 0;
    text += d[0];
    for (std::size_t f = 1; f < d.size(); ++f) {
      text += "   ";
      // The X coordinates move; elevations and the value stay as the file gives them.
      if (shift != 0 && f % 2 == 1 && f < d.size() - 1)
        append_fixed(text, parsed(d[f]) + shift, 2);
      else
        text += d[f];
    }
    text += "\r\n";
  }
  for (const std::string& line : s.trailer) text += line + "\r\n";
  return text;
}

std::filesystem::path res2dinv_file(int32_t data, Positions positions) {
  return cached_file("res2dinv_" + file_stem(data, positions) + ".dat",
                     [&] { return res2dinv_file_text(data, positions); });
}

}  // namespace orvex::bench
