#include "export/twod/ubc2d/davo2z_batch_files.h"

#include "export/twod/batch_command_names.h"

#include <string>

namespace orvex::output {

void write_davo2z_batch_files(const Davo2zLine& line) {
  const auto name = [&line](const char* suffix) { return batch_file_argument(line.base + suffix); };
  const bool v5 = line.version == Davo2zVersion::V5;
  OutputFile run(line.file("_run.bat"));
  OutputFile vp(line.file("_run_VP.bat"));
  OutputFile ip(line.file("_run_IP.bat"));
  const auto dc_line = [&](const std::string& text) {
    run.write_line(text);
    vp.write_line(text);
  };
  const auto ip_line = [&](const std::string& text) {
    run.write_line(text);
    ip.write_line(text);
  };

  dc_line("@if exist " + name("_vp.con") + " (del " + name("_vp.con") + ")");
  dc_line("@if exist dcinv2d.con (del dcinv2d.con)");
  if (v5) {
    dc_line("@if exist sensitivity_vp.txt (del sensitivity_vp.txt)");
    dc_line("@if exist sensitivity_ip.txt (del sensitivity_ip.txt)");
  }
  dc_line("dcinv2d " + name("_vp.inp"));
  dc_line("@if not exist dcinv2d.con (copy " + name("_vp.con") + " dcinv2d.con)");
  dc_line("@if not exist " + name("_vp.con") + " (copy dcinv2d.con " + name("_vp.con") + ")");
  if (v5) dc_line("@if exist sensitivity.txt ( ren sensitivity.txt sensitivity_vp.txt)");
  if (!line.resistivity_only) {
    ip_line("@if exist " + name("_ip.chg") + " (del " + name("_ip.chg") + ")");
    ip_line("@if exist ipinv2d.chg (del ipinv2d.chg)");
    ip_line("ipinv2d " + name("_ip.inp"));
    ip_line("@if not exist ipinv2d.chg (copy " + name("_ip.chg") + " ipinv2d.chg)");
    ip_line("@if not exist " + name("_ip.chg") + " (copy ipinv2d.chg " + name("_ip.chg") + ")");
    if (v5) ip_line("@if exist sensitivity.txt ( ren sensitivity.txt sensitivity_ip.txt)");
  }
  run.finish();
  vp.finish();
  ip.finish();
}

void start_run_all_entry(OutputFile& run_all, std::string_view base) {
  run_all.write_line();
  run_all.write_line("cd " + batch_file_argument(base));
}

void end_run_all_entry(OutputFile& run_all, std::string_view base) {
  run_all.write_line("call " + batch_file_argument(std::string(base) + "_run.bat"));
  run_all.write_line("cd ..");
}

}  // namespace orvex::output
