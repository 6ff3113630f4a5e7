// Rho+ command files and the text lookups of the command table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qel::rhoplus {

// Fills the command table from a command file; a "read" line continues in the file it
// names, whose name replaces filename. Returns 0 ("cont", "exec" or 200 lines read),
// -1010 ("read" without a name), -1011 (ended by the user: "quit", a line starting with
// "q", an empty line or the end of the file) or -1012 (a file cannot be opened). The
// command file is closed on every return.
int32_t RDCMDS(std::string& filename);
// The text after word: 1 and value filled (blank-padded or cut to its length), 0 when the
// line holds no text (value unchanged), -99 when no line matches.
int32_t GETWORD(std::string_view word, std::string& value);
// The name of a side file of the run: the text of "root" up to its first blank followed by
// extension, or "rplus" and the extension when "root" is absent or holds no text.
std::string root_file_name(std::string_view extension);
// One number after word: value is set only when exactly one was read. Returns as GETNUMS.
int32_t GETNUM1(std::string_view word, double& value);
// A titled listing of the m x n matrix a (leading dimension lda) on the report.
void PRTMAT(std::string_view title, int32_t lda, int32_t m, int32_t n, const double* a);

}  // namespace qel::rhoplus
