// Readers for the reference files that tests compare with: words and numbers of text
// tables, the reference-field coefficient files and the values stored with the tests.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qel::reference_files {

// The whitespace-separated words of a line.
std::vector<std::string> words(std::string_view line);

// Decimal year of a calendar day at 0 h: the year plus the days gone over its length.
double decimal_year(int year, int month, int day);

// A number of a file, read in the C locale; the test fails (and 0 is returned) when the
// word is not a number.
double number(std::string_view word);

// One coefficient row: g or h, degree, order and the values as the file writes them.
struct CoefficientRow {
  char kind = 'g';
  int n = 0, m = 0;
  std::vector<std::string> values;
};

// A coefficient file of the official layout: its column labels ("1900.0", ..., "2025-30")
// and its 195 rows in file order.
struct CoefficientFile {
  std::vector<std::string> labels;
  std::vector<CoefficientRow> rows;
};
CoefficientFile read_coefficient_file(const std::filesystem::path& p);

// The repository's copy of a coefficient file ("igrf14coeffs.txt").
std::filesystem::path repository_coefficient_file(std::string_view name);

// A file stored with the tests (tests/data/...).
std::filesystem::path stored_test_file(std::string_view name);

// The data lines of a text file: blank lines and lines starting with '#' left out.
std::vector<std::string> data_lines(const std::filesystem::path& p);

}  // namespace qel::reference_files
