// The filter table and its records agree with the catalogue of filter codes: each record
// carries its line's code, codes are unique, every code keeps its name and parameters,
// and a code no filter has gets the statuses it always got at every entry point.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "transforms/combined_pass.h"
#include "transforms/design/convolution_design.h"
#include "transforms/design/filter_parameters.h"
#include "transforms/design/filter_setup.h"
#include "transforms/design/operator_application.h"
#include "transforms/fft/disk_fft_transform.h"
#include "transforms/filters/filter_record.h"
#include "transforms/transform_driver.h"

namespace {

using namespace qel::transforms;

TEST(FilterTable, EveryRecordCarriesTheCodeOfItsLine) {
  const auto records = filter_records();
  const auto codes = filter_record_codes();
  ASSERT_EQ(records.size(), codes.size());
  std::set<int32_t> seen_codes;
  std::set<std::string> seen_names;
  for (size_t i = 0; i < records.size(); ++i) {
    const FilterRecord& f = *records[i];
    SCOPED_TRACE(f.code);
    EXPECT_EQ(f.code, codes[i]);
    EXPECT_TRUE(seen_codes.insert(f.code).second);
    if (!f.name.empty()) {
      EXPECT_TRUE(seen_names.insert(std::string(f.name)).second);
    }
    EXPECT_FALSE(f.title.empty());
    EXPECT_EQ(find_filter(f.code), &f);
  }
  for (int32_t unknown : {0, 99, 113, 150, 200, 213, 311, 315, -101})
    EXPECT_EQ(find_filter(unknown), nullptr) << unknown;
}

// The catalogue of filter codes: the name the set-up gives, the parameters each code
// reads, and whether the driver's set-up takes it.
TEST(FilterTable, CatalogueCodesNamesAndParameters) {
  struct Entry {
    int32_t code;
    const char* name;  // "" where the set-up keeps the previous name or the caller sets it
    size_t parameters;
    bool set_up;
  };
  const Entry catalogue[] = {
      {100, "Smoothing", 3, true},
      {101, "Continuation", 1, true},
      {102, "VG", 2, true},
      {103, "MLE", 2, true},
      {104, "GLE", 2, true},
      {105, "Reste", 2, true},
      {106, "AS", 3, true},
      {107, "ED", 7, true},
      {108, "LogSpectralSlope", 2, true},
      {109, "TiltMap", 5, true},
      {110, "Magnitude_HG", 1, true},
      {111, "VI", 4, true},
      {112, "HoleFill", 1, true},
      {114, "MLC", 5, true},
      {115, "SF", 4, true},
      {116, "Tensor", 2, true},
      {201, "RTP", 6, true},
      {202, "RTE", 5, true},
      {203, "MagPseudoGrav", 5, true},
      {204, "HG", 4, true},
      {205, "", 6, true},
      {206, "DxDz", 4, true},
      {207, "DyDz", 4, true},
      {208, "DxDy", 4, true},
      {209, "DxVI", 4, true},
      {210, "DzVI", 4, true},
      {211, "PhaseFlip", 2, true},
      {212, "VRMI", 6, true},
      {217, "AppSusc", 9, true},
      {312, "", 0, false},
      {313, "", 0, false},
      {314, "", 0, false},
  };
  EXPECT_EQ(filter_records().size(), std::size(catalogue));
  for (const Entry& e : catalogue) {
    SCOPED_TRACE(e.code);
    const FilterRecord* f = find_filter(e.code);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->name, e.name);
    EXPECT_EQ(f->parameters.size(), e.parameters);
    EXPECT_EQ(f->describe != nullptr, e.set_up);
    // A parameter arrives in one slot only.
    std::set<FilterSlot> slots;
    for (const FilterParameter& p : f->parameters) {
      EXPECT_TRUE(slots.insert(p.slot).second) << p.meaning;
      EXPECT_FALSE(p.meaning.empty());
    }
  }
}

// What a record claims, it can do: the entry points its routes call are there.
TEST(FilterTable, RecordsAreCompleteForWhatTheyClaim) {
  for (const FilterRecord* f : filter_records()) {
    SCOPED_TRACE(f->code);
    if (f->single_operator || f->zero_sum) {
      EXPECT_NE(f->apply, nullptr);
    }
    if (f->convolution_gradients || f->combined != nullptr) {
      EXPECT_NE(f->combine, nullptr);
    }
    if (f->apply_on_disk != nullptr) {
      EXPECT_NE(f->on_disk, nullptr);
    }
    if (f->in_memory_only) {
      EXPECT_TRUE(f->in_memory);
    }
    // An even operator is the factor `apply` multiplies by, the same at (+-u, +-v).
    if (f->even_response != nullptr) {
      ASSERT_NE(f->apply, nullptr);
      filter_parameters().RPARAM[0] = 2.5f;
      for (const auto& [u, v] : {std::pair{0.0, 0.0}, std::pair{0.125, -0.3125},
                                 std::pair{-0.5, 0.0625}, std::pair{0.2578125, 0.5}}) {
        const float r = static_cast<float>(f->even_response(u, v));
        for (const double su : {1.0, -1.0})
          for (const double sv : {1.0, -1.0}) {
            EXPECT_EQ(static_cast<float>(f->even_response(su * u, sv * v)), r) << u << "," << v;
            float c[2] = {0.75f, -1.25f};
            f->apply(su * u, sv * v, 0.0f, c);
            EXPECT_EQ(c[0], 0.75f * r);
            EXPECT_EQ(c[1], -1.25f * r);
          }
      }
    }
    // The symmetric design takes the real operators, the general one the complex ones.
    if (f->code >= FIRST_COMPLEX_FILTER_CODE) {
      EXPECT_EQ(f->symmetric, nullptr);
      EXPECT_EQ(f->kernel, nullptr);
    }
    // The set-up stores lengths in cells only in its real slots.
    for (const FilterParameter& p : f->parameters) {
      if (p.unit == FilterUnit::Cells) {
        EXPECT_NE(p.slot, FilterSlot::WINDOW_WIDTH);
        EXPECT_NE(p.slot, FilterSlot::IPARAM1);
        EXPECT_NE(p.slot, FilterSlot::IPARAM2);
        EXPECT_NE(p.slot, FilterSlot::IPARAM3);
      }
    }
  }
}

