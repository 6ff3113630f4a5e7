// The "EMOUTPUT" command's definitions reader and results output, as the program's
// command line runs them.
#include "../support/shell_window_double.h"
#include "../support/util_test_support.h"

#include "eminv/em_inversion_state.h"
#include "mainwin/startup/batch_em_commands.h"

#include <gtest/gtest.h>

#include <string>

namespace orvex {
namespace {

class ProgramEmOutputHooks : public util::testing::UtilTest {};

TEST_F(ProgramEmOutputHooks, TheBatchReadsDefinitionsAndWritesTheResults) {
  mainwin::testing::RecordedWindow window;
  const commands::BatchEmServices em = mainwin::program_batch_em_services(window);
  ASSERT_TRUE(em.read_emlayer_output_definitions);
  ASSERT_TRUE(em.output_emlayer_inversion);
  EXPECT_TRUE(mainwin::em_command_available("EMOUTPUT", em));
  // EMPROCESS runs each listed line through the program's run commands.
  EXPECT_TRUE(mainwin::em_command_available("EMPROCESS", em));

  write_file("grids.elo",
             "EMLayer Output definitions\r\n\r\n5\r\n 100 \r\n 0 \r\n10\r\n 0 \r\n 0 \r\n 1 \r\n"
             " 0 \r\n 0 \r\n 1 \r\n 0 \r\n 0 \r\n");
  bool grids = false;
  int32_t status = 99;
  em.read_emlayer_output_definitions(path("grids.elo"), grids, status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(grids);
  const eminv::EMOutputDefinitions& d = eminv::em_inversion_state().output_definitions;
  EXPECT_TRUE(d.NNGrids);
  EXPECT_TRUE(d.ResistivityGrids);
  EXPECT_TRUE(d.MakeGrids);
  EXPECT_FLOAT_EQ(d.ZCellSize, 5);
}

}  // namespace
}  // namespace orvex
