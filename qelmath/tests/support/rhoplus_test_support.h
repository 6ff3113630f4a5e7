// Shared fixture of the Rho+ tests: captures what the routines write on the standard
// output, which is also the report until a run opens its own.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "gridio/text/unit_io.h"
#include "modelling/rhoplus/rhoplus_state.h"

namespace rhoplus_testing {

inline bool has_line(const std::vector<std::string>& lines, const std::string& text) {
  return std::find(lines.begin(), lines.end(), text) != lines.end();
}

class RhoPlusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qel::modelling::set_standard_output([this](std::string_view l) { out_.emplace_back(l); });
  }
  void TearDown() override { qel::modelling::reset_standard_streams(); }
  qel::rhoplus::RhoPlusState& state() { return qel::rhoplus::rhoplus_state(); }
  std::vector<std::string> out_;
};

}  // namespace rhoplus_testing
