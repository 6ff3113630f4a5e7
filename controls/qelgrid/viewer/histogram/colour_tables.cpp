#include "qelgrid/viewer/histogram/colour_tables.h"

#include <array>
#include <span>

namespace qelgrid::viewer {
// The tables keep their rows as laid out.
// clang-format off

namespace {

using Rgb = std::array<int16_t, 3>;

// The elevation colours, 0-255: ramps between (0, 75, 255), (0, 200, 255), (26, 115, 73),
// (204, 127, 76) and (231, 231, 231) 64 rows apart, as the control always drew them.
constexpr std::array<Rgb, 255> kElevationColours{{
    {0, 75, 255}, {0, 76, 255}, {0, 78, 255}, {0, 80, 255}, {0, 82, 255}, {0, 84, 255},
    {0, 86, 255}, {0, 88, 255}, {0, 90, 255}, {0, 92, 255}, {0, 94, 255}, {0, 96, 255},
    {0, 98, 255}, {0, 100, 255}, {0, 102, 255}, {0, 104, 255}, {0, 106, 255}, {0, 108, 255},
    {0, 110, 255}, {0, 112, 255}, {0, 114, 255}, {0, 116, 255}, {0, 117, 255}, {0, 119, 255},
    {0, 121, 255}, {0, 123, 255}, {0, 125, 255}, {0, 127, 255}, {0, 129, 255}, {0, 131, 255},
    {0, 133, 255}, {0, 135, 255}, {0, 137, 255}, {0, 139, 255}, {0, 141, 255}, {0, 143, 255},
    {0, 145, 255}, {0, 147, 255}, {0, 149, 255}, {0, 151, 255}, {0, 153, 255}, {0, 155, 255},
    {0, 157, 255}, {0, 158, 255}, {0, 160, 255}, {0, 162, 255}, {0, 164, 255}, {0, 166, 255},
    {0, 168, 255}, {0, 170, 255}, {0, 172, 255}, {0, 174, 255}, {0, 176, 255}, {0, 178, 255},
    {0, 180, 255}, {0, 182, 255}, {0, 184, 255}, {0, 186, 255}, {0, 188, 255}, {0, 190, 255},
    {0, 192, 255}, {0, 194, 255}, {0, 196, 255}, {0, 198, 255}, {0, 200, 255}, {0, 198, 252},
    {0, 197, 249}, {1, 196, 246}, {1, 194, 243}, {2, 193, 240}, {2, 192, 237}, {2, 190, 235},
    {3, 189, 232}, {3, 188, 229}, {4, 186, 226}, {4, 185, 223}, {4, 184, 220}, {5, 182, 218},
    {5, 181, 215}, {6, 180, 212}, {6, 178, 209}, {6, 177, 206}, {7, 176, 203}, {7, 174, 200},
    {8, 173, 198}, {8, 172, 195}, {8, 170, 192}, {9, 169, 189}, {9, 168, 186}, {10, 166, 183},
    {10, 165, 181}, {10, 164, 178}, {11, 162, 175}, {11, 161, 172}, {12, 160, 169},
    {12, 158, 166}, {13, 157, 164}, {13, 156, 161}, {13, 154, 158}, {14, 153, 155},
    {14, 152, 152}, {15, 150, 149}, {15, 149, 146}, {15, 148, 144}, {16, 146, 141},
    {16, 145, 138}, {17, 144, 135}, {17, 142, 132}, {17, 141, 129}, {18, 140, 127},
    {18, 138, 124}, {19, 137, 121}, {19, 136, 118}, {19, 134, 115}, {20, 133, 112},
    {20, 132, 109}, {21, 130, 107}, {21, 129, 104}, {21, 128, 101}, {22, 126, 98},
    {22, 125, 95}, {23, 124, 92}, {23, 122, 90}, {23, 121, 87}, {24, 120, 84}, {24, 118, 81},
    {24, 117, 78}, {25, 116, 75}, {26, 115, 73}, {28, 115, 73}, {31, 115, 73}, {34, 115, 73},
    {37, 115, 73}, {39, 115, 73}, {42, 116, 73}, {45, 116, 73}, {48, 116, 73}, {51, 116, 73},
    {53, 116, 73}, {56, 117, 73}, {59, 117, 73}, {62, 117, 73}, {64, 117, 73}, {67, 117, 73},
    {70, 118, 73}, {73, 118, 73}, {76, 118, 73}, {78, 118, 73}, {81, 118, 73}, {84, 118, 73},
    {87, 119, 74}, {89, 119, 74}, {92, 119, 74}, {95, 119, 74}, {98, 119, 74}, {101, 120, 74},
    {103, 120, 74}, {106, 120, 74}, {109, 120, 74}, {112, 120, 74}, {115, 121, 74},
    {117, 121, 74}, {120, 121, 74}, {123, 121, 74}, {126, 121, 74}, {128, 121, 74},
    {131, 122, 74}, {134, 122, 74}, {137, 122, 74}, {140, 122, 74}, {142, 122, 74},
    {145, 123, 74}, {148, 123, 75}, {151, 123, 75}, {153, 123, 75}, {156, 123, 75},
    {159, 124, 75}, {162, 124, 75}, {165, 124, 75}, {167, 124, 75}, {170, 124, 75},
    {173, 124, 75}, {176, 125, 75}, {178, 125, 75}, {181, 125, 75}, {184, 125, 75},
    {187, 125, 75}, {190, 126, 75}, {192, 126, 75}, {195, 126, 75}, {198, 126, 75},
    {201, 126, 75}, {204, 127, 76}, {204, 128, 78}, {204, 130, 80}, {205, 131, 83},
    {205, 133, 85}, {205, 135, 88}, {206, 136, 90}, {206, 138, 92}, {207, 140, 95},
    {207, 141, 97}, {208, 143, 100}, {208, 144, 102}, {209, 146, 105}, {209, 148, 107},
    {209, 149, 109}, {210, 151, 112}, {210, 153, 114}, {211, 154, 117}, {211, 156, 119},
    {212, 157, 122}, {212, 159, 124}, {212, 161, 126}, {213, 162, 129}, {213, 164, 131},
    {214, 166, 134}, {214, 167, 136}, {214, 169, 138}, {215, 170, 141}, {215, 172, 143},
    {216, 174, 146}, {216, 175, 148}, {217, 177, 151}, {217, 179, 153}, {217, 180, 155},
    {218, 182, 158}, {218, 183, 160}, {219, 185, 163}, {219, 187, 165}, {220, 188, 168},
    {220, 190, 170}, {220, 192, 172}, {221, 193, 175}, {221, 195, 177}, {222, 196, 180},
    {222, 198, 182}, {222, 200, 184}, {223, 201, 187}, {223, 203, 189}, {224, 205, 192},
    {224, 206, 194}, {225, 208, 197}, {225, 209, 199}, {225, 211, 201}, {226, 213, 204},
    {226, 214, 206}, {227, 216, 209}, {227, 218, 211}, {227, 219, 214}, {228, 221, 216},
    {228, 222, 218}, {229, 224, 221}, {229, 226, 223}, {230, 227, 226},
}};

constexpr std::array<std::array<float, 3>, 3> kSeismicColours{{{0, 0, 1}, {1, 1, 1}, {1, 0, 0}}};
constexpr std::array<std::array<float, 3>, 2> kGreyColours{{{1, 1, 1}, {254, 254, 254}}};

// The palette the loading and the rainbow table use: no sun, no user colours, no file.
kestrine::qelmath::Palette scheme_palette(int32_t style, int32_t& count) {
  const kestrine::qelmath::SunLight sun{0.0f, 45.0f, 1.0f};
  kestrine::qelmath::Palette palette;
  const kestrine::qelmath::ColourTable no_file_colours;
  kestrine::qelmath::build_scheme_palette(style, sun, count, palette, std::span<const int32_t>{},
                                          no_file_colours);
  return palette;
}

template <size_t N>
void write_literal_table(int32_t& ncol, HostSingleTable& table,
                         const std::array<std::array<float, 3>, N>& colours) {
  ncol = static_cast<int32_t>(N);
  for (int32_t i = 1; i <= ncol; ++i)
    for (int32_t c = 1; c <= 3; ++c) table(i, c) = colours[i - 1][c - 1];
}

// Rows 1..ncol of a host table into a colour table of the renderers' layout.
void copy_into(const HostSingleTable& from, int32_t ncol, kestrine::qelmath::ColourTable& to) {
  to.count = ncol;
  for (int32_t i = 1; i <= ncol; ++i)
    to.set(i - 1, from(i, 1), from(i, 2), from(i, 3));
}

}  // namespace

void define_elevation_table(int32_t& ncol, HostSingleTable& table) {
  ncol = 0;
  for (const Rgb& colour : kElevationColours) {
    ++ncol;
    for (int32_t c = 1; c <= 3; ++c) table(ncol, c) = colour[c - 1];
  }
  for (int32_t i = 1; i <= ncol; ++i)
    for (int32_t c = 1; c <= 3; ++c)
      table(i, c) = static_cast<float>(static_cast<double>(table(i, c)) / 255.0);
}

void define_seismic_table(int32_t& ncol, HostSingleTable& table) {
  write_literal_table(ncol, table, kSeismicColours);
}

void define_grey_table(int32_t& ncol, HostSingleTable& table) {
  write_literal_table(ncol, table, kGreyColours);
}

void define_rainbow_table(int32_t& ncol, HostSingleTable& table) {
  const kestrine::qelmath::Palette palette = scheme_palette(2, ncol);
  for (int32_t i = 1; i <= ncol; ++i)
    for (int32_t c = 1; c <= 3; ++c)
      table(i, c) = static_cast<float>(palette.at(static_cast<size_t>(i - 1))[c - 1]);
}

void prepare_colour_sources(ImageColourStyles style,
                            const kestrine::qelmath::ColourTable& user_colours,
                            ColourSources& sources) {
  HostSingleTable table(1, kestrine::qelmath::colour_table_rows, 1, 3);
  int32_t ncol = 0;
  switch (style) {
    case elevation:
      define_elevation_table(ncol, table);
      copy_into(table, ncol, sources.colour_table);
      sources.palette_count = 0;
      return;
    case Seismic:
      define_seismic_table(ncol, table);
      copy_into(table, ncol, sources.colour_table);
      sources.palette_count = 0;
      return;
    case UserDefined:
      if (user_colours.count > 1) {
        sources.colour_table.count = user_colours.count;
        for (int32_t i = 0; i < user_colours.count; ++i)
          sources.colour_table.set(i, user_colours.at(i, 0), user_colours.at(i, 1),
                                   user_colours.at(i, 2));
        return;
      }
      break;
    default:
      break;
  }
  sources.colour_table.count = 0;
  sources.palette = scheme_palette(style == Greyscale ? 1 : 2, sources.palette_count);
}

bool renders_through_colour_table(ImageColourStyles style, const ColourSources& sources) {
  return style != Greyscale && sources.colour_table.count != 0;
}

// clang-format on
}  // namespace qelgrid::viewer
