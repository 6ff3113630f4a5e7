// The Scintrex readers of the import driver: IPR-12 dumps (headered blocks of dipole
// groups) and IP-2 printer or recall listings (one reading per group of lines).
#pragma once

#include "import/driver/reader_record.h"

#include <cstdint>
#include <string>

namespace orvex::import {

void read_scintrex_file(ReaderCall& call);

// The layout of the data groups an IPR-12 header announces.
enum class Ipr12Layout : int32_t { ThreeLines = 1, OneLine = 2 };

// Decodes the header held in the block lines into the reading and the import state and
// returns the layout of its groups; a ReaderStop names what is wrong.
Ipr12Layout decode_scintrex_header(int32_t& line_index);

// A "+" or "-" ending a line or station text becomes its direction letter by the line
// axis (N/S, or E/W with axis 2); any other text stays.
std::string sign_to_direction_suffix(std::string text);

// Decodes the data group held in the block lines, one reading per dipole. Returns 0,
// 1 when the group was set aside for its time base, -1 when a store failed; a
// ReaderStop names a value that is wrong.
int32_t decode_scintrex_data_block(Ipr12Layout layout, ReaderCall& call, int32_t& reading_counter,
                                   int32_t& line_index);

// Decodes one IP-2 group held in the block lines; 0, or -1 when a store failed.
int32_t decode_ip2_line(ReaderCall& call, int32_t& reading_counter, int32_t& line_index);

}  // namespace orvex::import
