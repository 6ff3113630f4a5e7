// The filter table and its records: each record carries its line's code, codes are
// unique, a record's kind agrees with the band of its code and reaches its design, the
// codes callers store keep their names, parameters and routes, and a code no filter has
// gets the statuses it always got at every entry point. Checked over the table, so a
// sound new record passes and a wrong one fails naming itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "../support/free_filter_codes.h"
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

// How a failing check names the record.
std::string filter_label(const FilterRecord& f) {
  return std::string(f.title) + " (code " + std::to_string(f.code) + ")";
}

TEST(FilterTable, EveryRecordCarriesTheCodeOfItsLine) {
  const auto records = filter_records();
  const auto codes = filter_record_codes();
  ASSERT_EQ(records.size(), codes.size());
  std::set<int32_t> seen_codes;
  std::set<std::string> seen_names;
  for (size_t i = 0; i < records.size(); ++i) {
    const FilterRecord& f = *records[i];
    SCOPED_TRACE(filter_label(f));
    EXPECT_EQ(f.code, codes[i]) << "the record carries another code than its table line";
    EXPECT_TRUE(seen_codes.insert(f.code).second) << "a second record with this code";
    if (!f.name.empty()) {
      EXPECT_TRUE(seen_names.insert(std::string(f.name)).second)
          << "a second record named " << f.name;
    }
    EXPECT_FALSE(f.title.empty());
    EXPECT_EQ(find_filter(f.code), &f);
    // A parameter arrives in one slot only.
    std::set<FilterSlot> slots;
    for (const FilterParameter& p : f.parameters) {
      EXPECT_TRUE(slots.insert(p.slot).second) << p.meaning;
      EXPECT_FALSE(p.meaning.empty());
    }
  }
  // Every other code finds none.
  for (int32_t code = -320; code <= 1000; ++code)
    if (seen_codes.count(code) == 0) {
      EXPECT_EQ(find_filter(code), nullptr) << code;
    }
}

