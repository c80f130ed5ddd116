// SegmentsCross against a reference that follows the crossing rules step by
// step (line records, candidate point, end and range checks) in exact
// rational arithmetic, on millions of random pairs of the kinds where a
// floating-point decision goes wrong: pairs sharing an end point, overlapping
// on one line, meeting at a T, crossing near an end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>

#include "drawing/matma.h"

namespace vm {
namespace {

using W = __int128;

// p / q with q > 0.
struct Q {
  W p, q;
};
Q Norm(W p, W q) { return q < 0 ? Q{-p, -q} : Q{p, q}; }
int Cmp(Q a, Q b) {
  const W l = a.p * b.q, r = b.p * a.q;
  return l < r ? -1 : (l > r ? 1 : 0);
}
Q Int(std::int64_t v) { return {v, 1}; }

// The crossing rules as the line records state them, exactly: order both by
// X; a point crosses nothing; two verticals cross where the middle of their Y
// overlap lies strictly inside both; otherwise a candidate X (a vertical's X
// when the other's X range strictly contains it, the middle of the overlap
// for one line, the crossing of two lines of different slope, else 0) must lie
// in both X ranges, must not be an end X of both, and for a vertical segment
// its Y must lie strictly between that segment's ends.
bool Reference(TSegment a, TSegment b) {
  OrderSegmentByX(a);
  OrderSegmentByX(b);
  if ((a.X1 == a.X2 && a.Y1 == a.Y2) || (b.X1 == b.X2 && b.Y1 == b.Y2)) return false;
  const bool va = a.X1 == a.X2, vb = b.X1 == b.X2;
  if (va && vb) {
    if (a.X1 != b.X1) return false;
    OrderSegmentByY(a);
    OrderSegmentByY(b);
    const W m2 = W(std::max(a.Y1, b.Y1)) + std::min(a.Y2, b.Y2);  // twice the middle
    return m2 > 2 * W(a.Y1) && m2 < 2 * W(a.Y2) && m2 > 2 * W(b.Y1) && m2 < 2 * W(b.Y2);
  }
  // Slope dy / dx and intercept (Y1 dx - X1 dy) / dx of a non-vertical segment.
  auto slope = [](TSegment s) { return Norm(W(s.Y2) - s.Y1, W(s.X2) - s.X1); };
  auto intercept = [](TSegment s) {
    const W dx = W(s.X2) - s.X1, dy = W(s.Y2) - s.Y1;
    return Norm(W(s.Y1) * dx - W(s.X1) * dy, dx);
  };
  auto yAt = [&](TSegment s, std::int64_t x) {  // on a non-vertical segment's line
    const W dx = W(s.X2) - s.X1, dy = W(s.Y2) - s.Y1;
    return Norm(W(s.Y1) * dx + dy * (W(x) - s.X1), dx);
  };
  Q x = Int(0), y = Int(0);
  bool yKnown = false;
  if (va && b.X1 < a.X1 && a.X1 < b.X2) {
    x = Int(a.X1);
    y = yAt(b, a.X1);
    yKnown = true;
  } else if (vb && a.X1 < b.X1 && b.X1 < a.X2) {
    x = Int(b.X1);
    y = yAt(a, b.X1);
    yKnown = true;
  } else if (!va && !vb) {
    const Q sa = slope(a), sb = slope(b);
    const Q ia = intercept(a), ib = intercept(b);
    if (Cmp(sa, sb) == 0) {
      if (Cmp(ia, ib) != 0) return false;
      x = Norm(W(std::max(a.X1, b.X1)) + std::min(a.X2, b.X2), 2);
    } else {
      // X = (ib - ia) / (sa - sb), both differences over dxa dxb.
      const W dxa = W(a.X2) - a.X1, dxb = W(b.X2) - b.X1;
      const W dya = W(a.Y2) - a.Y1, dyb = W(b.Y2) - b.Y1;
      const W na = W(a.Y1) * dxa - W(a.X1) * dya, nb = W(b.Y1) * dxb - W(b.X1) * dyb;
      x = Norm(nb * dxa - na * dxb, dya * dxb - dyb * dxa);
    }
  }
  auto inX = [&](TSegment s) { return Cmp(x, Int(s.X1)) >= 0 && Cmp(x, Int(s.X2)) <= 0; };
  if (!inX(a) || !inX(b)) return false;
  const bool endA = Cmp(x, Int(a.X1)) == 0 || Cmp(x, Int(a.X2)) == 0;
  const bool endB = Cmp(x, Int(b.X1)) == 0 || Cmp(x, Int(b.X2)) == 0;
  if (endA && endB) return false;
  auto strictlyInY = [&](TSegment s) {
    if (!yKnown) return false;  // no candidate Y: 0 then, never strictly inside here
    const Q lo = Int(std::min(s.Y1, s.Y2)), hi = Int(std::max(s.Y1, s.Y2));
    return Cmp(y, lo) > 0 && Cmp(y, hi) < 0;
  };
  if (va && !strictlyInY(a)) return false;
  if (vb && !strictlyInY(b)) return false;
  return true;
}

// Random pairs of several kinds; coordinates up to `range` from the origin.
class PairMaker {
 public:
  explicit PairMaker(std::uint32_t seed, std::int32_t range) : rng_(seed), range_(range) {}
  std::int32_t Coord() {
    return std::uniform_int_distribution<std::int32_t>(-range_, range_)(rng_);
  }
  std::int32_t Small(std::int32_t m) {
    return std::uniform_int_distribution<std::int32_t>(-m, m)(rng_);
  }
  TPointI Point() { return {Coord(), Coord()}; }

