// The MT response run from its call to its files: statuses, static shifts, the response
// file and the two listings, and the output names it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "modelling/mt2d/mt2d_response.h"
#include "modelling/mt2d/mt_storage.h"
#include "modelling/mt2d/occam_status.h"
#include "modelling/mt2d/response_writer.h"
#include "../support/mt2d_run_test_util.h"
#include "qelmath/qel_mt2d.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
namespace mt = qel::mt2d;
using mt2d_testing::graded;
using mt2d_testing::RunSet;
using mt2d_testing::write_text;

std::vector<std::string> lines_of(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

std::string text_of(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream t;
  t << in.rdbuf();
  return t.str();
}

// Fields of a G14.6 or I6 record at fixed columns.
double field(const std::string& line, size_t start, size_t width) {
  return std::stod(line.substr(start, width));
}

struct Call {
  int32_t i1 = -7, i3 = -7, i5 = -7, status = 99;
  float r2 = -7, misfit = -7;
};

// Two stations 100 m apart on a uniform 100 ohm-m section, TE and TM at two frequencies.
RunSet small_run() {
  RunSet run;
  run.section.dy = {1000, 400, 200, 100, 100, 100, 100, 200, 400, 1000};
  run.section.dz = graded(20.0F, 1.5F, 14);
  run.section.codes.assign(run.section.dz.size(), std::string(10, '1'));
  run.offsets = {-100.0F, 0.0F};
  run.freqs = {1.0F, 100.0F};
  run.observe_all({1, 2, 5, 6}, 2.5F, 0.25F);
  return run;
}

class Mt2dResponseRun : public ::testing::Test {
 protected:
  Call call(const std::string& response = "line3.dat", const std::string& startup = "run.startup") {
    Call c;
    MT2DRESPONSE(startup.data(), static_cast<int32_t>(startup.size()), response.data(),
                 static_cast<int32_t>(response.size()), &c.i1, &c.r2, &c.i3, &c.i5, &c.misfit,
                 &c.status);
    return c;
  }

  kestrine::testing::ScratchFolder dir_{true};
};

TEST_F(Mt2dResponseRun, ResponseFileCarriesModelAndZScores) {
  RunSet run = small_run();
  run.data[0].value = "2.5";
  run.write();
  const Call c = call();
  ASSERT_EQ(c.status, 0);
  EXPECT_EQ(c.i1, 7);
  EXPECT_FLOAT_EQ(c.r2, 1.5F);
  EXPECT_EQ(c.i3, 3);
  EXPECT_EQ(c.i5, 4);

  const std::vector<std::string> l = lines_of("line3.dat");
  ASSERT_GE(l.size(), 12U);
  EXPECT_EQ(l[0], "FORMAT:           OCCAM2MTDATA_1.0 ");
  EXPECT_EQ(l[0].size(), 35U);
  EXPECT_EQ(l[1], "TITLE:            MODEL RESPONSE FOR run.startup");
  EXPECT_EQ(l[2], "SITES:               2");
  EXPECT_EQ(l[3], "site1                         ");
  EXPECT_EQ(l[5], "OFFSETS (M):");
  // G14.6: fixed-point in ten columns and four blanks, exponent form outside [0.1, 1e6).
  EXPECT_EQ(l[6], "  -100.000       0.00000    ");
  EXPECT_EQ(l[7], "FREQUENCIES:         2");
  EXPECT_EQ(l[8], "   1.00000       100.000    ");
  EXPECT_EQ(l[9], "DATA BLOCKS:        16");
  EXPECT_EQ(l[10], "  SITE  FREQ  TYPE      OBSERVED         ERROR      MODELLED       Z-SCORE");
  ASSERT_EQ(l.size(), 11U + 16U);
  EXPECT_EQ(l[11].substr(0, 46), "     1     1     1   2.50000      0.250000    ");

  // Each data line: the model response of its datum and (model - observed) / error; the
  // misfit is the RMS of the Z-scores.
  const mt::MtStorage& s = mt::mt_storage();
  double sum = 0;
  for (int32_t i = 1; i <= 16; ++i) {
    const std::string& line = l[static_cast<size_t>(10 + i)];
    ASSERT_EQ(line.size(), 3 * 6U + 4 * 14U);
    const double obs = field(line, 18, 14), err = field(line, 32, 14);
    const double mod = field(line, 46, 14), z = field(line, 60, 14);
    EXPECT_NEAR(mod, s.DATRSP[i], 1e-5 * std::fabs(mod) + 1e-6);
    EXPECT_NEAR(z, (mod - obs) / err, 1e-4 * std::fabs(z) + 1e-5);
    sum += z * z;
  }
  EXPECT_NEAR(c.misfit, std::sqrt(sum / 16), 1e-4);
  // log10 100 and 45 degrees.
  EXPECT_NEAR(field(l[11], 46, 14), 2.0, 1e-4);
  EXPECT_NEAR(field(l[12], 46, 14), 45.0, 0.02);
}

TEST_F(Mt2dResponseRun, ListingsNamedFromTheResponseFile) {
  RunSet run = small_run();
  // Station 2 has TM resistivity but no phase at frequency 2; nothing uses frequency 3.
  run.freqs = {1.0F, 100.0F, 1000.0F};
  run.data.clear();
  for (const char* t : {"1", "2", "3", "4", "5", "6"})
    run.data.push_back(mt2d_testing::Datum{"1", "1", t, "1.5", "0.5"});
  run.data.push_back(mt2d_testing::Datum{"2", "2", "5", "2.1", "0.1"});
  run.statics_name = "run.sta";
  run.st_type = "2";
  run.st_lines = {"1 1 0.2 1"};
  run.write();
  // Old listings of other contents are replaced, not appended to.
  write_text("line3.mde", std::string(5000, 'x'));
  write_text("line3.avg", std::string(5000, 'x'));
  ASSERT_EQ(call().status, 0);

  const std::vector<std::string> mde = lines_of("line3.mde");
  ASSERT_EQ(mde.size(), 15U);
  EXPECT_EQ(mde[0], "$ STNLO=   -100.000    ");
  EXPECT_EQ(mde[1], "$ STNHI=    0.00000    ");
  EXPECT_EQ(mde[2], "$ LBLFRST=   -100.000    ");
  EXPECT_EQ(mde[3], "$ JOBLINE= 10000");
  EXPECT_EQ(mde[4].substr(0, 13), " $ LBLDELT=  ");
  EXPECT_NEAR(std::stod(mde[4].substr(13)), 100.0, 1e-9);
  EXPECT_NEAR(std::stod(mde[5].substr(13)), 100.0, 1e-9);
  EXPECT_EQ(mde[5].substr(0, 13), " $ STNDELT=  ");
  EXPECT_EQ(mde[13], " $ RXBRG=0N");
  EXPECT_EQ(mde[14], " $");

  const std::vector<std::string> avg = lines_of("line3.avg");
  ASSERT_EQ(avg.size(), 8U);
  EXPECT_EQ(avg[0], " \\ AMTAVG Generated by PRANTEL");
  EXPECT_NEAR(std::stod(avg[1].substr(11)), 100.0, 1e-9);
  EXPECT_EQ(avg[2].size(), 143U);
  EXPECT_EQ(avg[2].substr(0, 13), " skp Station ");
  EXPECT_EQ(avg[3].size(), 146U);
  EXPECT_EQ(avg[4], " \\");
  EXPECT_EQ(avg[5], "/line 10000");

  // Station 1, frequency 1: type 5 under resistivity and type 6 under phase, whatever
  // the other types at the same place.
  const mt::MtStorage& s = mt::mt_storage();
  const std::string& r1 = avg[6];
  ASSERT_EQ(r1.size(), 142U);
  EXPECT_EQ(r1.substr(0, 30), " 2  -100.000       1.00000    ");
  EXPECT_NEAR(field(r1, 30, 14), s.DATRSP[5], 1e-5);
  EXPECT_NEAR(field(r1, 44, 14), 1.5, 1e-6);
  EXPECT_NEAR(field(r1, 58, 14), s.DATRSP[5] - 1.5, 1e-5);
  EXPECT_NEAR(field(r1, 72, 14), (s.DATRSP[5] - 1.5) / 0.5, 1e-5);
  EXPECT_NEAR(field(r1, 86, 14), s.DATRSP[6], 1e-4);
  EXPECT_NEAR(field(r1, 100, 14), 1.5, 1e-6);
  // Station 2, frequency 2: the phase group is the filler.
  const std::string& r2 = avg[7];
  ASSERT_EQ(r2.size(), 142U);
  EXPECT_EQ(r2.substr(0, 30), " 2   0.00000       100.000    ");
  EXPECT_NEAR(field(r2, 44, 14), 2.1, 1e-6);
  EXPECT_EQ(r2.substr(86), "             *             *             *             *");
  // The appended static-shift datum is in the response file but in no listing row.
  EXPECT_EQ(lines_of("line3.dat").size(), 11U + 9U);

  // A three-character name leaves only the extensions.
  ASSERT_EQ(call("abc").status, 0);
  EXPECT_TRUE(fs::exists("mde"));
  EXPECT_TRUE(fs::exists("avg"));
}

TEST_F(Mt2dResponseRun, OneStationQuotesNoSpacing) {
  RunSet run = small_run();
  run.offsets = {0.0F};
  run.observe_all({5, 6});
  run.write();
  ASSERT_EQ(call().status, 0);
  EXPECT_NEAR(std::stod(lines_of("line3.mde")[4].substr(13)), 0.0, 0.0);
  EXPECT_NEAR(std::stod(lines_of("line3.avg")[1].substr(11)), 0.0, 0.0);
}

// A statics line shifts the datum of its station and type by its value, free or fixed;
// the static-shift data carry the sums of the free shifts.
TEST_F(Mt2dResponseRun, StaticShiftsMoveTheirData) {
  RunSet run = small_run();
  run.write();
  ASSERT_EQ(call().status, 0);
  const auto plain_copy = std::make_unique<mt::MtStorage>(mt::mt_storage());
  const mt::MtStorage& plain = *plain_copy;

  struct Case {
    std::string type;
    size_t appended;
  } cases[] = {{"1", 1}, {"2", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE("static-shift type " + c.type);
    run.statics_name = "run.sta";
    run.st_type = c.type;
    run.st_lines = {"1 1 0.3 0", "2 5 0.2 1", "2 1 0.1 1"};
    run.section.params.clear();
    run.write();
    // The free shifts take their values from the startup parameters.
    std::string startup = text_of("run.startup");
    startup.replace(startup.rfind(" 0.000000\n 0.000000"), 19, " 0.250000\n 0.125000");
    write_text("run.startup", startup);
    ASSERT_EQ(call().status, 0);
    const mt::MtStorage& s = mt::mt_storage();
    ASSERT_EQ(s.NDATA, s.NDBLK + static_cast<int32_t>(c.appended));
    for (int32_t i = 1; i <= s.NDBLK; ++i) {
      const int site = static_cast<int>(s.DATSIT[i]), type = static_cast<int>(s.DATTYP[i]);
      float shift = 0;
      if (site == 1 && type == 1) shift = 0.3F;
      if (site == 2 && type == 5) shift = 0.25F;
      if (site == 2 && type == 1) shift = 0.125F;
      EXPECT_NEAR(s.DATRSP[i] - plain.DATRSP[i], shift, 1e-6) << i;
    }
    if (c.appended == 1) {
      EXPECT_FLOAT_EQ(s.DATRSP[s.NDBLK + 1], 0.375F);
    } else {
      EXPECT_FLOAT_EQ(s.DATRSP[s.NDBLK + 1], 0.125F);
      EXPECT_FLOAT_EQ(s.DATRSP[s.NDBLK + 2], 0.25F);
    }
  }
}

TEST_F(Mt2dResponseRun, NoFrequenciesStillWritesTheStaticShiftData) {
  RunSet run = small_run();
  run.freqs.clear();
  run.data.clear();
  run.write();
  Call c = call();
  ASSERT_EQ(c.status, 0);
  EXPECT_EQ(c.misfit, 0.0F);  // no data at all

  run.statics_name = "run.sta";
  run.st_lines = {"1 1 0.3 1", "2 5 0.2 1"};
  run.write();
  c = call();
  ASSERT_EQ(c.status, 0);
  const std::vector<std::string> l = lines_of("line3.dat");
  ASSERT_EQ(l.back().size(), 74U);
  EXPECT_EQ(l.back().substr(0, 18), "     0     0     7");
  EXPECT_NEAR(field(l.back(), 46, 14), 0.0, 1e-7);  // both shifts start from 0
}

TEST_F(Mt2dResponseRun, ReaderFailuresEndTheCallBeforeAnyOutput) {
  RunSet run = small_run();
  // No startup file: the system's error number.
  Call c = call();
  EXPECT_GT(c.status, 0);
  EXPECT_EQ(c.i1, -7);
  EXPECT_EQ(c.misfit, -7.0F);

  // Too many parameters: refused before the (missing) data file is looked for.
  run.startup_params = 1801;
  run.write();
  fs::remove(run.data_name);
  EXPECT_EQ(call().status, mt::kStartupTooManyParams);

  // A bad data tag: the startup values are already out.
  run.startup_params = -1;
  run.write();
  std::string data = text_of(run.data_name);
  data.replace(data.find("OCCAM2MTDATA_1.0"), 16, "OCCAM2MTDATA_9.9");
  write_text(run.data_name, data);
  c = call();
  EXPECT_EQ(c.status, mt::kDataTag);
  EXPECT_EQ(c.i1, 7);
  EXPECT_FLOAT_EQ(c.r2, 1.5F);
  EXPECT_EQ(c.i3, 3);
  EXPECT_EQ(c.i5, 4);
  EXPECT_EQ(c.misfit, -7.0F);
  EXPECT_FALSE(fs::exists("line3.dat"));
  EXPECT_FALSE(fs::exists("line3.mde"));
  EXPECT_FALSE(fs::exists("line3.avg"));
}

// Outputs that would replace an input or each other are refused before anything is
// deleted.
TEST_F(Mt2dResponseRun, OutputNamesThatClashAreRefused) {
  RunSet run = small_run();
  run.statics_name = "run.sta";
  run.st_lines = {"1 1 0.3 0"};
  run.write();
  write_text("run.avg", "old avg\n");
  write_text("run.mde", "old mde\n");
  const std::vector<std::string> clashes{"run.startup", "run.dat", "run.mod", "run.mesh", "run.sta",
                                         "./run.mod",   "run.avg", "run.mde", "runmde"};
  for (const std::string& name : clashes) {
    SCOPED_TRACE(name);
    const std::string before = fs::exists(name) ? text_of(name) : "";
    const Call c = call(name);
    EXPECT_EQ(c.status, mt::kOutputNameClash);
    EXPECT_EQ(c.misfit, -7.0F);
    if (!before.empty()) {
      EXPECT_EQ(text_of(name), before);
    }
    EXPECT_EQ(text_of("run.avg"), "old avg\n");
    EXPECT_EQ(text_of("run.mde"), "old mde\n");
  }
  // The data file reached through a link is the data file all the same.
  fs::create_symlink("run.dat", "link.mde");
  EXPECT_EQ(call("link.xyz").status, mt::kOutputNameClash);
  EXPECT_TRUE(fs::is_symlink("link.mde"));
}

TEST_F(Mt2dResponseRun, FilesThatCannotBeWrittenFailTheCall) {
  RunSet run = small_run();
  run.write();
  EXPECT_EQ(call("no such folder/line3.dat").status, mt::kResponseFileWrite);
  fs::create_directory("busy.mde");
  EXPECT_EQ(call("busy.dat").status, mt::kMdeFileWrite);
  EXPECT_TRUE(fs::is_directory("busy.mde"));
  EXPECT_TRUE(fs::exists("busy.dat"));
  fs::create_directory("full.avg");
  const Call c = call("full.dat");
  EXPECT_EQ(c.status, mt::kAvgFileWrite);
  EXPECT_GE(c.misfit, 0.0F);
  EXPECT_EQ(call("").status, mt::kResponseFileWrite);
}

TEST_F(Mt2dResponseRun, NonFiniteResultsAreReportedWithTheFilesWritten) {
  // A zero error makes the Z-scores and the misfit infinite.
  RunSet run = small_run();
  run.data[0].error = "0.0";
  run.write();
  EXPECT_EQ(call().status, mt::kResponseNotFinite);
  EXPECT_TRUE(fs::exists("line3.avg"));

  // A frequency of zero leaves the surface fields without a value.
  run = small_run();
  run.freqs = {0.0F, 1.0F};
  run.write();
  EXPECT_EQ(call("zero.dat").status, mt::kResponseNotFinite);
  EXPECT_EQ(lines_of("zero.dat").size(), 11U + 16U);
}

// Nothing of one call shows in the next: a run gives the same files whatever ran before.
TEST_F(Mt2dResponseRun, EachCallStartsFromCleanStorage) {
  RunSet b = small_run();
  b.data_name = "b.dat";
  b.write("b.startup");
  ASSERT_EQ(call("first.res", "b.startup").status, 0);

  RunSet a = small_run();
  a.data_name = "a.dat";
  a.model_name = "a.mod";
  a.mesh_name = "a.mesh";
  a.offsets = {-200.0F, -100.0F, 0.0F, 100.0F};
  a.freqs = {1.0F, 10.0F, 100.0F};
  a.observe_all({1, 2, 3, 4, 5, 6});
  a.statics_name = "run.sta";
  a.st_type = "2";
  a.st_lines = {"3 1 0.3 1", "4 5 0.2 1"};
  a.write("a.startup");
  ASSERT_EQ(call("a.res", "a.startup").status, 0);

  ASSERT_EQ(call("second.res", "b.startup").status, 0);
  EXPECT_EQ(text_of("second.res"), text_of("first.res"));
  EXPECT_EQ(text_of("second.avg"), text_of("first.avg"));
  EXPECT_EQ(text_of("second.mde"), text_of("first.mde"));
}

TEST(Mt2dResponseHelpers, ListingNamesAndSmallRoutines) {
  EXPECT_EQ(mt::listing_name("line3.dat", "mde"), "line3.mde");
  EXPECT_EQ(mt::listing_name("line3.dat   ", "avg"), "line3.avg");
  EXPECT_EQ(mt::listing_name("ab", "avg"), "avg");
  const float v[] = {1, 2, 3};
  EXPECT_EQ(mt::sum_squares(3, v), 14.0F);
  EXPECT_EQ(mt::sum_squares(0, v), 0.0F);
  int32_t block[3 * 4];
  std::fill(std::begin(block), std::end(block), 9);
  mt::zero_block(3, 2, 3, block);
  const int32_t want[] = {0, 0, 9, 0, 0, 9, 0, 0, 9, 9, 9, 9};
  for (int k = 0; k < 12; ++k) EXPECT_EQ(block[k], want[k]) << k;
}

}  // namespace
