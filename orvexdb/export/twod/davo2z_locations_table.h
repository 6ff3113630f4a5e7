// [UBC2D Locations Table]: the lines and electrodes of every datum a UBC DAVO2Z export
// wrote, kept across exports so that the import of the inversion's predicted data can
// find each datum's reading again.
#pragma once

#include "export/selection/output_reading_record.h"

#include "dao/dao.h"

namespace orvex::output {

class Ubc2dLocations {
 public:
  // Creates the table when the open survey database has none, then opens it as a
  // dynaset for the line.
  Ubc2dLocations();

  // Adds a row for the record unless one with its trimmed lines and its four stations
  // at two decimals is there already (rows added by this object included). A line name
  // longer than the table's 32 characters is refused by the database.
  void note(const OutputReadingRecord& record);

 private:
  kestrine::dao::Recordset rows_;
};

}  // namespace orvex::output
