#include "qelgrid/projections/epsg_codes/epsg_datum_transform_frames.h"

#include "qelgrid/projections/datum_transforms/datum_transform_loading.h"
#include "qelgrid/projections/datum_transforms/datum_transforms.h"
#include "qelgrid/projections/projection_dialog_state.h"

#include "base/pattern_format.h"
#include "base/plain_numbers.h"
#include "base/scoped_flag.h"
#include "base/text.h"
#include "prompt/prompt.h"

#include <algorithm>
#include <exception>
#include <optional>

namespace qelgrid::projections {

namespace {

using kestrine::base::format_pattern;
using kestrine::base::trim_blanks;

// A value the dataset left empty.
constexpr double kAbsent = -1e32;

// Dialog heights in twips with the add-datum frame shown (over the ordinates or over the
// translations) and after it closes.
constexpr int32_t kHeightOverOrdinates = 10500;
constexpr int32_t kHeightOverTranslation = 8170;
constexpr int32_t kHeightMainView = 8930;

std::string value_box(double v, const char* pattern) {
  return v > kAbsent ? format_pattern(v, pattern) : std::string();
}

const EpsgTransformation& transformation_at(const EpsgDefinitionTables& t, int32_t position) {
  return t.transformations.records.at(static_cast<std::size_t>(position));
}

// The checks of the shown values, in order: the translations must be numbers, the
// rotations and the scale may also be empty.
struct BoxRule {
  const char* message;
  bool empty_allowed;
};
constexpr BoxRule kBoxRules[7] = {
    {"The dx value is invalid", false}, {"The dy value is invalid", false},
    {"The dz value is invalid", false}, {"The rx value is invalid", true},
    {"The ry value is invalid", true},  {"The rz value is invalid", true},
    {"The SC value is invalid", true},
};

}  // namespace

void DatumTransformFrames::reset(const EpsgDefinitionTables& tables) {
  applicable_.clear();
  applicable_.reserve(static_cast<std::size_t>(std::max(tables.transformations.count, 0)));
  group_of_.clear();
  group_first_.clear();
  group_size_.clear();
  code_list_map_.clear();
}

void DatumTransformFrames::view_datum_transforms(const EpsgDefinitionTables& t,
                                                 const EpsgProjectedCrs& crs) {
  if (t.datum_index_rows <= 0) return;
  reset(t);
  const int32_t base = crs.base_crs_code;
  for (int32_t k = 1; k <= t.transformations.count; ++k) {
    const EpsgTransformation& tr = transformation_at(t, k);
    if (tr.source_crs_code == base || tr.target_crs_code == base) applicable_.push_back(k);
  }
  if (applicable_.empty()) {
    kestrine::prompt::message_box("There are no datum transforms defined for this projection");
    return;
  }
  // Groups by target system in order of first appearance.
  for (std::size_t i = 0; i < applicable_.size(); ++i) {
    const int32_t target = transformation_at(t, applicable_[i]).target_crs_code;
    int32_t group = 0;
    for (std::size_t j = 0; j < i; ++j)
      if (transformation_at(t, applicable_[j]).target_crs_code == target) {
        group = group_of_[j];
        break;
      }
    if (group == 0) {
      group_first_.push_back(static_cast<int32_t>(i));
      group_size_.push_back(0);
      group = static_cast<int32_t>(group_first_.size());
    }
    group_of_.push_back(group);
    ++group_size_[static_cast<std::size_t>(group - 1)];
  }
  view_.targets.clear();
  for (const int32_t first : group_first_)
    view_.targets.push_back(
        transformation_at(t, applicable_[static_cast<std::size_t>(first)]).target_crs_name);
  choose_target(t, 0);
  view_.frame_visible = true;
}

void DatumTransformFrames::choose_target(const EpsgDefinitionTables& t, int32_t item) {
  if (item < 0 || item >= static_cast<int32_t>(group_first_.size())) return;
  view_.target_index = item;
  view_.codes.clear();
  code_list_map_.clear();
  for (std::size_t i = 0; i < applicable_.size(); ++i) {
    if (group_of_[i] != item + 1) continue;
    view_.codes.push_back(std::to_string(transformation_at(t, applicable_[i]).coord_op_code));
    code_list_map_.push_back(static_cast<int32_t>(i));
  }
  choose_code(t, 0);
}

void DatumTransformFrames::choose_code(const EpsgDefinitionTables& t, int32_t item) {
  if (item < 0 || item >= static_cast<int32_t>(code_list_map_.size())) return;
  view_.code_index = item;
  const EpsgTransformation& tr = transformation_at(
      t, applicable_[static_cast<std::size_t>(code_list_map_[static_cast<std::size_t>(item)])]);
  DatumTransformFramesView& v = view_;
  v.remarks = tr.remarks;
  v.name = std::to_string(tr.coord_op_code) + ": " + tr.coord_op_name;
  v.method = tr.coord_op_method_name;
  v.reversible = tr.reverse_op != 0;
  v.source_code = std::to_string(tr.source_crs_code);
  v.source_name = tr.source_crs_name;
  v.target_code = std::to_string(tr.target_crs_code);
  v.target_name = tr.target_crs_name;
  source_name_ = tr.source_crs_name;
  target_name_ = tr.target_crs_name;
  v.translation = {value_box(tr.x_translation, "0.0000"), value_box(tr.y_translation, "0.0000"),
                   value_box(tr.z_translation, "0.0000")};
  v.rotation_scale = {value_box(tr.x_rotation, "0.0000"), value_box(tr.y_rotation, "0.0000"),
                      value_box(tr.z_rotation, "0.0000"), value_box(tr.scale_difference, "0.0000")};
  v.ordinates = {value_box(tr.ordinate_1, "0.00"), value_box(tr.ordinate_2, "0.00"),
                 value_box(tr.ordinate_3, "0.00")};
  v.rotations_visible = false;
  for (const std::string& box : v.rotation_scale)
    if (!box.empty()) v.rotations_visible = true;
  v.ordinates_visible = false;
  for (const std::string& box : v.ordinates)
    if (!box.empty()) v.ordinates_visible = true;
}

int32_t DatumTransformFrames::open_add_datum() {
  std::array<double, 7> values{};
  const std::array<const std::string*, 7> boxes = {
      &view_.translation[0],    &view_.translation[1],    &view_.translation[2],
      &view_.rotation_scale[0], &view_.rotation_scale[1], &view_.rotation_scale[2],
      &view_.rotation_scale[3]};
  for (std::size_t k = 0; k < boxes.size(); ++k) {
    const bool empty = trim_blanks(*boxes[k]).empty();
    const std::optional<double> v =
        empty ? std::optional<double>() : kestrine::base::read_plain_number(*boxes[k]);
    if (empty ? !kBoxRules[k].empty_allowed : !v) {
      kestrine::prompt::message_box(kBoxRules[k].message);
      return 0;
    }
    values[k] = v.value_or(0);
  }
  DatumTransformRecord r;
  r.dx = values[0], r.dy = values[1], r.dz = values[2];
  r.rx = values[3], r.ry = values[4], r.rz = values[5];
  r.sc = values[6];
  try {
    define_datum_block(r);
  } catch (const std::exception& e) {
    kestrine::prompt::message_box(
        std::string("An error occurred while reading the datum transform: ") + e.what());
    return 0;
  }
  transform_ = r;
  view_.transform_selection_enabled = false;
  view_.add_frame_over_ordinates = view_.ordinates_visible || view_.rotations_visible;
  view_.add_frame_visible = true;
  inverted_ = false;
  view_.description = view_.method;
  set_transform_name();
  show_transform_values();
  load_datum_transforms();
  return view_.add_frame_over_ordinates ? kHeightOverOrdinates : kHeightOverTranslation;
}

void DatumTransformFrames::set_transform_name() {
  view_.new_name =
      inverted_ ? target_name_ + " to " + source_name_ : source_name_ + " to " + target_name_;
}

void DatumTransformFrames::show_transform_values() {
  kestrine::base::ScopedFlag filling(projection_dialog_state().events_suppressed);
  const DatumTransformRecord& r = transform_;
  const double values[7] = {r.dx, r.dy, r.dz, r.rx, r.ry, r.rz, r.sc};
  for (std::size_t k = 0; k < 7; ++k) view_.datum_values[k] = format_pattern(values[k], "0.0000");
}

void DatumTransformFrames::invert() {
  inverted_ = !inverted_;
  set_transform_name();
  invert_datum_transform(transform_);
  show_transform_values();
}

int32_t DatumTransformFrames::add_datum() {
  const std::string name(trim_blanks(view_.new_name));
  if (name.empty()) {
    kestrine::prompt::message_box("No datum name has been specified");
    return -1;
  }
  const std::string description(trim_blanks(view_.description));
  if (description.empty()) {
    kestrine::prompt::message_box("No datum description has been specified");
    return -1;
  }
  transform_.name = name;
  transform_.description = description;
  const DatumTransformList& list = datum_transforms();
  for (int32_t k = 0; k <= list.count && static_cast<std::size_t>(k) < list.entries.size(); ++k) {
    const DatumTransformRecord& entry = list.entries[static_cast<std::size_t>(k)];
    if (datum_transforms_equal(entry, transform_)) {
      kestrine::prompt::message_box("The specified parameters are the same as the datum: " +
                                    entry.name);
      return -1;
    }
  }
  int32_t position = -1;
  const int32_t status = add_datum_transform(transform_, position);
  if (status == 0) kestrine::prompt::message_box("The datum transform has been saved");
  return status;
}

int32_t DatumTransformFrames::close_add_datum() {
  view_.transform_selection_enabled = true;
  view_.add_frame_visible = false;
  return kHeightMainView;
}

}  // namespace qelgrid::projections
