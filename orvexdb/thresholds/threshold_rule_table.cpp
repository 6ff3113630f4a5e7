#include "thresholds/threshold_rule_table.h"

#include "base/pattern_format.h"
#include "util/numbers/number_format.h"

#include <cmath>
#include <stdexcept>

namespace orvex::thresholds {

namespace {

constexpr int32_t kNumber = 0;
constexpr int32_t kChoice = 2;
constexpr int32_t kCheckBox = 3;
constexpr float kNone = -99999;
constexpr float kDegreesPerRadian = 57.29577951f;

constexpr const char* kReadingFirst = "*Use Reading&Use Res&Use IP&Mask";
constexpr const char* kCoordinates = "*Local&Map&";

constexpr RulePromptItem number(const char* label, float value, float min,
                                const char* help = nullptr, float max = kNone) {
  return {label, kNumber, value, min, max, help, nullptr};
}
constexpr RulePromptItem choice(const char* label, const char* list) {
  return {label, kChoice, 0, kNone, kNone, nullptr, list};
}
constexpr RulePromptItem kNoItem{};

constexpr const char* kResHelp =
    "Set the minimum acceptable resistivity value. Use zero to ignore.";
constexpr const char* kResMaxHelp =
    "Set the maximum acceptable resistivity value. Use zero to ignore.";
constexpr const char* kMxHelp =
    "Set the minimum acceptable chargeability value. Use -99999 to ignore.";
constexpr const char* kMxMaxHelp =
    "Set the maximum acceptable chargeability value. Use -99999 to ignore.";

const std::array<ThresholdRule, kThresholdRuleCount> kRules{{
    {"Vp < threshold",
     nullptr,
     kReadingFirst,
     {number("Minimum valid Vp", 0, kNone)},
     1,
     RuleWork::Condition,
     "Vp"},
    {"Abs(Vp) < threshold",
     nullptr,
     kReadingFirst,
     {number("Minimum valid absolute Vp", 0, 0)},
     1,
     RuleWork::Condition,
     "Vp"},
    {"N-Level < threshold",
     nullptr,
     nullptr,
     {number("Minimum valid N-level", 0, 0)},
     1,
     RuleWork::Condition,
     "NLevel"},
    {"N-Level > threshold",
     nullptr,
     nullptr,
     {number("Maximum valid N-level", 0, 0)},
     1,
     RuleWork::Condition,
     "NLevel"},
    {"pseudodepth < threshold",
     nullptr,
     nullptr,
     {number("Minimum valid PseudoDepth", 0, 0)},
     1,
     RuleWork::Condition,
     "PseudoDepth"},
    {"pseudodepth > threshold",
     nullptr,
     nullptr,
     {number("Maximum valid PseudoDepth", 0, 0)},
     1,
     RuleWork::Condition,
     "PseudoDepth"},
    {"Unstable Electrodes",
     nullptr,
     kReadingFirst,
     {number("Minimum Tx/Rx dipole angle (degrees)", 15, 0)},
     1,
     RuleWork::Angle,
     "Unstable electrodes"},
    {"Mx <= 0",
     "Specify the flag to set for values with Mx < 0",
     nullptr,
     {kNoItem},
     0,
     RuleWork::Condition,
     "Mx"},
    {"Resisitivity range",
     nullptr,
     "*Use Reading&Use Res&Use IP",
     {number("Minimum acceptable resistivity", 0, 0, kResHelp),
      number("Maximum acceptable resistivity", 0, 0, kResMaxHelp)},
     2,
     RuleWork::Condition,
     "Resistivity range"},
    {"Chargeability Range",
     nullptr,
     "Use Reading&Use Res&*Use IP",
     {number("Minimum acceptable chargeability", kNone, kNone, kMxHelp),
      number("Maximum acceptable chargeability", kNone, kNone, kMxMaxHelp)},
     2,
     RuleWork::Condition,
     "Chargeability range"},
    {"zero geometric factor",
     "Specify the flag to set for values with kFact =0",
     kReadingFirst,
     {kNoItem},
     0,
     RuleWork::Condition,
     "Zero geometric factor"},
    {"incorrect Vp polarity",
     "Specify the flag to set for values with incorrect Vp polarity",
     kReadingFirst,
     {kNoItem},
     0,
     RuleWork::Condition,
     "Incorrect Vp polarity"},
    {"overlapping Tx and Rx dipoles",
     "Specify the flag to set where Tx and Rx dipoles overlap",
     kReadingFirst,
     {kNoItem},
     0,
     RuleWork::Condition,
     "Tx and Rx dipoles overlap"},
    {"Pole Rx electrode inside Tx dipole",
     "Specify the flag to set where Rx dipole overlaps Tx dipole",
     kReadingFirst,
     {kNoItem},
     0,
     RuleWork::Condition,
     "Rx dipole overlaps Tx dipole"},
    {"Pole Tx electrode inside Rx dipole",
     "Specify the flag to set where Tx pole electrode is inside Rx dipole",
     kReadingFirst,
     {kNoItem},
     0,
     RuleWork::Condition,
     "Tx pole electrode inside Rx dipole"},
    {"distance between Tx and Rx",
     "Specify the flag to set where distance between Tx and Rx exceeds threshold",
     kReadingFirst,
     {choice("Coordinates to use", kCoordinates),
      number("Tx/Rx separation", 0, 0, "Set the separation distance between Tx and Rx electrodes"),
      choice("Distance test to use", "*Remove when closer&Remove when further")},
     3,
     RuleWork::Distance,
     nullptr},
    {"difference between min/max res",
     nullptr,
     kReadingFirst,
     {number("Maximum acceptable % difference in Res", 20, 0)},
     1,
     RuleWork::Reciprocal,
     nullptr},
    {"difference between reciprocals",
     nullptr,
     kReadingFirst,
     {number("Maximum acceptable % difference in reciprocals", 5, 0)},
     1,
     RuleWork::Reciprocal,
     nullptr},
    // The coupling rule has no name of its own in the shared messages; "Coupling" says
    // what was tested.
    {"Percentage of maximum coupling",
     "Specify the minimum acceptable percentage of the maximum coupling",
     kReadingFirst,
     {choice("Coordinates to use", kCoordinates),
      number("Minimum coupling (5%)", 5, 0, "Specify the minimum acceptable coupling", 100)},
     2,
     RuleWork::Coupling,
     "Coupling"},
}};

constexpr const char* kSharedCaption = "Specify the flag to set and the threshold to use";
constexpr const char* kSharedFlagList = "Use Reading&Use Res&*Use IP&Mask";
constexpr std::array<const char*, 4> kFlagColumns{"UseReading", "UseRes", "UseIP", "DataMask"};

std::string two_decimals(float v) { return util::format_pattern(v, "0.00"); }
using kestrine::base::one_decimal;
std::string whole(long v) { return util::format_pattern(static_cast<double>(v), "0"); }

// The position of the entry marked with "*", 0 when none is.
int32_t starred_entry(const std::string& list) {
  int32_t position = 0;
  size_t start = 0;
  while (start <= list.size()) {
    if (start < list.size() && list[start] == '*') return position;
    const size_t amp = list.find('&', start);
    if (amp == std::string::npos) break;
    start = amp + 1;
    ++position;
  }
  return 0;
}

void set_item(commands::EditFieldTable& t, size_t i, const char* label, int32_t kind, float value,
              float min, float max, const char* help, const std::string& list) {
  t.edit_field_label[i] = label;
  t.edit_field_type[i] = kind;
  t.edit_field_value[i] = value;
  t.edit_field_min[i] = min;
  t.edit_field_max[i] = max;
  t.edit_field_info[i] = help ? help : "";
  t.edit_field_text[i] = list;
  t.edit_field_allow_blank[i] = 0;
}

int32_t position(float value) { return static_cast<int32_t>(std::lround(value)); }

}  // namespace

const ThresholdRule& threshold_rule(int32_t index) {
  if (index < 1 || index > kThresholdRuleCount) throw std::out_of_range("no such threshold rule");
  return kRules[static_cast<size_t>(index - 1)];
}

void prepare_threshold_prompt(int32_t index, commands::EditFieldTable& t) {
  const ThresholdRule& rule = threshold_rule(index);
  t = commands::EditFieldTable{};
  t.edit_dialog_title = rule.dialog_caption ? rule.dialog_caption : kSharedCaption;
  const std::string flags = rule.flag_list ? rule.flag_list : kSharedFlagList;
  set_item(t, 0, "Flag to turn off", kChoice, static_cast<float>(starred_entry(flags)), kNone,
           kNone, nullptr, flags);
  size_t i = 1;
  for (int32_t k = 0; k < rule.item_count; ++k, ++i) {
    const RulePromptItem& item = rule.items[static_cast<size_t>(k)];
    const std::string list = item.list ? item.list : "";
    const float value = item.kind == kChoice ? static_cast<float>(starred_entry(list)) : item.value;
    set_item(t, i, item.label, item.kind, value, item.min, item.max, item.help, list);
  }
  set_item(t, i, "Test Number Flagged", kCheckBox, 0, kNone, kNone, nullptr, "");
  t.edit_field_count = static_cast<int32_t>(i + 1);
}

std::string threshold_condition(int32_t index, float t1, float t2, std::string& refusal) {
  refusal.clear();
  const auto refuse = [&](const char* text) {
    refusal = text;
    return std::string();
  };
  switch (index) {
    case 1:
      return "PrimaryVoltage <= " + two_decimals(t1);
    case 2:
      if (!(t1 > 0)) return refuse("The absolute Vp must be positive");
      return "ABS(PrimaryVoltage) < " + two_decimals(t1);
    case 3:
    case 4:
    case 5:
    case 6: {
      if (!(t1 > 0)) return refuse("The threshold value must be positive");
      const char* column = index <= 4 ? "NLevel" : "PseudoDepth";
      const char* test = index % 2 == 1 ? " < " : " > ";
      return column + std::string(test) + two_decimals(t1);
    }
    case 8:
      return "Mx<=0";
    case 9:
      if (t1 < 0 || t2 < 0 || (t1 == 0 && t2 == 0))
        return refuse("The min/max resistivity values are invalid");
      if (t1 > 0 && t2 > 0 && !(t1 < t2)) return refuse("The resistivity range is invalid");
      if (t1 > 0 && t2 > 0)
        return "ApparentResistivity < " + two_decimals(t1) + " OR ApparentResistivity > " +
               two_decimals(t2);
      if (t1 > 0) return "ApparentResistivity < " + two_decimals(t1);
      return "ApparentResistivity > " + two_decimals(t2);
    case 10: {
      const bool low = t1 != kNone, high = t2 != kNone;
      if (!low && !high) return refuse("The min/max chargeability values are invalid");
      if (low && high && !(t1 < t2)) return refuse("The specified chargeability range is invalid");
      if (low && high) return "Mx < " + two_decimals(t1) + " OR Mx > " + two_decimals(t2);
      if (low) return "Mx < " + two_decimals(t1);
      return "Mx > " + two_decimals(t2);
    }
    case 11:
      return "GeometricFactor=0";
    case 12:
      return "GeometricFactor*PrimaryVoltage < 0";
    case 13:
      return "ReadingSense = 0";
    case 14:
      return "SurveyType = 1 and ( (P1-C1)*(C2-P1) >= 0 OR (P2-C1)*(C2-P2) >= 0 OR (P1<C1 AND "
             "P2>C2) OR (P2<C1 AND P1>C2)) or SurveyType = 8 AND (P1-C1)*(C2-P1) >= 0";
    case 15:
      return "(SurveyType = 2 or SurveyType = 5) AND (C1-P1)*(P2-C1) >= 0";
    default:
      return {};
  }
}

RuleRequest read_threshold_answers(int32_t index, const commands::EditFieldTable& t) {
  const ThresholdRule& rule = threshold_rule(index);
  RuleRequest r;
  r.work = rule.work;
  const int32_t flag = position(t.edit_field_value[0]);
  r.flag = kFlagColumns[static_cast<size_t>(flag < 0 || flag > 3 ? 0 : flag)];
  const auto value = [&](size_t item) { return t.edit_field_value[item]; };
  r.test = value(static_cast<size_t>(rule.item_count) + 1) != 0;
  switch (rule.work) {
    case RuleWork::Condition: {
      const float t1 = rule.item_count >= 1 ? value(1) : 0;
      const float t2 = rule.item_count >= 2 ? value(2) : 0;
      r.condition = threshold_condition(index, t1, t2, r.refusal);
      break;
    }
    case RuleWork::Angle:
      r.value = value(1) / kDegreesPerRadian;
      if (!(r.value > 0)) r.refusal = "The angle must be positive";
      break;
    case RuleWork::Distance:
      r.coordinates = position(value(1)) == 1 ? 1 : 0;
      r.value = value(2);
      r.distance_test = position(value(3)) == 1 ? 1 : 0;
      if (!(r.value > 0)) r.refusal = "The distance must be positive";
      break;
    case RuleWork::Reciprocal:
      r.reciprocal_mode = index == 17 ? 1 : 2;
      r.value = value(1);
      if (!(r.value > 0)) r.refusal = "The % difference must be positive";
      break;
    case RuleWork::Coupling:
      r.coordinates = position(value(1)) == 1 ? 1 : 0;
      r.value = value(2);
      if (!(r.value > 0)) r.refusal = "The percentage coupling must be positive";
      break;
  }
  return r;
}

std::string threshold_audit_text(int32_t index, const RuleRequest& r, long count) {
  const std::string tail =
      " data using Threshold " + one_decimal(r.value) + ". Number changed: " + whole(count);
  switch (threshold_rule(index).work) {
    case RuleWork::Condition:
      return "Threshold applied to " + r.flag + " data using " + r.condition +
             " Number changed: " + whole(count);
    case RuleWork::Distance:
      return "Distance threshold applied to " + r.flag + tail;
    case RuleWork::Reciprocal:
      return "Reciprocal threshold applied to " + r.flag + tail;
    case RuleWork::Coupling:
      return "Coupling threshold applied to " + r.flag + tail;
    case RuleWork::Angle:
      return "Angle threshold applied to " + r.flag + tail;
  }
  return {};
}

std::string threshold_result_text(int32_t index, const RuleRequest& r, long count) {
  const RuleWork work = threshold_rule(index).work;
  const std::string n = whole(count);
  if (r.test) {
    if (work == RuleWork::Reciprocal)
      return "Number of readings affected by Reciprocal threshold would be: " + n;
    if (work == RuleWork::Distance)
      return "Number of readings affected by distance threshold would be: " + n;
    return "Number of readings affected by " + std::string(threshold_rule(index).display_name) +
           " data threshold would be: " + n;
  }
  const std::string flagged = "\rNumber of data flagged: " + n;
  if (work == RuleWork::Reciprocal)
    return "Reciprocal threshold has been applied to the data" + flagged;
  if (work == RuleWork::Distance)
    return "The distance threshold has been applied to the data" + flagged;
  return "The " + std::string(threshold_rule(index).display_name) +
         " data threshold has been applied to the data" + flagged;
}

}  // namespace orvex::thresholds