// The routes through the driver each code had before the table: (code, disk, in memory)
// with no options, and the option that changes them.
TEST(FilterTable, RoutesThroughTheDriverByMode) {
  const std::array<int32_t, 3> none{};
  const std::array<float, 8> no_reals{};
  const std::set<int32_t> on_disk = {100, 101, 102, 103, 104, 105, 106, 108, 111, 112, 115, 116,
                                     201, 202, 203, 204, 206, 207, 208, 209, 210, 211, 217};
  const std::set<int32_t> in_memory = {100, 101, 102, 103, 104, 105, 106, 107, 108, 109,
                                       110, 111, 112, 114, 115, 116, 201, 202, 203, 204,
                                       205, 206, 207, 208, 209, 210, 211, 212, 217};
  for (int32_t code = 90; code <= 320; ++code) {
    SCOPED_TRACE(code);
    EXPECT_EQ(filter_runs_in_mode(code, -1, none, no_reals), on_disk.count(code) == 1);
    EXPECT_EQ(filter_runs_in_mode(code, 1, none, no_reals), in_memory.count(code) == 1);
    EXPECT_TRUE(filter_runs_in_mode(code, 0, none, no_reals));
    EXPECT_EQ(filter_runs_in_mode(code, 2, none, no_reals), code == 108 || code == 112);
  }
  // Options that combine two passes or work by panels have no way on disk.
  EXPECT_FALSE(filter_runs_in_mode(106, -1, {0, 1, 0}, no_reals));
  EXPECT_FALSE(filter_runs_in_mode(111, -1, {0, 1, 0}, no_reals));
  EXPECT_FALSE(filter_runs_in_mode(201, -1, {0, 0, 1}, no_reals));
  EXPECT_TRUE(combined_code(111, {0, 1, 0}, no_reals));
  EXPECT_FALSE(combined_code(111, none, no_reals));
  EXPECT_TRUE(combined_code(212, none, no_reals));
  EXPECT_FALSE(combined_code(212, {0, 0, 1}, no_reals));
  EXPECT_TRUE(variable_direction_code(201, {0, 0, 1}, no_reals));
  EXPECT_TRUE(variable_direction_code(212, none, {0, 0, 0, 0, 0, 1.0f}));
  EXPECT_FALSE(variable_direction_code(202, {0, 0, 1}, {0, 0, 0, 0, 0, 1.0f}));
}

// A code no filter has: the set-up refuses it outside its open range and describes the
// field only inside it; FFTRSP leaves the coefficients as they are; the designs refuse it.
TEST(FilterTable, UnknownCodesKeepTheirStatuses) {
  struct Case {
    int32_t code;
    int32_t setup_status;
    int32_t symmetric_status;
    int32_t general_status;
  } cases[] = {
      {99, kFilterCodeInvalid, kDesignCodeOutOfRange, kDesignCodeNotSampled},
      {113, 0, kDesignNoConvolutionForm, kDesignCodeNotSampled},
      {150, 0, kDesignNoConvolutionForm, kDesignCodeNotSampled},
      {200, 0, kDesignCodeOutOfRange, kDesignCodeNotSampled},
      {213, kFilterCodeInvalid, kDesignCodeOutOfRange, kDesignCodeNotSampled},
      {312, kFilterCodeInvalid, kDesignCodeOutOfRange, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    reset_filter_parameters();
    int32_t status = 0;
    SET_FILTER_PARAMETERS(c.code, 1, 0, 1, 0.0f, 0.0f, 0.0f, {}, {}, 1.0, 1.0, status);
    EXPECT_EQ(status, c.setup_status);
    EXPECT_EQ(filter_parameters().CODE, c.code);

    std::vector<float> r(9);
    EXPECT_EQ(SAMPLE_SYMMETRIC_RESPONSE(3, 3, r.data()), c.symmetric_status);
    std::vector<float> re(9), im(9);
    EXPECT_EQ(SAMPLE_GENERAL_RESPONSE(3, 3, re.data(), im.data()), c.general_status);
  }

  // Without an operator FFTRSP changes nothing; it only divides when asked.
  reset_filter_parameters();
  std::vector<float> f = {1.0f, 2.0f, 3.0f, -4.0f, 5.0f, 0.5f, -6.0f, 7.0f};
  const std::vector<float> before = f;
  FFTRSP(0, 2, 2, 2, 113, f.data());
  EXPECT_EQ(f, before);
  EXPECT_FALSE(disk_operator_code(113, {}, {}));
}

}  // namespace
