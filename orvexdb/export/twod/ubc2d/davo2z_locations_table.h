// [UBC2D Locations Table]: the lines and electrodes of every datum a UBC DAVO2Z export
// wrote, kept across exports so that the import of the inversion's predicted data can
// find each datum's reading again.
#pragma once

#include "export/selection/output_reading_record.h"

#include "dao/bulk_write.h"
#include "dao/dao.h"
#include "dao/prepared_write.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orvex::output {

class Ubc2dLocations {
 public:
  // Creates the table when the open survey database has none and reads the rows it
  // holds.
  Ubc2dLocations();
  // The rows noted and not yet stored are stored, a failure then unreported, so that
  // those noted before a failure are committed as the rest are.
  ~Ubc2dLocations();
  Ubc2dLocations(const Ubc2dLocations&) = delete;
  Ubc2dLocations& operator=(const Ubc2dLocations&) = delete;

  // Each datum written is noted in two steps, which may run on two threads at once, each
  // step's calls in the order the files write the data. take() says whether the record's
  // datum is new: no row with its trimmed lines and its four stations at two decimals is
  // there already (rows of data taken before included); it touches no database.
  // add_row() then adds the row of a record take() found new. A line name longer than
  // the table's 32 characters is refused by the database.
  bool take(const OutputReadingRecord& record);
  void add_row(const OutputReadingRecord& record);

  // The rows noted are in the table; raises the database's failure. Without it they are
  // committed when the object ends, a failure then unreported.
  void finish() {
    if (rows_) rows_->flush();
    batches_.Commit();
  }

 private:
  // A row as the table's comparison sees it: its line pair (its texts without letter case,
  // ASCII, as the database compares them) by its number among the pairs met, its stations
  // as numbers (-0 is 0); none for a station that is no number, which the table holds as
  // Null and which equals nothing. Equal data have equal bits.
  struct Datum {
    std::uint32_t pair = 0;
    std::array<double, 4> stations{};
    bool operator==(const Datum&) const = default;
  };
  // The data held: an open table of slots (a power of two of them, at most half taken),
  // as a line's thousands of rows are many.
  class HeldData {
   public:
    bool contains(const Datum& d) const;
    void insert(const Datum& d);

   private:
    std::size_t slot_of(const Datum& d) const;
    std::vector<Datum> slots_;
    std::vector<char> taken_;
    std::size_t count_ = 0;
  };
  // The number of a line pair given in lower case, numbered as first met.
  std::uint32_t pair_number(const std::string& tx_key, const std::string& rx_key);
  static std::optional<Datum> datum_of(std::uint32_t pair, const std::array<double, 4>& stations);

  // A record's line texts as they are, trimmed, and the number of their pair (given by
  // take() once it needs it).
  struct LineTexts {
    std::string tx_as_held, rx_as_held, tx, rx;
    std::optional<std::uint32_t> pair;
  };
  // The texts of the record's lines: a line's records share them, so they are made again
  // only when the lines change. take() and add_row() each keep their own.
  static LineTexts& line_texts(const OutputReadingRecord& r, std::optional<LineTexts>& kept);

  // The station as the files write it (two decimals), read back as a number.
  double written(double station);

  // The rows added, several to a statement, through INSERTs prepared at the first row (a
  // table without one of its fields raises the lookup's error there).
  std::optional<kestrine::dao::RowInsert> rows_;
  // The rows of the table, searched here rather than by the database once a datum.
  HeldData held_;
  std::map<std::pair<std::string, std::string>, std::uint32_t> pairs_;
  // The written stations by the bits of the station.
  std::unordered_map<std::uint64_t, double> written_;
  // The line texts of take() (with their pair numbers) and of add_row().
  std::optional<LineTexts> lines_, row_lines_;
  // A line's thousands of rows commit in batches.
  kestrine::dao::BulkWrite batches_;
};

}  // namespace orvex::output
