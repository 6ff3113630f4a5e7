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

std::filesystem::path cached(const std::string& name) { return run_folder() / name; }

std::string file_stem(int32_t readings, Positions positions) {
  return "line_" + std::to_string(readings) + "_" + positions_name(positions);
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
  const std::filesystem::path path = cached(file_stem(readings, positions) + ".bin");
  if (!std::filesystem::exists(path)) {
    const std::vector<uint8_t> bytes = prosys_file_bytes(readings, positions);
    write_file(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  return path;
}

std::string column_file_text(int32_t readings, Positions positions) {
  const ProsysSource& s = prosys_source();
  std::string text = "LINE 100N\r\nEl-array,xA,xB,xM,xN,Rho,Dev.,SP,Vp,In,M,Stack,Date\r\n";
  text.reserve(text.size() + static_cast<std::size_t>(readings) * 110);
  for (int32_t i = 0; i < readings; ++i) {
    const std::vector<uint8_t> r = synthetic_record(s, i, positions);
    text += "Mixed / non conventional";
    for (int e = 0; e < kElectrodes; ++e) {
      text += ',';
      append_fixed(text, value_at<float>(r, kCoordinates + 4 * static_cast<std::size_t>(e)), 2);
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
  const std::filesystem::path path = cached(file_stem(readings, positions) + ".csv");
  if (!std::filesystem::exists(path)) {
    const std::string text = column_file_text(readings, positions);
    write_file(path, text.data(), text.size());
  }
  return path;
}

}  // namespace orvex::bench
