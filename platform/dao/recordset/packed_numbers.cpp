#include "dao/recordset/packed_numbers.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>

#include "dao/db_core.h"
#include "dao/recordset/row_prefetch.h"

namespace kestrine::dao::detail {

namespace {

static_assert(std::is_trivially_copyable_v<Number>);

// A field's type as one letter of the types argument.
char type_letter(JetType type) { return static_cast<char>('A' + static_cast<int>(type)); }

bool letter_type(unsigned char letter, JetType& type) {
  const int code = letter - 'A';
  if (code < static_cast<int>(JetType::Boolean) || code > static_cast<int>(JetType::Memo))
    return false;
  type = static_cast<JetType>(code);
  return is_number_type(type);
}

void dao_numbers(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  const auto fields = static_cast<std::size_t>(argc - 1);
  const unsigned char* types = argc > 0 ? sqlite3_value_text(argv[0]) : nullptr;
  if (types == nullptr || fields > kPackedNumbersAtOnce ||
      static_cast<std::size_t>(sqlite3_value_bytes(argv[0])) != fields) {
    sqlite3_result_error(ctx, "dao_numbers: one type letter a field", -1);
    return;
  }
  // Only the fields' numbers are written: a row's call fills no more than it gives.
  std::array<unsigned char, kPackedNumbersAtOnce * sizeof(Number)> packed;
  for (std::size_t j = 0; j < fields; ++j) {
    JetType type{};
    if (!letter_type(types[j], type)) {
      sqlite3_result_error(ctx, "dao_numbers: not a number type", -1);
      return;
    }
    const Number n = number_of(argv[j + 1], type);
    std::memcpy(packed.data() + j * sizeof(Number), &n, sizeof(Number));
  }
  sqlite3_result_blob(ctx, packed.data(), static_cast<int>(fields * sizeof(Number)),
                      SQLITE_TRANSIENT);
}

}  // namespace

void register_packed_numbers(sqlite3* db) {
  sqlite3_create_function(db, "dao_numbers", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                          dao_numbers, nullptr, nullptr);
}

std::string packed_select_list(sqlite3* db, const std::vector<std::string>& columns,
                               FetchedFields& fields) {
  std::string list, values;
  const auto add = [](std::string& to, const std::string& item) {
    to += (to.empty() ? "" : ", ") + item;
  };
  fields.packed =
      sqlite3_limit(db, SQLITE_LIMIT_FUNCTION_ARG, -1) > static_cast<int>(kPackedNumbersAtOnce);
  if (!fields.packed) {
    for (const std::string& c : columns) add(list, c);
    return list;
  }
  std::string types, args;
  std::size_t in_call = 0;
  const auto close_call = [&] {
    add(list, "dao_numbers('" + types + "'" + args + ")");
    types.clear();
    args.clear();
    in_call = 0;
  };
  for (std::size_t j = 0; j < fields.size(); ++j) {
    if (!fields.is_number[j]) {
      add(values, columns[j]);
      continue;
    }
    types += type_letter(fields.types[j]);
    args += ", " + columns[j];
    if (++in_call == kPackedNumbersAtOnce) close_call();
  }
  if (in_call > 0) close_call();
  if (!values.empty()) add(list, values);
  return list;
}

bool unpack_numbers(sqlite3_stmt* s, int first_column, std::size_t count, Number* out) {
  for (int column = first_column; count > 0; ++column) {
    const std::size_t here = std::min(count, kPackedNumbersAtOnce);
    const std::size_t bytes = here * sizeof(Number);
    const void* blob = sqlite3_column_blob(s, column);
    if (blob == nullptr || static_cast<std::size_t>(sqlite3_column_bytes(s, column)) != bytes)
      return false;
    std::memcpy(out, blob, bytes);
    out += here;
    count -= here;
  }
  return true;
}

}  // namespace kestrine::dao::detail