  // Kind 0: shared end point; 1: overlapping (or end-to-end) on one line;
  // 2: a T (an end on the other's inside); 3: a crossing near an end; 4: any.
  std::pair<TSegment, TSegment> Make(int kind) {
    auto seg = [](TPointI p, TPointI q) { return TSegment{p.X, p.Y, q.X, q.Y}; };
    switch (kind) {
      case 0: {
        const TPointI s = Point(), p = Point(), q = Point();
        return {Pick() ? seg(s, p) : seg(p, s), Pick() ? seg(s, q) : seg(q, s)};
      }
      case 1: {
        // Points s + k d on one line, d a small step, k anywhere along it.
        const TPointI s = Point();
        const std::int32_t dx = Small(Pick() ? 0 : 300), dy = Small(Pick() ? 0 : 300);
        auto at = [&](std::int64_t k) {
          return TPointI{
              static_cast<std::int32_t>(std::clamp<std::int64_t>(s.X + k * dx, -range_, range_)),
              static_cast<std::int32_t>(std::clamp<std::int64_t>(s.Y + k * dy, -range_, range_))};
        };
        const std::int64_t k[4] = {Small(60), Small(60), Small(60), Small(60)};
        return {seg(at(k[0]), at(k[1])), seg(at(k[2]), at(k[3]))};
      }
      case 2: {
        // b starts on a point of a's line strictly between its ends where one exists.
        const TPointI p = Point();
        const std::int32_t dx = Small(400), dy = Small(400);
        const std::int32_t n = 2 + std::abs(Small(50));
        const TPointI q{static_cast<std::int32_t>(std::clamp<std::int64_t>(
                            std::int64_t{p.X} + std::int64_t{n} * dx, -range_, range_)),
                        static_cast<std::int32_t>(std::clamp<std::int64_t>(
                            std::int64_t{p.Y} + std::int64_t{n} * dy, -range_, range_))};
        const std::int32_t m = 1 + std::abs(Small(n - 1)) % (n - 1);
        const TPointI on{static_cast<std::int32_t>(std::clamp<std::int64_t>(
                             std::int64_t{p.X} + std::int64_t{m} * dx, -range_, range_)),
                         static_cast<std::int32_t>(std::clamp<std::int64_t>(
                             std::int64_t{p.Y} + std::int64_t{m} * dy, -range_, range_))};
        const TPointI r = Pick() ? TPointI{on.X, Coord()} : Point();  // vertical b at times
        return {seg(p, q), Pick() ? seg(on, r) : seg(r, on)};
      }
      case 3: {
        // b passes within a few units of an end of a, or through it.
        const TPointI p = Point(), q = Point();
        const std::int64_t rx = std::int64_t{p.X} + Small(3), ry = std::int64_t{p.Y} + Small(3);
        const std::int64_t dx = Small(range_ / 4 + 1), dy = Small(range_ / 4 + 1);
        auto clampPt = [&](std::int64_t x, std::int64_t y) {
          return TPointI{static_cast<std::int32_t>(std::clamp<std::int64_t>(x, -range_, range_)),
                         static_cast<std::int32_t>(std::clamp<std::int64_t>(y, -range_, range_))};
        };
        return {seg(p, q), seg(clampPt(rx - dx, ry - dy), clampPt(rx + dx, ry + dy))};
      }
      default:
        return {seg(Point(), Point()), seg(Point(), Point())};
    }
  }

