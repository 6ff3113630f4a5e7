#include "export/twod/ubc2d/ubc2d_mesh.h"

#include "export/output_file.h"
#include "export/output_numbers.h"
#include "export/selection/output_selection_state.h"
#include "export/twod/twod_export_state.h"
#include "export/window/output_entries.h"

#include "base/numbers.h"
#include "base/text.h"
#include "errors/error_report.h"
#include "prompt/prompt.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace orvex::output {

namespace {

const std::string kTen(10, ' ');
const std::string kTwelve(12, ' ');
constexpr int32_t kDefaultCellsPerDipole = 4;

std::string position(double v) { return number_cell(v, "0.000", 12); }

// A cell count right-aligned in four columns, always after at least one blank and never
// cut, so a count of 1000 or more stays apart from the position before it.
std::string count_field(int32_t count) {
  const std::string text = std::to_string(count);
  return text.size() >= 4 ? " " + text : std::string(4 - text.size(), ' ') + text;
}

int32_t whole(double v) { return kestrine::base::round_half_even_to_int32(v); }

// The nodes of an axis, entries 1 to count, never more than an axis may hold.
class AxisNodes {
 public:
  explicit AxisNodes(std::vector<float>& nodes) : nodes_(nodes) {}
  void add(double v) {
    check(1);
    nodes_.push_back(static_cast<float>(v));
  }
  // n nodes, each step on from the last.
  void add_spaced(int32_t n, float step) {
    if (n < 0) throw std::runtime_error("A negative cell count in the mesh");
    check(n);
    for (int32_t i = 0; i < n; ++i) nodes_.push_back(nodes_.back() + step);
  }
  float last() const { return nodes_.back(); }

 private:
  void check(int64_t more) const {
    if (static_cast<int64_t>(nodes_.size()) - 1 + more > max_line_nodes)
      throw std::runtime_error("The mesh has more than " + std::to_string(max_line_nodes) +
                               " nodes on an axis");
  }
  std::vector<float>& nodes_;
};

double part_value(const std::string& part) { return entry_value(part).value_or(0.0); }

}  // namespace

