#include "export/mesh_size_limit.h"

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace orvex::output {

namespace {

double physical_memory_bytes() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long page_size = sysconf(_SC_PAGESIZE);
  // Unknown: the most a 64-bit process can address.
  if (pages <= 0 || page_size <= 0) return std::ldexp(1.0, 47);
  return static_cast<double>(pages) * static_cast<double>(page_size);
}

std::string count_text(double n) {
  // Beyond 2^63 the count is only "more than" that.
  if (!(n < 9.2e18)) return "more than 9200000000000000000";
  return std::to_string(static_cast<int64_t>(std::floor(n)));
}

}  // namespace

std::string mesh_size_refusal(double nx, double ny, double nz) {
  const double cells = nx * ny * nz;
  if (cells * 8 <= physical_memory_bytes()) return {};
  return "The mesh would have " + count_text(cells) + " cells (" + count_text(nx) + " by " +
         count_text(ny) + " by " + count_text(nz) +
         "), more than this computer's memory can hold: choose larger roundings or cells, or "
         "leave out the readings that lie far from the others";
}

}  // namespace orvex::output
