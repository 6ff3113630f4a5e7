// The filter records in the order of the filter table.
#include "transforms/filters/filter_record.h"

namespace qel::transforms {

namespace {
#define QEL_FILTER_ENTRY(name, code, record) &record,
constexpr const FilterRecord* kRecords[] = {QEL_FILTERS(QEL_FILTER_ENTRY)};
#undef QEL_FILTER_ENTRY
#define QEL_FILTER_LINE_CODE(name, code, record) name,
constexpr int32_t kCodes[] = {QEL_FILTERS(QEL_FILTER_LINE_CODE)};
#undef QEL_FILTER_LINE_CODE
}  // namespace

std::span<const FilterRecord* const> filter_records() { return kRecords; }

std::span<const int32_t> filter_record_codes() { return kCodes; }

const FilterRecord* find_filter(int32_t code) {
  for (const FilterRecord* f : kRecords)
    if (f->code == code) return f;
  return nullptr;
}

bool complex_filter_code(int32_t code) {
  const FilterRecord* f = find_filter(code);
  return f != nullptr ? f->is_complex : complex_band_code(code);
}

}  // namespace qel::transforms
