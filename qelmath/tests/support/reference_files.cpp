#include "reference_files.h"

#include <gtest/gtest.h>

#include <charconv>

#include "support/file_bytes.h"

namespace qel::reference_files {

std::vector<std::string> words(std::string_view line) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) out.emplace_back(line.substr(start, i - start));
  }
  return out;
}

double decimal_year(int year, int month, int day) {
  static constexpr int before[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  const int gone = before[month - 1] + day - 1 + (leap && month > 2 ? 1 : 0);
  return year + gone / (leap ? 366.0 : 365.0);
}

double number(std::string_view word) {
  double v = 0.0;
  const char* first = word.data();
  if (!word.empty() && word.front() == '+') ++first;
  const auto [end, ec] = std::from_chars(first, word.data() + word.size(), v);
  if (ec != std::errc() || end != word.data() + word.size()) {
    ADD_FAILURE() << "not a number: \"" << word << '"';
    return 0.0;
  }
  return v;
}

std::vector<std::string> data_lines(const std::filesystem::path& p) {
  std::vector<std::string> out;
  for (const std::string& line : kestrine::testing::file_lines(p)) {
    if (words(line).empty() || line.front() == '#') continue;
    out.push_back(line);
  }
  EXPECT_FALSE(out.empty()) << "no data in " << p;
  return out;
}

CoefficientFile read_coefficient_file(const std::filesystem::path& p) {
  CoefficientFile file;
  for (const std::string& line : data_lines(p)) {
    const std::vector<std::string> w = words(line);
    if (w.size() > 3 && w[0] == "g/h" && w[1] == "n" && w[2] == "m") {
      file.labels.assign(w.begin() + 3, w.end());
    } else if (w.size() > 3 && (w[0] == "g" || w[0] == "h")) {
      CoefficientRow row;
      row.kind = w[0][0];
      row.n = static_cast<int>(number(w[1]));
      row.m = static_cast<int>(number(w[2]));
      row.values.assign(w.begin() + 3, w.end());
      EXPECT_EQ(row.values.size(), file.labels.size()) << line;
      file.rows.push_back(row);
    }
  }
  EXPECT_EQ(file.rows.size(), 195u) << p;
  return file;
}

std::filesystem::path repository_coefficient_file(std::string_view name) {
  return std::filesystem::path(QELMATH_SOURCE_DIR) / "modelling/fieldmodels/igrf_coefficients" /
         std::filesystem::path(name);
}

std::filesystem::path stored_test_file(std::string_view name) {
  return std::filesystem::path(QELMATH_SOURCE_DIR) / "tests/data" / std::filesystem::path(name);
}

}  // namespace qel::reference_files
