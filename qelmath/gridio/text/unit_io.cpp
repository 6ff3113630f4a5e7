#include "gridio/text/unit_io.h"

#include <cstdio>
#include <iostream>
#include <system_error>

#include "common/byte_file.h"
#include "gridio/text/file_units.h"
#include "gridio/text/text_files.h"

namespace qel::modelling {
namespace {

struct StandardStreams {
  OutputSink output;
  InputSource input;
};

StandardStreams& streams() {
  static StandardStreams s;
  return s;
}

void process_output(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

bool process_input(std::string& line) {
  if (!std::getline(std::cin, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

// Lines are read in pieces of this many characters and joined.
constexpr size_t kLinePiece = 65536;

int32_t open_on_new_unit(const std::filesystem::path& path, ByteFile::Mode mode) {
  auto& units = UnitTable::instance();
  const int32_t unit = units.free_unit();
  if (unit < 0 || !units.open(unit, path, mode)) return -1;
  return unit;
}

}  // namespace

OutputSink set_standard_output(OutputSink sink) {
  OutputSink old = std::move(streams().output);
  streams().output = std::move(sink);
  return old;
}

InputSource set_standard_input(InputSource source) {
  InputSource old = std::move(streams().input);
  streams().input = std::move(source);
  return old;
}

void reset_standard_streams() { streams() = {}; }

int32_t open_text_input(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return -1;
  return open_on_new_unit(path, ByteFile::Mode::Read);
}

int32_t open_text_output(const std::filesystem::path& path) {
  return open_on_new_unit(path, ByteFile::Mode::Create);
}

void close_text_unit(int32_t unit) {
  if (unit != kStandardInput && unit != kStandardOutput) close_unit(unit);
}

bool text_file_exists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

bool write_line(int32_t unit, std::string_view line) {
  if (unit == kStandardOutput) {
    if (streams().output)
      streams().output(line);
    else
      process_output(line);
    return true;
  }
  ByteFile* file = UnitTable::instance().get(unit);
  if (file == nullptr) return false;
  std::string text(line);
  text.push_back('\n');
  return file->write(text.data(), text.size());
}

bool write_lines(int32_t unit, std::span<const std::string> lines) {
  for (const auto& line : lines)
    if (!write_line(unit, line)) return false;
  return true;
}

bool write_formatted(int32_t unit, std::string_view layout, std::span<const RecordValue> values) {
  return write_lines(unit, format_record(layout, values));
}

bool write_free_form(int32_t unit, std::span<const RecordValue> values) {
  return write_line(unit, free_form_record(values));
}

ReadStatus read_text_line(int32_t unit, std::string& line) {
  line.clear();
  if (unit == kStandardInput) {
    const bool got = streams().input ? streams().input(line) : process_input(line);
    return got ? ReadStatus::Ok : ReadStatus::EndOfFile;
  }
  ByteFile* file = UnitTable::instance().get(unit);
  if (file == nullptr) return ReadStatus::Error;
  const int64_t size = file->size();
  if (size < 0) return ReadStatus::Error;
  if (file->tell() >= size) return ReadStatus::EndOfFile;
  for (;;) {
    const std::string piece = read_line(*file, kLinePiece);
    line += piece;
    if (piece.size() < kLinePiece) return ReadStatus::Ok;
  }
}

}  // namespace qel::modelling
