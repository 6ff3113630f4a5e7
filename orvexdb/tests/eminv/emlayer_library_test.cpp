// The EM inversion library bound from a file: found only by absolute path in the
// folders it is given (or the program's own library folders), never in the current
// folder; a missing library or entry is an error at the call; and the 35 arguments reach
// a real C entry at their own addresses, its outputs coming back through the seam.
#include "eminv/emlayer_library.h"

#include "emlayer/emlayer_api.h"
#include "../support/emlayer_double.h"
#include "../support/util_test_support.h"
#include "util/runtime/program_folders.h"
#include "util/util_state.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace em = kestrine::emlayer;
namespace fs = std::filesystem;
using orvex::eminv::EmLayerLibrary;

// Buffers of a two-pair, three-channel call with a two-layer model and a waveform.
em::EmLayerBuffers emlayer_library_call() {
  em::EmLayerBuffers b = orvex::testing::emlayer_station_call(5, 2, {1.0F, 2.0F, 3.0F}, 2);
  b.smoothness = 0.3F;
  b.waveform_lengths = {4, 0, 0, 0};
  b.max_waveform = 4;
  b.waveforms.assign(2 * 4 * 1, 0.5F);
  b.layers[8 + 2] = 30.0F;
  return b;
}

class EmLayerLibraryTest : public orvex::util::testing::UtilTest {
 protected:
  // A folder of the test holding a copy of `library` named as the EM library.
  std::string folder_with(const std::string& name, const char* library) {
    const fs::path folder = fs::path(path(name));
    fs::create_directories(folder);
    fs::copy_file(library, folder / orvex::eminv::emlayer_library_name,
                  fs::copy_options::overwrite_existing);
    return folder.string();
  }
  std::string empty_folder(const std::string& name) {
    fs::create_directories(path(name));
    return path(name);
  }
};

void expect_emlayer_not_installed(EmLayerLibrary& library) {
  em::EmLayerBuffers b = emlayer_library_call();
  em::EmLayerArgs args = em::args_of(b);
  try {
    library.invoke(args);
    ADD_FAILURE() << "a library that is not there was called";
  } catch (const em::EmLayerError& e) {
    EXPECT_STREQ(e.what(), "The EM inversion library (EMlayer) is not installed");
  }
  EXPECT_EQ(b.status, 0);
  EXPECT_TRUE(library.bound_path().empty());
}

TEST_F(EmLayerLibraryTest, WithoutTheLibraryInItsFoldersTheCallThrowsNotInstalled) {
  EmLayerLibrary no_folders{std::vector<std::string>{}};
  expect_emlayer_not_installed(no_folders);
  EmLayerLibrary empty_folders{{empty_folder("a"), empty_folder("b")}};
  expect_emlayer_not_installed(empty_folders);
  // What is shipped says the same.
  em::EmLayerBuffers b = emlayer_library_call();
  em::EmLayerArgs args = em::args_of(b);
  EXPECT_THROW(em::current_emlayer().invoke(args), em::EmLayerError);
}

