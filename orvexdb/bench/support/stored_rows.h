// What an import stored, compared and copied without the program: every row of the
// tables an import fills, read with the engine alone.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace orvex::bench {

// Removes a survey file and the engine's write-ahead files beside it, where they stand.
void remove_survey_file(const std::filesystem::path& path);
// A copy of the survey file `source` at `target`, in place of whatever stood there.
void copy_survey_file(const std::filesystem::path& source, const std::filesystem::path& target);

// A hash of every stored value of the tables an import fills (readings, survey tree,
// data files, window sets, stations and locations) and of the location tables the
// inversion exports keep, where there are any, row by row in the order stored,
// each value with its type and exact bytes. What holds the time of the run (the nodes'
// revision dates, the audit table) is left out, so the same import of the same file
// gives the same digest in every run. Hex text, 16 digits.
std::string stored_rows_digest(const std::filesystem::path& survey);

// Whose clock a survey's reading times are: the instrument's, or the run's where the
// import stamps the readings of a file that gives no date (the CSEM column and TEM
// imports here), which two runs of the same import never store alike.
enum class ReadingTimes { Instruments, Runs };

// The same digest, leaving the readings' times out where they are the run's.
std::string stored_rows_digest(const std::filesystem::path& survey, ReadingTimes times);

// The first row at which two surveys' stored rows differ ("" when they do not), for a
// message that says where.
std::string first_stored_difference(const std::filesystem::path& a, const std::filesystem::path& b);

// The rows of the readings table as they are stored, and the table's definition.
struct StoredReadings {
  std::string create_sql;
  int columns = 0;
  // One value per column and row: the engine's own values, copied.
  struct Values;
  std::shared_ptr<Values> values;
  int64_t rows = 0;
};
StoredReadings read_stored_readings(const std::filesystem::path& survey);

// The floor an import of those rows is measured against: the seconds one prepared
// INSERT of every row takes into a new file at `scratch` with a table of the same
// definition, write-ahead journal and synchronous NORMAL as the program opens its
// files, in one transaction (the file is removed afterwards).
double insert_floor_seconds(const StoredReadings& readings, const std::filesystem::path& scratch);

// The floor a read of stored rows is measured against: the seconds one prepared SELECT
// `sql` takes to step through its rows on `survey`, every value copied out, and one sort
// of the rows by the numbers in their first `sort_columns` columns (ascending, then in
// the order read).
double select_floor_seconds(const std::filesystem::path& survey, const std::string& sql,
                            int sort_columns);

// The floor a pass that rewrites columns of every row is measured against: on a copy of
// `survey` at `scratch` (removed afterwards), the seconds one prepared SELECT of the
// rowid and `columns` of every row of `table` and one prepared UPDATE of those columns
// per row, with the values read, take in one transaction.
double update_floor_seconds(const std::filesystem::path& survey,
                            const std::filesystem::path& scratch, const std::string& table,
                            const std::vector<std::string>& columns);

// The floor of what a run stored in a survey: on a copy of `before` at `scratch` (removed
// afterwards), the seconds one prepared statement per table and set of columns takes to
// write what `after` holds and `before` does not, in the tables the digest reads: an
// INSERT of each row only `after` holds (into a table made as `after` defines it, where
// `before` has none), an UPDATE of the columns that differ in each row both hold, a
// DELETE of each row only `before` holds; in one transaction, write-ahead journal and
// synchronous NORMAL as the program opens its files. The changes are found before the
// clock starts.
double stored_changes_floor_seconds(const std::filesystem::path& before,
                                    const std::filesystem::path& after,
                                    const std::filesystem::path& scratch);

}  // namespace orvex::bench
