// The points of a Geosoft database as the station-location preview and import read
// them: the database opened through the program's GX session, each channel of its field
// list found, locked and given a vector (and an array for array channels), then line by
// line one row of field texts per point. Every object it makes is released when it goes
// out of scope, whatever way the caller leaves.
#pragma once

#include "util/sources/field_list.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvex::import {

class LocationGdbLines {
 public:
  enum class Opening { opened, no_session, failed };

  // Opens the database at `path` and reads its field list into `fields`.
  LocationGdbLines(const std::string& path, util::ImportFieldList& fields);
  ~LocationGdbLines();
  LocationGdbLines(const LocationGdbLines&) = delete;
  LocationGdbLines& operator=(const LocationGdbLines&) = delete;

  Opening opening() const { return opening_; }

  // Finds and locks every channel of the field list; channels not found give "*".
  void prepare_channels();
  // The database's lines (the list is made on the first call).
  int32_t line_count();
  // Reads every channel of line `item` (from 0); returns the line's name cut at its first
  // "." and without a leading non-digit ("L100.2" gives "100").
  std::string read_line(int32_t item);
  // Points on the line read last: the length of its longest channel.
  int32_t row_count() const { return rows_; }
  // The field texts of point `row` (from 1) per channel, reals with 2 decimals, "*" for a
  // missing value or channel.
  std::vector<std::string> row_fields(int32_t row);

  // Releases the line list, the locks, vectors and arrays, and closes the database.
  void release();

 private:
  struct Channel {
    int32_t symbol = 0;
    int32_t type = 0;
    int32_t columns = 1;
    int32_t vector = 0;
    int32_t array = 0;
    int32_t length = 0;
    std::size_t first_field = 0;
  };

  util::ImportFieldList& fields_;
  Opening opening_ = Opening::failed;
  int32_t list_ = 0;
  int32_t lines_ = -1;
  int32_t rows_ = 0;
  std::vector<Channel> channels_;  // channel 1 first
};

}  // namespace orvex::import
