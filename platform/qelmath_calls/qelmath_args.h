// Adapters between C++ values and the library's calling convention, so that call sites
// read as C++: a text goes in as pointer and length, comes back blank-padded in a
// buffer of fixed length, and arrays are numbered from 1 (column-major for tables).
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kestrine::qelmath {

// A text argument: its first character and its length (texts of 2 GiB or more are cut,
// the library's lengths being 32-bit).
struct TextArg {
  const char* data;
  int32_t length;
};
TextArg text_arg(std::string_view text);

// A text the library hands back: the characters before the first NUL, without the
// blanks that pad it.
std::string text_value(std::string_view padded);

// An output text of fixed length, blank-filled before the call.
class TextBuffer {
 public:
  explicit TextBuffer(int32_t length);
  char* data() { return text_.data(); }
  int32_t length() const { return static_cast<int32_t>(text_.size()); }
  // What the library wrote, as text_value reads it.
  std::string value() const { return text_value(text_); }

 private:
  std::string text_;
};

// An array the library numbers from 1. Reading or writing outside 1..size throws
// std::out_of_range, so a wrong index is a clear error rather than a stray write.
template <typename T>
class OneBasedArray {
 public:
  explicit OneBasedArray(std::size_t size, T fill = T{}) : values_(size, fill) {}
  T& operator()(std::size_t index) { return values_.at(offset(index)); }
  const T& operator()(std::size_t index) const { return values_.at(offset(index)); }
  T* data() { return values_.data(); }
  const T* data() const { return values_.data(); }
  std::size_t size() const { return values_.size(); }
  const std::vector<T>& values() const { return values_; }

 private:
  static std::size_t offset(std::size_t index) {
    if (index == 0) throw std::out_of_range("array index 0 of a 1-based array");
    return index - 1;
  }
  std::vector<T> values_;
};

// A table of rows and columns as the library stores it: column after column, row and
// column numbered from 1.
template <typename T>
class ColumnMajorTable {
 public:
  ColumnMajorTable(std::size_t rows, std::size_t columns, T fill = T{})
      : rows_(rows), columns_(columns), values_(rows * columns, fill) {}
  T& operator()(std::size_t row, std::size_t column) { return values_.at(offset(row, column)); }
  const T& operator()(std::size_t row, std::size_t column) const {
    return values_.at(offset(row, column));
  }
  T* data() { return values_.data(); }
  const T* data() const { return values_.data(); }
  std::size_t rows() const { return rows_; }
  std::size_t columns() const { return columns_; }

 private:
  std::size_t offset(std::size_t row, std::size_t column) const {
    if (row < 1 || row > rows_ || column < 1 || column > columns_)
      throw std::out_of_range("table cell outside the table");
    return (row - 1) + (column - 1) * rows_;
  }
  std::size_t rows_, columns_;
  std::vector<T> values_;
};

}  // namespace kestrine::qelmath
