// Numbered text channels of the modelling routines: files opened for sequential reading
// or writing on units the library hands out, unit 6 for the standard output and unit 5
// for the standard input. Input lines may end in CR LF, CR or LF; written lines end in LF.
// Tests capture the standard streams by replacing them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gridio/text/text_records.h"

namespace qel::modelling {

inline constexpr int32_t kStandardInput = 5;
inline constexpr int32_t kStandardOutput = 6;

enum class ReadStatus { Ok, EndOfFile, Error };

// Receives each line written to the standard output, without its line end.
using OutputSink = std::function<void(std::string_view line)>;
// Gives the next line of the standard input; false at its end.
using InputSource = std::function<bool(std::string& line)>;

// Replace the standard streams and return what was there; an empty function restores
// the process's own stream.
OutputSink set_standard_output(OutputSink sink);
InputSource set_standard_input(InputSource source);
// Back to the process's own streams.
void reset_standard_streams();

// Opens an existing file for reading on a new unit; -1 when it is missing or unreadable.
int32_t open_text_input(const std::filesystem::path& path);
// Creates the file, or empties it when it exists, for writing on a new unit; -1 on failure.
int32_t open_text_output(const std::filesystem::path& path);
// Closes a unit opened here; the standard units stay.
void close_text_unit(int32_t unit);

bool text_file_exists(const std::filesystem::path& path);

// One line and its LF. False when the unit is not open for writing or the write fails.
bool write_line(int32_t unit, std::string_view line);
bool write_lines(int32_t unit, std::span<const std::string> lines);
// A formatted write (see format_record) and a free-form write.
bool write_formatted(int32_t unit, std::string_view layout, std::span<const RecordValue> values);
bool write_free_form(int32_t unit, std::span<const RecordValue> values);

// The next whole line without its end.
ReadStatus read_text_line(int32_t unit, std::string& line);

}  // namespace qel::modelling
