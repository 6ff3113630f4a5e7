// The splitter's behaviour without a display: its properties with their range checks,
// where the bar stands for an extent, how the two named children are laid out around
// it, the bar drag and the property bag. Lengths are twips in the splitter's own
// coordinates. The widget supplies a SplitterSurface that places the bar, finds and
// moves the host's controls and raises the Resize event.
#pragma once

#include "desktop/desktop.h"

#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace qel {

enum OrientationConstants : int32_t { OC_HORIZONTAL = 1, OC_VERTICAL = 2 };
enum BorderConstants : int32_t { vbBSNone = 0, vbFixedSingle = 1 };

// A place and size in twips.
using SplitRect = kestrine::desktop::TwipsRect;

// What the splitter needs of its widget and of the host's controls.
class SplitterSurface {
 public:
  virtual ~SplitterSurface() = default;
  // The splitter's inner size in twips.
  virtual double inner_width() const = 0;
  virtual double inner_height() const = 0;
  // The host's controls that may be children, by index from 0.
  virtual int32_t control_count() const = 0;
  virtual std::string control_name(int32_t index) const = 0;
  virtual std::string control_type_name(int32_t index) const = 0;
  virtual void move_control(int32_t index, const SplitRect& r) = 0;
  // The bar: its place, and the sizing pointer for the orientation.
  virtual void place_bar(const SplitRect& r, int32_t orientation) = 0;
  virtual void bring_bar_to_front(int32_t appearance) = 0;
  virtual void set_redraw(bool on) = 0;
  virtual void raise_resize() = 0;
};

// A property bag value: whole numbers, single-precision reals, texts and Booleans.
using BagValue = std::variant<int32_t, float, std::string, bool>;
using PropertyBag = std::map<std::string, BagValue>;

// Banker's rounding of the original platform's integer conversions.
int32_t round_to_even(double value);

class SplitterModel {
 public:
  static constexpr int32_t kStoredSplitterSize = 270;
  static constexpr int32_t kDefaultMinSize = 255;
  static constexpr int32_t kDefaultColor = 0x404040;

  explicit SplitterModel(SplitterSurface& surface) : surface_(surface) {}

  // A new instance: the defaults through the setters, the bar default_bar_size thick.
  void initialise_new(int32_t default_bar_size);
  // The host's saved form: every value through its setter, missing values default.
  void read_properties(const PropertyBag& bag);
  // Every value that differs from its default.
  PropertyBag write_properties() const;

  int32_t SplitterAppearance() const { return appearance_; }
  int32_t SplitterBorder() const { return border_; }
  int32_t SplitterColor() const { return colour_; }
  int32_t Orientation() const { return orientation_; }
  int32_t SplitterSize() const { return splitter_size_; }
  float RatioFromTop() const { return ratio_; }
  const std::string& Child1() const { return child1_; }
  const std::string& Child2() const { return child2_; }
  int32_t MinSize1() const { return min1_; }
  int32_t MinSize2() const { return min2_; }
  int32_t MinSizeAux() const { return min_aux_; }
  bool LiveUpdate() const { return live_update_; }

  // Each setter returns whether the value was accepted; a refused value is dropped.
  bool setSplitterAppearance(int32_t v);
  bool setSplitterBorder(int32_t v);
  bool setSplitterColor(int32_t v);
  bool setOrientation(int32_t v);
  bool setSplitterSize(int32_t v);
  bool setRatioFromTop(float v);
  bool setChild1(const std::string& v);
  bool setChild2(const std::string& v);
  bool setMinSize1(int32_t v);
  bool setMinSize2(int32_t v);
  bool setMinSizeAux(int32_t v);
  bool setLiveUpdate(bool v);

  // Where the bar starts along the orientation for an extent.
  int32_t bar_position_for(double size) const;
  int32_t minimum_total() const { return minimum_total_; }
  int32_t cross_length() const { return cross_length_; }
  const SplitRect& bar() const { return bar_; }
  bool dragging() const { return dragging_; }

  // The splitter was resized by its host.
  void resized();
  // Place the bar, then lay out the children.
  void show();

  // The bar's mouse and keys; positions are twips inside the bar.
  void bar_pressed(bool left_button, double x, double y);
  void bar_moved(bool left_button_down, double x, double y);
  void bar_released(bool left_button);
  void bar_key(int32_t key_code);

 private:
  void place_bar();
  void layout_children();
  void update_cross_length();
  bool update_minimum_total(int64_t min1, int64_t size, int64_t min2);
  int32_t find_named_child(const std::string& name) const;
  double inner_extent() const;

  SplitterSurface& surface_;
  int32_t appearance_ = 1;
  int32_t border_ = vbFixedSingle;
  int32_t colour_ = kDefaultColor;
  int32_t orientation_ = OC_HORIZONTAL;
  int32_t splitter_size_ = kStoredSplitterSize;
  float ratio_ = 0.5f;
  std::string child1_;
  std::string child2_;
  int32_t min1_ = kDefaultMinSize;
  int32_t min2_ = kDefaultMinSize;
  int32_t min_aux_ = kDefaultMinSize;
  bool live_update_ = true;

  int32_t minimum_total_ = kDefaultMinSize + kStoredSplitterSize + kDefaultMinSize;
  int32_t cross_length_ = 0;
  bool layout_enabled_ = true;
  bool dragging_ = false;
  float saved_ratio_ = 0.5f;
  double grab_offset_ = 0;
  SplitRect bar_;
};

}  // namespace qel
