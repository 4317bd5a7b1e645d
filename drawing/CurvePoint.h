// A point of a drawn curve, in pixels of the surface it is drawn on (y grows downward).
#pragma once

namespace zembrin {

struct CurvePoint {
  float x = 0.0F;
  float y = 0.0F;

  friend bool operator==(const CurvePoint&, const CurvePoint&) = default;
};

}  // namespace zembrin
