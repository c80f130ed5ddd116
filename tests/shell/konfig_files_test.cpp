// Which files the settings dialog writes: Load then Cancel or OK, with AutoSave
// on and off, a file that is no settings file, and a record or settings file
// that cannot be written. Each case checks what is on disk afterwards and what
// the operator was told.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "drawing/definicje.h"
#include "shell/global_record.h"
#include "shell/interfejs.h"
#include "shell/konfig.h"
#include "shell/message_recorder.h"
#include "support/test_support.h"

namespace vm {
namespace {

// Text of a plot file, which has no settings line in it. Loading it must be refused, and OK must
// leave it byte for byte as written.
const QByteArray kPlot = "IN;SP1;PU0,0;PD4000,0,4000,4000;PU;\r\n";
// A drawing-exchange file's text. It is refused on load just like the plot text.
const QByteArray kDxf = "0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nLINE\r\n10\r\n0\r\n0\r\nEOF\r\n";

class KonfigFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // The globals are reset before ExeDir is set, so every file the dialog reads or writes lands
    // in the throwaway folder.
    ResetDrawingGlobals();
    ExeDir = dir_.path() + "/";
    // The language file is needed because the expected message texts are built with Tr.
    ASSERT_TRUE(InstallLanguageFile(QCoreApplication::applicationDirPath() +
                                    QStringLiteral("/Velmarosta_US.xml")));
    // This reset comes after ExeDir is set, so each test builds its dialog against the temporary
    // folder.
    ResetDlgkonfig();
  }
  void TearDown() override {
    // The dialog, the globals and the interface are all cleared, so no state carries over into the
    // next test.
    ResetDlgkonfig();
    ResetDrawingGlobals();
    InstallInterfejs(nullptr);
  }
  // This works because ExeDir ends in "/" (set in SetUp), so the name is appended directly.
  QString Path(const QString& name) const { return ExeDir + name; }
  QByteArray Read(const QString& name) const { return test::ReadAll(Path(name)); }
  void Write(const QString& name, const QByteArray& text) {
    ASSERT_TRUE(test::WriteAll(Path(name), text));
  }
  // The settings file name held in the record file on disk.
  QString RecordedSettingsFile() const {
    const auto r = TGlobalSettingsRecord::Decode(Read("Velmarosta.gcf"));
    // A missing or undecodable record becomes a marker string, so a comparison fails visibly
    // instead of dereferencing an empty result.
    return r ? r->SettingsFile : QStringLiteral("<no record>");
  }
  // The program starts with "Velmarosta.tcf" at scale 100 (AutoSave as given)
  // and "foamA.tcf" at scale 250 beside it, and the dialog is shown.
  TDlgkonfig& StartAndShow(bool autoSave) {
    Write("Velmarosta.tcf", QByteArray("skala := 100\r\nAutoSave := ") +
                                (autoSave ? "cbChecked" : "cbUnchecked") + "\r\n");
    Write("foamA.tcf", "skala := 250\r\nAutoSave := cbChecked\r\n");
    // FormCreate reads the record and the settings file. The check on skala 100 afterwards
    // confirms that the default file was the one adopted.
    TDlgkonfig& k = Dlgkonfig();
    k.FormCreate();
    k.FormActivate();
    EXPECT_EQ(k.skala.Value(), 100);
    return k;
  }

  QTemporaryDir dir_;
  ScopedMessageRecorder boxes_;
};

TEST_F(KonfigFiles, LoadThenCancelRestoresTheFileNameAndTouchesNoFile) {
  for (bool autoSave : {true, false}) {
    SCOPED_TRACE(autoSave);
    // Each round gets a fresh dialog. StartAndShow also rewrites both settings files, so the first
    // round's OK cannot leak into the second.
    ResetDlgkonfig();
    TDlgkonfig& k = StartAndShow(autoSave);
    const QByteArray foamA = Read("foamA.tcf");
    EXPECT_TRUE(k.OdczytClick(Path("foamA.tcf")));
    EXPECT_EQ(k.skala.Value(), 250);
    // After a load, the caption shows the full path of the loaded file, whereas the default shows
    // only its bare name.
    EXPECT_EQ(k.Caption(), Path("foamA.tcf"));
    k.cancelClick();
    k.FormDeactivate();
    // Cancel undoes both the loaded values and the file name, and AutoSave goes back to the
    // default file's setting.
    EXPECT_EQ(k.skala.Value(), 100);
    EXPECT_EQ(k.AutoSave.Checked(), autoSave);
    EXPECT_EQ(GlobalSettings().SettingsFile, "Velmarosta.tcf");
    EXPECT_EQ(k.Caption(), "Velmarosta.tcf");

    // The next showing confirmed with OK writes the file in force, never the
    // one loaded and cancelled.
    k.skala.SetValue(120);
    k.FormActivate();
    EXPECT_TRUE(k.OkClick());
    EXPECT_EQ(Read("foamA.tcf"), foamA);
    EXPECT_EQ(Read("Velmarosta.tcf").contains("skala := 120\r\n"), autoSave);
    EXPECT_EQ(RecordedSettingsFile(), "Velmarosta.tcf");
    // A box's text is printed on failure so an unexpected message can be identified.
    EXPECT_TRUE(boxes_.requests.isEmpty()) << boxes_.lastText().toStdString();
  }
}

