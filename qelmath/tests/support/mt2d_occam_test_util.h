// Builds small Occam file sets for the MT reader tests: a data file, a model file and its
// mesh, and optional static-shift and prejudice files, each field open to change.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace mt2d_testing {

inline std::string label(const std::string& name) {
  std::string l = name + ":";
  l.resize(18, ' ');
  return l;
}

struct Datum {
  std::string site = "1", freq = "1", type = "1", value = "100.0", error = "5.0";
};

struct DataFile {
  std::string tag = "OCCAM2MTDATA_1.0";
  std::string nsite_field;  // empty: the count of offsets
  std::vector<float> offsets{0.0F};
  std::vector<float> freqs{1.0F};
  std::vector<Datum> data{Datum{}};

  std::string text() const {
    std::string t = label("FORMAT") + tag + "\n" + label("TITLE") + "test profile\n";
    t += label("SITES") + (nsite_field.empty() ? std::to_string(offsets.size()) : nsite_field) +
         "\n";
    for (size_t i = 0; i < offsets.size(); ++i) t += "site" + std::to_string(i + 1) + "\n";
    t += "OFFSETS (M):\n";
    for (float o : offsets) t += " " + std::to_string(o);
    t += "\n" + label("FREQUENCIES") + std::to_string(freqs.size()) + "\n";
    for (float f : freqs) t += " " + std::to_string(f) + "\n";
    t += label("DATA BLOCKS") + std::to_string(data.size()) + "\n";
    t += "SITE FREQ TYPE DATUM ERROR\n";
    for (const Datum& d : data)
      t += d.site + " " + d.freq + " " + d.type + " " + d.value + " " + d.error + "\n";
    return t;
  }
};

struct Layer {
  int rows;
  std::vector<int> widths;
};

struct ModelSet {
  // Mesh: cells of 100 m by 50 m; code rows as characters per column.
  std::string marker = "0";
  int ncol = 4;
  int nfixr = 2;
  std::vector<std::string> code_rows{"0000", "1111", "????"};
  std::string nodey_field, nodez_field, nfixr_field;  // empty: from the sizes above
  // Model.
  std::string tag = "OCCAM2MTMOD_1.0";
  std::string mesh_name = "model.mesh";
  std::string mesh_type = "PW2D";
  std::string statics_name = "none";
  std::string prejudice_name = "none";
  bool write_optional_files = true;
  std::string bindof = "100.0";
  std::string nlay_field;  // empty: the count of layers
  std::vector<Layer> layers{{1, {4}}, {1, {4}}, {1, {1, 1, 2}}};
  std::string exception = "0";
  // Statics (written when statics_name is not "none").
  std::string st_type = "2", st_err = "0.1";
  std::vector<std::string> st_lines;
  std::string nstat_field;
  // Prejudice.
  std::string prej_count = "1";
  std::vector<std::string> prej_lines{"1.5", "1"};

  std::string mesh_text() const {
    const int nrow = static_cast<int>(code_rows.size());
    std::string t = "MESH FILE\n";
    t += marker + " " + (nodey_field.empty() ? std::to_string(ncol + 1) : nodey_field) + " " +
         (nodez_field.empty() ? std::to_string(nrow + 1) : nodez_field) + " " +
         (nfixr_field.empty() ? std::to_string(nfixr) : nfixr_field) + " 0 2\n";
    for (int k = 1; k <= nfixr; ++k) t += " " + std::to_string(10 * k);
    t += "\n";
    for (int c = 0; c < ncol; ++c) t += " 100";
    t += "\n";
    for (int r = 0; r < nrow; ++r) t += " 50";
    t += "\n0\n";
    for (const std::string& row : code_rows)
      for (int tri = 0; tri < 4; ++tri)
        for (size_t start = 0; start < row.size(); start += 170) t += row.substr(start, 170) + "\n";
    return t;
  }

  std::string model_text() const {
    std::string t = label("FORMAT") + tag + "\n" + label("MODEL NAME") + "m\n" +
                    label("DESCRIPTION") + "d\n" + label("MESH FILE") + mesh_name + "\n" +
                    label("MESH TYPE") + mesh_type + "\n" + label("STATICS FILE") + statics_name +
                    "\n" + label("PREJUDICE FILE") + prejudice_name + "\n" +
                    label("BINDING OFFSET") + bindof + "\n";
    t += label("NUM LAYERS") + (nlay_field.empty() ? std::to_string(layers.size()) : nlay_field) +
         "\n";
    for (const Layer& l : layers) {
      t += std::to_string(l.rows) + " " + std::to_string(l.widths.size()) + "\n";
      for (int w : l.widths) t += " " + std::to_string(w);
      t += "\n";
    }
    t += label("NUM EXCEPTIONS") + (exception == "0" ? "0\n" : "1\n" + exception + "\n");
    return t;
  }

  std::string statics_text() const {
    std::string t = label("FORMAT") + "OCCAM2MTSHIFT_1.0\n" + label("A") + "\n" + label("B") +
                    "\n" + label("TYPE") + st_type + "\n" + label("ERROR") + st_err + "\n";
    t += label("COUNT") + (nstat_field.empty() ? std::to_string(st_lines.size()) : nstat_field) +
         "\n";
    t += "SITE TYPE VALUE FREE\n";
    for (const std::string& l : st_lines) t += l + "\n";
    return t;
  }

  std::string prejudice_text() const {
    std::string t = label("FORMAT") + "OCCAM2MTPREJ_1.0\n" + label("A") + "\n" + label("COUNT") +
                    prej_count + "\n";
    for (const std::string& l : prej_lines) t += l + "\n";
    return t;
  }
};

// Writes text to a file, LF or CR LF line ends.
inline void write_text(const std::filesystem::path& p, const std::string& text, bool crlf = false) {
  std::string out;
  for (char c : text) {
    if (c == '\n' && crlf) out += '\r';
    out += c;
  }
  std::ofstream(p, std::ios::binary) << out;
}

}  // namespace mt2d_testing
