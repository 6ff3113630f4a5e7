#include "numerics/min_curvature/min_curvature_pars.h"

#include <fstream>
#include <string>
#include <vector>

#include "base/numbers.h"

namespace qel::minc {

namespace {

// Free-format reading: values separated by blanks, commas or line ends; a read may run
// over several lines and skips the rest of the line of its last value.
class FreeFormatReader {
 public:
  explicit FreeFormatReader(std::istream& in) : in_(in) {}

  // The next `n` fields; false at the end of the file before n were found.
  bool read(size_t n, std::vector<std::string>& fields) {
    fields.clear();
    std::string line;
    while (fields.size() < n && std::getline(in_, line)) {
      std::string field;
      auto flush = [&] {
        if (!field.empty() && fields.size() < n) fields.push_back(field);
        field.clear();
      };
      for (char ch : line) {
        if (ch == ' ' || ch == ',' || ch == '\t' || ch == '\r') {
          flush();
        } else {
          field += ch;
        }
      }
      flush();
    }
    return fields.size() == n;
  }
  bool skip_line() {
    std::string line;
    return static_cast<bool>(std::getline(in_, line));
  }

 private:
  std::istream& in_;
};

}  // namespace

std::optional<GridPars> read_grid_pars(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  FreeFormatReader reader(in);
  std::vector<std::string> f;
  if (!reader.read(7, f)) return std::nullopt;
  GridPars p;
  double* reals[4] = {&p.x0, &p.y0, &p.dx, &p.dy};
  for (int k = 0; k < 4; ++k) {
    const auto v = kestrine::base::parse_free_form_real(f[k]);
    if (!v) return std::nullopt;
    *reals[k] = *v;
  }
  const auto nx = kestrine::base::parse_int32(f[4]);
  const auto ny = kestrine::base::parse_int32(f[5]);
  const auto radius = kestrine::base::parse_free_form_real(f[6]);
  if (!nx || !ny || !radius) return std::nullopt;
  p.nx = *nx, p.ny = *ny, p.radius = static_cast<float>(*radius);
  // The remaining reads are read and not used; they must still be there.
  if (!reader.skip_line()) return std::nullopt;
  for (size_t n : {size_t{2}, size_t{4}}) {
    if (!reader.read(n, f)) return std::nullopt;
    for (const auto& s : f)
      if (!kestrine::base::parse_int32(s)) return std::nullopt;
  }
  return p;
}

}  // namespace qel::minc
