#include "qelsize/layout_store.h"
#include "base/numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qel {

namespace {

// A control this far left of its container is parked: hidden by a shift of kParkShift.
constexpr double kParkedLeft = -6000;
constexpr int32_t kParkShift = 75000;

// Nearest whole number, halves to the even neighbour, as the original platform rounds.
int64_t nearest(double value) {
  return static_cast<int64_t>(kestrine::base::round_half_even(value));
}
int32_t nearest32(double value) { return static_cast<int32_t>(nearest(value)); }

// The scaled place: nearest(ratio x value) div 100, truncating toward zero.
int32_t scaled(float ratio, int32_t value) {
  return static_cast<int32_t>(nearest(static_cast<double>(ratio) * value) / 100);
}

// Clears the busy flag on every way out of a pass, so that one failure cannot silence
// every later pass on the thread.
class BusyPass {
 public:
  explicit BusyPass(LayoutStore& store) : store_(store) { store_.resizeBusy = true; }
  ~BusyPass() { store_.resizeBusy = false; }
  BusyPass(const BusyPass&) = delete;
  BusyPass& operator=(const BusyPass&) = delete;

 private:
  LayoutStore& store_;
};

void store_if(std::optional<double> value, int32_t& field) {
  if (value) field = nearest32(*value);
}

}  // namespace

LayoutStore& layout_store() {
  thread_local LayoutStore store;
  return store;
}

int32_t FindFormRecord(const ResizableForm& form) {
  const LayoutStore& s = layout_store();
  const std::string name = form.name();
  for (int32_t i = 0; i < s.formCount; ++i)
    if (s.forms[static_cast<size_t>(i)].Name == name) return i;
  return -1;
}

int32_t RecordForm(int32_t index, ResizableForm& form) {
  LayoutStore& s = layout_store();
  const bool is_new = index == s.formCount;
  if (is_new) s.forms.resize(static_cast<size_t>(s.formCount) + 1);
  LayoutRecord& r = s.forms[static_cast<size_t>(index)];
  r.Name = form.name();
  r.Top = nearest32(form.top());
  r.Left = nearest32(form.left());
  r.Height = nearest32(form.height());
  r.Width = nearest32(form.width());
  r.ScaleHeight = nearest32(form.scale_height());
  r.ScaleWidth = nearest32(form.scale_width());
  if (is_new) {
    ++s.formCount;
    const std::string form_name = r.Name;
    for (ResizableControl* c : form.controls())
      if (FindControlRecord(*c, form_name) < 0) RecordControl(s.controlCount, *c, form_name);
  }
  return index;
}

int32_t FindControlRecord(const ResizableControl& control, const std::string& form_name) {
  const LayoutStore& s = layout_store();
  const std::string name = control.name();
  const std::optional<int32_t> index = control.index();
  for (int32_t i = 0; i < s.controlCount; ++i) {
    const LayoutRecord& r = s.controls[static_cast<size_t>(i)];
    if (r.FormName == form_name && r.Name == name && (!index || r.Index == *index)) return i;
  }
  return -1;
}

int32_t RecordControl(int32_t index, ResizableControl& control, const std::string& form_name) {
  LayoutStore& s = layout_store();
  const bool is_new = index == s.controlCount;
  if (is_new) s.controls.resize(static_cast<size_t>(s.controlCount) + 1);
  LayoutRecord& r = s.controls[static_cast<size_t>(index)];
  r.Name = control.name();
  if (auto i = control.index()) r.Index = *i;
  r.FormName = form_name;
  if (control.is_line()) {
    store_if(control.get(LayoutProperty::Y1), r.Top);
    store_if(control.get(LayoutProperty::X1), r.Left);
    store_if(control.get(LayoutProperty::Y2), r.Height);
    store_if(control.get(LayoutProperty::X2), r.Width);
    if (auto x1 = control.get(LayoutProperty::X1); x1 && *x1 < kParkedLeft) {
      r.Left += kParkShift;
      r.Width += kParkShift;
    }
  } else {
    store_if(control.get(LayoutProperty::Top), r.Top);
    store_if(control.get(LayoutProperty::Left), r.Left);
    store_if(control.get(LayoutProperty::Height), r.Height);
    store_if(control.get(LayoutProperty::Width), r.Width);
    if (auto left = control.get(LayoutProperty::Left); left && *left < kParkedLeft)
      r.Left += kParkShift;
  }
  control.clear_integral_height();
  if (is_new) ++s.controlCount;
  return index;
}

std::optional<ResizeRatios> ComputeResizeRatios(ResizableForm& form) {
  int32_t i = FindFormRecord(form);
  if (i < 0) i = RecordForm(layout_store().formCount, form);
  const LayoutRecord& r = layout_store().forms[static_cast<size_t>(i)];
  if (r.ScaleWidth == 0 || r.ScaleHeight == 0) return std::nullopt;
  ResizeRatios ratios;
  ratios.px = static_cast<float>(nearest(form.scale_width() * 100) / r.ScaleWidth);
  ratios.py = static_cast<float>(nearest(form.scale_height() * 100) / r.ScaleHeight);
  return ratios;
}

