// Exported colour schemes and colour-model conversions.
#include "qelmath/qel_colour.h"

#include "common/abi.h"
#include "render/colour/colour_schemes.h"
#include "render/colour/colour_spaces.h"

using namespace qel::render;

QEL_EXPORT void CLCRGB(const float* v, const float* shade, const float* expo,
                       const int32_t* ischeme, const int32_t* ncol, const float* table, float* r,
                       float* g, float* b) {
  qel::guarded_void([&] {
    const Rgb c = clcrgb(*v, *shade, *expo, *ischeme, caller_table(table, *ncol, *ischeme));
    *r = c.r, *g = c.g, *b = c.b;
  });
}

QEL_EXPORT void COLORMAP(const int32_t* ischeme, const float* azimuth, const float* elevation,
                         const int32_t* icolours, const int32_t* ncol, const float* table,
                         int32_t* npal, int32_t* ipal) {
  qel::guarded_void([&] {
    std::span<const int32_t> packed;
    if (icolours != nullptr && *ischeme == 3) packed = std::span<const int32_t>(icolours, 16);
    IntPalette pal;
    for (size_t i = 0; i < pal.v.size(); ++i) pal.v[i] = ipal[i];
    *npal = colormap(*ischeme, *azimuth, *elevation, packed, caller_table(table, *ncol, *ischeme),
                     *npal, pal);
    for (size_t i = 0; i < pal.v.size(); ++i) ipal[i] = pal.v[i];
  });
}

QEL_EXPORT void RGBHSL(const float* r, const float* g, const float* b, float* h, float* s,
                       float* l) {
  qel::guarded_void([&] {
    const Hsl o = rgb_to_hsl({*r, *g, *b});
    *h = o.h, *s = o.s, *l = o.l;
  });
}

QEL_EXPORT void HSLRGB(const float* h, const float* s, const float* l, float* r, float* g,
                       float* b) {
  qel::guarded_void([&] {
    const Rgb o = hsl_to_rgb({*h, *s, *l});
    *r = o.r, *g = o.g, *b = o.b;
  });
}

QEL_EXPORT void RGBHSV(float* r, float* g, float* b, float* h, float* s, float* v) {
  qel::guarded_void([&] {
    Rgb c{*r, *g, *b};
    const Cylinder o = rgb_to_cylinder(c);
    *r = c.r, *g = c.g, *b = c.b;
    *h = o.h, *s = o.s, *v = o.v;
  });
}

QEL_EXPORT void HSVRGB(const float* h, const float* s, const float* v, float* r, float* g,
                       float* b) {
  qel::guarded_void([&] {
    const Rgb o = cylinder_to_rgb({*h, *s, *v});
    *r = o.r, *g = o.g, *b = o.b;
  });
}
