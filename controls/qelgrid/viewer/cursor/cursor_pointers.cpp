#include "qelgrid/viewer/cursor/cursor_pointers.h"

#include <QPixmap>

#include <array>

namespace qelgrid::viewer {

namespace {

// 32 x 32 pictures: black on a white halo, the rest clear.
// clang-format off
// CursorZoomIn: hot spot (12, 12).
const char* const kCursorZoomInPicture[] = {
    "32 32 3 1",
    ". c None",
    "# c #000000",
    "o c #FFFFFF",
    "................................",
    "................................",
    "...........ooo..................",
    ".......ooooo#ooooo..............",
    "......oo#########oo.............",
    ".....oo###########oo............",
    "....oo###ooooooo###oo...........",
    "...oo###ooooooooo###oo..........",
    "...o###oooo###oooo###o..........",
    "...o##ooooo###ooooo##o..........",
    "...o##ooooo###ooooo##o..........",
    "..oo##oo#########oo##oo.........",
    "..o###oo#########oo###o.........",
    "..oo##oo#########oo##oo.........",
    "...o##ooooo###ooooo##o..........",
    "...o##ooooo###ooooo##o..........",
    "...o###oooo###oooo###o..........",
    "...oo###ooooooooo###oo..........",
    "....oo###ooooooo#####oo.........",
    ".....oo###############oo........",
    "......oo#########o#####oo.......",
    ".......ooooo#oooooo#####oo......",
    "...........ooo....oo#####oo.....",
    "...................oo#####oo....",
    "....................oo#####oo...",
    ".....................oo#####oo..",
    "......................oo#####o..",
    ".......................oo####o..",
    "........................oo###o..",
    ".........................ooooo..",
    "................................",
    "................................"
};

// CursorZoomOut: hot spot (12, 12).
const char* const kCursorZoomOutPicture[] = {
    "32 32 3 1",
    ". c None",
    "# c #000000",
    "o c #FFFFFF",
    "................................",
    "................................",
    "...........ooo..................",
    ".......ooooo#ooooo..............",
    "......oo#########oo.............",
    ".....oo###########oo............",
    "....oo###ooooooo###oo...........",
    "...oo###ooooooooo###oo..........",
    "...o###ooooooooooo###o..........",
    "...o##ooooooooooooo##o..........",
    "...o##ooooooooooooo##o..........",
    "..oo##oo#########oo##oo.........",
    "..o###oo#########oo###o.........",
    "..oo##oo#########oo##oo.........",
    "...o##ooooooooooooo##o..........",
    "...o##ooooooooooooo##o..........",
    "...o###ooooooooooo###o..........",
    "...oo###ooooooooo###oo..........",
    "....oo###ooooooo#####oo.........",
    ".....oo###############oo........",
    "......oo#########o#####oo.......",
    ".......ooooo#oooooo#####oo......",
    "...........ooo....oo#####oo.....",
    "...................oo#####oo....",
    "....................oo#####oo...",
    ".....................oo#####oo..",
    "......................oo#####o..",
    ".......................oo####o..",
    "........................oo###o..",
    ".........................ooooo..",
    "................................",
    "................................"
};

// CursorPan: hot spot (15, 15).
const char* const kCursorPanPicture[] = {
    "32 32 3 1",
    ". c None",
    "# c #000000",
    "o c #FFFFFF",
    "................................",
    "................................",
    "..............ooo...............",
    ".............oo#oo..............",
    "............oo###oo.............",
    "...........oo#####oo............",
    "..........oo#######oo...........",
    "..........o#########o...........",
    "..........oooo###oooo...........",
    ".............o###o..............",
    "......ooo....o###o....ooo.......",
    ".....oo#o....o###o....o#oo......",
    "....oo##o....o###o....o##oo.....",
    "...oo###oooooo###oooooo###oo....",
    "..oo#######################oo...",
    "..o#########################o...",
    "..oo#######################oo...",
    "...oo###oooooo###oooooo###oo....",
    "....oo##o....o###o....o##oo.....",
    ".....oo#o....o###o....o#oo......",
    "......ooo....o###o....ooo.......",
    ".............o###o..............",
    "..........oooo###oooo...........",
    "..........o#########o...........",
    "..........oo#######oo...........",
    "...........oo#####oo............",
    "............oo###oo.............",
    ".............oo#oo..............",
    "..............ooo...............",
    "................................",
    "................................",
    "................................"
};

// CursorMeasure: hot spot (15, 15).
const char* const kCursorMeasurePicture[] = {
    "32 32 3 1",
    ". c None",
    "# c #000000",
    "o c #FFFFFF",
    "................................",
    "................................",
    "..............ooo...............",
    "..............o#o...............",
    "..............o#o...............",
    "..............o#o...............",
    "..............o#o...............",
    "..............o#o...............",
    "..............o#o...............",
    "..............o#o...............",
    "..............o#o...............",
    "..............o#o...............",
    "..............o#o...............",
    "..............ooo...............",
    "..oooooooooooo...oooooooooooo...",
    "..o##########o...o##########o...",
    "..oooooooooooo...oooooooooooo...",
    "..............ooo...............",
    "..............o#o...............",
    "..............o#o...............",
    "..............o#o...............",
    "..............o#o...............",
    "..............o#o...............",
    "..............o#o.oooooooooooooo",
    "..............o#o.o#############",
    "..............o#o.o#o#o#o#o#o#o#",
    "..............o#o.o#o#o#o#o#o#o#",
    "..............o#o.o#ooooooooooo#",
    "..............ooo.o#ooooooooooo#",
    "..................o#############",
    "..................oooooooooooooo",
    "................................"
};

// CursorProfile: hot spot (15, 15).
const char* const kCursorProfilePicture[] = {
    "32 32 3 1",
    ". c None",
    "# c #000000",
    "o c #FFFFFF",
    "................................",
    "................................",
    "..............ooo...............",
    "..............o#o...............",
    "..............o#o...............",
    "..............o#o...............",
    "..............o#o...............",
    "..............o#o...............",
    "..............o#o...............",
    "..............o#o...............",
    "..............o#o...............",
    "..............o#o...............",
    "..............o#o...............",
    "..............ooo...............",
    "..oooooooooooo...oooooooooooo...",
    "..o##########o...o##########o...",
    "..oooooooooooo...oooooooooooo...",
    "..............ooo...............",
    "..............o#o...............",
    "..............o#o.............oo",
    "..............o#o........ooo.oo#",
    "..............o#o.......oo#ooo#o",
    "..............o#o.......o###o##o",
    "..............o#o......oo#o###oo",
    "..............o#o...oooo##oo#oo.",
    "..............o#o..oo#oo#ooooo..",
    "..............o#o.oo#o###o......",
    "..............o#o.o##oo#oo......",
    "..............ooooo#ooooo.......",
    ".................o#oo...........",
    ".................ooo............",
    "................................"
};
// clang-format on

struct NamedPointer {
  std::string_view name;
  const char* const* picture;
  int hot_x, hot_y;
};

constexpr std::array<NamedPointer, 5> kPointers{{
    {"CursorZoomIn", kCursorZoomInPicture, 12, 12},
    {"CursorZoomOut", kCursorZoomOutPicture, 12, 12},
    {"CursorPan", kCursorPanPicture, 15, 15},
    {"CursorMeasure", kCursorMeasurePicture, 15, 15},
    {"CursorProfile", kCursorProfilePicture, 15, 15},
}};

const NamedPointer* find_pointer(std::string_view name) {
  for (const NamedPointer& p : kPointers)
    if (p.name == name) return &p;
  return nullptr;
}

}  // namespace

QPixmap cursor_picture(std::string_view name) {
  const NamedPointer* p = find_pointer(name);
  return p ? QPixmap(p->picture) : QPixmap();
}

QCursor named_pointer(std::string_view name) {
  const NamedPointer* p = find_pointer(name);
  if (!p) return QCursor(Qt::CrossCursor);
  return QCursor(QPixmap(p->picture), p->hot_x, p->hot_y);
}

std::string_view pointer_name_for_mode(enmCursorMode mode) {
  switch (mode) {
    case CursorModeZoomin:
      return "CursorZoomIn";
    case CursorModeZoomout:
      return "CursorZoomOut";
    case CursorModepan:
      return "CursorPan";
    case CursorModeMeasure:
      return "CursorMeasure";
    case CursorModeProfile:
      return "CursorProfile";
    default:
      return {};
  }
}

}  // namespace qelgrid::viewer