TEST_F(EmLayerLibraryTest, ALibraryInTheCurrentFolderIsNeverLoaded) {
  const std::string here = folder_with("current", EMLAYER_TEST_SO);
  fs::current_path(here);
  // Relative names of the current folder, given as folders, are not tried.
  EmLayerLibrary relative{{".", "./", "current", ""}};
  expect_emlayer_not_installed(relative);
  // Nor does the program's own lookup look there.
  orvex::util::system_folders().program_folder = empty_folder("program") + "/";
  EmLayerLibrary program_folders;
  expect_emlayer_not_installed(program_folders);
  const std::string copy = here + "/" + orvex::eminv::emlayer_library_name;
  EXPECT_EQ(dlopen(copy.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr)
      << "the library file was loaded although only the current folder holds it";
}

TEST_F(EmLayerLibraryTest, TheProgramFolderIsOneOfTheLibrarysFolders) {
  orvex::util::system_folders().program_folder = folder_with("program", EMLAYER_TEST_SO) + "/";
  EmLayerLibrary library;
  em::EmLayerBuffers b = emlayer_library_call();
  em::EmLayerArgs args = em::args_of(b);
  library.invoke(args);
  EXPECT_EQ(library.bound_path(),
            orvex::util::system_folders().program_folder + orvex::eminv::emlayer_library_name);
  EXPECT_EQ(b.status, 45);
}

TEST_F(EmLayerLibraryTest, ALibraryWithoutTheEntryThrowsNamingIt) {
  // The first folder holds a library without the entry: the call fails on it rather
  // than passing over to another file.
  EmLayerLibrary library{
      {folder_with("no_entry", EMLAYER_NO_ENTRY_SO), folder_with("entry", EMLAYER_TEST_SO)}};
  em::EmLayerBuffers b = emlayer_library_call();
  em::EmLayerArgs args = em::args_of(b);
  try {
    library.invoke(args);
    ADD_FAILURE() << "a library without its entry was called";
  } catch (const em::EmLayerError& e) {
    EXPECT_NE(std::string(e.what()).find("EMLAYERDLL"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(library.bound_path().empty());
}

TEST_F(EmLayerLibraryTest, TheEntryGetsTheArgumentsAddressesAndItsOutputsComeBack) {
  const std::string folder = folder_with("lib", EMLAYER_TEST_SO);
  EmLayerLibrary library{{empty_folder("first"), folder}};
  em::EmLayerBuffers b = emlayer_library_call();
  b.iterations_done = -5;  // set before the call, to see what arrives
  b.status = -9;
  em::EmLayerArgs args = em::args_of(b);
  library.invoke(args);
  EXPECT_EQ(library.bound_path(), folder + "/" + orvex::eminv::emlayer_library_name);

  // The copy loaded is the one the library's own handle reports.
  void* module = dlopen(library.bound_path().c_str(), RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(module, nullptr);
  using AddressFn = void* (*)(int32_t);
  using IntFn = int32_t (*)(int32_t);
  using FloatFn = float (*)();
  using LayerFn = float (*)(int32_t);
  auto address = reinterpret_cast<AddressFn>(dlsym(module, "emlayer_test_address"));
  auto arrived = reinterpret_cast<IntFn>(dlsym(module, "emlayer_test_arrived"));
  auto smoothness = reinterpret_cast<FloatFn>(dlsym(module, "emlayer_test_arrived_smoothness"));
  auto layer = reinterpret_cast<LayerFn>(dlsym(module, "emlayer_test_arrived_layer_value"));
  ASSERT_TRUE(address && arrived && smoothness && layer);

  const std::vector<const void*> expected = {&b.iterations,
                                             &b.smoothness,
                                             &b.number_tx,
                                             &b.number_rx,
                                             &b.number_pairs,
                                             b.pair_table.data(),
                                             b.waveform_lengths.data(),
                                             &b.max_waveform,
                                             b.waveforms.data(),
                                             b.tx_loop_type.data(),
                                             b.tx_orientation.data(),
                                             b.tx_turns.data(),
                                             b.tx_frequency.data(),
                                             b.tx_loop_size.data(),
                                             b.tx_offset_x.data(),
                                             b.tx_offset_y.data(),
                                             b.tx_offset_z.data(),
                                             b.tx_attitude.data(),
                                             b.rx_domain.data(),
                                             b.rx_type.data(),
                                             b.rx_orientation.data(),
                                             b.rx_area.data(),
                                             b.error_floor.data(),
                                             b.rx_offset_x.data(),
                                             b.rx_offset_y.data(),
                                             b.rx_offset_z.data(),
                                             b.channel_counts.data(),
                                             &b.max_channels,
                                             b.station_data.data(),
                                             &b.layer_count,
                                             b.layers.data(),
                                             &b.iterations_done,
                                             b.iteration_values.data(),
                                             &b.elapsed_time,
                                             &b.status};
  ASSERT_EQ(expected.size(), 35u);
  for (int32_t k = 1; k <= 35; ++k)
    EXPECT_EQ(address(k), expected[static_cast<std::size_t>(k - 1)]) << "argument " << k;

  // Values as they arrived, the outputs set before the call among them.
  const std::vector<std::pair<int32_t, int32_t>> scalars = {
      {1, 5}, {3, 1}, {4, 2}, {5, 2}, {8, 4}, {28, 3}, {30, 2}, {32, -5}, {35, -9}};
  for (const auto& [k, value] : scalars) EXPECT_EQ(arrived(k), value) << "argument " << k;
  EXPECT_FLOAT_EQ(smoothness(), 0.3F);
  EXPECT_FLOAT_EQ(layer(3), 100.0F);

  // Outputs: elements 6-8 of each channel of both pairs, 30-35.
  const em::EmLayerBuffers sent = emlayer_library_call();
  for (std::size_t c = 0; c < 6; ++c) {
    SCOPED_TRACE(c);
    for (std::size_t e = 0; e < 5; ++e)
      EXPECT_EQ(b.station_data[8 * c + e], sent.station_data[8 * c + e]) << "element " << e + 1;
    EXPECT_FLOAT_EQ(b.station_data[8 * c + 5],
                    2 * sent.station_data[8 * c + 4] + sent.station_data[8 * c]);
    EXPECT_FLOAT_EQ(b.station_data[8 * c + 6], 0.5F);
    EXPECT_FLOAT_EQ(b.station_data[8 * c + 7], 1.0F);
  }
  EXPECT_EQ(b.layer_count, 3);
  EXPECT_FLOAT_EQ(b.layers[2], 1100.0F);
  EXPECT_FLOAT_EQ(b.layers[8 + 2], 1030.0F);
  EXPECT_FLOAT_EQ(b.layers[16 + 2], 1007.0F);
  EXPECT_EQ(b.iterations_done, 2);
  EXPECT_FLOAT_EQ(b.iteration_values[0], 11.0F);
  EXPECT_FLOAT_EQ(b.iteration_values[5], 12.0F);
  EXPECT_FLOAT_EQ(b.elapsed_time, 3.5F);
  EXPECT_EQ(b.status, 45);
  dlclose(module);
}

TEST_F(EmLayerLibraryTest, ArgumentsWithoutTheirShapesNeverReachTheLibrary) {
  EmLayerLibrary library{{folder_with("lib", EMLAYER_TEST_SO)}};
  em::EmLayerBuffers b = emlayer_library_call();
  em::EmLayerArgs args = em::args_of(b);
  args.layers = args.layers.first(em::kLayerValues - 1);
  EXPECT_THROW(library.invoke(args), em::EmLayerError);
  EXPECT_TRUE(library.bound_path().empty()) << "refused before the library was looked for";
  EXPECT_FLOAT_EQ(b.layers[2], 100.0F);
}

}  // namespace
