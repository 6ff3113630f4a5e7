#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/byte_file.h"
#include "modelling/mt2d/mt_storage.h"
#include "modelling/mt2d/occam_file.h"
#include "modelling/mt2d/occam_readers.h"
#include "modelling/mt2d/occam_status.h"
#include "../support/mt2d_occam_test_util.h"
#include "support/scratch_folder.h"

namespace {

namespace mt = qel::mt2d;
using mt2d_testing::DataFile;
using mt2d_testing::Layer;
using mt2d_testing::ModelSet;
using mt2d_testing::write_text;

class Mt2dOccamReaders : public ::testing::Test {
 protected:
  void TearDown() override {
    // Every reader closes its files, on failure as on success.
    EXPECT_EQ(qel::UnitTable::instance().free_unit(), 101);
  }

  int32_t read_data(const DataFile& d, bool crlf = false) {
    write_text(dir_ / "test.dat", d.text(), crlf);
    return mt::read_mt2d_data("test.dat");
  }

  // Reads a two-station data file and a startup parameter count, then the model set.
  int32_t read_model(const ModelSet& m, int np, bool crlf = false,
                     std::vector<float> offsets = {50.0F, -250.0F}) {
    DataFile d;
    d.offsets = std::move(offsets);
    EXPECT_EQ(read_data(d), 0);
    mt::mt_storage().NP = np;
    write_text(dir_ / "test.mod", m.model_text(), crlf);
    write_text(dir_ / "model.mesh", m.mesh_text(), crlf);
    if (!m.write_optional_files) return mt::read_mt2d_model("test.mod");
    if (m.statics_name != "none") write_text(dir_ / m.statics_name, m.statics_text(), crlf);
    if (m.prejudice_name != "none") write_text(dir_ / m.prejudice_name, m.prejudice_text(), crlf);
    return mt::read_mt2d_model("test.mod");
  }

