// Drawings written for the benchmarks of the File > Open road: DXF files as
// CAD programs export them and HPGL plots as operators send them. Each is
// written once per process into a temporary folder.
#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace bench {

constexpr double kPi = 3.14159265358979323846;

// One folder for the whole process, made on the first call and shared by both drawings, so each
// must be written under its own file name.
inline QTemporaryDir& Dir() {
  static QTemporaryDir dir;
  return dir;
}

// Writes the drawing text piece by piece, so the generator holds no copy of
// the whole file.
class DrawingFile {
 public:
  // path_ is declared before file_, so it is already set when file_ is built from it; a failed
  // open leaves ok_ false and Close then returns an empty path.
  explicit DrawingFile(const char* name) : path_(Dir().filePath(name)), file_(path_) {
    ok_ = file_.open(QIODevice::WriteOnly);
  }
  void Add(const std::string& text) {
    chunk_ += text;
    // Text is held until it passes 1 MiB (1,048,576 bytes), so the generator's buffer stays near
    // that size plus one piece, whatever the file's size.
    if (chunk_.size() > (1u << 20)) Flush();
  }
  // Writes what is still held and takes the size from the file itself; Bytes() is meaningful only
  // after this call.
  QString Close() {
    Flush();
    bytes_ = static_cast<std::size_t>(file_.size());
    file_.close();
    return ok_ ? path_ : QString();
  }
  std::size_t Bytes() const { return bytes_; }

 private:
  void Flush() {
    // A short write marks the whole file failed, but the chunk is cleared anyway, so later pieces
    // still go out.
    if (file_.write(chunk_.data(), static_cast<qint64>(chunk_.size())) !=
        static_cast<qint64>(chunk_.size()))
      ok_ = false;
    chunk_.clear();
  }
  QString path_;
  QFile file_;
  std::string chunk_;
  bool ok_ = false;
  std::size_t bytes_ = 0;
};

struct Drawing {
  QString path;
  std::size_t bytes = 0;
};

inline const Drawing& Squares() {
  static const Drawing d = [] {
    struct Piece {
      double x1, y1, x2, y2;
    };
    std::vector<Piece> pieces;
    for (int s = 0; s < 5000; ++s) {
      // Squares fill 100 columns by 50 rows at a 30 mm pitch, leaving 10 mm between neighbours.
      const double x0 = (s % 100) * 30.0, y0 = (s / 100) * 30.0;
      const double corner[5][2] = {
          {x0, y0}, {x0 + 20, y0}, {x0 + 20, y0 + 20}, {x0, y0 + 20}, {x0, y0}};
      for (int side = 0; side < 4; ++side) {
        for (int k = 0; k < 5; ++k) {
          // Each side is cut into fifths: for k = 2, a = 0.4 and b = 0.6, so the bottom side gives
          // the piece from x0 + 8 to x0 + 12.
          const double a = k / 5.0, b = (k + 1) / 5.0;
          const double* p = corner[side];
          const double* q = corner[side + 1];
          pieces.push_back({p[0] + (q[0] - p[0]) * a, p[1] + (q[1] - p[1]) * a,
                            p[0] + (q[0] - p[0]) * b, p[1] + (q[1] - p[1]) * b});
        }
      }
    }
    // The fixed seed makes the shuffle and the direction flips below the same on every run.
    std::mt19937 rng(16);
    std::shuffle(pieces.begin(), pieces.end(), rng);
    DrawingFile f("squares.dxf");
    f.Add("  0\r\nSECTION\r\n  2\r\nENTITIES\r\n");
    char text[256];
    int handle = 0;
    for (Piece p : pieces) {
      if (rng() % 2) p = {p.x2, p.y2, p.x1, p.y1};
      std::snprintf(
          text, sizeof text,
          "  0\r\nLINE\r\n  5\r\n%X\r\n100\r\nAcDbEntity\r\n  8\r\n0\r\n100\r\nAcDbLine\r\n"
          " 10\r\n%.4f\r\n 20\r\n%.4f\r\n 30\r\n0.0\r\n 11\r\n%.4f\r\n 21\r\n%.4f\r\n"
          " 31\r\n0.0\r\n",
          ++handle, p.x1, p.y1, p.x2, p.y2);
      f.Add(text);
    }
    f.Add("  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
    const QString path = f.Close();
    return Drawing{path, f.Bytes()};
  }();
  return d;
}

inline const Drawing& Polylines() {
  static const Drawing d = [] {
    DrawingFile f("polylines.dxf");
    f.Add("  0\r\nSECTION\r\n  2\r\nENTITIES\r\n");
    char text[128];
    for (int e = 0; e < 2000; ++e) {
      // Wavy closed outlines of about 36 mm on a 40 mm grid.
      const double cx = (e % 50) * 40.0, cy = (e / 50) * 40.0;
      std::snprintf(text, sizeof text,
                    "  0\r\nLWPOLYLINE\r\n  5\r\n%X\r\n100\r\nAcDbEntity\r\n  8\r\n0\r\n"
                    "100\r\nAcDbPolyline\r\n 90\r\n     1000\r\n 70\r\n     1\r\n 43\r\n0.0\r\n",
                    e + 1);
      f.Add(text);
      for (int v = 0; v < 1000; ++v) {
        const double a = 2 * kPi * v / 1000;
        // The radius wavers between 13 and 17 in seven waves, the phase shifted by e so
        // neighbouring outlines differ.
        const double r = 15 + 2 * std::sin(7 * a + e);
        std::snprintf(text, sizeof text, " 10\r\n%.6f\r\n 20\r\n%.6f\r\n", cx + r * std::cos(a),
                      cy + r * std::sin(a));
        f.Add(text);
      }
    }
    f.Add("  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
    const QString path = f.Close();
    return Drawing{path, f.Bytes()};
  }();
  return d;
}

}  // namespace bench
