// The output window's survey tree where nothing looks at it: every node added is node 1
// and the tree never holds any.
#pragma once

#include "export/window/output_window.h"

#include <cstdint>
#include <string>

namespace orvex::output::testing {

struct UnshownOutputTree : OutputSurveyTree {
  void Clear() override {}
  int AddNode(int, int, const std::string&, const std::string&) override { return 1; }
  int GetKeyNode(const std::string&) const override { return 1; }
  int NodeChildren(int) const override { return 0; }
  void setNodeChecked(int, bool) override {}
  void EnsureVisible(int) override {}
  int32_t NodeCount() const override { return 0; }
};

}  // namespace orvex::output::testing
