#pragma once
// Internal: the number fields of a walk's rows read from the engine a few values a row
// instead of one value a field. Each value asked of a statement costs the engine a
// look-up and a check of its state; a wide row's dozens of numbers, asked one by one,
// cost a reading walk about a fifth of its time. The layer's SQL function
// dao_numbers(types, field, ...) gives its fields' numbers, each as read_number reads
// it, one after the other in one blob (types: one letter a field, naming its type).
#include <sqlite3.h>

#include <cstddef>
#include <string>
#include <vector>

#include "dao/dao_value.h"

namespace kestrine::dao::detail {

struct FetchedFields;

// The engine takes at most 127 arguments a function: a call packs at most this many
// fields.
inline constexpr std::size_t kPackedNumbersAtOnce = 100;

// Makes dao_numbers known to the connection.
void register_packed_numbers(sqlite3* db);

// The columns a walk on `db` selects for `fields` (`columns` quoted, in the order `fields`
// lists them): its number fields packed, kPackedNumbersAtOnce to a column, then its other
// fields in their order, with `fields` marked as read so (FetchedFields::packed). An engine
// built to take fewer arguments a call is given a column a field.
std::string packed_select_list(sqlite3* db, const std::vector<std::string>& columns,
                               FetchedFields& fields);

// The columns the number fields take in that list.
constexpr std::size_t packed_columns(std::size_t numbers) {
  return (numbers + kPackedNumbersAtOnce - 1) / kPackedNumbersAtOnce;
}

// The `count` numbers of the packed columns from `first_column` of the row `s` stands on
// into `out`; false where a column does not hold what dao_numbers gives.
bool unpack_numbers(sqlite3_stmt* s, int first_column, std::size_t count, Number* out);

}  // namespace kestrine::dao::detail