// The codes callers store, each with the name the set-up gives it, the number of
// parameters it reads and whether the driver's set-up takes it. A subset of the table:
// a new filter adds its own code and leaves these as they are.
TEST(FilterTable, StoredCodesKeepTheirNamesAndParameters) {
  struct StoredFilter {
    int32_t code;
    const char* name;  // "" where the set-up keeps the previous name or the caller sets it
    size_t parameters;
    bool set_up;
  };
  const StoredFilter stored[] = {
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
  for (const StoredFilter& e : stored) {
    SCOPED_TRACE(e.code);
    const FilterRecord* f = find_filter(e.code);
    ASSERT_NE(f, nullptr) << "a stored code lost its filter";
    EXPECT_EQ(f->name, e.name);
    EXPECT_EQ(f->parameters.size(), e.parameters);
    EXPECT_EQ(f->describe != nullptr, e.set_up);
  }
}

// The band of a code decides the design for codes without a record, so a record's kind
// must be its band's; and each record reaches the design of its kind.
TEST(FilterTable, EveryRecordsKindAgreesWithTheBandOfItsCode) {
  for (const FilterRecord* f : filter_records()) {
    SCOPED_TRACE(filter_label(*f));
    EXPECT_GE(f->code, FIRST_FILTER_CODE) << "below the first filter code";
    EXPECT_NE(f->code, FIELD_DIRECTIONS_ONLY_CODE) << "the set-up keeps this code for the "
                                                      "field directions";
    EXPECT_EQ(f->is_complex, complex_band_code(f->code))
        << (f->is_complex ? "a complex filter takes a code from "
                          : "a real filter takes a code below ")
        << FIRST_COMPLEX_FILTER_CODE;
    EXPECT_EQ(complex_filter_code(f->code), f->is_complex);

    reset_filter_parameters();
    filter_parameters().CODE = f->code;
    std::vector<float> r(9), re(9), im(9);
    const int32_t symmetric = SAMPLE_SYMMETRIC_RESPONSE(3, 3, r.data());
    if (f->is_complex) {
      // The symmetric design takes the real operators only.
      EXPECT_EQ(f->symmetric, nullptr);
      EXPECT_EQ(f->kernel, nullptr);
      EXPECT_EQ(symmetric, kDesignCodeOutOfRange);
    } else {
      EXPECT_EQ(symmetric, f->symmetric != nullptr ? 0 : kDesignNoConvolutionForm);
    }
    EXPECT_EQ(SAMPLE_GENERAL_RESPONSE(3, 3, re.data(), im.data()),
              f->general != nullptr ? 0 : kDesignCodeNotSampled);
  }
}

// What a record claims, it can do: the entry points its routes call are there.
TEST(FilterTable, RecordsAreCompleteForWhatTheyClaim) {
  for (const FilterRecord* f : filter_records()) {
    SCOPED_TRACE(filter_label(*f));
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

// The routes through the driver of the stored codes: (code, on disk, in memory) with no
// options, and the options that change them. Every code runs in the convolution mode,
// the codes that run their own way in every mode in mode 2 too; a code without a
// record has no way on disk or in memory.
TEST(FilterTable, RoutesThroughTheDriverByMode) {
  const std::array<int32_t, 3> none{};
  const std::array<float, 8> no_reals{};
  struct StoredRoute {
    int32_t code;
    bool on_disk;
    bool in_memory;
  };
  const StoredRoute stored[] = {
      {100, true, true},  {101, true, true},   {102, true, true},   {103, true, true},
      {104, true, true},  {105, true, true},   {106, true, true},   {107, false, true},
      {108, true, true},  {109, false, true},  {110, false, true},  {111, true, true},
      {112, true, true},  {114, false, true},  {115, true, true},   {116, true, true},
      {201, true, true},  {202, true, true},   {203, true, true},   {204, true, true},
      {205, false, true}, {206, true, true},   {207, true, true},   {208, true, true},
      {209, true, true},  {210, true, true},   {211, true, true},   {212, false, true},
      {217, true, true},  {312, false, false}, {313, false, false}, {314, false, false},
  };
  for (const StoredRoute& s : stored) {
    SCOPED_TRACE(s.code);
    EXPECT_EQ(filter_runs_in_mode(s.code, -1, none, no_reals), s.on_disk);
    EXPECT_EQ(filter_runs_in_mode(s.code, 1, none, no_reals), s.in_memory);
  }
  for (int32_t code = 90; code <= 320; ++code) {
    SCOPED_TRACE(code);
    const FilterRecord* f = find_filter(code);
    if (f == nullptr) {
      EXPECT_FALSE(filter_runs_in_mode(code, -1, none, no_reals));
      EXPECT_FALSE(filter_runs_in_mode(code, 1, none, no_reals));
    }
    EXPECT_TRUE(filter_runs_in_mode(code, 0, none, no_reals));
    EXPECT_EQ(filter_runs_in_mode(code, 2, none, no_reals), f != nullptr && f->every_mode);
  }
  EXPECT_TRUE(filter_runs_in_mode(108, 2, none, no_reals));
  EXPECT_TRUE(filter_runs_in_mode(112, 2, none, no_reals));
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
// field only inside it; FFTRSP leaves the coefficients as they are; the designs refuse it
// by its band. The free codes are looked up, so a new filter taking one moves the check
// to the next free code of its band.
TEST(FilterTable, UnknownCodesKeepTheirStatuses) {
  struct Case {
    std::optional<int32_t> code;
    int32_t setup_status;
    int32_t symmetric_status;
    int32_t general_status;
  } cases[] = {
      {FIRST_FILTER_CODE - 1, kFilterCodeInvalid, kDesignCodeOutOfRange, kDesignCodeNotSampled},
      {free_filter_codes::first_free_code(FIRST_FILTER_CODE, FIRST_COMPLEX_FILTER_CODE - 1), 0,
       kDesignNoConvolutionForm, kDesignCodeNotSampled},
      {FIELD_DIRECTIONS_ONLY_CODE, 0, kDesignCodeOutOfRange, kDesignCodeNotSampled},
      {free_filter_codes::first_free_code(LAST_OPEN_SET_UP_CODE + 1, 1000), kFilterCodeInvalid,
       kDesignCodeOutOfRange, kDesignCodeNotSampled},
      // A record without a set-up, beyond the open range.
      {FILTER_FIELD_X, kFilterCodeInvalid, kDesignCodeOutOfRange, 0},
  };
  for (const Case& c : cases) {
    if (!c.code) continue;  // the band has no free code left
    const int32_t code = *c.code;
    SCOPED_TRACE(code);
    reset_filter_parameters();
    int32_t status = 0;
    SET_FILTER_PARAMETERS(code, 1, 0, 1, 0.0f, 0.0f, 0.0f, {}, {}, 1.0, 1.0, status);
    EXPECT_EQ(status, c.setup_status);
    EXPECT_EQ(filter_parameters().CODE, code);

    std::vector<float> r(9);
    EXPECT_EQ(SAMPLE_SYMMETRIC_RESPONSE(3, 3, r.data()), c.symmetric_status);
    std::vector<float> re(9), im(9);
    EXPECT_EQ(SAMPLE_GENERAL_RESPONSE(3, 3, re.data(), im.data()), c.general_status);
  }

  // Without an operator FFTRSP changes nothing; it only divides when asked.
  const std::optional<int32_t> free_code =
      free_filter_codes::first_free_code(FIRST_FILTER_CODE, FIRST_COMPLEX_FILTER_CODE - 1);
  ASSERT_TRUE(free_code.has_value());
  reset_filter_parameters();
  std::vector<float> f = {1.0f, 2.0f, 3.0f, -4.0f, 5.0f, 0.5f, -6.0f, 7.0f};
  const std::vector<float> before = f;
  FFTRSP(0, 2, 2, 2, *free_code, f.data());
  EXPECT_EQ(f, before);
  EXPECT_FALSE(disk_operator_code(*free_code, {}, {}));
}

}  // namespace