TEST_F(KonfigFiles, SaveAsThenCancelKeepsTheSavedFileButNotItsName) {
  TDlgkonfig& k = StartAndShow(true);
  k.skala.SetValue(300);
  // Save As writes the file at once with the current values. Cancel keeps that file on disk but
  // reverts both the name and skala (back to 100).
  EXPECT_TRUE(k.zapisClick(Path("foamB.tcf")));
  k.cancelClick();
  EXPECT_TRUE(Read("foamB.tcf").contains("skala := 300\r\n"));
  EXPECT_EQ(GlobalSettings().SettingsFile, "Velmarosta.tcf");
  k.FormActivate();
  EXPECT_TRUE(k.OkClick());
  EXPECT_TRUE(Read("foamB.tcf").contains("skala := 300\r\n"));
  // OK then writes the restored 100 into the default file and leaves foamB.tcf untouched.
  EXPECT_TRUE(Read("Velmarosta.tcf").contains("skala := 100\r\n"));
}

TEST_F(KonfigFiles, LoadThenOkWritesTheLoadedFileWithAutoSaveOnly) {
  for (bool autoSave : {true, false}) {
    SCOPED_TRACE(autoSave);
    // Without this removal, FormCreate would start from foamA.tcf, which the previous round
    // recorded.
    QFile::remove(Path("Velmarosta.gcf"));  // the last round made foamA current
    ResetDlgkonfig();
    // The default file has AutoSave off. It is the loaded file's own AutoSave, rewritten below,
    // that decides whether OK writes it.
    TDlgkonfig& k = StartAndShow(false);
    Write("foamA.tcf", QByteArray("skala := 250\r\nAutoSave := ") +
                           (autoSave ? "cbChecked" : "cbUnchecked") + "\r\n");
    const QByteArray foamA = Read("foamA.tcf");
    ASSERT_TRUE(k.OdczytClick(Path("foamA.tcf")));
    k.work_power.SetValue(40);
    EXPECT_TRUE(k.OkClick());
    // The record stores the full path of a loaded file, unlike the bare default name.
    EXPECT_EQ(RecordedSettingsFile(), Path("foamA.tcf"));
    if (autoSave) {
      EXPECT_TRUE(Read("foamA.tcf").contains("skala := 250\r\n"));
      EXPECT_TRUE(Read("foamA.tcf").contains("work_power := 40\r\n"));
    } else {
      EXPECT_EQ(Read("foamA.tcf"), foamA);
    }
  }
}

TEST_F(KonfigFiles, FileWithoutSettingsIsReportedAndNotAdopted) {
  TDlgkonfig& k = StartAndShow(true);
  Write("part.plt", kPlot);
  Write("part.dxf", kDxf);
  Write("empty.tcf", "");
  // This snapshot proves that a refused load changes no value in the dialog.
  const QByteArray before = k.SettingsText();
  for (const char* name : {"part.plt", "part.dxf", "empty.tcf"}) {
    SCOPED_TRACE(name);
    // The recorder is cleared so that each file is checked for exactly one box.
    boxes_.requests.clear();
    EXPECT_FALSE(k.OdczytClick(Path(name)));
    ASSERT_EQ(boxes_.requests.size(), 1);
    EXPECT_EQ(boxes_.requests[0].icon, MessageIcon::Error);
    // The message is the translated text, then CRLF, then the full path of the refused file.
    EXPECT_EQ(boxes_.lastText(),
              Tr("Configuration", "nieJestPlikiemUstawien") + "\r\n" + Path(name));
    EXPECT_EQ(k.SettingsText(), before);
    EXPECT_EQ(GlobalSettings().SettingsFile, "Velmarosta.tcf");
    EXPECT_EQ(k.Caption(), "Velmarosta.tcf");
  }
  boxes_.requests.clear();
  // After three refusals, OK writes only the default file and raises no message.
  EXPECT_TRUE(k.OkClick());
  EXPECT_EQ(Read("part.plt"), kPlot);
  EXPECT_EQ(Read("part.dxf"), kDxf);
  EXPECT_TRUE(Read("Velmarosta.tcf").contains("skala := 100\r\n"));
  EXPECT_TRUE(boxes_.requests.isEmpty());
}

