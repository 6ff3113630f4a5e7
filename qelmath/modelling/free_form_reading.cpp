#include "modelling/free_form_reading.h"

#include <memory>
#include <vector>

#include "gridio/text/text_helpers.h"

namespace qel::modelling {

LineSource unit_lines(int32_t unit) {
  return [unit](std::string& line) { return read_text_line(unit, line); };
}

LineSource text_lines(std::string text) {
  auto held = std::make_shared<std::string>(std::move(text));
  auto pos = std::make_shared<size_t>(0);
  return [held, pos](std::string& line) {
    line.clear();
    if (*pos >= held->size()) return ReadStatus::EndOfFile;
    const size_t end = held->find_first_of("\r\n", *pos);
    if (end == std::string::npos) {
      line = held->substr(*pos);
      *pos = held->size();
      return ReadStatus::Ok;
    }
    line = held->substr(*pos, end - *pos);
    *pos =
        end + ((*held)[end] == '\r' && end + 1 < held->size() && (*held)[end + 1] == '\n' ? 2 : 1);
    return ReadStatus::Ok;
  };
}

ReadStatus read_free_form_fields(const LineSource& lines, size_t count,
                                 std::vector<std::string>& fields) {
  fields.clear();
  std::string line;
  // Like every read, one with no values still takes a line.
  do {
    const ReadStatus status = lines(line);
    if (status != ReadStatus::Ok) return status;
    for (std::string_view field : split_fields(line)) {
      if (fields.size() == count) break;
      fields.emplace_back(field);
    }
  } while (fields.size() < count);
  return ReadStatus::Ok;
}

template <typename T>
ReadStatus read_free_form(const LineSource& lines, std::span<T> values) {
  std::vector<std::string> fields;
  const ReadStatus status = read_free_form_fields(lines, values.size(), fields);
  for (size_t k = 0; k < fields.size(); ++k) {
    bool ok = false;
    if constexpr (std::is_same_v<T, int32_t>)
      ok = parse_integer(fields[k], values[k]);
    else
      ok = parse_real(fields[k], values[k]);
    if (!ok) return ReadStatus::Error;
  }
  return status;
}

template ReadStatus read_free_form<int32_t>(const LineSource&, std::span<int32_t>);
template ReadStatus read_free_form<float>(const LineSource&, std::span<float>);
template ReadStatus read_free_form<double>(const LineSource&, std::span<double>);

}  // namespace qel::modelling
