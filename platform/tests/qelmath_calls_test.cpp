// The binding table against the library as built: every routine resolves by name, and
// calls through the table and the adapters give the library's answers.
#include "qelmath_calls/colour_palette.h"
#include "qelmath_calls/qelmath_args.h"
#include "qelmath_calls/qelmath_calls.h"

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

using namespace kestrine::qelmath;

namespace {

// The built library, loaded by its absolute path for one test.
class QelmathCallsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = ::dlopen(QELMATH_SO_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module_, nullptr) << ::dlerror();
  }
  void TearDown() override {
    unbind_qelmath_calls();
    if (module_) ::dlclose(module_);
  }
  void* module_ = nullptr;
};

TEST_F(QelmathCallsTest, EveryMemberResolvesInTheBuiltLibrary) {
  QelmathCalls calls;
  EXPECT_EQ(resolve_calls(module_, calls), std::vector<std::string>{});
#define EXPECT_RESOLVED(name) EXPECT_NE(calls.name, nullptr) << #name;
  QELMATH_ROUTINES(EXPECT_RESOLVED)
#undef EXPECT_RESOLVED
}

TEST_F(QelmathCallsTest, TheProgramTableCallsTheLoadedLibrary) {
  EXPECT_EQ(qelmath_calls().QEL_DLL_VERSION, nullptr);
  ASSERT_TRUE(bind_qelmath_calls(module_));
  EXPECT_EQ(bound_qelmath_module(), module_);
  const QelmathCalls& q = qelmath_calls();

  int32_t id = 0, major = 0, minor = 0;
  q.QEL_DLL_VERSION(&id, &major, &minor);
  EXPECT_EQ(id, 32);
  EXPECT_EQ(major, 5);
  EXPECT_EQ(minor, 8);

  // WGS 84 (ellipsoid 20), transverse Mercator: the constants come back 1-based.
  int32_t ellipsoid = 20;
  const int32_t projection = 1, hemisphere = 2;
  const double meridian = 147, latitude = 0, parallel = -999, easting = 500000, northing = 10000000,
               scale = 0.9996, width = 6;
  OneBasedArray<double> constants(20);
  q.CRDPRM(&ellipsoid, &projection, &hemisphere, &meridian, &latitude, &parallel, &parallel,
           &easting, &northing, &scale, &width, constants.data());
  EXPECT_EQ(constants(1), 1);
  EXPECT_EQ(constants(2), 2);
  EXPECT_EQ(constants(8), 6378137);
  EXPECT_NEAR(constants(13), 1 / 298.257223563, 1e-15);
  EXPECT_EQ(constants(14), 0.9996);

  unbind_qelmath_calls();
  EXPECT_EQ(qelmath_calls().CRDPRM, nullptr);
  EXPECT_EQ(bound_qelmath_module(), nullptr);
}

TEST_F(QelmathCallsTest, TextsGoInWithTheirLengthAndComeBackTrimmed) {
  QelmathCalls calls;
  resolve_calls(module_, calls);
  const std::string value = "12345";
  const int32_t number = 12345;
  TextBuffer out(12);
  EXPECT_EQ(calls.FORMAT_INTEGER_TEXT(&number, out.data(), out.length()), 5);
  EXPECT_EQ(out.value(), "12345");

  // A text passed with its length: the library sees exactly these characters.
  const std::string line = "  grid.grd   ";
  const TextArg arg = text_arg(line);
  EXPECT_EQ(arg.length, 13);
  int32_t tail = 0;
  calls.FTAIL(arg.data, arg.length, &tail);
  EXPECT_EQ(tail, 10);
  EXPECT_EQ(text_arg(value).data, value.data());
}

TEST_F(QelmathCallsTest, AModuleWithoutTheRoutinesLeavesThemNull) {
  QelmathCalls calls;
  const std::vector<std::string> missing = resolve_calls(nullptr, calls);
  EXPECT_FALSE(missing.empty());
  EXPECT_EQ(missing.front(), "QEL_DLL_VERSION");
  EXPECT_EQ(calls.CRDPRM, nullptr);
  EXPECT_FALSE(bind_qelmath_calls(nullptr));
  EXPECT_EQ(qelmath_calls().GRDRDH, nullptr);
}

TEST(QelmathArgs, PaddedTextsEndAtTheFirstNulAndLoseTrailingBlanks) {
  struct Case {
    std::string padded, value;
  };
  for (const Case& c :
       {Case{"abc   ", "abc"}, Case{"  abc ", "  abc"}, Case{std::string("ab\0cd  ", 7), "ab"},
        Case{"      ", ""}, Case{"", ""}, Case{"a\tb\t ", "a\tb\t"}}) {
    EXPECT_EQ(text_value(c.padded), c.value) << '"' << c.padded << '"';
  }
  TextBuffer blank(4);
  EXPECT_EQ(std::string(blank.data(), 4), "    ");
  EXPECT_EQ(TextBuffer(-3).length(), 0);
}

TEST(QelmathArgs, ArraysAreNumberedFromOneAndTablesStoredByColumn) {
  OneBasedArray<int32_t> a(3, 7);
  a(1) = 1;
  a(3) = 3;
  EXPECT_EQ(a.values(), (std::vector<int32_t>{1, 7, 3}));
  EXPECT_THROW(a(0), std::out_of_range);
  EXPECT_THROW(a(4), std::out_of_range);

  ColumnMajorTable<float> t(2, 3);
  t(2, 1) = 21;
  t(1, 2) = 12;
  t(2, 3) = 23;
  EXPECT_EQ(t.data()[1], 21);
  EXPECT_EQ(t.data()[2], 12);
  EXPECT_EQ(t.data()[5], 23);
  EXPECT_THROW(t(3, 1), std::out_of_range);
  EXPECT_THROW(t(1, 0), std::out_of_range);
}

}  // namespace

// Palette bytes round to even within 0..1 and stay bytes beyond it, whatever the value.
TEST(PaletteByte, ComponentsBecomeBytesAndStayBytesBeyondTheirRange) {
  using kestrine::qelmath::palette_byte;
  const struct {
    float fraction;
    int32_t byte;
  } cases[] = {{0.0f, 0},
               {1.0f, 255},
               {0.5f, 128},  // 127.5 rounds to even
               {1.5f / 255.0f, 2},
               {-0.25f, 0},
               {1.75f, 255},
               {1e30f, 255},
               {std::numeric_limits<float>::infinity(), 255},
               {-std::numeric_limits<float>::infinity(), 0},
               {std::nanf(""), 0}};
  for (const auto& c : cases) EXPECT_EQ(palette_byte(c.fraction), c.byte) << c.fraction;
}
