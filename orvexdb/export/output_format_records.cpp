// The record of every output format: the format list's text, its files, the option
// groups it reads and the refusals that name it. Each record's write entry runs the
// writer in its slot of output_writer_hooks.h; a slot this build has not filled yet is
// reported as such, never taken for a written file.
#include "export/output_file.h"
#include "export/output_writer.h"
#include "export/output_writer_hooks.h"

#include <string>

namespace orvex::output {

namespace {

using enum OutputOption;

OutputStatus run_writer(const OutputWriterHook& hook, const OutputWriter& writer,
                        const OutputRequest& request) {
  if (!hook)
    throw OutputError("this build cannot write " + std::string(writer.name) + " files yet");
  return hook(request);
}

OutputStatus write_exchange(const OutputWriter& writer, const OutputRequest& request) {
  return run_writer(output_writer_hooks().output_geosoft, writer, request);
}

OutputStatus write_ubc2d(const OutputWriter& writer, const OutputRequest& request) {
  OutputWriterHooks& hooks = output_writer_hooks();
  if (hooks.unload_ubc_davo2z) hooks.unload_ubc_davo2z(0);
  return run_writer(hooks.output_davo2z, writer, request);
}

OutputStatus write_ubc3d(const OutputWriter& writer, const OutputRequest& request) {
  OutputWriterHooks& hooks = output_writer_hooks();
  if (hooks.unload_ubc_dcip3d) hooks.unload_ubc_dcip3d(0);
  return run_writer(request.use_old_routines ? hooks.output_dcip3d_old : hooks.output_dcip3d,
                    writer, request);
}

OutputStatus write_res2d(const OutputWriter& writer, const OutputRequest& request) {
  return run_writer(output_writer_hooks().output_res2d, writer, request);
}

OutputStatus write_res3d(const OutputWriter& writer, const OutputRequest& request) {
  OutputWriterHooks& hooks = output_writer_hooks();
  return run_writer(request.use_old_routines ? hooks.output_res3dinv_old : hooks.output_res3dinv,
                    writer, request);
}

OutputStatus write_ondrel(const OutputWriter& writer, const OutputRequest& request) {
  return run_writer(output_writer_hooks().output_ondrel, writer, request);
}

constexpr std::string_view kDataFilter = "Data Files (*.dat)|*.dat|All files (*.*)|*.*";
constexpr std::string_view kUbc2dMap = "You can only export UBC 2D data using Local coordinates";
constexpr std::string_view kOndrelMap =
    "You can only export Local coordinates to Ondrel 2D/ResistivityImager2D";
constexpr std::string_view kOndrelAllLines =
    "You can only export All Lines for Ondrel 2D data output when outputting to a directory";

}  // namespace

extern const OutputWriter geosoft_amira_writer{
    .code = OutputFormatCode::GeosoftAmira,
    .name = "Geosoft/AMIRA",
    .filter = kDataFilter,
    .extension = "dat",
    .options = {LineEntry, SpecificArrayType, FlagValues},
    .write = write_exchange};

extern const OutputWriter ubc_ip2d_writer{
    .code = OutputFormatCode::UbcIp2d,
    .name = "UBC IP2D",
    .filter = kDataFilter,
    .extension = "dat",
    .options = {LineEntry, SpecificArrayType, LocalCoordinatesOnly, InversionErrors,
                MeshDefinitions, LateralWeighting, Rounding},
    .write = write_ubc2d,
    .map_coordinates_refusal = kUbc2dMap,
    .all_lines_refusal =
        "You can only export All Lines for UBC 2D data output when outputting to a directory"};

extern const OutputWriter ubc_ip3d_writer{
    .code = OutputFormatCode::UbcIp3d,
    .name = "UBC IP3D",
    .filter = "UBC Observation Files (*.obs)|*.obs|All files (*.*)|*.*",
    .extension = "obs",
    .options = {InversionErrors, LateralWeighting, Rounding, MoveElectrodes, OldRoutines,
                Ubc3dOptions},
    .write = write_ubc3d};

extern const OutputWriter res2dinv_writer{
    .code = OutputFormatCode::Res2dinv,
    .name = "Brask Res2dInv",
    .filter = kDataFilter,
    .extension = "dat",
    .options = {LineEntry, InversionErrors, Rounding, CellSplit, Res2dinvOptions},
    .write = write_res2d,
    .all_lines_refusal =
        "You can only export All Lines for res2dInv data output when outputting to a directory"};

extern const OutputWriter res3dinv_writer{
    .code = OutputFormatCode::Res3dinv,
    .name = "Brask Res3dInv",
    .filter = kDataFilter,
    .extension = "dat",
    .options = {InversionErrors, Rounding, MoveElectrodes, OldRoutines, Res3dinvParameters},
    .write = write_res3d};

extern const OutputWriter zonge_writer{
    .code = OutputFormatCode::Zonge,
    .name = "Zonge",
    .filter = "Zonge AVG Files (*.avg)|*.avg|All files (*.*)|*.*",
    .extension = "avg",
    .options = {LineEntry},
    .write = write_exchange};

extern const OutputWriter gpx_writer{.code = OutputFormatCode::Gpx,
                                     .name = "GPX",
                                     .filter = "GPX Files (*.tdi)|*.tdi|All files (*.*)|*.*",
                                     .extension = "tdi",
                                     .options = {LineEntry, SpecificArrayType},
                                     .write = write_exchange};

extern const OutputWriter ondrel_r2_writer{
    .code = OutputFormatCode::OndrelR2,
    .name = "Ondrel R2 inversion",
    .filter = kDataFilter,
    .extension = "dat",
    .options = {LineEntry, SpecificArrayType, LocalCoordinatesOnly, InversionErrors,
                MeshDefinitions, Rounding, CellSplit},
    .write = write_ondrel,
    .map_coordinates_refusal = kOndrelMap,
    .all_lines_refusal = kOndrelAllLines};

extern const OutputWriter resistivity_imager_writer{
    .code = OutputFormatCode::ResistivityImager2d,
    .name = "ResistivityImager2D",
    .filter = kDataFilter,
    .extension = "dat",
    .options = {LineEntry, SpecificArrayType, LocalCoordinatesOnly, InversionErrors, Rounding,
                CellSplit},
    .write = write_ondrel,
    .map_coordinates_refusal = kOndrelMap,
    .all_lines_refusal = kOndrelAllLines};

extern const OutputWriter elrec_binary_writer{
    .code = OutputFormatCode::ElrecBinary,
    .name = "Elrec binary",
    .filter = "Elrec Binary Files (*.bin)|*.bin|All files (*.*)|*.*",
    .extension = "bin",
    .options = {LineEntry, SpecificArrayType},
    .write = write_exchange,
    .refused_arrays_name = "Elrec binary"};

extern const OutputWriter aseg_gdf_writer{.code = OutputFormatCode::AsegGdf,
                                          .name = "ASEG GDF",
                                          .filter = kDataFilter,
                                          .extension = "dat",
                                          .options = {LineEntry, SpecificArrayType},
                                          .write = write_exchange,
                                          .refused_arrays_name = "ASEG-GDF"};

// The list text ends in a blank, as the window has always shown it.
extern const OutputWriter e3d_csem_writer{.code = OutputFormatCode::E3dCsem,
                                          .name = "E3D CSEM ",
                                          .filter = kDataFilter,
                                          .extension = "dat",
                                          .options = {LineEntry},
                                          .write = write_exchange};

extern const OutputWriter aseg_esf_writer{
    .code = OutputFormatCode::AsegEsf,
    .name = "ASEG ESF",
    .filter = "ASEG ESF Files (*.esf)|*.esf|All files (*.*)|*.*",
    .extension = "esf",
    .options = {LineEntry, SpecificArrayType},
    .write = write_exchange,
    .refused_arrays_name = "ASEG-ESF"};

}  // namespace orvex::output
