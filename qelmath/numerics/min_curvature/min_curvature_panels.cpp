// Panel-by-panel solution of the fine grid: each panel starts from the coarse grid, takes
// its data, fixes the edges handed over by the panels solved before it, relaxes, and
// writes the rows and columns it owns.
#include <algorithm>
#include <cmath>
#include <vector>

#include "gridio/text/fixed_fields.h"
#include "numerics/min_curvature/min_curvature_driver.h"

namespace qel::minc {

namespace {

// The panel rows (or columns) a panel owns and the output row of its first one.
struct Owned {
  int32_t first = 0, last = 0;  // panel indices, 1-based
};

Owned owned_range(int32_t index, int32_t count, int32_t size, int32_t overlap, int32_t origin,
                  int32_t n_out) {
  Owned o;
  o.first = index == 1 ? 3 : 1;
  o.last = index == count ? n_out + 2 - origin : size - overlap;
  return o;
}

// Nearest panel node to a local coordinate, halves going down.
int32_t nearest_node(float f) {
  float c = std::round(f + 1.0e-6f);
  if (c - f > 0.4999f) c -= 1.0f;
  return static_cast<int32_t>(c);
}

std::string panel_line(int32_t t, int32_t s, const RelaxRun& run) {
  return " " + int_field(t, 4) + "  " + int_field(s, 4) + "  " +
         exp_field(run.initial_error, 12, 4) + "  " + exp_field(run.final_error, 12, 4) + "    " +
         int_field(run.sweeps, 3) + " " + fixed_field(run.omega, 8, 2) + int_field(run.code, 6);
}

}  // namespace

int32_t solve_panels(MincWorkState& w, std::ostream& log) {
  const int32_t C = w.C, RB = w.RB, V = w.V;
  const int64_t nodes = int64_t{C} * RB;
  if (!obtain_node_storage(w, nodes)) return kNoStageStorage;
  float* panel = w.panel.get();
  int32_t* flags = w.flags.get();
  float* records = w.records.get();
  std::vector<int32_t> mask_row(static_cast<size_t>(C));
  const float empty = w.weighting == 0.0f ? -1.0f : 0.0f;
  int32_t status = 0;

  for (int32_t t = 1; t <= w.T; ++t) {
    for (int32_t s = 1; s <= w.S; ++s) {
      log << " \n tier  sect      init err       end err    #iterations\n";
      status = 0;
      const int32_t X = (C - V) * (s - 1), Y = (RB - V) * (t - 1);
      std::fill_n(flags, nodes, 0);
      status = interpolate_coarse_to_panel(w, X, Y);
      if (status < 0) return status;
      for (int64_t k = 0; k < nodes; ++k) {
        std::fill_n(records + 6 * k, 6, 0.0f);
        records[6 * k] = empty;
      }

      const int32_t b = (t - 1) * w.S + s;
      const int64_t read = read_bucket_chain(w, b, [&](const BucketPoint& pt) {
        const float fp = pt.p - static_cast<float>(X), fq = pt.q - static_cast<float>(Y);
        const int32_t c = nearest_node(fp), r = nearest_node(fq);
        if (c < 1 || c > C || r < 1 || r > RB) return;
        const float ex = fp - static_cast<float>(c), ey = fq - static_cast<float>(r);
        const float z = pt.z + 1.0f - w.zmin;
        float* rec = records + 6 * ((int64_t{r} - 1) * C + c - 1);
        if (w.weighting > 0.0f) {
          const float wt = 1.0f / (w.weighting + ex * ex + ey * ey);
          rec[0] += wt;
          rec[1] += wt * ex;
          rec[2] += wt * ey;
          rec[5] += wt * z;
        } else if (rec[0] < 0.0f || ex * ex + ey * ey < rec[0]) {
          rec[0] = ex * ex + ey * ey;
          rec[1] = ex;
          rec[2] = ey;
          rec[5] = z;
        }
      });
      if (read < 0) return static_cast<int32_t>(read);
      if (read > 0) set_data_constraints(false, w.weighting, empty, C, RB, panel, flags, records);

      const Owned rows = owned_range(t, w.T, RB, V, Y, w.ny);
      const Owned cols = owned_range(s, w.S, C, V, X, w.nx);
      const size_t ncols = static_cast<size_t>(cols.last - cols.first + 1);
      const int32_t out_col = X + cols.first - 2;

      // Data marks of the owned nodes, before the hand-over fixes the edges.
      if (w.R > 0) {
        for (int32_t r = rows.first; r <= rows.last; ++r) {
          const int32_t out_row = Y + r - 2;
          for (size_t k = 0; k < ncols; ++k)
            mask_row[k] = flags[(int64_t{r} - 1) * C + cols.first - 1 + k] != 0 ? 1 : 0;
          const int64_t at = ((int64_t{out_row} + w.R - 1) * w.MC + out_col + w.R - 1) * 4;
          if (!w.mask_file.write_at(at, mask_row.data(), ncols * 4)) return kNoStageStorage;
        }
      }

      if (s > 1) {
        for (int32_t r = 1; r <= RB; ++r)
          for (int32_t c = 1; c <= 3; ++c) {
            panel[(int64_t{r} - 1) * C + c - 1] = w.column_strip[(int64_t{r} - 1) * 3 + c - 1];
            if (c < 3) flags[(int64_t{r} - 1) * C + c - 1] = -1;
          }
      }
      if (t > 1) {
        for (int32_t c = 1; c <= C; ++c)
          for (int32_t r = 1; r <= 3; ++r) {
            panel[(int64_t{r} - 1) * C + c - 1] = w.tier_strip[(int64_t{X} + c - 1) * 6 + r - 1];
            if (r < 3) flags[(int64_t{r} - 1) * C + c - 1] = -1;
          }
      }

      status = fill_empty_nodes(C, RB, panel);
      if (status != 0) return status < 0 ? status : kNoStageStorage;
      RelaxRun run{};
      run.initial_error = run.final_error = 0.0f;
      run.sweeps = 0;
      relax_min_curvature(C, RB, panel, flags, records, w.tolerance, w.max_sweeps, run,
                          w.sweep_order);
      status = 0;
      if (w.panel_solved) w.panel_solved(t, s, panel);

      for (int32_t r = rows.first; r <= rows.last; ++r) {
        const int32_t out_row = Y + r - 2;
        const int64_t at = ((int64_t{out_row} - 1) * w.nx + out_col - 1) * 4;
        if (!w.grid_file.write_at(at, panel + (int64_t{r} - 1) * C + cols.first - 1, ncols * 4))
          return kNoStageStorage;
      }
      if (s < w.S) {
        for (int32_t r = 1; r <= RB; ++r)
          for (int32_t k = 0; k < 3; ++k)
            w.column_strip[(int64_t{r} - 1) * 3 + k] = panel[(int64_t{r} - 1) * C + C - V + k];
      }
      if (t < w.T) {
        for (int32_t c = 1; c <= C; ++c)
          for (int32_t k = 0; k < 3; ++k)
            w.tier_strip[(int64_t{X} + c - 1) * 6 + 3 + k] =
                panel[(int64_t{RB} - V + k) * C + c - 1];
        if (s == w.S) {
          for (int64_t e = 0; e < int64_t{w.S} * C; ++e)
            std::copy_n(&w.tier_strip[e * 6 + 3], 3, &w.tier_strip[e * 6]);
        }
      }
      log << panel_line(t, s, run) << '\n';
    }
  }
  return status;
}

}  // namespace qel::minc