  kestrine::testing::ScratchFolder dir_{true};
  mt::MtStorage& s_ = mt::mt_storage();
};

TEST_F(Mt2dOccamReaders, DataCountsAtAndBeyondTheirLimits) {
  struct Case {
    size_t sites, freqs, data;
    int32_t status;
  } cases[] = {{64, 128, 2500, 0},
               {65, 1, 1, mt::kDataTooManySites},
               {1, 129, 1, mt::kDataTooManyFreqs},
               {1, 1, 2501, mt::kDataTooManyData}};
  for (const Case& c : cases) {
    DataFile d;
    d.offsets.assign(c.sites, 0.0F);
    d.freqs.assign(c.freqs, 1.0F);
    d.data.assign(c.data, mt2d_testing::Datum{});
    EXPECT_EQ(read_data(d), c.status) << c.sites << " " << c.freqs << " " << c.data;
    if (c.status != 0) continue;
    EXPECT_EQ(s_.NSITE, 64);
    EXPECT_EQ(s_.NFREQ, 128);
    EXPECT_EQ(s_.NDATA, 2500);
  }
}

TEST_F(Mt2dOccamReaders, DataFileContentsAndLineEnds) {
  DataFile d;
  d.offsets = {-10.0F, 20.5F};
  d.freqs = {0.1F, 10.0F};
  d.data = {{"2", "1", "5.999", "30.0", "2.0"}, {"1", "2", "6", "45.0", "1.0"}};
  for (bool crlf : {false, true}) {
    s_ = mt::MtStorage{};
    ASSERT_EQ(read_data(d, crlf), 0);
    EXPECT_EQ(s_.SITNAM[2], "site2" + std::string(25, ' '));
    EXPECT_FLOAT_EQ(s_.SITOFF[1], -10.0F);
    EXPECT_FLOAT_EQ(s_.SITOFF[2], 20.5F);
    EXPECT_FLOAT_EQ(s_.FREQS[1], 0.1F);
    EXPECT_FLOAT_EQ(s_.DATSIT[1], 2.0F);
    EXPECT_FLOAT_EQ(s_.DATVAL[2], 45.0F);
    EXPECT_FLOAT_EQ(s_.DATERR[2], 1.0F);
    EXPECT_EQ(s_.MTMODE, mt::kTmOnly);
    EXPECT_EQ(s_.NDATA, 2);
  }
}

TEST_F(Mt2dOccamReaders, DataTypesDecideTheModeAndOutsidersAreRefused) {
  struct Case {
    std::vector<std::string> types;
    int32_t status, mode;
  } cases[] = {{{"3", "4"}, 0, mt::kBothModes}, {{"1", "2"}, 0, mt::kTeOnly},
               {{"5", "6"}, 0, mt::kTmOnly},    {{"1", "6"}, 0, mt::kBothModes},
               {{"5", "3"}, 0, mt::kBothModes}, {{"5.999"}, 0, mt::kTmOnly},
               {{"6.995"}, mt::kDataEnd, -1},   {{"0"}, mt::kDataEnd, -1},
               {{"2", "7"}, mt::kDataEnd, -1}};
  for (const Case& c : cases) {
    DataFile d;
    d.data.clear();
    for (const std::string& t : c.types) d.data.push_back({"1", "1", t, "1", "1"});
    s_.MTMODE = -1;
    EXPECT_EQ(read_data(d), c.status) << c.types[0];
    if (c.status == 0) {
      EXPECT_EQ(s_.MTMODE, c.mode) << c.types[0];
    }
  }
  DataFile none;
  none.data.clear();
  s_.MTMODE = 7;
  EXPECT_EQ(read_data(none), 0);
  EXPECT_EQ(s_.MTMODE, 7);
}

TEST_F(Mt2dOccamReaders, DataFileFaultsAreRefused) {
  struct Case {
    const char* what;
    DataFile d;
    int32_t status;
  };
  std::vector<Case> cases;
  auto add = [&](const char* what, auto change, int32_t status) {
    DataFile d;
    d.offsets = {0.0F, 10.0F};
    d.freqs = {1.0F, 2.0F, 3.0F};
    change(d);
    cases.push_back({what, d, status});
  };
  add(
      "tag", [](DataFile& d) { d.tag = "OCCAM2MTDATA_2.0"; }, mt::kDataTag);
  add(
      "station 0", [](DataFile& d) { d.data[0].site = "0"; }, mt::kDataSiteOrFreq);
  add(
      "station NSITE+1", [](DataFile& d) { d.data[0].site = "3"; }, mt::kDataSiteOrFreq);
  add(
      "station -1", [](DataFile& d) { d.data[0].site = "-1"; }, mt::kDataSiteOrFreq);
  add(
      "frequency 0", [](DataFile& d) { d.data[0].freq = "0"; }, mt::kDataSiteOrFreq);
  add(
      "frequency NFREQ+1", [](DataFile& d) { d.data[0].freq = "4"; }, mt::kDataSiteOrFreq);
  add(
      "negative station count", [](DataFile& d) { d.nsite_field = "-3"; }, mt::kDataNegativeCount);
  add(
      "blank station count", [](DataFile& d) { d.nsite_field = " "; }, mt::kDataRead);
  add(
      "word for a count", [](DataFile& d) { d.nsite_field = "two"; }, mt::kDataRead);
  add(
      "last datum missing", [](DataFile& d) { d.data[0].error = ""; }, mt::kDataEnd);
  add(
      "datum not a number", [](DataFile& d) { d.data[0].value = "x"; }, mt::kDataRead);
  for (const Case& c : cases) EXPECT_EQ(read_data(c.d), c.status) << c.what;
  EXPECT_EQ(mt::read_mt2d_data("missing.dat"), mt::kDataOpen);
}

TEST_F(Mt2dOccamReaders, ValueFieldsTakeTheirFirstWord) {
  write_text(dir_ / "f.txt", "x\n");
  struct Case {
    const char* field;
    int32_t value;
    bool stays_open;
  } cases[] = {{"12", 12, true},    {"12,more", 12, true}, {"  12.0  ", 12, true},
               {"1.2e1", 12, true}, {"11.9999", 12, true}, {",5", 0, true},
               {"-3", -3, true},    {"", 0, false},        {"     ", 0, false},
               {"abc", 0, false},   {"12abc", 0, false}};
  for (const Case& c : cases) {
    mt::OccamFile file(dir_ / "f.txt", 1, 2, 3);
    EXPECT_EQ(mt::parse_int_field(c.field, file), c.value) << c.field;
    EXPECT_EQ(file.is_open(), c.stays_open) << c.field;
  }
  mt::OccamFile file(dir_ / "f.txt", 1, 2, 3);
  EXPECT_FLOAT_EQ(mt::parse_real_field(" 2.5 rest", file), 2.5F);
  mt::parse_real_field("", file);
  try {
    file.skip_line();
    ADD_FAILURE() << "a closed file still read";
  } catch (const mt::OccamReadFailure& f) {
    EXPECT_EQ(f.status, 3);
  }
}

TEST_F(Mt2dOccamReaders, StartupFileGivesItsValuesAndParameters) {
  std::string t;
  const char* values[] = {"OCCAM ITER", "a run", "test.mod", "test.dat", "x",
                          "5, ignored", "2.5",   "7",        "1",        "3",
                          "0.1",        "0.2",   "0.3",      "4",        "3"};
  const char* labels[] = {"FORMAT", "DESC",  "MODEL", "DATA", "DATE", "ITS",  "TOL",   "MISFIT",
                          "ROUGH",  "DEBUG", "ITER",  "LAGR", "RMS",  "MISC", "PARAMS"};
  for (int k = 0; k < 15; ++k) t += mt2d_testing::label(labels[k]) + values[k] + "\n";
  write_text(dir_ / "startup", t + " 1.0 2.0\n  3.0\n");
  mt::StartupFile st;
  ASSERT_EQ(mt::read_startup("startup", st), 0);
  EXPECT_EQ(st.model_file.substr(0, 9), "test.mod ");
  EXPECT_EQ(st.model_file.size(), 80U);
  EXPECT_EQ(st.int1, 5);
  EXPECT_FLOAT_EQ(st.real2, 2.5F);
  EXPECT_EQ(st.int3, 7);
  EXPECT_EQ(st.int5, 3);
  EXPECT_FLOAT_EQ(st.real8, 0.3F);
  EXPECT_EQ(st.int9, 4);
  EXPECT_EQ(s_.NP, 3);
  EXPECT_FLOAT_EQ(s_.PARAM[3], 3.0F);

  struct Case {
    int line;
    const char* value;
    const char* tail;
    int32_t status;
  } faults[] = {{14, "1801", "", mt::kStartupTooManyParams},
                {14, "-2", "", mt::kStartupRead},
                {5, "", " 1 2 3\n", mt::kStartupRead},
                {6, "x", " 1 2 3\n", mt::kStartupRead},
                {14, "4", " 1 2 3\n", mt::kStartupRead}};
  for (const Case& c : faults) {
    std::string f;
    for (int k = 0; k < 15; ++k)
      f += mt2d_testing::label(labels[k]) + (k == c.line ? c.value : values[k]) + "\n";
    write_text(dir_ / "startup", f + c.tail);
    EXPECT_EQ(mt::read_startup("startup", st), c.status) << c.line << c.value;
  }
  EXPECT_GT(mt::read_startup("no such startup", st), 0);
}

TEST_F(Mt2dOccamReaders, ModelSetNumbersFreeBlocksAndPlacesStations) {
  // Layer 3 is one row of "?" in blocks of 1, 1 and 2 columns: three parameters.
  for (bool crlf : {false, true}) {
    ModelSet m;
    ASSERT_EQ(read_model(m, 3, crlf), 0);
    EXPECT_EQ(s_.NMPAR, 3);
    EXPECT_EQ(s_.NP, 3);
    EXPECT_EQ(s_.NODEY, 5);
    EXPECT_EQ(s_.NODEZ, 4);
    EXPECT_FLOAT_EQ(s_.FIXRES[2], 20.0F);
    EXPECT_FLOAT_EQ(s_.DY[4], 100.0F);
    EXPECT_FLOAT_EQ(s_.DZ[3], 50.0F);
    EXPECT_EQ(s_.icode(1, 2, 3), 0);
    EXPECT_EQ(s_.icode(2, 4, 1), 1);
    const int expected[] = {3, 4, 5, 5};
    for (int c = 1; c <= 4; ++c) EXPECT_EQ(s_.icode(3, 3, c), expected[c - 1]) << c;
    EXPECT_EQ(s_.IPRES[3], 5);
    // The first block of layer 1 is four columns wide: node 5 sits at BINDOF.
    EXPECT_FLOAT_EQ(s_.YNODE[1], -300.0F);
    EXPECT_FLOAT_EQ(s_.YNODE[5], 100.0F);
    // 50 m lies half-way from node 4 to node 5, a block boundary; -250 m half-way from
    // node 1 to node 2.
    EXPECT_EQ(s_.ISNODE[1], 4);
    EXPECT_EQ(s_.ISNODE[2], 2);
    EXPECT_EQ(s_.ISNODE[3], 0);
  }
}

TEST_F(Mt2dOccamReaders, FreeBlocksSkipFixedOnesAndEmptyLayers) {
  ModelSet m;
  m.code_rows = {"?0?0", "1111"};
  // A zero-row layer steps over its columns; the next layer's blocks cover row 1.
  m.layers = {{0, {2, 2}}, {1, {1, 1, 1, 1}}, {1, {4}}};
  m.nfixr = 1;
  ASSERT_EQ(read_model(m, 2), 0);
  EXPECT_EQ(s_.NMPAR, 2);
  EXPECT_EQ(s_.IPRES[1], 2);
  EXPECT_EQ(s_.IPRES[2], 3);
  EXPECT_EQ(s_.icode(1, 1, 1), 2);
  EXPECT_EQ(s_.icode(1, 1, 3), 3);
  EXPECT_EQ(s_.icode(1, 1, 2), 0);
}

TEST_F(Mt2dOccamReaders, StationsGoToTheNearerNodeAwayFromBoundaries) {
  // Nodes at -300, -200, ..., 100 m; layer-1 blocks of 1 and 3 columns put a boundary at
  // node 2.
  struct Case {
    std::vector<float> offsets;
    int32_t status;
    std::vector<int> nodes;
  } cases[] = {{{-250.0F}, 0, {1}},  // half-way; the right-hand node is a boundary
               {{-150.0F}, 0, {3}},  // half-way: the right-hand node
               {{-160.0F}, 0, {3}},  // nearer node 2, a boundary
               {{-340.0F}, 0, {1}}, {{-310.0F, -290.0F}, mt::kStationsShareNode, {}},
               {{100.0F}, 0, {4}},  {{100.5F}, mt::kStationOffMesh, {}}};
  for (const Case& c : cases) {
    ModelSet m;
    m.layers = {{1, {1, 3}}, {1, {4}}, {1, {1, 1, 2}}};
    m.bindof = "-200";
    EXPECT_EQ(read_model(m, 3, false, c.offsets), c.status) << c.offsets[0];
    for (size_t i = 0; i < c.nodes.size(); ++i)
      EXPECT_EQ(s_.ISNODE[i + 1], c.nodes[i]) << c.offsets[i];
  }
}

TEST_F(Mt2dOccamReaders, MeshHeaderChecksRunInOrder) {
  struct Case {
    const char* what;
    std::string marker, nodey, nodez, nfixr;
    int32_t status;
  } cases[] = {{"marker and NODEY", "1", "300", "", "", mt::kMeshMarker},
               {"NODEY and NFIXR", "0", "300", "", "40", mt::kMeshNodeY},
               {"NFIXR and NODEZ", "0", "", "60", "36", mt::kMeshFixedRes},
               {"NODEZ", "0", "", "55", "", mt::kMeshNodeZ},
               {"NODEY 1", "0", "1", "", "", mt::kMeshNodeY},
               {"negative NFIXR", "0", "", "", "-1", mt::kMeshFixedRes}};
  for (const Case& c : cases) {
    ModelSet m;
    m.marker = c.marker;
    m.nodey_field = c.nodey;
    m.nodez_field = c.nodez;
    m.nfixr_field = c.nfixr;
    EXPECT_EQ(read_model(m, 3), c.status) << c.what;
  }
  ModelSet most;
  most.nfixr = 35;
  most.code_rows = {"0000", "ZZZZ", "????"};
  EXPECT_EQ(read_model(most, 3), 0);
  EXPECT_EQ(s_.icode(2, 1, 1), 35);
  EXPECT_EQ(s_.IPRES[1], 36);
}

TEST_F(Mt2dOccamReaders, MeshTypeIsCheckedBeforeTheMeshIsOpened) {
  ModelSet m;
  m.mesh_name = "no.mesh";
  EXPECT_EQ(read_model(m, 3), mt::kMeshOpen);
  m.mesh_type = "PW3D";
  EXPECT_EQ(read_model(m, 3), mt::kMeshType);
}

TEST_F(Mt2dOccamReaders, CodeCharacters) {
  const std::pair<char, int32_t> cases[] = {{'0', 0}, {'9', 9}, {'A', 10}, {'Z', 35}, {'?', -99}};
  for (auto [c, v] : cases) EXPECT_EQ(mt::code_value(c), v) << c;
}

TEST_F(Mt2dOccamReaders, WideMeshCodeRowsRunOverTwoLines) {
  ModelSet m;
  m.ncol = 171;
  m.code_rows = {std::string(170, '0') + "1", std::string(171, '1'), std::string(170, '?') + "2"};
  m.layers = {{1, {171}}, {1, {171}}, {1, {170, 1}}};
  ASSERT_EQ(read_model(m, 1, false, {-16950.0F, 100.0F}), 0);
  EXPECT_EQ(s_.icode(1, 4, 170), 0);
  EXPECT_EQ(s_.icode(1, 4, 171), 1);
  EXPECT_EQ(s_.icode(3, 1, 1), 3);
  EXPECT_EQ(s_.icode(3, 4, 171), 2);
  EXPECT_EQ(s_.NMPAR, 1);
}

TEST_F(Mt2dOccamReaders, ModelFaultsAreRefused) {
  struct Case {
    const char* what;
    ModelSet m;
    int32_t status;
  };
  std::vector<Case> cases;
  auto add = [&](const char* what, auto change, int32_t status) {
    ModelSet m;
    change(m);
    cases.push_back({what, m, status});
  };
  add(
      "tag", [](ModelSet& m) { m.tag = "OCCAM2MTMOD_2.0"; }, mt::kModelTag);
  add(
      "33 layers", [](ModelSet& m) { m.nlay_field = "33"; }, mt::kModelTooManyLayers);
  add(
      "negative layers", [](ModelSet& m) { m.nlay_field = "-3"; }, mt::kModelNegativeCount);
  add(
      "blank layer count", [](ModelSet& m) { m.nlay_field = " "; }, mt::kModelRead);
  add(
      "129 blocks", [](ModelSet& m) { m.layers[0].widths.assign(129, 1); },
      mt::kModelTooManyBlocks);
  add(
      "model ends", [](ModelSet& m) { m.exception = "1 1 3 1"; }, mt::kModelEnd);
  add(
      "blank binding offset", [](ModelSet& m) { m.bindof = ""; }, mt::kModelRead);
  add(
      "exception on fixed blocks", [](ModelSet& m) { m.exception = "1 1 2 1 1.0"; },
      mt::kExceptionFixed);
  add(
      "exception on a free block", [](ModelSet& m) { m.exception = "1 1 3 2 1.0"; }, 0);
  add(
      "exception beyond the layers", [](ModelSet& m) { m.exception = "4 1 3 1 1.0"; },
      mt::kExceptionBlock);
  add(
      "exception beyond the blocks", [](ModelSet& m) { m.exception = "3 4 3 1 1.0"; },
      mt::kExceptionBlock);
  add(
      "free triangle outside blocks", [](ModelSet& m) { m.layers.pop_back(); },
      mt::kFreeOutsideBlocks);
  add(
      "code above the fixed ones", [](ModelSet& m) { m.code_rows[1] = "1131"; }, mt::kCodeNotFixed);
  add(
      "blank code", [](ModelSet& m) { m.code_rows[1] = "11 1"; }, mt::kCodeNotFixed);
  add(
      "air code NRES+1", [](ModelSet& m) { m.code_rows[0] = "6666"; }, 0);
  add(
      "mesh ends",
      [](ModelSet& m) {
        m.code_rows.push_back("");
        m.nodez_field = "6";
      },
      mt::kMeshEnd);
  add(
      "mesh number is a word", [](ModelSet& m) { m.nfixr_field = "two"; }, mt::kMeshRead);
  add(
      "statics named None",
      [](ModelSet& m) {
        m.statics_name = "None";
        m.write_optional_files = false;
      },
      mt::kStaticsOpen);
  for (const Case& c : cases) {
    EXPECT_EQ(read_model(c.m, 3), c.status) << c.what;
  }
  ModelSet missing;
  missing.prejudice_name = "None";
  write_text(dir_ / "test.mod", missing.model_text());
  EXPECT_EQ(mt::read_mt2d_model("test.mod"), mt::kPrejOpen);
  EXPECT_EQ(mt::read_mt2d_model("no.mod"), mt::kModelOpen);
}

TEST_F(Mt2dOccamReaders, StaticShiftsBecomeParametersAndConstraintData) {
  ModelSet m;
  m.statics_name = "test.sta";
  // The groups run on across lines.
  m.st_lines = {"1 1 0.5 1", "2 5 -0.25", "1", "2 1 0.7 0"};
  m.nstat_field = "3";
  ASSERT_EQ(read_model(m, 5), 0);
  EXPECT_EQ(s_.NSTPAR, 2);
  EXPECT_EQ(s_.STPAR[1], 4);
  EXPECT_EQ(s_.STPAR[2], 5);
  EXPECT_EQ(s_.STPAR[3], 0);
  EXPECT_EQ(s_.NP, 5);
  EXPECT_EQ(s_.NDATA, s_.NDBLK + 2);
  EXPECT_FLOAT_EQ(s_.DATTYP[2], 8.0F);
  EXPECT_FLOAT_EQ(s_.DATVAL[2], 0.5F);
  EXPECT_FLOAT_EQ(s_.DATTYP[3], 9.0F);
  EXPECT_FLOAT_EQ(s_.DATVAL[3], -0.25F);
  EXPECT_FLOAT_EQ(s_.DATERR[3], 0.1F);

  m.st_type = "1";
  ASSERT_EQ(read_model(m, 5), 0);
  EXPECT_EQ(s_.NDATA, s_.NDBLK + 1);
  EXPECT_FLOAT_EQ(s_.DATTYP[2], 7.0F);
  EXPECT_FLOAT_EQ(s_.DATVAL[2], 0.25F);
}

TEST_F(Mt2dOccamReaders, StaticShiftAndPrejudiceFaultsAreRefused) {
  struct Case {
    const char* what;
    int np;
    ModelSet m;
    int32_t status;
  };
  std::vector<Case> cases;
  auto add = [&](const char* what, int np, auto change, int32_t status) {
    ModelSet m;
    m.statics_name = "test.sta";
    m.st_lines = {"1 1 0.5 1"};
    change(m);
    cases.push_back({what, np, m, status});
  };
  add(
      "free static of type 2", 4, [](ModelSet& m) { m.st_lines = {"1 2 0.5 1"}; },
      mt::kStaticsNotResistivity);
  add(
      "constraint type 3", 4, [](ModelSet& m) { m.st_type = "3"; }, mt::kStaticsType);
  add(
      "startup count", 10, [](ModelSet&) {}, mt::kStartupParamCount);
  add(
      "128 lines", 4, [](ModelSet& m) { m.st_lines.resize(128, "1 1 0 0"); }, 0);
  add(
      "129 lines", 4, [](ModelSet& m) { m.st_lines.resize(129, "1 1 0 0"); }, mt::kStaticsTooMany);
  add(
      "negative line count", 4, [](ModelSet& m) { m.nstat_field = "-3"; }, mt::kModelNegativeCount);
  add(
      "statics end", 4, [](ModelSet& m) { m.nstat_field = "2"; }, mt::kStaticsEnd);
  add(
      "no lines", 3, [](ModelSet& m) { m.st_lines.clear(); }, 0);
  add(
      "prejudice agrees", 4,
      [](ModelSet& m) {
        m.prejudice_name = "test.prj";
        m.prej_count = "4";
        m.prej_lines = {"1 2 3 4", "1 1 1 1"};
      },
      0);
  add(
      "prejudice disagrees", 4, [](ModelSet& m) { m.prejudice_name = "test.prj"; },
      mt::kPrejParamCount);
  add(
      "prejudice too long", 4,
      [](ModelSet& m) {
        m.prejudice_name = "test.prj";
        m.prej_count = "1801";
      },
      mt::kPrejTooMany);
  add(
      "negative prejudice", 4,
      [](ModelSet& m) {
        m.prejudice_name = "test.prj";
        m.prej_count = "-1";
      },
      mt::kModelNegativeCount);
  add(
      "prejudice ends", 4,
      [](ModelSet& m) {
        m.prejudice_name = "test.prj";
        m.prej_count = "2";
      },
      mt::kPrejEnd);
  for (const Case& c : cases) EXPECT_EQ(read_model(c.m, c.np), c.status) << c.what;

  ModelSet upper;
  upper.statics_name = "NONE";
  upper.prejudice_name = "NONE";
  EXPECT_EQ(read_model(upper, 3), 0);
  EXPECT_EQ(s_.STTYPE, 0);
  EXPECT_EQ(s_.NDATA, s_.NDBLK);
}

}  // namespace
