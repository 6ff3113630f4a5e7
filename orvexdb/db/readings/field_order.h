// Where a view holds the columns a row is read or written through, kept in the order the
// columns are asked for: rows are read and written column by column in one order (but for
// columns a row's own values decide), so the column asked at the same place in that order
// as for the row before, the same text from the same call, is at the position found then.
// Only a name asked elsewhere is looked up.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace orvex::db {

// `Kept` is what a column's place holds: its position, or what a reader keeps of it.
template <class Kept>
class BasicFieldOrder {
 public:
  // A new row is asked for from its first column.
  void start_row() { next_ = 0; }
  // Forgets every position (a view of other columns).
  void clear() {
    order_.clear();
    next_ = 0;
  }
  // The position of `column`: the one found at this place for the row before, else what
  // `look_up()` gives, kept for the next row.
  // A reader asks this for each field of each row: the position found before stays a
  // compare inline, and the rest is a call.
  template <class LookUp>
  Kept index(const char* column, LookUp&& look_up) {
    if (next_ < order_.size() && order_[next_].first == column) return order_[next_++].second;
    return keep(column, look_up());
  }

 private:
  [[gnu::noinline]] Kept keep(const char* column, Kept at) {
    if (next_ < order_.size())
      order_[next_] = {column, at};
    else
      order_.emplace_back(column, at);
    ++next_;
    return at;
  }
  std::vector<std::pair<const char*, Kept>> order_;
  std::size_t next_ = 0;
};

using FieldOrder = BasicFieldOrder<int>;

}  // namespace orvex::db