void ResizeControl(ResizableControl& control, const std::string& form_name,
                   const ResizeRatios& ratios) {
  const int32_t i = FindControlRecord(control, form_name);
  // A control made after the form was recorded has no reference place: it stays put.
  if (i < 0) return;
  const LayoutRecord& r = layout_store().controls[static_cast<size_t>(i)];
  int32_t l = scaled(ratios.px, r.Left);
  const int32_t w = scaled(ratios.px, r.Width);
  const int32_t t = scaled(ratios.py, r.Top);
  const int32_t h = scaled(ratios.py, r.Height);
  if (control.is_line()) {
    const auto x1 = control.get(LayoutProperty::X1);
    const bool parked = !(x1 && *x1 > kParkedLeft);
    control.set(LayoutProperty::X1, parked ? l - kParkShift : l);
    control.set(LayoutProperty::X2, parked ? w - kParkShift : w);
    control.set(LayoutProperty::Y1, t);
    control.set(LayoutProperty::Y2, h);
    return;
  }
  if (auto left = control.get(LayoutProperty::Left); left && *left < kParkedLeft) l -= kParkShift;
  // Each form of the move is tried, so a control that refuses one still takes the rest.
  control.move(4, l, t, w, h);
  control.move(3, l, t, w, 0);
  control.move(2, l, t, 0, 0);
}

void ResizeFormControls(ResizableForm& form) {
  LayoutStore& s = layout_store();
  if (s.resizeBusy) return;
  BusyPass busy(s);
  if (form.top() >= kOffScreenTop) return;
  const bool is_new = FindFormRecord(form) < 0;
  const bool measure =
      form.is_mdi_child() && is_new && (form.border_style() == 2 || form.border_style() == 5);
  int32_t max_x = 0, max_y = 0;
  const std::vector<ResizableControl*> controls = form.controls();
  if (measure) {
    const auto widen = [](int32_t& extent, std::optional<double> value, int32_t margin) {
      if (value) extent = std::max(extent, nearest32(*value) + margin);
    };
    for (ResizableControl* c : controls) {
      auto left = c->get(LayoutProperty::Left), width = c->get(LayoutProperty::Width);
      auto top = c->get(LayoutProperty::Top), height = c->get(LayoutProperty::Height);
      if (left && width) widen(max_x, *left + *width, 100);
      widen(max_x, c->get(LayoutProperty::X1), 100);
      widen(max_x, c->get(LayoutProperty::X2), 100);
      if (top && height) widen(max_y, *top + *height, 300);
      widen(max_y, c->get(LayoutProperty::Y1), 300);
      widen(max_y, c->get(LayoutProperty::Y2), 300);
    }
  }
  const std::optional<ResizeRatios> ratios = ComputeResizeRatios(form);
  // A recorded client size of 0 gives no ratio: the pass is skipped.
  if (!ratios) return;
  if (std::abs(ratios->px - 100) > 0.1f || std::abs(ratios->py - 100) > 0.1f) {
    const std::string form_name = form.name();
    for (ResizableControl* c : controls) ResizeControl(*c, form_name, *ratios);
  }
  if (measure && max_x > 0 && max_y > 0) {
    const float qx = static_cast<float>(form.width() / max_x);
    const float qy = static_cast<float>(form.height() / max_y);
    const std::string form_name = form.name();
    for (int32_t i = 0; i < s.controlCount; ++i) {
      LayoutRecord& r = s.controls[static_cast<size_t>(i)];
      if (r.FormName != form_name) continue;
      r.Left = nearest32(static_cast<double>(r.Left) * qx);
      r.Width = nearest32(static_cast<double>(r.Width) * qx);
      r.Top = nearest32(static_cast<double>(r.Top) * qy);
      r.Height = nearest32(static_cast<double>(r.Height) * qy);
    }
  }
}

void ResetFormControls(ResizableForm& form) {
  LayoutStore& s = layout_store();
  if (s.resizeBusy) return;
  {
    BusyPass busy(s);
    if (form.top() >= kOffScreenTop) return;
    if (const int32_t i = FindFormRecord(form); i >= 0) {
      RecordForm(i, form);
      const std::string form_name = form.name();
      for (ResizableControl* c : form.controls()) {
        const int32_t j = FindControlRecord(*c, form_name);
        RecordControl(j >= 0 ? j : s.controlCount, *c, form_name);
      }
      return;
    }
  }
  // A form not yet recorded is recorded by a resize pass.
  ResizeFormControls(form);
}

}  // namespace qel
