#include "eminv/run_folder/station_output.h"

#include "eminv/em_inversion_state.h"
#include "util/numbers/print_numbers.h"
#include "util/parsing/text_tokens.h"

#include "text/text_basics.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

namespace orvex::eminv {

namespace {

void report_invalid_output(RunImportLog& log, const std::string& station) {
  const std::string text = "The inversion output file is invalid for station " + station;
  log.log_line(text);
  log.progress_line(text);
  em_inversion_state().station_result.iteration_count = 0;
}

bool starts_with(std::string_view line, std::string_view mark) {
  return line.substr(0, mark.size()) == mark;
}

bool is_blank(std::string_view line) { return kestrine::text::trim_blanks(line).empty(); }

bool is_number(std::string_view field) { return util::read_plain_number(field).has_value(); }

// The fields of a line between blanks, runs of blanks taken as one.
std::vector<std::string> blank_fields(std::string_view line) {
  std::vector<std::string> fields;
  std::istringstream in{std::string(line)};
  std::string field;
  while (std::getline(in, field, ' '))
    if (!field.empty()) fields.push_back(field);
  return fields;
}

// The text after the first ":" (all of it without one), trimmed.
std::string after_colon(std::string_view line) {
  const std::size_t colon = line.find(':');
  return kestrine::text::trim(colon == std::string_view::npos ? line : line.substr(colon + 1));
}

// A file found invalid: reported, and the reading ends.
struct InvalidOutput {};

class OutputReader {
 public:
  OutputReader(RunFileLines& file, const std::string& station, RunImportLog& log)
      : file_(file), station_(station), log_(log), state_(em_inversion_state()) {}

  // Ends with InvalidOutput once the file has been reported.
  void read() {
    read_iterations();
    read_elapsed_time();
    read_layers();
    read_pairs();
  }

 private:
  [[noreturn]] void invalid() {
    report_invalid_output(log_, station_);
    throw InvalidOutput{};
  }
  // The next line through the guarded reader; its report ends the reading.
  std::string next() {
    std::string line;
    int32_t ierr = 0;
    check_inv_input_file(file_, log_, station_, line, ierr);
    if (ierr != 0) throw InvalidOutput{};
    return line;
  }
  std::string next_starting(std::string_view mark) {
    std::string line;
    do line = next();
    while (!starts_with(line, mark));
    return line;
  }
  float value(std::string_view text) const { return file_.single_value(text); }

  void read_iterations() {
    EMStationResult& result = state_.station_result;
    next_starting(" Iter");
    std::string line = next();
    result.iteration_count = 1;
    const std::string first = util::next_token(line);
    if (file_.at_end() || !is_number(first)) invalid();
    result.iterations.push_back({value(util::next_token(line)), 0.0f, 0.0f, 0.0f, 0.0f});
    line = kestrine::text::trim(file_.line());
    while (!line.empty()) {
      const std::vector<std::string> fields = blank_fields(line);
      if (fields.size() < 6) invalid();
      for (std::size_t f = 0; f < 6; ++f)
        if (!is_number(fields[f])) invalid();
      if (result.iteration_count == static_cast<int32_t>(max_result_entries)) invalid();
      std::array<float, iteration_values> values{};
      for (std::size_t v = 0; v < iteration_values; ++v) values[v] = value(fields[v + 1]);
      result.iterations.push_back(values);
      ++result.iteration_count;
      if (file_.at_end()) invalid();
      line = kestrine::text::trim(file_.line());
    }
  }

  void read_elapsed_time() {
    std::string line;
    for (int i = 0; i < 4; ++i) line = next();
    state_.station_result.run_time = value(after_colon(line));
  }

  // Values the file does not give come from the start model's layer of that number.
  std::array<float, layer_values> start_layer(std::size_t layer) const {
    const LayerModel& start = state_.layer_model;
    std::array<float, layer_values> values{0, 0, 0, 0, 0, 0, 1.0f, 1.0f};
    if (layer < static_cast<std::size_t>(start.NumLayers) &&
        (layer + 1) * layer_values <= start.LayerDefs.size())
      std::copy_n(start.LayerDefs.begin() + static_cast<std::ptrdiff_t>(layer * layer_values),
                  layer_values, values.begin());
    return values;
  }

