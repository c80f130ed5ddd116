// The 3D viewer's view rules: the initial view of a model, the navigation
// steps, and how mouse drags and the wheel turn, zoom and pan.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "viewer_fixture.h"

namespace vm {
namespace {

// Serves as the extents of a model with no triangles, where min is +inf and max is -inf. In
// NavigationCase.scale it marks that Skala must end at exactly 0, not change by a given amount.
constexpr double kInf = std::numeric_limits<double>::infinity();

// One initial-view case: the work mode, the model's bounding box, and the Skala and SrodekX/Y/Z
// expected after loading. Each offset is minus the box centre, so 0..30 gives -15.
struct InitialViewCase {
  const char* name;
  TTrybPracy mode;
  double minX, minY, minZ, maxX, maxY, maxZ;
  double scale, offX, offY, offZ;
};

class InitialView : public ::testing::TestWithParam<InitialViewCase> {};

// Client 300 x 400: sqrt(sqrt(300^2 + 400^2)) = sqrt(500).
TEST_P(InitialView, ScaleAndCentring) {
  const InitialViewCase& c = GetParam();
  test::ViewerFixture f;
  f.view.ClientWidth = 300;
  f.view.ClientHeight = 400;
  f.view.TrybPracy = c.mode;
  f.view.Nawigacja(1, 10, 10);  // the load starts from an unturned view
  // The earlier turn and this pan leave a changed view, so the zero ObrotX/Y and PrzesunX/Y
  // checked below show that the load resets them.
  f.view.Nawigacja(3, 10, 10);
  const std::vector<TRawTrojkat> model;
  f.view.LadujListeRAW(&model, c.minX, c.minY, c.minZ, c.maxX, c.maxY, c.maxZ);
  const TWidok3D& w = f.view.Widok();
  // The scale is compared within a tolerance because it comes from square roots. The offsets are
  // exact halves of integers, so they are compared exactly.
  EXPECT_NEAR(w.Skala, c.scale, 1e-12);
  EXPECT_EQ(w.SrodekX, c.offX);
  EXPECT_EQ(w.SrodekY, c.offY);
  EXPECT_EQ(w.SrodekZ, c.offZ);
  EXPECT_EQ(w.ObrotX, 0);
  EXPECT_EQ(w.ObrotY, 0);
  EXPECT_EQ(w.PrzesunX, 0);
  EXPECT_EQ(w.PrzesunY, 0);
}

// About 22.36. The 30 x 40 box has an X-Y diagonal of 50, so the expected scale is 22.36 / 50 *
// 0.15, about 0.067.
const double kRoot500 = std::sqrt(500.0);

// The lambda turns each case's name into its test name. For PointExtent the divisor is 1 instead
// of 0, giving about 3.35. For the tools mode the scale is a fixed 0.01 and the centre stays at 0.
INSTANTIATE_TEST_SUITE_P(
    Viewer, InitialView,
    ::testing::Values(
        // X-Y diagonal 50: every model is centred; the tools are not.
        InitialViewCase{"ModelCentres", TTrybPracy::tpPrzegladRAW, 0, 0, 0, 30, 40, 10,
                        kRoot500 / 50 * 0.15, -15, -20, -5},
        InitialViewCase{"SerialCutCentres", TTrybPracy::tpPrzegladRAWtermSeryjne, 0, 0, 0, 30, 40,
                        10, kRoot500 / 50 * 0.15, -15, -20, -5},
        InitialViewCase{"Tools", TTrybPracy::tpPrzegladNarzedzi, 0, 0, 0, 30, 40, 10, 0.01, 0, 0,
                        0},
        // A model whose X-Y extent is one point is scaled as if 1 mm across.
        InitialViewCase{"PointExtent", TTrybPracy::tpPrzegladRAWtermSeryjne, 5, 7, 0, 5, 7, 10,
                        kRoot500 * 0.15, -5, -7, -5},
        // An empty model's extents are not finite: a finite view all the same.
        InitialViewCase{"NoTriangles", TTrybPracy::tpPrzegladRAWtermSeryjne, kInf, kInf, kInf,
                        -kInf, -kInf, -kInf, kRoot500 * 0.15, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The polylines of an output file are centred in X and Y as well.
TEST(ViewerPolylines, AreCentred) {
  test::ViewerFixture f;
  f.view.ClientWidth = 300;
  f.view.ClientHeight = 400;
  f.view.TrybPracy = TTrybPracy::tpPrzegladPlikuWy;
  const std::vector<TFigura3D> lines;
  // The corners run min X, min Y, max X, max Y. The centre is ((100+130)/2, (200+240)/2) = (115,
  // 220), and Z gets no extent, so it stays 0.
  f.view.LadujListeFigur(&lines, 100, 200, 130, 240);
  EXPECT_EQ(f.view.Widok().SrodekX, -115);
  EXPECT_EQ(f.view.Widok().SrodekY, -220);
  EXPECT_EQ(f.view.Widok().SrodekZ, 0);
}

// kind 1 turns by a/2 about Y and -b/2 about X. kind 2 zooms by -b * 0.0001 and ignores a. kind 3
// pans by a/100 and b/100. Any other kind changes nothing.
struct NavigationCase {
  const char* name;
  int kind, a, b;
  double rotY, rotX, scale, panX, panY;  // changes
};

class Navigation : public ::testing::TestWithParam<NavigationCase> {};

TEST_P(Navigation, StepsOfTheProperties) {
  const NavigationCase& c = GetParam();
  test::ViewerFixture f;
  const std::vector<TRawTrojkat> model;
  f.view.LadujListeRAW(&model, 0, 0, 0, 30, 40, 10);
  const TWidok3D before = f.view.Widok();
  const int renders = f.gl.renders;
  f.view.Nawigacja(c.kind, c.a, c.b);
  const TWidok3D& w = f.view.Widok();
  EXPECT_DOUBLE_EQ(w.ObrotY - before.ObrotY, c.rotY);
  EXPECT_DOUBLE_EQ(w.ObrotX - before.ObrotX, c.rotX);
  // With b = 100000, zoom would change Skala by -10, so the result is clamped to 0 and the delta
  // cannot be checked.
  if (c.scale == -kInf)
    EXPECT_EQ(w.Skala, 0);
  else
    EXPECT_NEAR(w.Skala - before.Skala, c.scale, 1e-15);
  EXPECT_DOUBLE_EQ(w.PrzesunX - before.PrzesunX, c.panX);
  EXPECT_DOUBLE_EQ(w.PrzesunY - before.PrzesunY, c.panY);
  // renders counts the fixture's redraws.
  EXPECT_EQ(f.gl.renders, renders) << "navigation does not redraw";
}

INSTANTIATE_TEST_SUITE_P(Viewer, Navigation,
                         ::testing::Values(NavigationCase{"TurnAboutY", 1, -20, 0, -10, 0, 0, 0, 0},
                                           NavigationCase{"TurnAboutX", 1, 0, 4, 0, -2, 0, 0, 0},
                                           NavigationCase{"Zoom", 2, 7, 100, 0, 0, -0.01, 0, 0},
                                           NavigationCase{"ZoomStopsAtZero", 2, 0, 100000, 0, 0,
                                                          -kInf, 0, 0},
                                           NavigationCase{"Pan", 3, 5, -3, 0, 0, 0, 0.05, -0.03},
                                           NavigationCase{"OtherKind", 4, 5, 5, 0, 0, 0, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct DragCase {
  const char* name;
  Qt::MouseButton button;
  Qt::KeyboardModifiers mods;
  // From (10,10) to (14,7): dx = +4, dy = -3. A turn gives dx/2 = 2 about Y and dy/2 = -1.5 about
  // X. A zoom gives -dy * 0.0001 = 0.0003. A pan gives dx/100 = 0.04 and -dy/100 = 0.03.
  double rotY, rotX, scale, panX, panY;  // changes for a move by (+4, -3)
};

class MouseDrag : public ::testing::TestWithParam<DragCase> {};

TEST_P(MouseDrag, MoveByFourRightThreeUp) {
  const DragCase& c = GetParam();
  test::ViewerFixture f;
  const std::vector<TRawTrojkat> model;
  f.view.LadujListeRAW(&model, 0, 0, 0, 30, 40, 10);
  const TWidok3D before = f.view.Widok();
  // ViewMouseDown returns true when it starts a drag.
  EXPECT_TRUE(f.view.ViewMouseDown(c.button, c.mods, 10, 10));
  // The count is taken after the press, so only the move's redraw is counted: exactly one per
  // move.
  const int renders = f.gl.renders;
  f.view.ViewMouseMove(c.mods, 14, 7);
  EXPECT_EQ(f.gl.renders, renders + 1);
  const TWidok3D& w = f.view.Widok();
  EXPECT_DOUBLE_EQ(w.ObrotY - before.ObrotY, c.rotY);
  EXPECT_DOUBLE_EQ(w.ObrotX - before.ObrotX, c.rotX);
  EXPECT_NEAR(w.Skala - before.Skala, c.scale, 1e-15);
  EXPECT_DOUBLE_EQ(w.PrzesunX - before.PrzesunX, c.panX);
  EXPECT_DOUBLE_EQ(w.PrzesunY - before.PrzesunY, c.panY);

  // The next move counts from the last position; after the release nothing moves.
  f.view.ViewMouseUp();
  const TWidok3D released = f.view.Widok();
  // A move this large would change the view a lot if the drag were still active.
  f.view.ViewMouseMove(c.mods, 50, 50);
  EXPECT_EQ(f.view.Widok().ObrotY, released.ObrotY);
  EXPECT_EQ(f.view.Widok().Skala, released.Skala);
  EXPECT_EQ(f.view.Widok().PrzesunX, released.PrzesunX);
}

INSTANTIATE_TEST_SUITE_P(
    Viewer, MouseDrag,
    ::testing::Values(
        DragCase{"RightTurns", Qt::RightButton, Qt::NoModifier, 2, -1.5, 0, 0, 0},
        DragCase{"RightAltTurnsOnlyAboutX", Qt::RightButton, Qt::AltModifier, 0, -1.5, 0, 0, 0},
        DragCase{"RightShiftTurnsOnlyAboutY", Qt::RightButton, Qt::ShiftModifier, 2, 0, 0, 0, 0},
        // Moving up enlarges.
        DragCase{"RightCtrlZooms", Qt::RightButton, Qt::ControlModifier, 0, 0, 0.0003, 0, 0},
        DragCase{"MiddleZooms", Qt::MiddleButton, Qt::NoModifier, 0, 0, 0.0003, 0, 0},
        // Moving up pans up.
        DragCase{"LeftPans", Qt::LeftButton, Qt::NoModifier, 0, 0, 0, 0.04, 0.03},
        DragCase{"LeftCtrlPansOnlyY", Qt::LeftButton, Qt::ControlModifier, 0, 0, 0, 0, 0.03},
        DragCase{"LeftShiftPansOnlyX", Qt::LeftButton, Qt::ShiftModifier, 0, 0, 0, 0.04, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ViewerMouse, LockedIgnoresTheMouseAndZoomStopsAtZero) {
  test::ViewerFixture f;
  const std::vector<TRawTrojkat> model;
  f.view.LadujListeRAW(&model, 0, 0, 0, 30, 40, 10);
  const double scale = f.view.Widok().Skala;

  f.view.Locked = true;
  // While Locked, the press starts no drag and returns false.
  EXPECT_FALSE(f.view.ViewMouseDown(Qt::LeftButton, Qt::NoModifier, 0, 0));
  f.view.ViewMouseMove(Qt::NoModifier, 30, 30);
  EXPECT_FALSE(f.view.Przesuwanie());
  EXPECT_EQ(f.view.Widok().PrzesunX, 0);

  // A drag started before locking is frozen while locked.
  f.view.Locked = false;
  f.view.ViewMouseDown(Qt::MiddleButton, Qt::NoModifier, 0, 0);
  f.view.Locked = true;
  // Unlocked, this 10-unit move up would add 0.001 to Skala.
  f.view.ViewMouseMove(Qt::NoModifier, 0, -10);
  EXPECT_EQ(f.view.Widok().Skala, scale);

  // Dragging far down zooms out to 0 and no further.
  f.view.Locked = false;
  // A move of about 100000 down asks for a change of about -10, which SkalaWZakresie clamps to 0.
  f.view.ViewMouseMove(Qt::NoModifier, 0, 100000);
  EXPECT_EQ(f.view.Widok().Skala, 0);
  // SkalaWZakresie maps negative values to 0 and leaves non-negative ones unchanged.
  EXPECT_EQ(TRAWview::SkalaWZakresie(-1e-9), 0);
  EXPECT_EQ(TRAWview::SkalaWZakresie(0.25), 0.25);
}

TEST(ViewerMouse, WheelZoomsByDeltaTimesBothSteps) {
  test::ViewerFixture f;
  const std::vector<TRawTrojkat> model;
  f.view.LadujListeRAW(&model, 0, 0, 0, 30, 40, 10);
  const double scale = f.view.Widok().Skala;
  const int renders = f.gl.renders;
  EXPECT_TRUE(f.view.DoMouseWheel(120));
  // 120 * 0.08 * 0.0001 = 0.00096 added to Skala, with one redraw.
  EXPECT_NEAR(f.view.Widok().Skala, scale + 120 * 0.08 * 0.0001, 1e-15);
  EXPECT_EQ(f.gl.renders, renders + 1);
  // -1000000 * 0.08 * 0.0001 = -8, which is clamped to 0.
  EXPECT_TRUE(f.view.DoMouseWheel(-1000000));
  EXPECT_EQ(f.view.Widok().Skala, 0);
}

}  // namespace
}  // namespace vm
