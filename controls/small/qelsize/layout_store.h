// The control resizer's shared store of layout records and its two passes. A dialog's
// layout is recorded once; every later pass places each control from its record,
// scaled by the ratio of the present client size to the recorded one. One store serves
// every resizer on a thread and lives as long as the thread.
//
// Forms and controls are reached by property name, as the resizer must handle any
// control type: a property that a control lacks reads as nothing and is skipped.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qel {

enum class LayoutProperty { Left, Top, Width, Height, X1, Y1, X2, Y2 };

class ResizableControl {
 public:
  virtual ~ResizableControl() = default;
  virtual std::string name() const = 0;
  // The index within a control array; nothing for a control outside an array.
  virtual std::optional<int32_t> index() const = 0;
  // A line is placed by its end points X1, Y1, X2, Y2.
  virtual bool is_line() const = 0;
  virtual std::optional<double> get(LayoutProperty p) const = 0;
  // False when the control lacks or refuses the property.
  virtual bool set(LayoutProperty p, double value) = 0;
  // Move with the first `count` of left, top, width and height (4, 3 or 2); false when
  // the control has no such move or refuses it.
  virtual bool move(int count, double left, double top, double width, double height) = 0;
  // Lets a list box take any height; a control without the property ignores it.
  virtual void clear_integral_height() = 0;
};

class ResizableForm {
 public:
  virtual ~ResizableForm() = default;
  virtual std::string name() const = 0;
  virtual double top() const = 0;
  virtual double left() const = 0;
  virtual double height() const = 0;
  virtual double width() const = 0;
  virtual double scale_height() const = 0;
  virtual double scale_width() const = 0;
  virtual bool is_mdi_child() const { return false; }
  virtual int32_t border_style() const { return 2; }
  // Every control of the form, containers' contents included, in collection order.
  virtual std::vector<ResizableControl*> controls() = 0;
};

struct LayoutRecord {
  std::string Name;
  int32_t Index = 0;
  std::string FormName;
  int32_t Top = 0;
  int32_t Left = 0;
  int32_t Height = 0;
  int32_t Width = 0;
  int32_t ScaleHeight = 0;
  int32_t ScaleWidth = 0;
};

struct LayoutStore {
  std::vector<LayoutRecord> forms;
  int32_t formCount = 0;
  std::vector<LayoutRecord> controls;
  int32_t controlCount = 0;
  bool resizeBusy = false;
};

// The calling thread's store.
LayoutStore& layout_store();

// A form whose top is at or beyond this is off screen and left alone.
inline constexpr double kOffScreenTop = 30000;

int32_t FindFormRecord(const ResizableForm& form);
int32_t RecordForm(int32_t index, ResizableForm& form);
int32_t FindControlRecord(const ResizableControl& control, const std::string& form_name);
int32_t RecordControl(int32_t index, ResizableControl& control, const std::string& form_name);

struct ResizeRatios {
  float px = 100;
  float py = 100;
};
// Whole percentages of the present client size against the recorded one; nothing when
// a recorded size is 0, which leaves the ratio undefined.
std::optional<ResizeRatios> ComputeResizeRatios(ResizableForm& form);

void ResizeControl(ResizableControl& control, const std::string& form_name,
                   const ResizeRatios& ratios);
// The passes behind ResizeControls and ResetControls.
void ResizeFormControls(ResizableForm& form);
void ResetFormControls(ResizableForm& form);

}  // namespace qel
