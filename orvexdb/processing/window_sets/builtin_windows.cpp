#include "processing/window_sets/builtin_windows.h"

#include "processing/processing_state.h"

#include <cmath>
#include <string>
#include <vector>

namespace orvex::processing {

namespace {

std::vector<float> repeated(std::initializer_list<std::pair<float, int>> runs) {
  std::vector<float> widths;
  for (const auto& [width, count] : runs) widths.insert(widths.end(), count, width);
  return widths;
}

// A set given by its widths: the centres follow by the centre rule.
void fill(const char* name, std::vector<float> widths, float first_delay, float mx_start,
          float mx_end) {
  TimeWindowSet& set = current_window_set();
  set.Name = name;
  set.NumWindows = static_cast<int32_t>(widths.size());
  set.Widths = std::move(widths);
  set.FirstDelay = first_delay;
  set.MxStart = mx_start;
  set.MxEnd = mx_end;
  apply_centre_rule(set);
}

bool within(float value, double target, double bound) {
  return std::fabs(static_cast<double>(value) - target) < bound;
}

}  // namespace

void set_elrec_windows(int32_t code) {
  switch (code) {
    case 1:
      fill("ELREC 2 second uniform 160", repeated({{160, 10}}), 240, 450, 1710);
      return;
    case 2:
      fill("ELREC 2 second log windows", {50, 50, 80, 80, 140, 140, 230, 230, 360, 360}, 50, 360,
           1620);
      return;
    case 3:
      // The log set while the current set has ten windows: a file of code 3 thus reads
      // as the set read before it.
      if (current_window_set().NumWindows == 10) {
        set_elrec_windows(2);
        return;
      }
      fill("ELREC 2 second non-unif windows",
           repeated({{20, 4}, {40, 4}, {70, 4}, {110, 4}, {180, 4}}), 70, 170, 1430);
      return;
    case 4:
      fill("ELREC 2 second arith windows", {20, 30,  30,  30,  40,  40,  50,  60,  70,  80,
                                            90, 100, 110, 120, 130, 140, 150, 160, 180, 200},
           20, 170, 1430);
      return;
    case 5:
      fill("ELREC 2 second windows", repeated({{40, 7}, {80, 7}, {160, 6}}), 40, 170, 1430);
      return;
    case 6:
      fill("ELREC 2 second uniform 80", repeated({{80, 20}}), 240, 450, 1710);
      return;
    default:
      apply_centre_rule(current_window_set());
  }
}

void set_gdp_windows(float base_frequency) {
  if (within(base_frequency, 0.03125, 0.0001))
    fill("GDP 32 second windows", repeated({{593.75f, 13}}), 218.75f, 451.38f, 1097.32f);
  else if (within(base_frequency, 0.0625, 0.01))
    fill("GDP 16 second windows", repeated({{296.875f, 13}}), 109.375f, 451.38f, 1097.32f);
  else if (within(base_frequency, 0.5, 0.01))
    fill("GDP 2 second windows", repeated({{37.1094f, 13}}), 13.6719f, 112.845f, 274.33f);
  else
    fill(
        "GDP 8 second windows",
        {148.44f, 148.47f, 148.4f, 148.4f, 148.5f, 148.4f, 148.5f, 148.2f, 149, 148, 149, 148, 148},
        -53.31f, 449.2f, 1098);
}

void set_scintrex_windows(int32_t code) {
  switch (code) {
    case 1:
      fill("Scintrex 32 second windows",
           {160, 160, 320, 320, 640, 640, 1280, 1280, 2240, 2240, 3680, 3680, 5760, 5760}, 160, 590,
           1450);
      return;
    case 2:
      fill("Scintrex 16 second windows",
           {80, 80, 160, 160, 320, 320, 640, 640, 1120, 1120, 1840, 1840, 2880, 2880}, 80, 590,
           1450);
      return;
    case 3:
      fill("Scintrex 8 second windows",
           {40, 40, 80, 80, 160, 160, 320, 320, 560, 560, 920, 920, 1440, 1440}, 40, 590, 1450);
      return;
    case 4:
      fill("Scintrex 4 second windows",
           {20, 40, 40, 80, 80, 160, 160, 280, 280, 460, 460, 720, 720}, 40, 590, 1450);
      return;
    case 5:
      fill("Scintrex 2 second windows", {20, 40, 40, 80, 80, 140, 140, 230, 230, 360, 360}, 50, 590,
           1450);
      return;
    case 6:
      fill("Scintrex 1 second windows", {20, 20, 40, 40, 70, 70, 110, 120, 180, 180}, 35, 150, 750);
      return;
    case 7:
      fill("Scintrex IP-2 2 second windows", {100, 300, 600, 800}, 50, 590, 1450);
      return;
    default:
      current_window_set().NumWindows = -1;
  }
}

void set_tem_windows() {
  // Typed as measured, not generated: the centres and widths do not follow one ratio.
  static const std::vector<float> centres{
      0.099998f, 0.124146f, 0.154123f, 0.19134f, 0.237545f, 0.294905f, 0.366118f, 0.454526f,
      0.564283f, 0.700543f, 0.869706f, 1.07972f, 1.34044f,  1.66413f,  2.06597f,  2.56485f,
      3.1842f,   3.9531f,   4.90767f,  6.09275f, 7.564f,    9.39051f,  11.6581f,  14.4732f,
      17.9681f,  22.307f,   27.6936f,  34.3809f, 42.683f,   52.9898f,  65.7855f,  81.6711f,
      101.393f,  125.876f,  156.272f,  194.008f, 240.856f,  299.017f,  371.222f,  460.863f,
      572.149f,  710.309f,  881.831f,  1094.77f, 1359.13f,  1687.33f,  2094.77f,  2600.61f,
      3228.59f,  4008.21f};
  static const std::vector<float> widths{
      0.025f,    0.031036f, 0.038532f, 0.047836f, 0.059386f, 0.073728f, 0.09153f,  0.113632f,
      0.14107f,  0.175136f, 0.217426f, 0.269926f, 0.335116f, 0.416024f, 0.516494f, 0.641212f,
      0.796042f, 0.988274f, 1.226926f, 1.523194f, 1.890998f, 2.34764f,  2.9145f,   3.61834f,
      4.4921f,   5.57672f,  6.92332f,  8.59514f,  10.67068f, 13.24752f, 16.44646f, 20.41774f,
      25.3474f,  31.4698f,  39.0686f,  48.5022f,  60.2144f,  74.754f,   92.8052f,  115.215f,
      143.038f,  177.5772f, 220.457f,  273.694f,  339.782f,  421.822f,  523.698f,  650.144f,
      807.142f,  1002.052f};
  TimeWindowSet& set = current_window_set();
  set.Name = "TEM windows";
  set_windows(set, centres, widths);
  set.FirstDelay = static_cast<float>(static_cast<double>(centres[0]) - widths[0] / 2.0);
  set.MxStart = centres[18];
  set.MxEnd = centres[32];
}

}  // namespace orvex::processing