 private:
  bool Pick() { return std::uniform_int_distribution<int>(0, 1)(rng_) == 1; }
  std::mt19937 rng_;
  std::int32_t range_;
};

TEST(SegmentsCrossExact, AgreesWithTheRulesOnMillionsOfAwkwardPairs) {
  // Plotter drawings (about 1e5 units), large ones, and the whole 32-bit range.
  struct Run {
    std::uint32_t seed;
    std::int32_t range;
  };
  const int perKind = 100'000;
  int checked = 0, crossings = 0;
  int kindCrossings[5] = {};
  for (const Run run : {Run{1, 40'000}, Run{2, 4'000'000}, Run{3, 2'000'000'000}, Run{4, 400}}) {
    PairMaker maker(run.seed, run.range);
    for (int kind = 0; kind < 5; ++kind) {
      for (int n = 0; n < perKind; ++n) {
        const auto [a, b] = maker.Make(kind);
        const bool want = Reference(a, b);
        const TSegment ra{a.X2, a.Y2, a.X1, a.Y1}, rb{b.X2, b.Y2, b.X1, b.Y1};
        // Any order of the segments and of their ends gives the same answer.
        const bool got[4] = {SegmentsCross(a, b), SegmentsCross(b, a), SegmentsCross(ra, b),
                             SegmentsCross(rb, ra)};
        for (const bool g : got) {
          if (g != want) {
            ADD_FAILURE() << "kind " << kind << ": (" << a.X1 << "," << a.Y1 << ")-(" << a.X2 << ","
                          << a.Y2 << ") against (" << b.X1 << "," << b.Y1 << ")-(" << b.X2 << ","
                          << b.Y2 << "): expected " << want;
            return;
          }
        }
        ++checked;
        crossings += want;
        kindCrossings[kind] += want;
      }
    }
  }
  EXPECT_EQ(checked, 4 * 5 * perKind);
  // Pairs sharing only an end point never cross; every other kind holds both
  // answers (the generators do what they say).
  EXPECT_EQ(kindCrossings[0], 0);
  for (int kind = 1; kind < 5; ++kind) {
    EXPECT_GT(kindCrossings[kind], 0) << kind;
    EXPECT_LT(kindCrossings[kind], 4 * perKind) << kind;
  }
  EXPECT_GT(crossings, checked / 10);
}

TEST(SegmentsCrossExact, CasesWhereTheComputedCrossingMissesTheEnd) {
  struct Case {
    TSegment a, b;
    bool cross;
    const char* what;
  };
  for (const Case& c : {
           // The plate's hole: a corner shared by two edges of unlike slopes.
           Case{{7746, 32914, 7946, 32914},
                {7946, 32914, 6600, 32223},
                false,
                "sharing only an end point, long and short"},
           {{0, 0, 3, 7}, {3, 7, 1000003, -999}, false, "sharing an end point, steep and flat"},
           {{0, 0, 300, 700}, {600, 1400, 150, 350}, true, "overlapping on one line"},
           {{1, 1, 7, 3}, {13, 5, 4, 2}, true, "overlapping, slope a third"},
           {{0, 0, 7, 3}, {7, 3, 14, 6}, false, "end to end on one line"},
           {{0, 0, 10, 10}, {5, 5, 20, 0}, true, "a T: b starts inside a"},
           {{0, 0, 0, 10}, {0, 5, 20, 3}, false, "a T on a vertical segment"},
           {{0, -5, 0, 5}, {-3, 0, 3, 1}, true, "a vertical crossed inside"},
           {{-2147483647, -2147483647, 2147483647, 2147483647},
            {-2147483647, 2147483647, 2147483647, -2147483647},
            true,
            "diagonals of the whole range"},
           {{-2147483647, -2147483647, 2147483647, 2147483646},
            {2147483647, 2147483646, 0, 2147483647},
            false,
            "sharing a far end point"},
       }) {
    EXPECT_EQ(SegmentsCross(c.a, c.b), c.cross) << c.what;
    EXPECT_EQ(SegmentsCross(c.b, c.a), c.cross) << c.what << " (swapped)";
    EXPECT_EQ(Reference(c.a, c.b), c.cross) << c.what << " (reference)";
  }
}

}  // namespace
}  // namespace vm
