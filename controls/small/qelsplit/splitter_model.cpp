#include "qelsplit/splitter_model.h"

#include "base/numbers.h"
#include "base/text.h"

#include <cmath>
#include <limits>
#include <type_traits>

namespace qel {

namespace {

// A list view draws a one-pixel border that would show inside the slot: it is moved out
// of sight by this much on each side.
constexpr int32_t kListViewInset = 15;
constexpr int32_t kEscape = 27;

template <typename T>
T bag_value(const PropertyBag& bag, const char* name, T fallback) {
  auto it = bag.find(name);
  if (it == bag.end()) return fallback;
  if (const T* v = std::get_if<T>(&it->second)) return *v;
  // A whole number stored where a real is read, or the reverse.
  if constexpr (std::is_same_v<T, float>) {
    if (const int32_t* i = std::get_if<int32_t>(&it->second)) return static_cast<float>(*i);
  } else if constexpr (std::is_same_v<T, int32_t>) {
    if (const float* f = std::get_if<float>(&it->second)) return round_to_even(*f);
  }
  return fallback;
}

template <typename T>
void store_unless_default(PropertyBag& bag, const char* name, const T& value, const T& fallback) {
  if (!(value == fallback)) bag[name] = value;
}

}  // namespace

int32_t round_to_even(double value) { return kestrine::base::round_half_even_to_int32(value); }

void SplitterModel::initialise_new(int32_t default_bar_size) {
  layout_enabled_ = false;
  setSplitterAppearance(1);
  setSplitterBorder(vbFixedSingle);
  setSplitterColor(kDefaultColor);
  setOrientation(OC_HORIZONTAL);
  setSplitterSize(default_bar_size);
  setRatioFromTop(0.5f);
  setChild1("");
  setChild2("");
  setMinSize1(kDefaultMinSize);
  setMinSize2(kDefaultMinSize);
  setMinSizeAux(kDefaultMinSize);
  setLiveUpdate(true);
  layout_enabled_ = true;
  dragging_ = false;
  show();
}

void SplitterModel::read_properties(const PropertyBag& bag) {
  layout_enabled_ = false;
  setSplitterAppearance(bag_value<int32_t>(bag, "SplitterAppearance", 1));
  setSplitterBorder(bag_value<int32_t>(bag, "SplitterBorder", vbFixedSingle));
  setSplitterColor(bag_value<int32_t>(bag, "SplitterColor", kDefaultColor));
  setOrientation(bag_value<int32_t>(bag, "Orientation", OC_HORIZONTAL));
  setSplitterSize(bag_value<int32_t>(bag, "SplitterSize", kStoredSplitterSize));
  setRatioFromTop(bag_value<float>(bag, "RatioFromTop", 0.5f));
  setChild1(bag_value<std::string>(bag, "Child1", ""));
  setChild2(bag_value<std::string>(bag, "Child2", ""));
  setMinSize1(bag_value<int32_t>(bag, "MinSize1", kDefaultMinSize));
  setMinSize2(bag_value<int32_t>(bag, "MinSize2", kDefaultMinSize));
  setMinSizeAux(bag_value<int32_t>(bag, "MinSizeAux", kDefaultMinSize));
  setLiveUpdate(bag_value<bool>(bag, "LiveUpdate", true));
  layout_enabled_ = true;
  show();
}

PropertyBag SplitterModel::write_properties() const {
  PropertyBag bag;
  store_unless_default(bag, "SplitterAppearance", appearance_, int32_t{1});
  store_unless_default(bag, "SplitterBorder", border_, int32_t{vbFixedSingle});
  store_unless_default(bag, "SplitterColor", colour_, kDefaultColor);
  store_unless_default(bag, "Orientation", orientation_, int32_t{OC_HORIZONTAL});
  store_unless_default(bag, "SplitterSize", splitter_size_, kStoredSplitterSize);
  store_unless_default(bag, "RatioFromTop", ratio_, 0.5f);
  store_unless_default(bag, "Child1", child1_, std::string{});
  store_unless_default(bag, "Child2", child2_, std::string{});
  store_unless_default(bag, "MinSize1", min1_, kDefaultMinSize);
  store_unless_default(bag, "MinSize2", min2_, kDefaultMinSize);
  store_unless_default(bag, "MinSizeAux", min_aux_, kDefaultMinSize);
  store_unless_default(bag, "LiveUpdate", live_update_, true);
  return bag;
}

bool SplitterModel::setSplitterAppearance(int32_t v) {
  appearance_ = v;
  return true;
}

bool SplitterModel::setSplitterBorder(int32_t v) {
  border_ = v;
  return true;
}

bool SplitterModel::setSplitterColor(int32_t v) {
  colour_ = v;
  return true;
}

bool SplitterModel::setLiveUpdate(bool v) {
  live_update_ = v;
  return true;
}

bool SplitterModel::setOrientation(int32_t v) {
  orientation_ = v;
  resized();
  return true;
}

bool SplitterModel::update_minimum_total(int64_t min1, int64_t size, int64_t min2) {
  // Summed in 64 bits: a total past the 32-bit range refuses the value that caused it,
  // so the property and the total never disagree.
  const int64_t total = min1 + size + min2;
  if (total > std::numeric_limits<int32_t>::max()) return false;
  minimum_total_ = static_cast<int32_t>(total);
  return true;
}

bool SplitterModel::setSplitterSize(int32_t v) {
  if (v < 1 || !update_minimum_total(min1_, v, min2_)) return false;
  splitter_size_ = v;
  show();
  return true;
}

bool SplitterModel::setMinSize1(int32_t v) {
  if (v < 0 || !update_minimum_total(v, splitter_size_, min2_)) return false;
  min1_ = v;
  show();
  return true;
}

bool SplitterModel::setMinSize2(int32_t v) {
  if (v < 0 || !update_minimum_total(min1_, splitter_size_, v)) return false;
  min2_ = v;
  show();
  return true;
}

bool SplitterModel::setMinSizeAux(int32_t v) {
  if (v < 0) return false;
  min_aux_ = v;
  update_cross_length();
  show();
  return true;
}

bool SplitterModel::setRatioFromTop(float v) {
  if (!(v >= 0.0f && v <= 1.0f)) return false;
  ratio_ = v;
  show();
  return true;
}

bool SplitterModel::setChild1(const std::string& v) {
  child1_ = v;
  show();
  return true;
}

bool SplitterModel::setChild2(const std::string& v) {
  child2_ = v;
  show();
  return true;
}

int32_t SplitterModel::bar_position_for(double size) const {
  if (size <= minimum_total_) return min1_;
  int64_t p = round_to_even(ratio_ * size - static_cast<double>(splitter_size_ / 2));
  if (p < 0) p = 0;
  if (p + splitter_size_ > size) p = static_cast<int64_t>(size) - splitter_size_;
  if (p < min1_) return min1_;
  if (p + splitter_size_ > size - min2_) p = static_cast<int64_t>(size) - min2_ - splitter_size_;
  return static_cast<int32_t>(p);
}

double SplitterModel::inner_extent() const {
  return orientation_ == OC_VERTICAL ? surface_.inner_height() : surface_.inner_width();
}

void SplitterModel::update_cross_length() {
  double inner = 0;
  if (orientation_ == OC_HORIZONTAL)
    inner = surface_.inner_height();
  else if (orientation_ == OC_VERTICAL)
    inner = surface_.inner_width();
  else {
    cross_length_ = 0;
    return;
  }
  const int32_t rounded = round_to_even(inner);
  cross_length_ = rounded > min_aux_ ? rounded : min_aux_;
}

void SplitterModel::resized() {
  update_cross_length();
  show();
}

void SplitterModel::show() {
  place_bar();
  layout_children();
}

void SplitterModel::place_bar() {
  if (!layout_enabled_) return;
  if (orientation_ == OC_HORIZONTAL)
    bar_ = {bar_position_for(surface_.inner_width()), 0, splitter_size_, cross_length_};
  else if (orientation_ == OC_VERTICAL)
    bar_ = {0, bar_position_for(surface_.inner_height()), cross_length_, splitter_size_};
  else
    return;
  surface_.place_bar(bar_, orientation_);
}

int32_t SplitterModel::find_named_child(const std::string& name) const {
  if (name.empty()) return -1;
  const int32_t count = surface_.control_count();
  for (int32_t i = 0; i < count; ++i)
    if (kestrine::base::equal_ignoring_ascii_case(surface_.control_name(i), name)) return i;
  return -1;
}

void SplitterModel::layout_children() {
  if (!layout_enabled_) return;
  surface_.set_redraw(false);
  const int32_t children[2] = {find_named_child(child1_), find_named_child(child2_)};
  SplitRect adjust[2];
  for (int k = 0; k < 2; ++k)
    if (children[k] >= 0 && kestrine::base::equal_ignoring_ascii_case(
                                surface_.control_type_name(children[k]), "ListView"))
      adjust[k] = {-kListViewInset, -kListViewInset, 2 * kListViewInset, 2 * kListViewInset};
  const int32_t s = splitter_size_;
  const int32_t x = cross_length_;
  const auto far_extent = [&](double inner, int32_t start, int32_t extra) {
    const double rest = inner - start;
    return rest >= min2_ ? round_to_even(rest) + extra : min2_ + extra;
  };
  if (orientation_ == OC_HORIZONTAL) {
    const int32_t l = bar_.left;
    if (children[0] >= 0)
      surface_.move_control(
          children[0], {adjust[0].left, adjust[0].top, l + adjust[0].width, x + adjust[0].height});
    if (children[1] >= 0)
      surface_.move_control(
          children[1],
          {l + s + adjust[1].left, adjust[1].top,
           far_extent(surface_.inner_width(), l + s, adjust[1].width), x + adjust[1].height});
  } else if (orientation_ == OC_VERTICAL) {
    const int32_t t = bar_.top;
    if (children[0] >= 0)
      surface_.move_control(
          children[0], {adjust[0].left, adjust[0].top, x + adjust[0].width, t + adjust[0].height});
    if (children[1] >= 0)
      surface_.move_control(children[1],
                            {adjust[1].left, t + s + adjust[1].top, x + adjust[1].width,
                             far_extent(surface_.inner_height(), t + s, adjust[1].height)});
  }
  surface_.raise_resize();
  surface_.set_redraw(true);
}

void SplitterModel::bar_pressed(bool left_button, double x, double y) {
  if (!left_button) return;
  saved_ratio_ = ratio_;
  grab_offset_ = orientation_ == OC_VERTICAL ? y : x;
  surface_.bring_bar_to_front(appearance_);
  dragging_ = true;
}

void SplitterModel::bar_moved(bool left_button_down, double x, double y) {
  if (!left_button_down || !dragging_) return;
  const bool vertical = orientation_ == OC_VERTICAL;
  const int32_t current = vertical ? bar_.top : bar_.left;
  const int32_t t_raw = round_to_even((vertical ? y : x) - grab_offset_ + current);
  const double extent = inner_extent();
  const int64_t lo = min1_;
  const int64_t hi = static_cast<int64_t>(std::floor(extent)) - min2_ - splitter_size_;
  int64_t t = t_raw;
  if (!(lo < t && t < hi)) {
    t = t <= lo ? lo : hi;
    // Already on that bound: nothing to do, and no event.
    if (current == t) return;
  }
  layout_enabled_ = false;
  (vertical ? bar_.top : bar_.left) = static_cast<int32_t>(t);
  surface_.place_bar(bar_, orientation_);
  const double middle = static_cast<double>(t + splitter_size_ / 2);
  setRatioFromTop(extent == 0 ? 0.0f : static_cast<float>(middle / extent));
  layout_enabled_ = true;
  if (live_update_) layout_children();
}

void SplitterModel::bar_released(bool left_button) {
  if (!left_button) return;
  layout_children();
  dragging_ = false;
}

void SplitterModel::bar_key(int32_t key_code) {
  if (key_code != kEscape || !dragging_) return;
  setRatioFromTop(saved_ratio_);
  place_bar();
  if (live_update_) layout_children();
  dragging_ = false;
}

}  // namespace qel
