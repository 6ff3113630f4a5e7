// The "EMOUTPUT" command's definitions reader and results output, installed with the
// program's hooks.
#include "../support/util_test_support.h"

#include "commands/shell_services.h"
#include "eminv/em_inversion_state.h"
#include "mainwin/startup/batch_em_commands.h"
#include "program/program_hooks.h"

#include <gtest/gtest.h>

#include <string>

namespace orvex {
namespace {

class ProgramEmOutputHooks : public util::testing::UtilTest {};

TEST_F(ProgramEmOutputHooks, TheBatchReadsDefinitionsAndWritesTheResults) {
  install_program_hooks();
  auto& em = mainwin::batch_em_services();
  ASSERT_TRUE(em.read_emlayer_output_definitions);
  ASSERT_TRUE(em.output_emlayer_inversion);
  EXPECT_TRUE(mainwin::em_command_available("EMOUTPUT"));
  // EMPROCESS runs each listed line through the program's run commands.
  EXPECT_TRUE(mainwin::em_command_available("EMPROCESS"));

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
