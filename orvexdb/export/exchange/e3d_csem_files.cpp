#include "export/exchange/e3d_csem_files.h"

#include "export/exchange/exchange_formats.h"
#include "export/exchange/column_cells.h"
#include "export/exchange/column_list.h"
#include "export/exchange/column_text_files.h"
#include "export/exchange/line_data_matrix.h"
#include "export/exchange/zonge_avg_files.h"
#include "export/output_file_names.h"
#include "export/output_numbers.h"

#include "db/readings/array_types.h"
#include "db/readings/survey_types.h"
#include "processing/processing_state.h"
#include "util/math/sorted_search.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace orvex::output {

namespace {

namespace fs = std::filesystem;
using db::SurveyType;

constexpr std::string_view kStar = "*";
constexpr std::size_t kMaxFilesOfAKind = 64;
// The field values are held per ampere of a 50 A transmitter, in nV.
constexpr double kFieldScale = 50 / 1e9;

// The files of the line's set, by role, as open_CSEM_files laid them out.
struct CsemFiles {
  std::vector<OutputFile*> components;
  std::vector<OutputFile*> component_receivers;  // (component, receiver), receiver fastest
  std::vector<OutputFile*> receivers;
  std::size_t receiver_count = 0;
};

NLevelList& run_levels(const ExchangeLine& line) {
  if (line.n_levels == nullptr) throw std::logic_error("the E3D CSEM line has no N-levels");
  return *line.n_levels;
}

std::size_t receiver_count(const ExchangeLine& line) {
  return static_cast<std::size_t>(run_levels(line).n_level_count);
}

CsemFiles csem_files(ExchangeLine& line) {
  CsemFiles f;
  f.receiver_count = receiver_count(line);
  const std::size_t k = line.run->csem_components.size();
  const std::size_t v = f.receiver_count;
  if (line.file_set.size() != k * (1 + v) + v)
    throw std::logic_error("the E3D CSEM files of the line are not open");
  std::size_t at = 0;
  for (std::size_t c = 0; c < k; ++c) {
    f.components.push_back(line.file_set[at++].get());
    for (std::size_t r = 0; r < v; ++r) f.component_receivers.push_back(line.file_set[at++].get());
  }
  for (std::size_t r = 0; r < v; ++r) f.receivers.push_back(line.file_set[at++].get());
  return f;
}

void write_all(const std::vector<OutputFile*>& files, std::string_view text) {
  for (OutputFile* f : files) f->write_line(text);
}

fs::path created_folder(const ExchangeLine& line, const fs::path& folder) {
  checked_label_path(line.run->output_folder, folder);
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec)
    throw OutputError("The folder " + folder.string() + " cannot be created: " + ec.message());
  return folder;
}

void open_into_set(ExchangeLine& line, const fs::path& file) {
  line.file_set.push_back(
      std::make_unique<OutputFile>(checked_label_path(line.run->output_folder, file)));
}

bool same_receiver(const LineEntry& a, const LineEntry& b) { return a.P1 == b.P1 && a.P2 == b.P2; }

// The position of the reading's component in the run's list; the first when it is not there.
std::size_t component_index(const ExchangeLine& line, const LineEntry& e) {
  const std::vector<std::string>& list = line.run->csem_components;
  const auto at = std::find(list.begin(), list.end(), e.Component);
  return at == list.end() ? 0 : static_cast<std::size_t>(at - list.begin());
}

// The receiver of the reading: the position of its N-level among the export's.
std::size_t receiver_index(const ExchangeLine& line, const LineEntry& e) {
  NLevelList& levels = run_levels(line);
  const int32_t at = util::add_unique_sorted_value(
      true, levels.n_level_count, levels.n_level_values, levels.n_level_occurrences, e.NLevel);
  if (at < 0)
    throw OutputError("The N-level " + number_text(e.NLevel, "0.00") + " has no receiver file");
  return static_cast<std::size_t>(at);
}

int32_t field_slot(std::string_view component) {
  if (component == "Ex") return 0;
  if (component == "Ey") return 1;
  if (component == "Ez") return 2;
  return -1;
}

}  // namespace

std::string e3d_position_text(double x, double y, double z) {
  return value_cell(x, kStoredPosition, 10, CellForm::Led, kStar) +
         value_cell(y, kStoredPosition, 10, CellForm::Led, kStar) +
         value_cell(z, kStoredPosition, 10, CellForm::Led, kStar);
}

