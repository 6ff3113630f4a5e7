// The shared layout store over fake forms and controls: recording, percentages, scaled
// places, parked controls and lines, off-screen forms, re-entered passes, record keys,
// and the busy flag after a pass that cannot compute its ratios.
#include "qelsize/layout_store.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <thread>

namespace qel {
namespace {

struct Moves {
  int count = 0;
};

class FakeControl : public ResizableControl {
 public:
  FakeControl(std::string name, double left, double top, double width, double height,
              std::optional<int32_t> index = std::nullopt)
      : name_(std::move(name)), index_(index) {
    values_[LayoutProperty::Left] = left;
    values_[LayoutProperty::Top] = top;
    values_[LayoutProperty::Width] = width;
    values_[LayoutProperty::Height] = height;
  }
  static std::unique_ptr<FakeControl> line(std::string name, double x1, double y1, double x2,
                                           double y2) {
    auto c = std::make_unique<FakeControl>(std::move(name), 0, 0, 0, 0);
    c->values_.clear();
    c->line_ = true;
    c->values_[LayoutProperty::X1] = x1;
    c->values_[LayoutProperty::Y1] = y1;
    c->values_[LayoutProperty::X2] = x2;
    c->values_[LayoutProperty::Y2] = y2;
    return c;
  }

  std::string name() const override { return name_; }
  std::optional<int32_t> index() const override { return index_; }
  bool is_line() const override { return line_; }
  std::optional<double> get(LayoutProperty p) const override {
    auto it = values_.find(p);
    if (it == values_.end()) return std::nullopt;
    return it->second;
  }
  bool set(LayoutProperty p, double v) override {
    if (!values_.count(p)) return false;
    values_[p] = v;
    return true;
  }
  bool move(int count, double l, double t, double w, double h) override {
    ++moves;
    if (on_move) on_move();
    if (refuse_full_move && count == 4) return false;
    values_[LayoutProperty::Left] = l;
    values_[LayoutProperty::Top] = t;
    if (count >= 3) values_[LayoutProperty::Width] = w;
    if (count >= 4) values_[LayoutProperty::Height] = h;
    return true;
  }
  void clear_integral_height() override {}

  double at(LayoutProperty p) const { return values_.at(p); }
  int moves = 0;
  bool refuse_full_move = false;
  std::function<void()> on_move;

 private:
  std::string name_;
  std::optional<int32_t> index_;
  bool line_ = false;
  std::map<LayoutProperty, double> values_;
};

class FakeForm : public ResizableForm {
 public:
  explicit FakeForm(std::string name, double scale_width = 7500, double scale_height = 6000)
      : name_(std::move(name)), sw(scale_width), sh(scale_height) {}
  std::string name() const override { return name_; }
  double top() const override { return top_value; }
  double left() const override { return 0; }
  double height() const override { return sh + 400; }
  double width() const override { return sw + 100; }
  double scale_height() const override { return sh; }
  double scale_width() const override { return sw; }
  std::vector<ResizableControl*> controls() override {
    std::vector<ResizableControl*> out;
    for (auto& c : items) out.push_back(c.get());
    return out;
  }
  FakeControl& add(std::unique_ptr<FakeControl> c) {
    items.push_back(std::move(c));
    return *items.back();
  }

