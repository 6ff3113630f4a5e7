// The binary EPSG definitions file: the nine tables, the datum index and the systems by
// datum, little-endian, with no header and no padding. Other installs of the system
// read and write the same bytes.
#pragma once

#include "qelgrid/projections/epsg_tables/epsg_definition_tables.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace qelgrid::projections {

// The file's bytes for the tables. Throws std::invalid_argument when a table does not
// hold count + 1 records (or the index tables do not match their counts), and
// std::runtime_error when a text is too long for its count word.
std::string epsg_definitions_bytes(const EpsgDefinitionTables& tables);

// Writes the tables to path, replacing the whole file (a longer old file does not keep
// its tail, and a failed write leaves the old file as it was). With no projected system
// or no datum index row nothing is written and status becomes -1 without a message;
// any other failure shows "An error occurred while saving the EPSG definitions : " with
// the reason and sets status -1. On success status is left as it was.
void write_epsg_definitions(const EpsgDefinitionTables& tables, const std::filesystem::path& path,
                            int32_t& status);
// The same for the process's own tables.
void write_epsg_definitions(const std::filesystem::path& path, int32_t& status);

// Lists the projected systems' (EPSG code, position) pairs, after a read or an import.
void build_projected_system_codes(EpsgDefinitionTables& tables);

// Replaces the contents of the tables with the file's and builds projected_system_codes;
// status 0. On failure shows "An error occurred while reading the EPSG definitions at
// stage N : " with the reason (stage 0 the open, 1 to 9 the tables, 10 the datum index,
// 11 the systems by datum) and sets status -1; the tables of the earlier stages then hold
// the file's contents, that of the failing stage may be partly read, later ones are as
// they were. Every count and text length is checked against the bytes left before
// anything is sized by it.
void read_epsg_definitions(EpsgDefinitionTables& tables, const std::filesystem::path& path,
                           int32_t& status);
// The same for the process's own tables.
void read_epsg_definitions(const std::filesystem::path& path, int32_t& status);

}  // namespace qelgrid::projections
