// A grid viewer that records what its cursor modes hand on to the zoom, pan and line steps,
// the popup menu and the re-rendering, and the events it raises to its host.
#pragma once

#include "qelgrid/viewer/grid_viewer.h"

#include <QObject>

#include <string>
#include <utility>
#include <vector>

namespace qelgrid::testing {

class RecordingCursorViewer : public viewer::GridViewer {
 public:
  struct Event {
    int event, button;
    double zoom, x, y;
    float z;
  };

  RecordingCursorViewer() {
    QObject::connect(this, &GridViewer::ViewerEventActionD,
                     [this](qel::chart::enumViewerEvent e, qint16 b, double zoom, double x,
                            double y, float z, double, double, double, double) {
                       events.push_back({static_cast<int>(e), b, zoom, x, y, z});
                     });
    QObject::connect(this, &GridViewer::PointSelected,
                     [this](qint32& item, qint32& index) { picked.emplace_back(item, index); });
  }

  qint32 LoadGrid(bool& doReload) override {
    loads.push_back(doReload);
    return 0;
  }

  std::vector<std::string> steps;
  std::vector<bool> loads;
  int menus_shown = 0;
  std::vector<Event> events;
  std::vector<std::pair<qint32, qint32>> picked;

 protected:
  void start_drag(int32_t mode, int32_t button, int32_t x, int32_t y) override {
    note("start_drag", {mode, button, x, y});
  }
  void overview_pan_start(bool from_mouse, int32_t button, int32_t x, int32_t y) override {
    note("overview_pan_start", {from_mouse ? 1 : 0, button, x, y});
  }
  void drag_move(int32_t button, int32_t x, int32_t y) override {
    note("drag_move", {button, x, y});
  }
  void overview_rectangle_move(int32_t x, int32_t y) override {
    note("overview_rectangle_move", {x, y});
  }
  void zoom_end(int32_t x, int32_t y) override { note("zoom_end", {x, y}); }
  void pan_end(int32_t x, int32_t y) override { note("pan_end", {x, y}); }
  void overview_pan_end(int32_t x, int32_t y) override { note("overview_pan_end", {x, y}); }
  void line_mouse_down(int32_t x, int32_t y) override { note("line_mouse_down", {x, y}); }
  void line_mouse_move(int32_t button, int32_t x, int32_t y) override {
    note("line_mouse_move", {button, x, y});
  }
  void profile_mouse_up(int32_t x, int32_t y) override { note("profile_mouse_up", {x, y}); }
  void show_popup_menu() override { ++menus_shown; }

 private:
  void note(const char* name, std::vector<int32_t> values) {
    std::string s = name;
    for (int32_t v : values) s += " " + std::to_string(v);
    steps.push_back(s);
  }
};

}  // namespace qelgrid::testing
