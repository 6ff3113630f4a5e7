#include "util/math/sorted_search.h"

#include "text/text_basics.h"

#include <algorithm>
#include <cmath>

namespace orvex::util {

using namespace kestrine::text;

namespace {

// The halving loop shared by the number and text searches. `matches(i)` tests entry i,
// `beyond(i)` whether entry i lies past the value in the list's order.
template <class Matches, class Beyond>
int32_t halving_search(std::size_t size, int32_t& index, int32_t low_bound, int32_t high_bound,
                       Matches matches, Beyond beyond) {
  index = -1;
  if (size == 0) return -1;
  const int32_t last = int32_t(size) - 1;
  int32_t lo = low_bound >= 0 ? low_bound : 0;
  int32_t hi = high_bound >= 0 && high_bound >= low_bound ? high_bound : last;
  if (lo > last || hi > last || lo > hi) return -1;
  for (;;) {
    index = (lo + hi) / 2;
    if (matches(index)) return index;
    if (hi == lo + 1) {
      lo = hi;
      continue;
    }
    if (index == lo) return -1;
    if (beyond(index))
      hi = index;
    else
      lo = index;
  }
}

template <class T>
int32_t search_numbers(std::span<const T> list, T value, int32_t& index, int32_t direction,
                       int32_t low_bound, int32_t high_bound) {
  return halving_search(
      list.size(), index, low_bound, high_bound,
      [&](int32_t i) { return list[std::size_t(i)] == value; },
      [&](int32_t i) {
        return direction >= 0 ? list[std::size_t(i)] > value : list[std::size_t(i)] < value;
      });
}

}  // namespace

int32_t search_sorted_doubles(std::span<const double> values, double value, int32_t low,
                              int32_t high, int32_t& index, float tolerance) {
  if (low > high) {
    index = low;
    return -1;
  }
  if (low < 0 || std::size_t(high) >= values.size()) return 0;
  const auto distance = [&](int32_t i) {
    return static_cast<float>(std::fabs(value - values[std::size_t(i)]));
  };
  // A value exactly one tolerance inside an end is not found there; it goes on to the
  // halving search so that the index still tells where it belongs.
  const double first = values[std::size_t(low)];
  const double last = values[std::size_t(high)];
  if (value <= first + tolerance && (distance(low) < tolerance || value <= first)) {
    if (distance(low) < tolerance) {
      index = low;
      return 1;
    }
    index = low - 1;
    return 0;
  }
  if (value >= last - tolerance && (distance(high) < tolerance || value >= last)) {
    index = high;
    return distance(high) < tolerance ? 1 : 0;
  }
  int32_t l = low;
  int32_t h = high;
  while (l <= h) {
    const int32_t mid = (l + h) / 2;
    const double v = values[std::size_t(mid)];
    if (value == v) {
      index = mid;
      return 1;
    }
    if (value > v) {
      index = mid;
      l = mid + 1;
    } else {
      h = mid - 1;
      index = h;
    }
  }
  return 0;
}

int32_t add_unique_sorted_value(bool lookup_only, int32_t& count, std::vector<double>& values,
                                std::vector<int32_t>& counts, double value) {
  if (count <= 0) {
    if (lookup_only) return -1;
    count = 1;
    values.resize(std::max<std::size_t>(values.size(), 1));
    counts.resize(std::max<std::size_t>(counts.size(), 1));
    values[0] = value;
    counts[0] = 1;
    return 0;
  }
  const std::size_t n = std::size_t(count);
  int32_t found = -1;
  std::size_t position = 0;
  if (value < values[0] - 0.01) {
    position = 0;
  } else if (value > values[n - 1] + 0.01) {
    position = n;
  } else {
    // Only the entries in use are searched; slots past count hold nothing sorted.
    int32_t probed = -1;
    found = search_sorted_variants(std::span<const double>(values.data(), n), value, probed, 0);
    if (found < 0)
      position = std::size_t(std::upper_bound(values.begin(), values.begin() + count, value) -
                             values.begin());
  }
  if (lookup_only) return found;
  if (found >= 0) {
    ++counts[std::size_t(found)];
    return found;
  }
  if (values.size() < n + 1) values.resize(n + 1);
  if (counts.size() < n + 1) counts.resize(n + 1);
  std::move_backward(values.begin() + std::ptrdiff_t(position), values.begin() + std::ptrdiff_t(n),
                     values.begin() + std::ptrdiff_t(n + 1));
  std::move_backward(counts.begin() + std::ptrdiff_t(position), counts.begin() + std::ptrdiff_t(n),
                     counts.begin() + std::ptrdiff_t(n + 1));
  values[position] = value;
  counts[position] = 1;
  ++count;
  return int32_t(position);
}

int32_t search_sorted_variants(std::span<const double> list, double value, int32_t& index,
                               int32_t direction, int32_t low_bound, int32_t high_bound) {
  return search_numbers(list, value, index, direction, low_bound, high_bound);
}

int32_t search_sorted_variants(std::span<const int32_t> list, int32_t value, int32_t& index,
                               int32_t direction, int32_t low_bound, int32_t high_bound) {
  return search_numbers(list, value, index, direction, low_bound, high_bound);
}

int32_t search_sorted_variants(std::span<const std::string> list, std::string_view value,
                               int32_t& index, int32_t direction, int32_t low_bound,
                               int32_t high_bound, bool exact_case, bool prefix) {
  const std::string key = exact_case ? std::string(value) : upper_case(value);
  const std::size_t length = char_count(value);
  const auto compared = [&](int32_t i) {
    const std::string& entry = list[std::size_t(i)];
    return exact_case ? entry : upper_case(entry);
  };
  return halving_search(
      list.size(), index, low_bound, high_bound,
      [&](int32_t i) {
        if (prefix) return first_chars(list[std::size_t(i)], length) == value;
        return compared(i) == key;
      },
      [&](int32_t i) { return direction >= 0 ? compared(i) > key : compared(i) < key; });
}

}  // namespace orvex::util
