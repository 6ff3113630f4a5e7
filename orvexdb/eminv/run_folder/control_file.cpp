#include "eminv/run_folder/control_file.h"

#include "eminv/run_folder/run_line_label.h"
#include "util/parsing/text_tokens.h"

#include "text/text_basics.h"

#include <array>
#include <string_view>

namespace orvex::eminv {

namespace {

// What the control file holds after each label line, in turn.
constexpr std::array<std::string_view, 5> kExpected = {"Number of iterations",
                                                       "Smoothness constraint", "Number of Tx",
                                                       "Number of Rx", "Number of Tx/Rx Pairs"};

constexpr std::string_view kCountsNotValid = "The number of transmitter/receivers is not valid";

void check_entry_limit(int32_t count, const char* what) {
  if (count > max_em_entries)
    throw RunFileError("The control file lists " + std::to_string(count) + " " + what +
                       "; at most 4 are possible");
}

bool within(int32_t member, int32_t count) { return member >= 1 && member <= count; }

}  // namespace

std::optional<EMInversionControl> read_control_file(RunFileLines& file, std::string& line_label,
                                                    RunImportLog& log) {
  const std::string title = file.line();
  if (line_label.empty()) line_label = line_label_from_title(title);
  if (auto refusal = line_label_refusal(line_label)) {
    report_run_message(log, *refusal);
    return std::nullopt;
  }
  EMInversionControl control;
  // Each value follows a label line; a file that ends before the label is malformed.
  std::size_t expected = 0;
  const auto value_line = [&]() -> std::optional<std::string> {
    if (file.at_end()) {
      report_run_message(log, "The control file format is not correct. Expecting: " +
                                  std::string(kExpected[expected]));
      return std::nullopt;
    }
    ++expected;
    file.skip_label();
    return file.line();
  };
  auto line = value_line();
  if (!line) return std::nullopt;
  control.Iterations = file.whole_value(*line);
  if (!(line = value_line())) return std::nullopt;
  control.Smoothness = file.single_value(*line);
  if (!(line = value_line())) return std::nullopt;
  control.NumberTx = file.whole_value(*line);
  if (!(line = value_line())) return std::nullopt;
  control.NumberRx = file.whole_value(*line);
  if (!(line = value_line())) return std::nullopt;
  control.NumberTxRxPairs = file.whole_value(*line);
  file.skip_label();
  for (int32_t p = 0; p < control.NumberTxRxPairs; ++p) {
    if (p == max_em_entries) check_entry_limit(control.NumberTxRxPairs, "Tx/Rx pairs");
    std::string pair = kestrine::text::trim(file.line());
    control.TxRxPairs[p][0] = file.whole_value(util::next_token(pair));
    control.TxRxPairs[p][1] = file.whole_value(util::next_token(pair));
  }
  if (control.NumberTx < 1 || control.NumberRx < 1 || control.NumberTxRxPairs < 1) {
    report_run_message(log, kCountsNotValid);
    return std::nullopt;
  }
  check_entry_limit(control.NumberTx, "transmitters");
  check_entry_limit(control.NumberRx, "receivers");
  // A pair naming a transmitter or receiver the run does not have would take another
  // run's values at the stations.
  for (int32_t p = 0; p < control.NumberTxRxPairs; ++p) {
    if (!within(control.TxRxPairs[p][0], control.NumberTx) ||
        !within(control.TxRxPairs[p][1], control.NumberRx)) {
      report_run_message(log, kCountsNotValid);
      return std::nullopt;
    }
  }
  return control;
}

std::string tx_rx_pairs_text(const EMInversionControl& control) {
  std::string text;
  for (int32_t p = 0; p < control.NumberTxRxPairs && p < max_em_entries; ++p) {
    if (p > 0) text += ';';
    text += std::to_string(control.TxRxPairs[p][0]) + ',' + std::to_string(control.TxRxPairs[p][1]);
  }
  return text;
}

}  // namespace orvex::eminv