std::string e3d_component_field(double re, double im) {
  return value_cell(re, "0.0000E+00", 12, CellForm::Led, kStar) + "   5.650E-10 " +
         value_cell(im, "0.0000E+00", 12, CellForm::Led, kStar) + "   1.014E-10";
}

std::string e3d_receiver_line(std::string_view position, const std::array<std::string, 3>& fields) {
  return std::string(position) + " " + fields[0] + " " + fields[1] + " " + fields[2] +
         std::string(kE3dMagneticFields);
}

std::vector<E3dTransmitterGroup> e3d_transmitter_groups(const LineDataMatrix& m) {
  std::vector<E3dTransmitterGroup> groups;
  const int32_t count = m.line_entry_count;
  for (int32_t p = 1; p <= count;) {
    E3dTransmitterGroup g{p, p, 1};
    const LineEntry& head = entry_at_position(m, p);
    while (g.last + 1 <= count) {
      const LineEntry& next = entry_at_position(m, g.last + 1);
      if (next.C1 != head.C1 || next.C2 != head.C2) break;
      if (!same_receiver(next, entry_at_position(m, g.last))) ++g.receivers;
      ++g.last;
    }
    groups.push_back(g);
    p = g.last + 1;
  }
  return groups;
}

std::vector<std::string> e3d_transmitter_block(const LineEntry& r, float frequency,
                                               int32_t receivers) {
  return {"",
          "DATATYPE FIELDS_RI",
          "TRX_ORIG",
          "2",
          e3d_position_text(r.C1X, r.C1Y, r.C1Z),
          e3d_position_text(r.C2X, r.C2Y, r.C2Z),
          "FREQUENCY " + number_text(frequency, "0.00") + "                       % frequency",
          "N_RECV " + std::to_string(receivers) +
              "                          % number of receivers for the transmitter"};
}

void open_CSEM_files(ExchangeLine& line) {
  line.file_set.clear();
  const std::vector<std::string>& components = line.run->csem_components;
  const std::size_t v = receiver_count(line);
  if (v > kMaxFilesOfAKind || components.size() * v > kMaxFilesOfAKind)
    throw OutputError("The E3D CSEM files of the line would need " +
                      std::to_string(components.size() * v) + " component receiver files for " +
                      std::to_string(v) + " receivers; at most " +
                      std::to_string(kMaxFilesOfAKind) + " can be written");
  const fs::path folder = line.fpath;
  const std::string& base = line.fbasename;
  for (const std::string& s : components) {
    const fs::path own = created_folder(line, folder / s);
    open_into_set(line, own / (base + "_" + s + ".dat"));
    for (std::size_t r = 1; r <= v; ++r) {
      const std::string n = std::to_string(r);
      const fs::path receiver = created_folder(line, own / ("N_" + n));
      open_into_set(line, receiver / (base + "_" + s + "_Rx_" + n + ".avg"));
    }
  }
  for (std::size_t r = 1; r <= v; ++r)
    open_into_set(line, folder / (base + "_Rx_" + std::to_string(r) + "_all.avg"));
}

std::vector<std::string> close_CSEM_files(ExchangeLine& line) {
  std::vector<std::string> failures;
  for (std::unique_ptr<OutputFile>& f : line.file_set) {
    try {
      f->finish();
    } catch (const OutputError& e) {
      // The file is removed, not left half-written; the others still close.
      failures.emplace_back(e.what());
    }
  }
  line.file_set.clear();
  return failures;
}

void close_e3d_line_files(ExchangeLine& line) {
  const std::vector<std::string> failures = close_CSEM_files(line);
  if (!failures.empty()) throw OutputError(failures.front());
}

std::string e3d_refusal(int32_t survey_type, int32_t /*window_count*/) {
  if (survey_type == SurveyType::Csem) return {};
  const std::string name = survey_type >= 1 && survey_type <= db::code(SurveyType::Schlumberger)
                               ? db::array_type_name(survey_type)
                               : "survey type " + std::to_string(survey_type);
  return "E3D CSEM files hold CSEM readings only; " + name + " readings cannot be written to them";
}

