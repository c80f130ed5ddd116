// Reading speed of the DXF reader on a generated 50 MB drawing of LWPOLYLINEs,
// and its flattening speed on a drawing of splines.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "drawing/figury.h"
#include "drawing/hpgl.h"

namespace {

// Writes the drawing text into the folder; its path, or empty on failure.
QString WriteDrawing(const QTemporaryDir& dir, const char* name, const std::string& text) {
  const QString path = dir.filePath(name);
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly) ||
      f.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()))
    return {};
  return path;
}

// Reads the whole drawing once, as a load does; the number of points, or -1
// when it cannot be opened.
std::int64_t ReadWhole(const QString& path) {
  vm::Thpgl reader;
  if (reader.Open(path, 2) != 0) return -1;
  std::int64_t points = 0;
  vm::tfigura figure;
  while (!reader.AtEof) {
    figure.Points.clear();
    reader.ReadFigure(figure);
    points += static_cast<std::int64_t>(figure.Points.size());
  }
  reader.Close();
  return points;
}

// A drawing as a typical CAD program writes it: right-aligned group codes,
// CR LF line ends, closed polylines of 24 vertices with 4 decimals.
QString MakeDrawing(const QTemporaryDir& dir, std::size_t targetBytes, std::size_t& bytes) {
  std::string text = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
  text.reserve(targetBytes + 4096);
  char line[64];
  unsigned seed = 12345;
  int entity = 0;
  while (text.size() < targetBytes) {
    text += "  0\r\nLWPOLYLINE\r\n  5\r\n";
    std::snprintf(line, sizeof line, "%X\r\n", ++entity);
    text += line;
    text +=
        "100\r\nAcDbEntity\r\n  8\r\n0\r\n100\r\nAcDbPolyline\r\n 90\r\n       24\r\n 70\r\n"
        "     1\r\n 43\r\n0.0\r\n";
    const double ox = (entity % 200) * 20.0, oy = (entity / 200 % 100) * 20.0;
    for (int v = 0; v < 24; ++v) {
      seed = seed * 1103515245u + 12345u;
      const double x = ox + (seed >> 16) % 10000 / 1000.0;
      seed = seed * 1103515245u + 12345u;
      const double y = oy + (seed >> 16) % 10000 / 1000.0;
      std::snprintf(line, sizeof line, " 10\r\n%.4f\r\n 20\r\n%.4f\r\n", x, y);
      text += line;
    }
  }
  text += "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
  bytes = text.size();
  return WriteDrawing(dir, "bench.dxf", text);
}

void BM_DxfReader(benchmark::State& state) {
  static QTemporaryDir dir;
  static std::size_t bytes = 0;
  static const QString path = MakeDrawing(dir, 50u << 20, bytes);
  if (path.isEmpty()) {
    state.SkipWithError("cannot write the drawing");
    return;
  }
  for (auto _ : state) {
    const std::int64_t points = ReadWhole(path);
    if (points < 0) {
      state.SkipWithError("cannot open the drawing");
      return;
    }
    benchmark::DoNotOptimize(points);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_DxfReader)->Unit(benchmark::kMillisecond);

// A drawing of splines as CAD programs write them: closed periodic cubic
// splines over 24 control points (the first three repeated, uniform knots)
// and open chains of 12 cubic Bezier pieces (each inner knot three times),
// 2,000 of each, about 60 mm across.
QString MakeSplineDrawing(const QTemporaryDir& dir, std::size_t& bytes) {
  std::string text = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
  char line[96];
  unsigned seed = 54321;
  auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % 10000 / 1000.0;
  };
  for (int e = 0; e < 4000; ++e) {
    const bool periodic = e % 2 == 0;
    const double ox = (e % 60) * 70.0, oy = (e / 60) * 70.0;
    std::vector<std::pair<double, double>> ctl;
    std::vector<double> knots;
    if (periodic) {
      for (int i = 0; i < 21; ++i) {
        const double a = 6.283185307179586 * i / 21, r = 25 + next();
        ctl.emplace_back(ox + 30 + r * std::cos(a), oy + 30 + r * std::sin(a));
      }
      for (int i = 0; i < 3; ++i) ctl.push_back(ctl[static_cast<std::size_t>(i)]);
      for (int i = 0; i < 28; ++i) knots.push_back(i);
    } else {
      for (int i = 0; i <= 36; ++i) ctl.emplace_back(ox + i * 1.7, oy + 30 + 3 * next());
      knots.push_back(0);
      for (int k = 0; k <= 12; ++k) knots.insert(knots.end(), 3, k);
      knots.push_back(12);
    }
    std::snprintf(line, sizeof line, "  0\r\nSPLINE\r\n  8\r\n0\r\n 70\r\n%d\r\n 71\r\n3\r\n",
                  periodic ? 11 : 8);
    text += line;
    for (double k : knots) {
      std::snprintf(line, sizeof line, " 40\r\n%.1f\r\n", k);
      text += line;
    }
    for (const auto& [x, y] : ctl) {
      std::snprintf(line, sizeof line, " 10\r\n%.4f\r\n 20\r\n%.4f\r\n", x, y);
      text += line;
    }
  }
  text += "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
  bytes = text.size();
  return WriteDrawing(dir, "splines.dxf", text);
}

void BM_DxfSplines(benchmark::State& state) {
  static QTemporaryDir dir;
  static std::size_t bytes = 0;
  static const QString path = MakeSplineDrawing(dir, bytes);
  if (path.isEmpty()) {
    state.SkipWithError("cannot write the drawing");
    return;
  }
  std::int64_t points = 0;
  for (auto _ : state) {
    points = ReadWhole(path);
    if (points < 0) {
      state.SkipWithError("cannot open the drawing");
      return;
    }
    benchmark::DoNotOptimize(points);
  }
  state.counters["points"] = static_cast<double>(points);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_DxfSplines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
