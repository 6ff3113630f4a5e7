// Complete Occam run sets for the MT response tests: a section (node spacings and one
// resistivity code per cell), the data file of its stations and frequencies, the model
// and mesh files and the startup file, written into the current folder.
#pragma once

#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "mt2d_occam_test_util.h"

namespace mt2d_testing {

struct Section {
  std::vector<float> dy, dz;
  // Resistivities of codes "1", "2", ...
  std::vector<float> fixed{100.0F};
  // Per cell row, one code character per cell column for all four triangles; "?" cells
  // are free, grouped into the free layers below.
  std::vector<std::string> codes;
  // Free layers: rows each and block widths in cells; PARAM values in block order.
  std::vector<Layer> layers;
  std::vector<float> params;

  float width() const { return std::accumulate(dy.begin(), dy.end(), 0.0F); }
  // Node positions of the mesh, centred on 0.
  std::vector<float> nodes() const {
    std::vector<float> y{-width() / 2};
    for (float d : dy) y.push_back(y.back() + d);
    return y;
  }

  std::string mesh_text() const {
    std::string t = "MESH FILE\n0 " + std::to_string(dy.size() + 1) + " " +
                    std::to_string(dz.size() + 1) + " " + std::to_string(fixed.size()) + " 0 2\n";
    for (float r : fixed) t += " " + std::to_string(r);
    t += "\n";
    for (float d : dy) t += " " + std::to_string(d);
    t += "\n";
    for (float d : dz) t += " " + std::to_string(d);
    t += "\n0\n";
    for (const std::string& row : codes)
      for (int tri = 0; tri < 4; ++tri) t += row + "\n";
    return t;
  }
};

struct RunSet {
  Section section;
  std::vector<float> offsets;
  std::vector<float> freqs;
  std::vector<Datum> data;
  std::string statics_name = "none";
  std::string st_type = "1";
  std::vector<std::string> st_lines;
  int32_t startup_params = -1;  // -1: as many as the section's
  std::string data_name = "run.dat", model_name = "run.mod", mesh_name = "run.mesh";

  // Every station, frequency and the given types, observed value v and error e.
  void observe_all(const std::vector<int>& types, float v = 2.0F, float e = 0.1F) {
    data.clear();
    for (size_t s = 1; s <= offsets.size(); ++s)
      for (size_t f = 1; f <= freqs.size(); ++f)
        for (int t : types)
          data.push_back(Datum{std::to_string(s), std::to_string(f), std::to_string(t),
                               std::to_string(v), std::to_string(e)});
  }

  void write(const std::string& startup_name = "run.startup") const {
    DataFile d;
    d.offsets = offsets;
    d.freqs = freqs;
    d.data = data;
    write_text(data_name, d.text());

    const Section& s = section;
    float first_block = 0;
    if (!s.layers.empty() && !s.layers[0].widths.empty())
      for (int c = 0; c < s.layers[0].widths[0]; ++c) first_block += s.dy[static_cast<size_t>(c)];
    std::string m = label("FORMAT") + "OCCAM2MTMOD_1.0\n" + label("MODEL NAME") + "m\n" +
                    label("DESCRIPTION") + "d\n" + label("MESH FILE") + mesh_name + "\n" +
                    label("MESH TYPE") + "PW2D\n" + label("STATICS FILE") + statics_name + "\n" +
                    label("PREJUDICE FILE") + "none\n" + label("BINDING OFFSET") +
                    std::to_string(-s.width() / 2 + first_block) + "\n" + label("NUM LAYERS") +
                    std::to_string(s.layers.size()) + "\n";
    for (const Layer& l : s.layers) {
      m += std::to_string(l.rows) + " " + std::to_string(l.widths.size()) + "\n";
      for (int w : l.widths) m += " " + std::to_string(w);
      m += "\n";
    }
    m += label("NUM EXCEPTIONS") + "0\n";
    write_text(model_name, m);
    write_text(mesh_name, s.mesh_text());

    if (statics_name != "none") {
      std::string t = label("FORMAT") + "OCCAM2MTSHIFT_1.0\n" + label("A") + "\n" + label("B") +
                      "\n" + label("TYPE") + st_type + "\n" + label("ERROR") + "0.5\n" +
                      label("COUNT") + std::to_string(st_lines.size()) + "\nSITE TYPE VALUE FREE\n";
      for (const std::string& l : st_lines) t += l + "\n";
      write_text(statics_name, t);
    }

    std::vector<float> params = s.params;
    for (const std::string& l : st_lines)
      if (l.back() == '1') params.push_back(0.0F);  // a free shift starts from 0
    const int np = startup_params >= 0 ? startup_params : static_cast<int>(params.size());
    const char* labels[] = {"FORMAT",     "DESCRIPTION", "MODEL FILE",    "DATA FILE",
                            "DATE/TIME",  "ITERATIONS",  "TARGET MISFIT", "ROUGHNESS",
                            "DEBUG",      "ITERATION",   "LAGRANGE",      "ROUGHNESS VAL",
                            "MISFIT VAL", "MISC",        "PARAM COUNT"};
    const std::string values[] = {"OCCAMITER_FLEX",
                                  "test run",
                                  model_name,
                                  data_name,
                                  "today",
                                  "7",
                                  "1.5",
                                  "3",
                                  "1",
                                  "4",
                                  "5.0",
                                  "0.0",
                                  "100.0",
                                  "0",
                                  std::to_string(np)};
    std::string t;
    for (int k = 0; k < 15; ++k) t += label(labels[k]) + values[k] + "\n";
    for (float p : params) t += " " + std::to_string(p) + "\n";
    write_text(startup_name, t);
  }
};

// A geometric series of n spacings from first, each ratio times the one before.
inline std::vector<float> graded(float first, float ratio, int n) {
  std::vector<float> v;
  for (int k = 0; k < n; ++k) v.push_back(first * std::pow(ratio, static_cast<float>(k)));
  return v;
}

}  // namespace mt2d_testing
