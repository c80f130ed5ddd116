// Generated outlines shared by the plain-cutting benchmarks.
#pragma once

#include <cmath>
#include <vector>

#include "drawing/points.h"

namespace bench {

using Polyline = std::vector<vm::TPointI>;

// A closed round outline of n points (and the first repeated), its radius
// waving by `wobble` five times round.
inline Polyline Ring(int cx, int cy, double r, double wobble, int n, double phase) {
  Polyline p;
  for (int k = 0; k < n; ++k) {
    const double a = 2 * 3.141592653589793 * k / n + phase;
    const double rr = r * (1 + wobble * std::sin(5 * a));
    p.push_back({cx + int(std::lround(rr * std::cos(a))), cy + int(std::lround(rr * std::sin(a)))});
  }
  p.push_back(p.front());
  return p;
}

}  // namespace bench