TEST_F(KonfigFiles, RecordNamingANonSettingsFileFallsBackToTheDefaultAtStart) {
  Write("part.plt", kPlot);
  Write("Velmarosta.tcf", "skala := 90\r\nAutoSave := cbChecked\r\n");
  // SetSettingsFile accepts a path to a file that is not a settings file, so the record can name
  // one.
  ASSERT_TRUE(GlobalSettings().SetSettingsFile(Path("part.plt")));
  Dlgkonfig().SaveGlobalSettings();
  ResetDlgkonfig();

  TDlgkonfig& k = Dlgkonfig();
  k.FormCreate();
  // At start, a bad recorded file is reported once and the default file is loaded (skala 90) in
  // its place.
  ASSERT_EQ(boxes_.requests.size(), 1);
  EXPECT_EQ(boxes_.lastText(),
            Tr("Configuration", "nieJestPlikiemUstawien") + "\r\n" + Path("part.plt"));
  EXPECT_EQ(GlobalSettings().SettingsFile, "Velmarosta.tcf");
  EXPECT_EQ(k.Caption(), "Velmarosta.tcf");
  EXPECT_EQ(k.skala.Value(), 90);
  k.FormActivate();
  EXPECT_TRUE(k.OkClick());
  // The OK that follows records the default again and leaves the plot file intact.
  EXPECT_EQ(Read("part.plt"), kPlot);
  EXPECT_EQ(RecordedSettingsFile(), "Velmarosta.tcf");
}

TEST_F(KonfigFiles, OkWritesEveryWritableFileAndNamesEachFailure) {
  struct Case {
    bool recordWritable, settingsWritable;
  } cases[] = {{false, true}, {true, false}, {false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.recordWritable << c.settingsWritable);
    ResetDlgkonfig();
    // The folder is wiped and recreated each round, so a directory planted by the previous round
    // is gone.
    QDir(Path("")).removeRecursively();
    QDir().mkpath(Path(""));
    boxes_.requests.clear();
    TDlgkonfig& k = StartAndShow(true);
    // A folder in the place of a file makes that file unwritable.
    if (!c.recordWritable) {
      QFile::remove(Path("Velmarosta.gcf"));
      ASSERT_TRUE(QDir().mkpath(Path("Velmarosta.gcf")));
    }
    if (!c.settingsWritable) {
      ASSERT_TRUE(QDir().mkpath(Path("locked")));
      // Here the settings file name points at a directory.
      ASSERT_TRUE(GlobalSettings().SetSettingsFile(Path("locked")));
    }
    k.skala.SetValue(77);
    // OkClick returns false if either write fails, yet it still tries the other file.
    EXPECT_FALSE(k.OkClick());

    ASSERT_EQ(boxes_.requests.size(), 1);
    const MessageRequest& box = boxes_.requests[0];
    EXPECT_EQ(box.icon, MessageIcon::Error);
    // A single box begins with the translated heading and names each failed path, and only those.
    EXPECT_TRUE(box.text.startsWith(Tr("Configuration", "bladPlikuUstawien")));
    EXPECT_EQ(box.text.contains(Path("Velmarosta.gcf")), !c.recordWritable)
        << box.text.toStdString();
    EXPECT_EQ(box.text.contains(Path("locked")), !c.settingsWritable) << box.text.toStdString();
    if (c.recordWritable) {
      // When the record can be written, it names the new settings file even though writing that
      // file failed.
      EXPECT_EQ(RecordedSettingsFile(), Path("locked"));
    }
    if (c.settingsWritable) {
      EXPECT_TRUE(Read("Velmarosta.tcf").contains("skala := 77\r\n"));
    }
    // The values stay in force either way.
    EXPECT_EQ(k.skala.Value(), 77);
  }
}

}  // namespace
}  // namespace vm
