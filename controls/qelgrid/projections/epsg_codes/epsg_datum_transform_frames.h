// The datum-transform frames of the EPSG codes dialog: the EPSG transformations from or
// to the geographic system a projected system is based on, grouped by target system,
// with the seven parameters of the one chosen; and the frame that copies a transform,
// optionally inverted and under a name of the user's choosing, into the user's datum
// transforms and their store. The values shown are those the import stored (metres,
// arc-seconds and parts per million, coordinate-frame rotations). This class holds the
// boxes as texts and the commands; the dialog's form only shows them.
#pragma once

#include "qelgrid/projections/epsg_tables/epsg_definition_tables.h"
#include "qelgrid/projections/projection_lists.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qelgrid::projections {

// What the two frames show.
struct DatumTransformFramesView {
  bool frame_visible = false;
  std::vector<std::string> targets;  // "Target CRS": one item per group
  int32_t target_index = -1;
  std::vector<std::string> codes;  // "EPSG Transform Code" of the chosen group
  int32_t code_index = -1;
  bool transform_selection_enabled = true;

  std::string name;  // "code: name"
  bool reversible = false;
  std::string remarks;
  std::string source_code, source_name, target_code, target_name;
  std::string method;
  // DX, DY, DZ; RX, RY, RZ, SC; Ord 1 to 3. An absent value is an empty box.
  std::array<std::string, 3> translation;
  std::array<std::string, 4> rotation_scale;
  std::array<std::string, 3> ordinates;
  bool rotations_visible = false;
  bool ordinates_visible = false;

  // The add-datum frame: over the ordinate frame (dialog 10500 twips high) when the
  // rotation or ordinate frame is shown, else over the translation frame (8170).
  bool add_frame_visible = false;
  bool add_frame_over_ordinates = false;
  std::string description;
  std::string new_name;
  std::array<std::string, 7> datum_values;  // DX .. SC of the transform to add
};

class DatumTransformFrames {
 public:
  // Empties the applicable-transform tables, sized for the tables' transformations.
  void reset(const EpsgDefinitionTables& tables);

  // "View Datum Transforms" for the projected system shown.
  void view_datum_transforms(const EpsgDefinitionTables& tables, const EpsgProjectedCrs& crs);
  // The user chose a target group, or a code in it (positions in their lists).
  void choose_target(const EpsgDefinitionTables& tables, int32_t item);
  void choose_code(const EpsgDefinitionTables& tables, int32_t item);
  // "Done" of the frame.
  void close_frame() { view_.frame_visible = false; }

  // "Add this Datum to Preferences". Returns the dialog's new height in twips, or 0
  // when the shown values were refused (the message shown) and nothing changed.
  int32_t open_add_datum();
  // "Invert Datum Shift Parameters".
  void invert();
  // "Add Datum to List": 0 when the transform was stored.
  int32_t add_datum();
  // "Done" of the add-datum frame; the dialog's height in twips afterwards.
  int32_t close_add_datum();

  DatumTransformFramesView& view() { return view_; }
  const DatumTransformFramesView& view() const { return view_; }
  // The transform being added, and whether it is the inverse of the one shown.
  const DatumTransformRecord& transform() const { return transform_; }
  bool inverted() const { return inverted_; }
  // Positions in `transformations` of the applicable transforms, in table order.
  const std::vector<int32_t>& applicable() const { return applicable_; }

 private:
  void show_transform_values();
  void set_transform_name();

  DatumTransformFramesView view_;
  std::vector<int32_t> applicable_;
  // Per applicable transform its group (from 1); per group its first member and size.
  std::vector<int32_t> group_of_;
  std::vector<int32_t> group_first_;
  std::vector<int32_t> group_size_;
  // The applicable transform each item of the code list stands for.
  std::vector<int32_t> code_list_map_;
  std::string source_name_, target_name_;
  DatumTransformRecord transform_;
  bool inverted_ = false;
};

}  // namespace qelgrid::projections
