// Counts in a grid's header are held against the file before the conversion sizes
// its buffers: a header claiming 10^9 cells in a small file is a failure status, not
// an allocation of gigabytes; a window inside what the file holds still converts.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "../support/gridfile_test_util.h"
#include "gridio/header_reader.h"
#include "gridops/grid_convert.h"
#include "support/sanitizer_build.h"

namespace {

namespace fs = std::filesystem;
constexpr int32_t kShort = -3000;

// Runs the conversion of `grid` in a child limited to 512 MB of address space; the
// result is whether it returned `expected`. A buffer sized from the header's counts
// would fail to allocate there and end the child some other way. The sanitizer build
// cannot limit the address space: there the returned status alone tells.
bool converts_to_status_within_limit(const fs::path& grid, const fs::path& out, int32_t expected) {
  const pid_t pid = ::fork();
  if (pid == 0) {
#ifndef KESTRINE_TEST_UNDER_ASAN
    const rlimit limit{512L << 20, 512L << 20};
    if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(2);
#endif
    qel::gridio::GridHeader h;
    int32_t status = qel::gridio::read_grid_header(grid.string(), h);
    if (status == 0) {
      qel::ConvertWindow w;
      status = qel::convert_to_working_grid(grid, out, h.ihdr, h.dhdr, w);
    }
    ::_exit(status == expected ? 0 : 1);
  }
  int wstatus = 0;
  if (pid < 0 || ::waitpid(pid, &wstatus, 0) != pid) return false;
  return WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 0;
}

TEST(GridConvertHeaderCounts, OversizedCountsFailBeforeAllocating) {
  gridfile_test::ScratchDir scratch;
  const struct {
    const char* what;
    int32_t ne, nv, kx;
  } cases[] = {
      {"10^9 columns in rows", 1000000000, 2, 1},
      {"10^9 rows in columns", 1000000000, 2, -1},
      {"10^9 columns of one cell", 1, 1000000000, -1},
      {"10^9 rows of one cell", 1, 1000000000, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    qel::geosoft::Header h = gridfile_test::real_header(c.ne, c.nv, c.kx);
    const fs::path grid = scratch.path() / "huge.grd";
    gridfile_test::write_grid<float>(grid, h, std::vector<float>(16, 1.0f));
    EXPECT_TRUE(converts_to_status_within_limit(grid, scratch.path() / "out.grd", kShort));
  }
}

TEST(GridConvertHeaderCounts, WindowInsideTheHeldRowsStillConverts) {
  gridfile_test::ScratchDir scratch;
  // Four rows of four claimed, stored from the south; the file holds the first two.
  const fs::path grid = scratch.path() / "cut.grd";
  gridfile_test::write_grid<float>(grid, gridfile_test::real_header(4, 4, 1),
                                   {1, 2, 3, 4, 5, 6, 7, 8});
  qel::gridio::GridHeader h;
  ASSERT_EQ(qel::gridio::read_grid_header(grid.string(), h), 0);
  const fs::path out = scratch.path() / "out.grd";

  const struct {
    const char* what;
    qel::ConvertWindow window;
    int32_t status;
  } cases[] = {
      {"southern rows", {0, 3, 0, 1, 1, 1}, 0},
      {"reaching the missing rows", {0, 3, 0, 2, 1, 1}, kShort},
      {"whole grid", {}, kShort},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    qel::Ihdr ih = h.ihdr;
    qel::Dhdr dh = h.dhdr;
    qel::ConvertWindow w = c.window;
    EXPECT_EQ(qel::convert_to_working_grid(grid, out, ih, dh, w), c.status);
    if (c.status == 0) {
      EXPECT_EQ(ih[qel::ih::NX_OUT], 4);
      EXPECT_EQ(ih[qel::ih::NY_OUT], 2);
      EXPECT_EQ(dh[qel::dh::ZMIN], 1.0);
      EXPECT_EQ(dh[qel::dh::ZMAX], 8.0);
    }
  }
}

}  // namespace
