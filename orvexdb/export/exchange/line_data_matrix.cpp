#include "export/exchange/line_data_matrix.h"

#include <stdexcept>
#include <utility>

namespace orvex::output {

namespace {
constexpr int32_t kMatrixGrowth = 32;
}

void prepare_line_matrix(LineDataMatrix& m, int32_t rows, int32_t window_count) {
  m.maxdata = rows < 1 ? 1 : rows;
  m.window_count = window_count < 0 ? 0 : window_count;
  m.line_entry_count = 0;
  // Each entry is cleared as it is started (start_entry): nothing of an earlier line
  // carries into this one, and the entries keep their storage from line to line. Entries
  // past those of the lines before are made as they are started, not all here: a line of
  // 100,000 readings would write its 150 MB of entries twice.
  const auto entries = static_cast<std::size_t>(m.maxdata) + 1;
  if (m.line_entries.size() > entries) m.line_entries.resize(entries);
  m.line_entries.reserve(entries);
  if (m.line_entries.empty()) m.line_entries.emplace_back();
  m.line_order.assign(entries, 0);
  const std::size_t cells = entries * 4 * static_cast<std::size_t>(m.window_count);
  if (m.window_cells.size() < cells) {
    // No entry may keep cells of the array let go.
    for (LineEntry& e : m.line_entries) e.window_table = WindowTable();
    m.window_cells = kestrine::base::PrefaultedBuffer<float>(cells);
  }
}

const LineEntry& entry_at_position(const LineDataMatrix& m, int32_t position) {
  if (position < 1 || position > m.line_entry_count)
    throw std::out_of_range("line position out of range");
  return m.line_entries.at(
      static_cast<std::size_t>(m.line_order[static_cast<std::size_t>(position)]));
}

LineEntry& entry_at_position(LineDataMatrix& m, int32_t position) {
  return const_cast<LineEntry&>(entry_at_position(std::as_const(m), position));
}

namespace {

// Entry n's window table, of zeros, in its part of the line's cells where they reach it.
void reset_window_table(LineDataMatrix& m, int32_t n, WindowTable& table) {
  const std::size_t stride = 4 * static_cast<std::size_t>(m.window_count);
  const std::size_t at = static_cast<std::size_t>(n) * stride;
  if (stride > 0 && at + stride <= m.window_cells.size())
    table.reset(m.window_count, m.window_cells.data() + at);
  else
    table.reset(m.window_count);
}

// Entry n, cleared, with a window table of zeros; the arrays grow by 32 when full.
LineEntry& start_entry(LineDataMatrix& m, int32_t n) {
  if (n > m.maxdata) {
    m.maxdata += kMatrixGrowth;
    m.line_order.resize(static_cast<std::size_t>(m.maxdata) + 1, 0);
  }
  m.line_entry_count = n;
  LineEntry* e = nullptr;
  if (static_cast<std::size_t>(n) == m.line_entries.size()) {
    e = &m.line_entries.emplace_back();
  } else {
    e = &m.line_entries[static_cast<std::size_t>(n)];
    // Cleared by copying a fresh entry, its window table's storage kept.
    static const LineEntry fresh{};
    WindowTable table = std::move(e->window_table);
    *e = fresh;
    e->window_table = std::move(table);
  }
  reset_window_table(m, n, e->window_table);
  return *e;
}

}  // namespace

LineEntry& insert_line_entry(LineDataMatrix& m, int32_t position) {
  const int32_t n = m.line_entry_count + 1;
  if (position < 1 || position > n) throw std::out_of_range("line position out of range");
  LineEntry& e = start_entry(m, n);
  for (int32_t q = n - 1; q >= position; --q)
    m.line_order[static_cast<std::size_t>(q) + 1] = m.line_order[static_cast<std::size_t>(q)];
  m.line_order[static_cast<std::size_t>(position)] = n;
  return e;
}

int32_t add_line_entry(LineDataMatrix& m) {
  start_entry(m, m.line_entry_count + 1);
  return m.line_entry_count;
}

LineEntry& line_entry(LineDataMatrix& m, int32_t entry) {
  if (entry < 1 || entry > m.line_entry_count) throw std::out_of_range("line entry out of range");
  return m.line_entries[static_cast<std::size_t>(entry)];
}

void set_line_order(LineDataMatrix& m, const std::vector<int32_t>& entries) {
  if (static_cast<int32_t>(entries.size()) != m.line_entry_count)
    throw std::logic_error("the line order does not hold every entry");
  for (std::size_t i = 0; i < entries.size(); ++i) m.line_order[i + 1] = entries[i];
}

std::string tem_readings_left_out_message(int32_t count) {
  return std::to_string(count) +
         " TEM readings with more samples than the output windows were not exported";
}

}  // namespace orvex::output
