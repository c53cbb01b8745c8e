#include "engine/video/VideoDecoder.h"

#include <algorithm>

namespace qs {

FitRect FitInside(int w, int h, int ow, int oh) {
  FitRect r;
  if (w <= 0 || h <= 0 || ow <= 0 || oh <= 0) return r;
  // Whichever side hits the output first sets the scale.
  if (int64_t(w) * oh >= int64_t(h) * ow) {
    r.width = ow;
    r.height = std::max<int>(1, int(int64_t(h) * ow / w));
  } else {
    r.height = oh;
    r.width = std::max<int>(1, int(int64_t(w) * oh / h));
  }
  r.x = (ow - r.width) / 2;
  r.y = (oh - r.height) / 2;
  return r;
}

}  // namespace qs