void write_e3d_csem_line(ExchangeLine& line) {
  const ExchangeRunValues& run = *line.run;
  const processing::TimeWindowSet& windows = processing::current_window_set();
  const ExchangeChannels& ch = line.channels;
  const CsemFiles files = csem_files(line);
  const ExchangeColumnList columns = exchange_columns(column_variant(line));
  const int32_t n = windows.NumWindows;
  const LineDataMatrix& m = line.data();
  const std::vector<E3dTransmitterGroup> groups = e3d_transmitter_groups(m);

  std::vector<OutputFile*> avg_files = files.receivers;
  avg_files.insert(avg_files.end(), files.component_receivers.begin(),
                   files.component_receivers.end());
  std::vector<OutputFile*> avg_and_all = avg_files;
  if (ch.all_lines != nullptr) avg_and_all.push_back(ch.all_lines);

  const std::string title = exchange_title_line(line);
  write_all(files.components, title);
  write_all(avg_and_all, "\\ " + title);
  if (ch.line != nullptr) {
    // One block per transmitter and frequency after the first.
    const auto blocks = static_cast<int64_t>(groups.size()) * std::max<int64_t>(n - 1, 0);
    write_to({ch.line}, "!DATATYPE FIELDS_RI");
    write_to({ch.line}, "IGNORE *");
    write_to({ch.line}, "N_TRX " + std::to_string(blocks));
  }
  const std::string header = exchange_line_header(line_header_values(line), windows);
  write_all(files.components, header);
  write_all(avg_files, "\\ " + header);
  write_all(files.components, name_line(columns));
  write_all(avg_and_all, avg_spacing_line(line.line_dipole));
  write_all(avg_and_all, avg_heading_line(run.data_type, run.survey_type));

  line.at_stage(13);
  if (!groups.empty() && n < 2)
    throw OutputError("An E3D data file needs at least two frequencies; the window set has " +
                      std::to_string(n));
  const std::string null_field(kE3dNullField);
  for (const E3dTransmitterGroup& g : groups) {
    for (int32_t j = 1; j + 1 <= n; ++j) {
      const LineEntry& head = entry_at_position(m, g.first);
      for (const std::string& l : e3d_transmitter_block(
               head, windows.Windows.at(static_cast<std::size_t>(j)), g.receivers))
        write_to({ch.line}, l);
      const LineEntry* receiver = &head;
      std::string position = e3d_position_text(head.P1X, head.P1Y, head.P1Z);
      std::array<std::string, 3> fields{null_field, null_field, null_field};
      for (int32_t p = g.first; p <= g.last; ++p) {
        const LineEntry& e = entry_at_position(m, p);
        if (!same_receiver(e, *receiver)) {
          write_to({ch.line}, e3d_receiver_line(position, fields));
          receiver = &e;
          position = e3d_position_text(e.P1X, e.P1Y, e.P1Z);
          fields = {null_field, null_field, null_field};
        }
        const int32_t slot = field_slot(e.Component);
        const float re = e.window_table(j + 1, 1), im = e.window_table(j + 1, 2);
        // A frequency the reading has no value for keeps the null field.
        if (slot >= 0 && !missing_window_value(re) && !missing_window_value(im))
          fields[static_cast<std::size_t>(slot)] =
              e3d_component_field(re * kFieldScale, im * kFieldScale);
        if (j != 1) continue;
        // Each reading once into its component's file and each of its AVG files.
        OutputFile* component =
            files.components.empty() ? nullptr : files.components[component_index(line, e)];
        write_to({ch.all_lines, component}, data_line(columns, e));
        const std::size_t r = receiver_index(line, e);
        OutputFile* receiver_file = r < files.receivers.size() ? files.receivers[r] : nullptr;
        OutputFile* pair_file =
            files.components.empty()
                ? nullptr
                : files.component_receivers[component_index(line, e) * files.receiver_count + r];
        for (const std::string& l : avg_frequency_lines(e, windows, 2, true))
          write_to({ch.all_lines, receiver_file, pair_file}, l);
      }
      write_to({ch.line}, e3d_receiver_line(position, fields));
    }
  }
}

// ---- The record of the format ----------------------------------------------------------

namespace {
const ExchangeFormat kE3dCsemExchange{.all_lines_ending = "_all.dat",
                                      .own_file_set = true,
                                      .write_line = write_e3d_csem_line,
                                      .open_line_files = open_CSEM_files,
                                      .close_line_files = close_e3d_line_files,
                                      .refusal = e3d_refusal};
}  // namespace

// The list text ends in a blank, as the window has always shown it.
extern const OutputWriter e3d_csem_writer{
    .code = OutputFormatCode::E3dCsem,
    .name = "E3D CSEM ",
    .filter = kDataFilesFilter,
    .extension = "dat",
    .options = {OutputOption::LineEntry, OutputOption::SwapElectrodes},
    .write = write_exchange_format,
    .exchange = &kE3dCsemExchange};

}  // namespace orvex::output
