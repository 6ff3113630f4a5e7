// The survey-type and data-type codes: the integers the tables and files hold, and how a
// stored integer compares with a type.
#include "db/readings/array_types.h"
#include "db/readings/survey_types.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace orvex::db {
namespace {

// The stored integers and the names the survey database keeps for them.
TEST(SurveyTypes, EveryTypeKeepsItsStoredCodeAndName) {
  struct Case {
    SurveyType type;
    int32_t stored;
    std::string name;
  };
  const Case cases[] = {
      {SurveyType::DipoleDipole, 1, "Dipole-Dipole"},
      {SurveyType::PoleDipole, 2, "Pole-Dipole"},
      {SurveyType::GradientArray, 3, "Gradient Array"},
      {SurveyType::Tem, 4, "TEM"},
      {SurveyType::PolePole, 5, "Pole-Pole"},
      {SurveyType::Mmr, 6, "MMR"},
      {SurveyType::DownholePolePole, 7, "Downhole Pole-Pole"},
      {SurveyType::DipolePole, 8, "Dipole-Pole"},
      {SurveyType::Rip, 9, "RIP"},
      {SurveyType::Csem, 10, "CSEM"},
      {SurveyType::Schlumberger, 11, "SCHL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(code(c.type), c.stored);
    EXPECT_EQ(as_survey_type(c.stored), c.type);
    EXPECT_TRUE(c.stored == c.type);
    EXPECT_EQ(array_type_name(code(c.type)), c.name);
    EXPECT_EQ(array_type_code(c.name), c.stored);
  }
  EXPECT_EQ(code(DataType::TimeDomain), 1);
  EXPECT_EQ(code(DataType::FrequencyDomain), 2);
  EXPECT_EQ(as_data_type(2), DataType::FrequencyDomain);
}

// "As defined in the file" (0), "none chosen" (-1) and codes of a newer program pass
// through unchanged and name no type.
TEST(SurveyTypes, StoredCodesThatNameNoTypeStayAsTheyAre) {
  for (const int32_t stored : {0, -1, 12, -99999, INT32_MAX}) {
    SCOPED_TRACE(stored);
    EXPECT_EQ(code(as_survey_type(stored)), stored);
    EXPECT_EQ(code(as_data_type(stored)), stored);
    for (int32_t known = 1; known <= 11; ++known) EXPECT_FALSE(stored == as_survey_type(known));
    EXPECT_TRUE(stored != DataType::TimeDomain);
    EXPECT_TRUE(stored != DataType::FrequencyDomain);
  }
  // Time domain is not "anything but frequency domain".
  EXPECT_FALSE(int32_t{3} == DataType::FrequencyDomain);
  EXPECT_FALSE(int32_t{3} == DataType::TimeDomain);
}

// Only a stored integer compares with a type: a float column, a count of another width or
// the other enumeration must be converted on purpose.
template <typename T, typename U>
concept Comparable = requires(T t, U u) {
  t == u;
};
static_assert(Comparable<int32_t, SurveyType>);
static_assert(Comparable<SurveyType, int32_t>);
static_assert(Comparable<int32_t, DataType>);
static_assert(!Comparable<double, SurveyType>);
static_assert(!Comparable<float, DataType>);
static_assert(!Comparable<int16_t, SurveyType>);
static_assert(!Comparable<int64_t, SurveyType>);
static_assert(!Comparable<SurveyType, DataType>);

}  // namespace
}  // namespace orvex::db