  void read_layers() {
    EMStationResult& result = state_.station_result;
    next_starting("FINAL");
    std::string current;
    for (int i = 0; i < 4; ++i) current = next();
    while (!is_blank(current)) {
      std::string line = next();
      if (result.layer_count == static_cast<int32_t>(max_result_entries)) invalid();
      const std::size_t layer = result.layers.size();
      std::array<float, layer_values> values = start_layer(layer);
      values[0] = layer == 0 ? 0.0f : result.layers[layer - 1][0] + result.layers[layer - 1][1];
      util::next_token(line);
      values[2] = value(util::next_token(line));
      if (!is_blank(line)) values[1] = value(util::next_token(line));
      result.layers.push_back(values);
      result.layer_count = static_cast<int32_t>(result.layers.size());
      if (file_.at_end()) invalid();
      current = file_.line();
    }
  }

  void read_pairs() {
    next_starting("FINAL");
    next();
    next();
    const EMInversionControl& control = state_.control;
    EMStationData& data = state_.station_data;
    for (int32_t k = 0; k < control.NumberTxRxPairs; ++k) {
      std::string current;
      while (current.empty()) {
        current = next();
        if (current.find("TxRx") == std::string::npos) current.clear();
      }
      const int32_t pair = file_.whole_value(after_colon(current));
      if (pair < 1 || pair > max_em_entries || pair > control.NumberTxRxPairs) invalid();
      const int32_t receiver = control.TxRxPairs[pair - 1][1];
      if (receiver < 1 || receiver > max_em_entries) invalid();
      const int32_t channels = state_.receivers.NumChannels[receiver - 1];
      // The table is sized for the run's pairs and channels before the stations.
      if (pair > data.pairs || channels > data.channels) invalid();
      for (int32_t c = 0; c < channels; ++c) {
        std::string line = next();
        util::next_token(line);
        util::next_token(line);
        const auto channel = static_cast<std::size_t>(c);
        const auto p = static_cast<std::size_t>(pair - 1);
        data.at(p, channel, 5) = value(util::next_token(line));
        const std::string misfit = util::next_token(line);
        if (is_number(misfit)) data.at(p, channel, 6) = value(misfit);
        const std::string flag = util::next_token(line);
        if (is_number(flag)) data.at(p, channel, 7) = value(flag);
      }
    }
  }

  RunFileLines& file_;
  const std::string& station_;
  RunImportLog& log_;
  EmInversionState& state_;
};

}  // namespace

void check_inv_input_file(RunFileLines& luf, RunImportLog& luerr, const std::string& chstn,
                          std::string& chstr, int32_t& ierr) {
  if (luf.at_end()) {
    report_invalid_output(luerr, chstn);
    ierr = -1;
    return;
  }
  chstr = luf.line();
  ierr = 0;
}

int32_t read_inversion_output(RunFileLines& file, const std::string& station, RunImportLog& log) {
  OutputReader reader(file, station, log);
  try {
    reader.read();
  } catch (const InvalidOutput&) {
    return -1;
  } catch (const RunFileError&) {
    // A value out of range is a malformed file like any other.
    report_invalid_output(log, station);
    return -1;
  }
  return 0;
}

int32_t read_station_output(const std::filesystem::path& station_folder, const std::string& station,
                            RunImportLog& log) {
  EMStationResult& result = em_inversion_state().station_result;
  result.iteration_count = 0;
  result.run_time = 0.0f;
  result.layer_count = 0;
  result.iterations.clear();
  result.layers.clear();
  std::ifstream in = open_run_file(station_folder / "emlayer.out");
  RunFileLines file(in, "emlayer.out");
  return read_inversion_output(file, station, log);
}

}  // namespace orvex::eminv
