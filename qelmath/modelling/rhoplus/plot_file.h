// The Rho+ plot command file: phase and apparent resistivity against period with the
// data, the data left out, the bounds and the best-fitting response, in the command
// language of the plotxy (or xyplot) plotting program.
#pragma once

#include <cstdint>
#include <string_view>

namespace qel::rhoplus {

// While the plot switch reads "on", a lookup made in this scope is not echoed (echo is
// switched on after it).
class QuietLookup {
 public:
  QuietLookup();
  ~QuietLookup();
  QuietLookup(const QuietLookup&) = delete;
  QuietLookup& operator=(const QuietLookup&) = delete;

 private:
  bool quiet_;
};

// Looks word up in the command table (echoing the line while ECHO > 0 and counting its
// use): -99 when no line matches, else the 1-based position of text (case ignored) in
// the line's argument text, 0 when it is not there.
int32_t FINDOPT(std::string_view word, std::string_view text);

// Writes the plot file named by "root" (+ ".plt", "rplus.plt" by default) when a "plot"
// command is present; its text chooses "plotxy", "xyplot" (also for any other text) or
// "myplot". bounds: bounds were computed (the data then hold the extra datum first).
void RPPLOT(bool bounds);
// The commands and data of both panels on an open unit; plotmode: plotxy, else xyplot.
// name is the plot file's name, used in the title.
void PLOTXY(bool bounds, int32_t unit, bool plotmode, std::string_view name);
// The lines of the unimplemented "myplot" kind.
void MYPLOT(bool bounds, int32_t unit);

}  // namespace qel::rhoplus
