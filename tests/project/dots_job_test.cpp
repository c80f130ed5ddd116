// Figures without extent in a drawing loaded for plain cutting: the job the
// preparation writes, decoded and laid over the drawing, cuts the drawn
// figures and never travels to a point that has nothing to cut.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>

#include "ciecie_fixture.h"
#include "job_check.h"
#include "project/ciecie.h"
#include "saver_fixture.h"
#include "shell/interfejs.h"
#include "shell/konfig.h"
#include "shell/message_recorder.h"
#include "support/test_support.h"

namespace vm {
namespace {

class DotsJob : public test::SaverTest {
 protected:
  void SetUp() override {
    SaverTest::SetUp();
    ASSERT_TRUE(InstallLanguageFile(QCoreApplication::applicationDirPath() + "/Velmarosta_US.xml"));
    InstallPlainCutting();
    Dlgkonfig().Mode.SetItemIndex(2);
  }
  void TearDown() override {
    InstallInterfejs(nullptr);
    SaverTest::TearDown();
  }
};

TEST_F(DotsJob, NoMoveGoesToAPointWithNothingToCut) {
  // A 200 x 100 mm plate with a 30 x 5 mm slot; an arc of radius 0 beside
  // the slot (a real drawing's slot is cut to such an arc), a line of length
  // 0, a circle of radius 0 and a polyline of one vertex in the open plate.
  const QByteArray dxf =
      "0\nSECTION\n2\nENTITIES\n"
      "0\nLWPOLYLINE\n8\n0\n90\n4\n70\n1\n10\n0\n20\n0\n10\n200\n20\n0\n10\n200\n20\n100\n10\n0\n"
      "20\n100\n"
      "0\nLWPOLYLINE\n8\n0\n90\n4\n70\n1\n10\n50\n20\n40\n10\n80\n20\n40\n10\n80\n20\n45\n10\n50\n"
      "20\n45\n"
      "0\nARC\n8\n0\n10\n95\n20\n42.5\n40\n0\n50\n0\n51\n180\n"
      "0\nLINE\n8\n0\n10\n150\n20\n70\n11\n150\n21\n70\n"
      "0\nCIRCLE\n8\n0\n10\n170\n20\n20\n40\n0\n"
      "0\nLWPOLYLINE\n8\n0\n90\n1\n70\n0\n10\n20\n20\n80\n"
      "0\nENDSEC\n0\nEOF\n";
  const QString path = dir.filePath(QStringLiteral("slot.dxf"));
  ASSERT_TRUE(test::WriteAll(path, dxf));
  TMDIChild w;
  w.FileType = 2;
  ScopedMessageRecorder messages;
  ASSERT_TRUE(w.Load(path));
  ASSERT_EQ(messages.requests.size(), 1);
  EXPECT_EQ(messages.requests[0].text, Tr("Project_window", "pominieteKropki") + "4");

  int drawn = 0;
  for (const auto& f : w.Figures) {
    if (f->Kind != 0) continue;
    ++drawn;
    EXPECT_TRUE(f->Width > 0 || f->Height > 0);
  }
  EXPECT_EQ(drawn, 2);  // the plate and the slot

  QFile::remove(Path());
  w.CutFrame = true;
  w.save_ciecie(Path(), 0, 0, w.FigureCount() - 1, Job(JobPlainCutting, 2));
  const QByteArray job = Bytes();
  const QStringList problems = test::JobProblems(w, job);
  EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();

  // Every point the wire reaches, against the points of the dots (1 mm).
  const tfigura& first = *w.Figures.at(static_cast<std::size_t>(w.FirstFigure));
  test::MPoint at =
      test::ToMachine(w, first.Points.at(static_cast<std::size_t>(first.EntryVertex)));
  std::vector<test::MPoint> reached{at};
  for (const sim::JobCommand& c : Decode(job)) {
    if (c.letter != 'a') continue;
    at = {at.x + c.dx, at.y + c.dy};
    reached.push_back(at);
  }
  for (const TPointI dot : {TPointI{95 * 40, 1700}, TPointI{150 * 40, 70 * 40},
                            TPointI{170 * 40, 20 * 40}, TPointI{20 * 40, 80 * 40}}) {
    const test::MPoint m = test::ToMachine(w, dot);
    for (const test::MPoint& p : reached)
      EXPECT_GT(test::Apart(p, m), 100) << "the wire goes to the point " << dot.X << "," << dot.Y;
  }
}

}  // namespace
}  // namespace vm
