/*
 * Prepares a project window's cutting path for the current work mode, starting over from the kept
 * drawing, and re-prepares it after the settings change. ReprepareForCurrentMode can first take a
 * complete plain-cutting path off the project into a TPreparedPath snapshot. It then prepares
 * again and puts the snapshot back if the operator stopped the new run.
 */
#include "project/prepare_mode.h"

#include <optional>
#include <utility>

#include "project/okno_plt.h"
#include "shell/konfig.h"

namespace vm {

namespace {

// Everything of a project that a preparation works out, taken off the project
// and put back as it was.
struct TPreparedPath {
  // Moved, not copied, in both directions, so the figures live either in the project or in the
  // snapshot.
  TFigureList Figures;
  QString Status;
  std::int32_t AxisFigure, MinX, MinY, MaxX, MaxY, Width, Height;
  std::int32_t EntryLeft, EntryRight, EntryTop, EntryBottom;
  std::int32_t SelectedFigure, RoughingPass, MaxDepth, FirstFigure;
  double PathLength;
  bool ConnectorsDone, PlainCutPath, PreparationAborted, ProfileOnAxis, CutFrame, HasFrame,
      FrameAdded, HorizontalAxis, VerticalAxis, SingleOpenFigure;
};

// Both directions of the exchange name every member once.
template <typename A, typename B>
void Exchange(A& to, B& from) {
  to.Figures = std::move(from.Figures);
  to.AxisFigure = from.AxisFigure;
  to.MinX = from.MinX;
  to.MinY = from.MinY;
  to.MaxX = from.MaxX;
  to.MaxY = from.MaxY;
  to.Width = from.Width;
  to.Height = from.Height;
  to.EntryLeft = from.EntryLeft;
  to.EntryRight = from.EntryRight;
  to.EntryTop = from.EntryTop;
  to.EntryBottom = from.EntryBottom;
  to.SelectedFigure = from.SelectedFigure;
  to.RoughingPass = from.RoughingPass;
  to.MaxDepth = from.MaxDepth;
  to.FirstFigure = from.FirstFigure;
  to.PathLength = from.PathLength;
  to.ConnectorsDone = from.ConnectorsDone;
  to.PlainCutPath = from.PlainCutPath;
  to.PreparationAborted = from.PreparationAborted;
  to.ProfileOnAxis = from.ProfileOnAxis;
  to.CutFrame = from.CutFrame;
  to.HasFrame = from.HasFrame;
  to.FrameAdded = from.FrameAdded;
  to.HorizontalAxis = from.HorizontalAxis;
  to.VerticalAxis = from.VerticalAxis;
  to.SingleOpenFigure = from.SingleOpenFigure;
}

TPreparedPath TakePath(TMDIChild& w) {
  TPreparedPath p;
  Exchange(p, w);
  p.Status = w.StatusBar.SimpleText;
  return p;
}

void PutBack(TMDIChild& w, TPreparedPath& p) {
  Exchange(w, p);
  w.StatusBar.SimpleText = p.Status;
}

// These are the modes for which PrepareForCurrentMode calls ciecie(), with mode 0 choosing it when
// StolikSwitch is 2.
bool PlainCuttingMode(int mode) {
  return mode == 2 || mode == 3 || (mode == 0 && Dlgkonfig().StolikSwitch.ItemIndex() == 2);
}

}  // namespace

bool PrepareForCurrentMode(TMDIChild& project) {
  // From the drawing, not from what the previous preparation left.
  project.StartFromDrawing();
  switch (Dlgkonfig().Mode.ItemIndex()) {
    case 0:
      return Dlgkonfig().StolikSwitch.ItemIndex() == 2 ? project.ciecie() : project.toczenie();
    case 1:
      return project.ciecie_obrotowe();
    case 2:
    case 3:
      return project.ciecie();
    // Other modes need no preparation and count as success.
    default:
      return true;
  }
}

bool ReprepareForCurrentMode(TMDIChild& project, bool& ok) {
  ok = true;
  const int mode = Dlgkonfig().Mode.ItemIndex();
  // False means not prepared again: mode 3 never is, and mode 2 is not once connectors are done;
  // ok stays true.
  if (mode == 3 || (mode == 2 && project.ConnectorsDone)) return false;
  std::optional<TPreparedPath> complete;
  if (PlainCuttingMode(mode) && project.HasDrawing() && project.PlainCutPath &&
      !project.PreparationAborted)
    complete = TakePath(project);
  project.JakiKierunek(-1);
  ok = PrepareForCurrentMode(project);
  // Restores only after a stopped run that otherwise succeeded; a failed preparation (ok false) is
  // left as it is.
  if (ok && complete && project.PreparationAborted) PutBack(project, *complete);
  return true;
}

}  // namespace vm