bool decode_padding(std::string_view text, int32_t& count, std::vector<std::string>& parts) {
  const std::string_view trimmed = kestrine::base::trim_blanks(text);
  parts.clear();
  count = 0;
  if (trimmed.empty()) return false;
  for (std::size_t start = 0;;) {
    const std::size_t comma = trimmed.find(',', start);
    parts.emplace_back(
        trimmed.substr(start, comma == std::string_view::npos ? comma : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  count = static_cast<int32_t>(parts.size());
  for (int32_t i = 0; i < count; ++i) {
    const std::optional<double> v = entry_value(parts[static_cast<std::size_t>(i)]);
    if (!v) {
      kestrine::prompt::message_box("The padding definitions are not valid for padding cell " +
                                    std::to_string(i + 1));
      return false;
    }
    if (!(*v > 0)) {
      kestrine::prompt::message_box("The cell padding definitions are not valid for cell " +
                                    std::to_string(i + 1));
      return false;
    }
  }
  return true;
}

MeshAxisLines mesh_x_axis(const std::vector<double>& stations, float d, int32_t cells_per_dipole,
                          const std::vector<int32_t>& padding) {
  MeshAxisLines axis;
  AxisNodes nodes(axis.nodes);
  const int32_t cpd = cells_per_dipole;
  const double dd = d;
  const float fine = d / static_cast<float>(cpd);
  const double x1 = stations.at(0);
  const std::size_t n = padding.size();
  axis.smallest_spacing = d;

  if (n >= 2) {
    // Cumulative padding from the outside in: c[1] the whole list, c[n] the innermost.
    std::vector<double> c(n + 1, 0);
    for (const int32_t p : padding) c[1] += p;
    for (std::size_t k = 1; k < n; ++k) c[k + 1] = c[k] - padding[n - k];
    axis.lines.push_back(position(x1 - dd * c[1]) + position(x1 - dd * c[2]) + "   1");
    for (std::size_t k = 3; k <= n; ++k)
      axis.lines.push_back(kTen + position(x1 - dd * c[k]) + "   1");
    for (std::size_t k = 1; k <= n; ++k) nodes.add(x1 - dd * c[k]);
  } else if (n == 1) {
    // One entry: the origin a padding cell out, then the core straight away.
    axis.lines.push_back(position(x1 - dd * padding[0]) + position(x1) +
                         count_field(cpd * padding[0]));
    nodes.add(x1 - dd * padding[0]);
  } else {
    axis.lines.push_back(position(x1 - 18 * dd) + position(x1 - 8 * dd) + "   1");
    axis.lines.push_back(kTen + position(x1 - 3 * dd) + "   1");
    axis.lines.push_back(kTen + position(x1 - dd) + "   2");
    nodes.add(x1 - 18 * dd);
    nodes.add(x1 - 8 * dd);
    nodes.add(x1 - 3 * dd);
    nodes.add_spaced(2, d);
  }
  if (n >= 2 || n == 0) {
    const int32_t first_cells = n >= 2 ? cpd * padding[0] : cpd;
    axis.lines.push_back(kTen + position(x1) + "   " + std::to_string(first_cells));
  }
  nodes.add_spaced(n >= 1 ? cpd * padding[0] : cpd, fine);

  // The electrode spread, in runs of one spacing (or twice it).
  const std::size_t m = stations.size();
  for (std::size_t j = 0; j + 1 < m;) {
    const double a = stations[j];
    const float s = static_cast<float>(stations[j + 1] - stations[j]);
    if (s > 0 && s < axis.smallest_spacing) axis.smallest_spacing = s;
    std::size_t k = j + 1;
    while (k + 1 < m) {
      const double interval = stations[k + 1] - stations[k];
      if (std::abs(interval - s) >= 0.01 && std::abs(interval - 2.0 * s) >= 0.01) break;
      ++k;
    }
    const float b = static_cast<float>(stations[k]);
    const int32_t cells = whole(static_cast<float>(b - a) / s * static_cast<float>(cpd));
    axis.lines.push_back(kTen + position(b) + count_field(cells));
    nodes.add_spaced(cells, s / static_cast<float>(cpd));
    j = k;
  }

  if (n >= 1) {
    axis.lines.push_back(kTen + position(static_cast<double>(nodes.last()) + dd * padding[0]) +
                         "   " + std::to_string(cpd * padding[0]));
    nodes.add_spaced(cpd * padding[0], fine);
    for (std::size_t k = 1; k < n; ++k) {
      const double v = static_cast<double>(nodes.last()) + dd * padding[k];
      axis.lines.push_back(kTen + position(v) + "   1");
      nodes.add(v);
    }
  } else {
    axis.lines.push_back(kTen + position(nodes.last() + d) + "   " + std::to_string(cpd));
    nodes.add_spaced(cpd, fine);
    axis.lines.push_back(kTen + position(nodes.last() + 2 * d) + "   2");
    nodes.add_spaced(2, d);
    for (const float far : {5 * d, 10 * d}) {
      axis.lines.push_back(kTen + position(nodes.last() + far) + "   1");
      nodes.add(nodes.last() + far);
    }
  }
  return axis;
}

MeshDepthLines mesh_z_axis(float h, float low, float high, int32_t core_cells, float factor,
                           const std::vector<double>& padding) {
  MeshDepthLines axis;
  AxisNodes nodes(axis.nodes);
  nodes.add(0);
  const int32_t e = low >= high ? 0 : whole((high - low) / h + 2);
  float depth = 0;
  auto add_cells = [&](int32_t count, float height) {
    if (count < 0) throw std::runtime_error("A negative cell count in the mesh");
    for (int32_t i = 0; i < count; ++i) nodes.add(nodes.last() - height);
  };
  if (factor == 1.0f) {
    const int32_t cells = e + core_cells;
    depth = static_cast<float>(cells) * h;
    axis.lines.push_back(position(0) + position(depth) + "  " + std::to_string(cells));
    add_cells(cells, h);
  } else {
    if (e > 0) {
      depth = static_cast<float>(e) * h;
      axis.lines.push_back(position(0) + position(depth) + "  " + std::to_string(e));
      add_cells(e, h);
    }
    depth += h;
    axis.lines.push_back((e == 0 ? position(0) : kTwelve) + position(depth) + "   1");
    add_cells(1, h);
    for (int32_t i = 2; i <= core_cells; ++i) {
      h *= factor;
      depth += h;
      axis.lines.push_back(kTwelve + position(depth) + "   1");
      add_cells(1, h);
    }
  }
  axis.core_depth = depth;
  const float last_core = h;
  for (const double q : padding) {
    const float cell = last_core * static_cast<float>(q);
    depth += cell;
    axis.lines.push_back(kTwelve + position(depth) + "   1");
    add_cells(1, cell);
  }
  return axis;
}

namespace {

void write_mesh_drawing(const std::filesystem::path& path, const std::vector<float>& x,
                        const std::vector<float>& z) {
  OutputFile file(path);
  auto put = [&](std::initializer_list<std::string> items) {
    for (const std::string& item : items) file.write_line(item);
  };
  auto v = [](float value) { return number_text(value, "0.0"); };
  const float x_first = x.at(1), x_last = x.back(), z_first = z.at(1), z_last = z.back();
  put({"  0", "SECTION", "  2", "HEADER",  "  9", "$EXTMIN", " 10", v(x_first),
       " 20", v(z_last), "  9", "$EXTMAX", " 10", v(x_last), " 20", v(z_first),
       "  0", "ENDSEC",  "  0", "SECTION", "  2", "ENTITIES"});
  for (std::size_t i = 1; i < x.size(); ++i)
    put({"  0", "LINE", "  8", "UBCMesh", "  6", "CONTINUOUS", " 10", v(x[i]), " 20", v(z_first),
         " 11", v(x[i]), " 21", v(z_last)});
  for (std::size_t i = 1; i < z.size(); ++i)
    put({"  0", "LINE", "  8", "UBCMesh", "  6", "CONTINUOUS", " 10", v(x_first), " 20", v(z[i]),
         " 11", v(x_last), " 21", v(z[i])});
  put({"  0", "ENDSEC", "  0", "EOF"});
  file.finish();
}

}  // namespace

bool output_UBC2D_mesh(TwoDLineGeometry& g, float min_dipole, const OutputOptions& o,
                       const InversionMeshBoxes& boxes, const std::filesystem::path& path_base,
                       int32_t& mesh_x_count, int32_t& mesh_z_count, float& core_depth) {
  g.mesh_x_count = g.mesh_z_count = 0;
  g.mesh_x.assign(1, 0.0f);
  g.mesh_z.assign(1, 0.0f);
  mesh_x_count = mesh_z_count = 0;
  try {
    // An empty "Number of cells per dipole" box means the box's default.
    const int32_t cpd =
        boxes.cells_per_dipole > 0 ? boxes.cells_per_dipole : kDefaultCellsPerDipole;
    const std::vector<double> stations(g.station_nodes.begin(),
                                       g.station_nodes.begin() + g.station_node_count);
    if (stations.empty()) throw std::runtime_error("The line has no electrode stations");
    float d = min_dipole;
    if (!(d > 0)) {
      if (stations.size() < 2) throw std::runtime_error("The line has no dipole length");
      d = static_cast<float>(stations[1] - stations[0]);
    }
    std::vector<int32_t> lateral;
    for (int32_t i = 0; i < boxes.lateral_padding_count &&
                        static_cast<std::size_t>(i) < boxes.lateral_padding.size();
         ++i)
      lateral.push_back(whole(part_value(boxes.lateral_padding[static_cast<std::size_t>(i)])));
    std::vector<double> depth_padding;
    for (int32_t i = 0;
         i < boxes.depth_padding_count && static_cast<std::size_t>(i) < boxes.depth_padding.size();
         ++i)
      depth_padding.push_back(part_value(boxes.depth_padding[static_cast<std::size_t>(i)]));

    MeshAxisLines x = mesh_x_axis(stations, d, cpd, lateral);
    const float h = x.smallest_spacing / static_cast<float>(cpd) / boxes.depth_mesh_divisor;
    if (!(h > 0) || !std::isfinite(h))
      throw std::runtime_error("The z mesh definitions are invalid");
    float low = 0, high = 0;
    if (o.use_elevations == 1 && g.elevation_node_count >= 2) {
      low = static_cast<float>(g.elevation_nodes.front());
      high = static_cast<float>(
          g.elevation_nodes[static_cast<std::size_t>(g.elevation_node_count) - 1]);
    }
    MeshDepthLines z = mesh_z_axis(h, low, high, boxes.depth_mesh_layers,
                                   boxes.depth_mesh_multiplier, depth_padding);

    const std::string base = path_base.string();
    OutputFile mesh(base + ".msh");
    mesh.write_line(std::to_string(x.lines.size()));
    for (const std::string& line : x.lines) mesh.write_line(line);
    mesh.write_line();
    mesh.write_line("   " + std::to_string(z.lines.size()));
    for (const std::string& line : z.lines) mesh.write_line(line);
    mesh.finish();
    write_mesh_drawing(base + "mesh.dxf", x.nodes, z.nodes);

    g.mesh_x = std::move(x.nodes);
    g.mesh_z = std::move(z.nodes);
    g.mesh_x_count = mesh_x_count = static_cast<int32_t>(g.mesh_x.size()) - 1;
    g.mesh_z_count = mesh_z_count = static_cast<int32_t>(g.mesh_z.size()) - 1;
    core_depth = z.core_depth;
    return true;
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occurred while writing the mesh file: ", e);
    return false;
  }
}

void mktopo(const OutputSelectionState& records, const TwoDLineGeometry& g, int32_t mesh_x_count,
            int32_t mesh_z_count, std::vector<int32_t>& topo_index) {
  const geometry::SortedElectrodeList& electrodes = records.sorted_electrodes;
  topo_index.assign(static_cast<std::size_t>(std::max(mesh_x_count, 1)), 0);
  if (electrodes.count < 1 || mesh_x_count < 2 || mesh_z_count < 1) return;

  // The ground under the line: the electrodes, held level 10 beyond each end or to the
  // mesh's edge.
  std::vector<double> px, pz;
  const auto& first = electrodes.rows[1];
  const auto& last = electrodes.rows[static_cast<std::size_t>(electrodes.count)];
  px.push_back(std::min(static_cast<double>(g.mesh_x[1]), first[0] - 10));
  pz.push_back(first[2]);
  for (int32_t i = 1; i <= electrodes.count; ++i) {
    px.push_back(electrodes.rows[static_cast<std::size_t>(i)][0]);
    pz.push_back(electrodes.rows[static_cast<std::size_t>(i)][2]);
  }
  px.push_back(std::max(static_cast<double>(g.mesh_x[static_cast<std::size_t>(mesh_x_count)]),
                        last[0] + 10));
  pz.push_back(last[2]);

  const double top = g.elevation_nodes.at(static_cast<std::size_t>(g.elevation_node_count) - 1);
  std::vector<double> z(static_cast<std::size_t>(mesh_z_count) + 1, 0);
  for (int32_t j = 1; j <= mesh_z_count; ++j)
    z[static_cast<std::size_t>(j)] = g.mesh_z[static_cast<std::size_t>(j)] + top;

  // One running place on the profile: k is the first point right of the column's left
  // edge (positions compared as singles).
  const std::size_t end = px.size() - 1;
  std::size_t k = 1;
  auto skip_to = [&](double x) {
    while (k < end && static_cast<float>(px[k]) <= static_cast<float>(x)) ++k;
  };
  auto ground = [&](double x) {
    const double span = px[k] - px[k - 1];
    return span == 0 ? pz[k] : pz[k - 1] + (pz[k] - pz[k - 1]) * (x - px[k - 1]) / span;
  };
  double left = g.mesh_x[1];
  skip_to(left);
  double left_z = ground(left);
  for (int32_t i = 1; i < mesh_x_count; ++i) {
    const double right = g.mesh_x[static_cast<std::size_t>(i) + 1];
    skip_to(left);
    double x = left, zx = left_z, area = 0;
    while (k < end && static_cast<float>(px[k]) < static_cast<float>(right)) {
      area += 0.5 * (zx + pz[k]) * (px[k] - x);
      x = px[k];
      zx = pz[k];
      ++k;
    }
    const double right_z = ground(right);
    area += 0.5 * (zx + right_z) * (right - x);
    const double w = right - left;
    int32_t j = 1;
    while (j < mesh_z_count && !(area > w * z[static_cast<std::size_t>(j)])) ++j;
    const double d1 = area - w * z[static_cast<std::size_t>(j)];
    const double d2 = j > 1 ? w * z[static_cast<std::size_t>(j) - 1] - area : 0;
    topo_index[static_cast<std::size_t>(i)] = (j == 1 || d2 > d1) ? j - 1 : j - 2;
    left = right;
    left_z = right_z;
  }
}

}  // namespace orvex::output
