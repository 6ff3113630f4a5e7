#include "mainwin/dialogs/electrode_coordinate_dialog.h"

#include "db/readings/survey_types.h"
#include "processing/processing_state.h"
#include "prompt/prompt.h"
#include "util/numbers/locale_numbers.h"
#include "util/numbers/number_format.h"
#include "util/util_state.h"

#include <initializer_list>

namespace orvex::mainwin {

namespace {

using Box = ElectrodeCoordinateDialog::Box;

// What one increment button changes: the boxes and the direction.
struct Step {
  std::initializer_list<Box> boxes;
  int sign;
};

const Step& step_of(int index) {
  static const Step steps[ElectrodeCoordinateDialog::button_count] = {
      {{Box::C1}, 1},
      {{Box::C2}, 1},
      {{Box::P1}, 1},
      {{Box::P2}, 1},
      {{Box::C1}, -1},
      {{Box::C2}, -1},
      {{Box::P1}, -1},
      {{Box::P2}, -1},
      {{Box::C1, Box::C2}, 1},
      {{Box::P1, Box::P2}, 1},
      {{Box::C1, Box::C2}, -1},
      {{Box::P1, Box::P2}, -1},
      {{Box::C1, Box::C2, Box::P1, Box::P2}, 1},
      {{Box::C1, Box::C2, Box::P1, Box::P2}, -1},
  };
  return steps[index];
}

// TEM, pole-pole and downhole pole-pole: both C2 and P2 are poles.
bool both_poles(int32_t type) {
  using enum db::SurveyType;
  return type == Tem || type == PolePole || type == DownholePolePole;
}

std::string shown(double value) { return util::format_pattern(value, "0.0"); }
double value_of(const std::string& text) { return util::leading_number(text); }

}  // namespace

ElectrodeCoordinateDialog::ElectrodeCoordinateDialog(
    int32_t survey_type, const processing::ElectrodePositions& positions)
    : survey_type_(survey_type) {
  boxes = {shown(positions.c1), shown(positions.c2), shown(positions.p1), shown(positions.p2)};
  increment = shown(processing::processing_state().coordinate_increment);
  button_visible_.fill(true);
  const auto hide = [this](Box b, std::initializer_list<int> buttons) {
    box_visible_[b] = false;
    for (int k : buttons) button_visible_[static_cast<size_t>(k)] = false;
  };
  if (both_poles(survey_type)) {
    hide(Box::C2, {1, 5, 8, 10});
    hide(Box::P2, {3, 7, 9, 11});
  } else if (survey_type == db::SurveyType::DipolePole && positions.p1 == positions.p2) {
    hide(Box::P2, {3, 7, 9, 11});
  }
}

void ElectrodeCoordinateDialog::press_increment(int index) {
  if (index < 0 || index >= button_count) return;
  if (!util::is_numeric(increment)) return;
  const float step = static_cast<float>(value_of(increment));
  if (!(step > 0)) return;
  processing::processing_state().coordinate_increment = step;
  const Step& s = step_of(index);
  for (Box b : s.boxes) {
    std::string& text = boxes[b];
    if (util::is_numeric(text)) text = shown(value_of(text) + s.sign * static_cast<double>(step));
  }
}

std::optional<processing::ElectrodePositions> ElectrodeCoordinateDialog::apply() {
  const auto refuse = [](const char* message) {
    kestrine::prompt::message_box(message);
    return std::optional<processing::ElectrodePositions>();
  };
  const bool poles = both_poles(survey_type_);
  if (!util::is_numeric(boxes[C1])) return refuse("The C1 value is invalid");
  if (!poles && !util::is_numeric(boxes[C2])) return refuse("The C2 value is invalid");
  if (!util::is_numeric(boxes[P1])) return refuse("The P1 value is invalid");
  if (!poles && survey_type_ != db::SurveyType::DipolePole && !util::is_numeric(boxes[P2]))
    return refuse("The P2 value is invalid");
  processing::ElectrodePositions p;
  p.c1 = value_of(boxes[C1]);
  p.c2 = poles ? p.c1 : value_of(boxes[C2]);
  p.p1 = value_of(boxes[P1]);
  p.p2 = poles || survey_type_ == db::SurveyType::DipolePole ? p.p1 : value_of(boxes[P2]);
  util::util_state().dialog_cancelled = 0;
  return p;
}

void ElectrodeCoordinateDialog::cancel() { util::util_state().dialog_cancelled = -1; }

}  // namespace orvex::mainwin
