#include "import/window/line_number_checks.h"

#include "import/import_state.h"
#include "util/numbers/locale_numbers.h"
#include "util/numbers/number_format.h"

#include "prompt/prompt.h"
#include "text/text_basics.h"

#include <cmath>
#include <exception>
#include <optional>

namespace orvex::import {

namespace {

bool is_direction_letter(char c) { return c == 'N' || c == 'S' || c == 'E' || c == 'W'; }

char opposite(char c) {
  switch (c) {
    case 'N':
      return 'S';
    case 'S':
      return 'N';
    case 'E':
      return 'W';
    default:
      return 'E';
  }
}

// The label of an absolute line number: one decimal only when its tenths are not zero.
std::string line_label(double absolute, char letter) {
  const bool tenths = std::fmod(util::round_half_even(absolute * 10), 10.0) != 0;
  return util::format_pattern(absolute, tenths ? "0.0" : "0") + letter;
}

// A number with its letter: a negative number moves to the opposite letter, and the
// signed number follows the letter (S and W negative).
void set_line(double n, char letter, std::string& label, std::string& letter_out, double& number) {
  if (n < 0) {
    letter = opposite(letter);
    n = -n;
  }
  number = letter == 'S' || letter == 'W' ? -n : n;
  label = line_label(n, letter);
  letter_out = std::string(1, letter);
}

std::optional<double> number_of(std::string_view text) {
  if (!util::is_numeric(text)) return std::nullopt;
  return util::locale_number(text);
}

void refuse(const char* message) { kestrine::prompt::message_box(message); }

void report_error(const char* which, const std::string& text, const std::exception& e) {
  kestrine::prompt::message_box(std::string("There was an error decoding the ") + which +
                                " line number " + text + " : " + e.what());
}

// The typed text trimmed and upper-cased, which the label and letter outputs take
// before any check.
std::string typed_text(const std::string& text, std::string& label, std::string& letter) {
  std::string typed = kestrine::text::upper_case(kestrine::text::trim(text));
  label = typed;
  letter = typed.empty() ? std::string() : typed.substr(typed.size() - 1);
  return typed;
}

// The number before the direction letter.
std::optional<double> number_before_letter(const std::string& typed) {
  return number_of(std::string_view(typed).substr(0, typed.size() - 1));
}

}  // namespace

void check_Tx_line_number(const std::string& text, std::string& label, std::string& letter,
                          double& number, int32_t& status) {
  status = -1;
  try {
    const std::string typed = typed_text(text, label, letter);
    if (typed.empty() || !is_direction_letter(typed.back())) {
      refuse("The Tx line number must end with N,S,E or W");
      return;
    }
    const std::optional<double> n = number_before_letter(typed);
    if (!n) {
      refuse("The Tx line number must be numeric plus a NSEW suffix");
      return;
    }
    set_line(*n, typed.back(), label, letter, number);
    status = 0;
  } catch (const std::exception& e) {
    report_error("Tx", text, e);
  }
}

void check_Rx_line_number(const std::string& text, std::string& label, std::string& letter,
                          double& number, int32_t& status) {
  status = -1;
  try {
    const std::string typed = typed_text(text, label, letter);
    if (!typed.empty() && is_direction_letter(typed.back())) {
      const std::optional<double> n = number_before_letter(typed);
      if (!n) {
        refuse("The Rx line number must be numeric if a NSEW suffix is supplied");
        return;
      }
      set_line(*n, typed.back(), label, letter, number);
      status = 0;
      return;
    }
    const std::optional<double> n = number_of(typed);
    if (!n) {
      refuse("The Rx line number must be numeric");
      return;
    }
    const std::string& tx_line = import_state().import_tx_dipole.Line;
    if (tx_line.empty()) {
      refuse(
          "The Rx line number must be numeric plus a NSEW suffix if no Tx line has been "
          "specified");
      return;
    }
    const char tx_letter = tx_line.back();
    const bool north_south = tx_letter == 'N' || tx_letter == 'S';
    const char rx_letter = north_south ? (*n >= 0 ? 'N' : 'S') : (*n >= 0 ? 'E' : 'W');
    number = *n;
    letter = std::string(1, rx_letter);
    label = line_label(std::fabs(*n), rx_letter);
    status = 0;
  } catch (const std::exception& e) {
    report_error("Rx", text, e);
  }
}

}  // namespace orvex::import
