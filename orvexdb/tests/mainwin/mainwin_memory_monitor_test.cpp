// The memory monitor: byte counts as text, the status read from the system's files,
// the change between readings, and the probe's states and budget.
#include <gtest/gtest.h>

#include <fstream>

#include "mainwin/diagnostics/byte_counts.h"
#include "mainwin/diagnostics/memory_monitor.h"
#include "mainwin/diagnostics/memory_probe.h"
#include "mainwin/diagnostics/memory_status.h"
#include "support/scratch_folder.h"
#include "util/util_state.h"

namespace orvex::mainwin {
namespace {

TEST(ByteCounts, TextOfCounts) {
  struct Case {
    std::uint64_t value;
    bool with_bytes;
    const char* text;
  };
  const Case cases[] = {
      {1, false, "1 byte"},
      {0, true, "0 bytes"},
      {1023, true, "1,023 bytes"},
      {1024, false, "1.00 KB"},
      {1536, true, "1.50 KB (1,536 bytes)"},
      {10239, false, "10.0 KB"},  // a ratio of 9.999 keeps three figures
      {10485760, false, "10.0 MB"},
      {1000u << 20, false, "1000 MB"},
      {200ull << 30, false, "200 GB"},
      {3ull << 39, true, "1.50 TB (1,649,267,441,664 bytes)"},
  };
  for (const Case& c : cases) EXPECT_EQ(format_bytes(c.value, c.with_bytes), c.text) << c.value;
  // Counts handed over as negative signed integers wrap to their unsigned value.
  EXPECT_EQ(format_bytes(std::int32_t{-1}, false), "4.00 GB");
  EXPECT_EQ(format_bytes(std::int16_t{-1}, false), "64.0 KB");
  EXPECT_EQ(format_bytes(std::int32_t{512}, true), "512 bytes");
}

TEST(ByteCounts, ProbeSizeSwitchesToGigabytesAt1024Mib) {
  EXPECT_EQ(probe_size_text(0), "0MB");
  EXPECT_EQ(probe_size_text(40), "1000MB");
  EXPECT_EQ(probe_size_text(41), "1.00GB");
  EXPECT_EQ(probe_size_text(1024), "25.00GB");
}

class MemoryStatusTest : public ::testing::Test {
 protected:
  void write_meminfo(std::uint64_t available_kb) {
    std::ofstream(dir_ / "meminfo") << "MemTotal:       16000000 kB\n"
                                    << "MemFree:         1000000 kB\n"
                                    << "MemAvailable:    " << available_kb << " kB\n"
                                    << "SwapTotal:       2000000 kB\n"
                                    << "SwapFree:        1500000 kB\n";
  }
  MemoryStatusSource source() {
    std::ofstream(dir_ / "status") << "Name:\tOrvexdb\nVmSize:\t    1000 kB\nVmRSS:\t 500 kB\n";
    return {(dir_ / "meminfo").string(), (dir_ / "status").string(), std::uint64_t{1} << 30};
  }
  kestrine::testing::ScratchFolder dir_;
};

TEST_F(MemoryStatusTest, FiguresOfEachKindAndTheirChange) {
  write_meminfo(4000000);
  CMemoryStatus status(source());
  EXPECT_EQ(status.current().length, 64u);
  EXPECT_EQ(status.Total(kPhysicalMemory), 16000000ull * 1024);
  EXPECT_EQ(status.Available(kPhysicalMemory), 4000000ull * 1024);
  EXPECT_EQ(status.Load(), 75);
  EXPECT_EQ(status.Total(kPageFile), 2000000ull * 1024);
  EXPECT_EQ(status.Available(kPageFile), 1500000ull * 1024);
  EXPECT_EQ(status.Total(kVirtualMemory), 1ull << 30);
  EXPECT_EQ(status.Available(kVirtualMemory), (1ull << 30) - 1000 * 1024);
  EXPECT_FALSE(status.Total(3).has_value());
  // No change before a second reading.
  EXPECT_FALSE(status.Change(kPhysicalMemory).has_value());

  write_meminfo(3000000);
  ASSERT_TRUE(status.Refresh());
  EXPECT_EQ(status.Change(kPhysicalMemory), -1000000ll * 1024);
  EXPECT_EQ(status.Change(kPageFile), 0);

  // Figures that cannot be read leave zero sizes; the change waits for a reading again.
  std::filesystem::remove(dir_ / "meminfo");
  EXPECT_FALSE(status.Refresh());
  EXPECT_EQ(status.Total(kPhysicalMemory), 0u);
  EXPECT_EQ(status.current().length, 64u);
  write_meminfo(3000000);
  status.Refresh();
  EXPECT_FALSE(status.Change(kPhysicalMemory).has_value());
}

TEST_F(MemoryStatusTest, MonitorShowsNoChangeOnItsFirstRefreshThenTheFall) {
  write_meminfo(4000000);
  MemoryMonitor monitor(source());
  monitor.refresh();
  EXPECT_EQ(monitor.texts().load, "75%");
  EXPECT_EQ(monitor.texts().total[0], "15.3 GB (16,384,000,000 bytes)");
  for (const auto& change : monitor.texts().change) EXPECT_EQ(change, "0 bytes");
  EXPECT_EQ(monitor.texts().size, "0MB");
  write_meminfo(3000000);
  monitor.refresh();
  EXPECT_EQ(monitor.texts().change[0], "-977 MB");
  EXPECT_EQ(monitor.texts().change[1], "0 bytes");
}

TEST(MemoryProbe, CaptionsFollowStartStopResetStart) {
  MemoryProbe probe;
  probe.set_budget(0);
  EXPECT_EQ(probe.caption(), "Start");
  EXPECT_EQ(probe.timer_interval(), 1000);
  probe.action(true);
  EXPECT_EQ(probe.caption(), "Stop");
  EXPECT_EQ(probe.timer_interval(), 100);
  probe.action(true);
  EXPECT_EQ(probe.caption(), "Reset");
  EXPECT_EQ(probe.timer_interval(), 1000);
  probe.action(true);
  EXPECT_EQ(probe.caption(), "Start");
}

TEST(MemoryProbe, StopsAtItsBudgetAndResetReleasesEveryBlock) {
  using Kind = MemoryProbe::BlockKind;
  struct Case {
    Kind kind;
    bool keep;
    int blocks;       // counted when it stops
    int held_blocks;  // blocks held at the stop
  };
  // A budget of two blocks and a half.
  const std::uint64_t budget = MemoryProbe::kBlockBytes * 5 / 2;
  const Case cases[] = {
      {Kind::Byte, true, 2, 2},  // copies of the first block until the budget
      {Kind::String, true, 2, 2},
      {Kind::Double, false, 2, 0},  // one ever larger block at a time, released at once
      {Kind::String, false, 2, 2},  // the text stays in its slot: two blocks' worth
  };
  for (const Case& c : cases) {
    MemoryProbe probe;
    probe.set_budget(budget);
    probe.set_block_kind(c.kind);
    probe.action(c.keep);
    for (int i = 0; i < 5 && probe.running(); ++i) probe.step();
    EXPECT_TRUE(probe.stopped_at_limit());
    EXPECT_EQ(probe.caption(), "Reset");
    EXPECT_EQ(probe.timer_interval(), 1000);
    EXPECT_EQ(probe.block_count(), c.blocks);
    EXPECT_EQ(probe.held_bytes(), MemoryProbe::kBlockBytes * c.held_blocks);
    EXPECT_LE(probe.held_bytes(), budget);
    EXPECT_EQ(probe.size_text(), "50MB");
    probe.action(c.keep);
    EXPECT_EQ(probe.caption(), "Start");
    EXPECT_EQ(probe.held_bytes(), 0u);
    EXPECT_EQ(probe.block_count(), 0);
    EXPECT_FALSE(probe.stopped_at_limit());
  }
}

TEST(MemoryProbe, TickWaitsWhileEventHandlersAreHeldOff) {
  MemoryMonitor monitor;
  monitor.probe().set_budget(MemoryProbe::kBlockBytes);
  monitor.probe().set_block_kind(MemoryProbe::BlockKind::Byte);
  monitor.probe().action(true);
  util::util_state().events_suppressed = true;
  monitor.tick();
  EXPECT_EQ(monitor.probe().block_count(), 0);
  EXPECT_TRUE(monitor.texts().size.empty());
  util::util_state().events_suppressed = false;
  monitor.tick();
  EXPECT_EQ(monitor.probe().block_count(), 1);
  EXPECT_EQ(monitor.texts().size, "25MB");
  EXPECT_FALSE(util::util_state().events_suppressed);
}

}  // namespace
}  // namespace orvex::mainwin