  std::string name_;
  double sw, sh;
  double top_value = 1000;
  std::vector<std::unique_ptr<FakeControl>> items;
};

class LayoutStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { layout_store() = LayoutStore{}; }
  void TearDown() override { layout_store() = LayoutStore{}; }
};

using P = LayoutProperty;

TEST_F(LayoutStoreTest, FirstPassRecordsAndMovesNothing) {
  for (bool reset : {false, true}) {
    layout_store() = LayoutStore{};
    FakeForm form("Form_output");
    auto& c = form.add(std::make_unique<FakeControl>("Text_a", 1234, 500, 2000, 300));
    reset ? ResetFormControls(form) : ResizeFormControls(form);
    EXPECT_EQ(c.moves, 0);
    EXPECT_EQ(layout_store().formCount, 1);
    EXPECT_EQ(layout_store().controlCount, 1);
    EXPECT_FALSE(layout_store().resizeBusy);
  }
}

TEST_F(LayoutStoreTest, WholePercentagesScaleEveryControl) {
  struct Case {
    double width, height;
    double left, top, w, h;
    int moves;
  };
  const Case cases[] = {
      {9000, 6000, 1480, 500, 2400, 300, 1},  // px 120, py 100
      {7560, 6000, 1234, 500, 2000, 300, 0},  // px 100 (truncated): nothing moves
      {8000, 6000, 1308, 500, 2120, 300, 1},  // px 106: 130804 div 100, 212000 div 100
      {7500, 6420, 1234, 535, 2000, 321, 1},  // only py 107: x returns to its record
  };
  for (const auto& k : cases) {
    layout_store() = LayoutStore{};
    FakeForm form("Form_output");
    auto& c = form.add(std::make_unique<FakeControl>("Text_a", 1234, 500, 2000, 300));
    ResetFormControls(form);
    form.sw = k.width;
    form.sh = k.height;
    ResizeFormControls(form);
    EXPECT_EQ(c.moves, k.moves * 3) << k.width << "x" << k.height;
    EXPECT_EQ(c.at(P::Left), k.left);
    EXPECT_EQ(c.at(P::Top), k.top);
    EXPECT_EQ(c.at(P::Width), k.w);
    EXPECT_EQ(c.at(P::Height), k.h);
  }
}

TEST_F(LayoutStoreTest, NegativePlacesScaleTowardZero) {
  FakeForm form("Form_output");
  auto& c = form.add(std::make_unique<FakeControl>("Text_a", 0, -150, 100, 100));
  ResetFormControls(form);
  form.sh = 6420;  // py 107
  ResizeFormControls(form);
  EXPECT_EQ(c.at(P::Top), -160);  // nearest(-16050) div 100
}

TEST_F(LayoutStoreTest, ParkedControlsStayParked) {
  FakeForm form("Form_output");
  auto& parked = form.add(std::make_unique<FakeControl>("Frame_hidden", -74000, 0, 2000, 100));
  auto& line = form.add(FakeControl::line("Line1", -6000, 10, -5000, 20));
  ResetFormControls(form);
  EXPECT_EQ(layout_store().controls[0].Left, 1000);
  EXPECT_EQ(layout_store().controls[1].Left, -6000);  // exactly -6000 is not parked
  form.sw = 9000;                                     // px 120
  ResizeFormControls(form);
  EXPECT_EQ(parked.at(P::Left), -73800);
  // The line is treated as parked: 120% of -6000 and -5000, less 75000.
  EXPECT_EQ(line.at(P::X1), -7200 - 75000);
  EXPECT_EQ(line.at(P::X2), -6000 - 75000);
  EXPECT_EQ(line.at(P::Y1), 10);
}

TEST_F(LayoutStoreTest, RefusedMovesStillPlaceTheControl) {
  FakeForm form("Form_output");
  auto& c = form.add(std::make_unique<FakeControl>("Combo_a", 1000, 1000, 1000, 300));
  c.refuse_full_move = true;
  ResetFormControls(form);
  form.sw = 9000;
  form.sh = 7200;
  ResizeFormControls(form);
  EXPECT_EQ(c.at(P::Left), 1200);
  EXPECT_EQ(c.at(P::Width), 1200);
  EXPECT_EQ(c.at(P::Height), 300);  // the height came only with the refused move
}

TEST_F(LayoutStoreTest, OffScreenFormsAreLeftAlone) {
  FakeForm form("Form_output");
  form.top_value = 30000;
  form.add(std::make_unique<FakeControl>("Text_a", 0, 0, 10, 10));
  ResetFormControls(form);
  ResizeFormControls(form);
  EXPECT_EQ(layout_store().formCount, 0);
  EXPECT_EQ(layout_store().controlCount, 0);
}

TEST_F(LayoutStoreTest, APassRaisedFromInsideAPassDoesNothing) {
  FakeForm form("Form_output");
  auto& a = form.add(std::make_unique<FakeControl>("Text_a", 100, 100, 100, 100));
  ResetFormControls(form);
  int inner_calls = 0;
  a.on_move = [&] {
    ++inner_calls;
    ResizeFormControls(form);
  };
  form.sw = 9000;
  ResizeFormControls(form);
  EXPECT_EQ(inner_calls, 3);
  EXPECT_EQ(a.moves, 3);  // the inner passes moved nothing more
  EXPECT_FALSE(layout_store().resizeBusy);
}

TEST_F(LayoutStoreTest, RecordsAreKeyedByFormNameControlNameAndIndex) {
  FakeForm first("Form_output");
  first.add(std::make_unique<FakeControl>("Option", 100, 0, 10, 10, 0));
  first.add(std::make_unique<FakeControl>("Option", 200, 0, 10, 10, 1));
  ResetFormControls(first);
  EXPECT_EQ(layout_store().controlCount, 2);
  // Another form name: its own records, also when its control names are the same.
  FakeForm other("form_output");
  other.add(std::make_unique<FakeControl>("Option", 300, 0, 10, 10, 0));
  ResetFormControls(other);
  EXPECT_EQ(layout_store().formCount, 2);
  EXPECT_EQ(layout_store().controlCount, 3);
  // A second form of the first name meets the first form's records.
  FakeForm again("Form_output");
  auto& b = again.add(std::make_unique<FakeControl>("Option", 999, 0, 10, 10, 1));
  again.sw = 9000;
  ResizeFormControls(again);
  EXPECT_EQ(layout_store().formCount, 2);
  EXPECT_EQ(b.at(P::Left), 240);  // the first form's record of element 1, at 120%
}

TEST_F(LayoutStoreTest, ZeroRecordedClientSizeSkipsThePassAndClearsBusy) {
  FakeForm form("Form_empty", 0, 6000);
  auto& c = form.add(std::make_unique<FakeControl>("Text_a", 100, 100, 100, 100));
  ResizeFormControls(form);
  form.sw = 9000;
  ResizeFormControls(form);
  EXPECT_EQ(c.moves, 0);
  EXPECT_FALSE(layout_store().resizeBusy);
  // Later passes on other forms still work.
  FakeForm next("Form_next");
  auto& d = next.add(std::make_unique<FakeControl>("Text_a", 100, 100, 100, 100));
  ResetFormControls(next);
  next.sw = 9000;
  ResizeFormControls(next);
  EXPECT_EQ(d.at(P::Left), 120);
}

TEST_F(LayoutStoreTest, ThrowingControlLeavesTheStoreUsable) {
  FakeForm form("Form_output");
  auto& c = form.add(std::make_unique<FakeControl>("Text_a", 100, 100, 100, 100));
  ResetFormControls(form);
  c.on_move = [] { throw std::runtime_error("refused"); };
  form.sw = 9000;
  EXPECT_THROW(ResizeFormControls(form), std::runtime_error);
  EXPECT_FALSE(layout_store().resizeBusy);
}

TEST_F(LayoutStoreTest, EachThreadHasItsOwnStore) {
  FakeForm form("Form_output");
  ResetFormControls(form);
  int32_t other_count = -1;
  std::thread([&] { other_count = layout_store().formCount; }).join();
  EXPECT_EQ(layout_store().formCount, 1);
  EXPECT_EQ(other_count, 0);
}

}  // namespace
}  // namespace qel
