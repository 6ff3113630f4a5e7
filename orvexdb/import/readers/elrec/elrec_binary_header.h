// The header of an ELREC binary file, read once before its first record: the on time,
// the delay and integration time of the IP windows, the array type of the survey, the
// windows of the oldest variant and the record size of the newest, listed in the
// import listing. The file is left where the records of its variant begin.
#pragma once

#include <cstdint>
#include <istream>
#include <string>

namespace orvex::import {

// Status 0, or -2 with the reason in `message`.
int32_t decode_elrec_binary_header(std::istream& file, std::string& message);

}  // namespace orvex::import
