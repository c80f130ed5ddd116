// Message boxes and confirmations through the installable handler.
#include "shell/messages.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "drawing/errors.h"
#include "shell/interfejs.h"
#include "shell/message_recorder.h"

namespace vm {
namespace {

// The true flag selects the Error icon and, when no caption is given, the caption "Error". False
// gives Information and "Information". An explicit caption overrides the default, but the icon
// still follows the flag.
TEST(Messages, CaptionAndIcon) {
  ScopedMessageRecorder rec;
  ShowMessageBox("boom", true);
  ShowMessageBox("note", false, "X");
  ShowMessageBox("note", false);
  ShowMessageBox("bad", true, "Custom");
  ASSERT_EQ(rec.requests.size(), 4);
  EXPECT_EQ(rec.requests[0].caption, "Error");
  EXPECT_EQ(rec.requests[0].icon, MessageIcon::Error);
  EXPECT_EQ(rec.requests[1].caption, "X");
  EXPECT_EQ(rec.requests[1].icon, MessageIcon::Information);
  EXPECT_EQ(rec.requests[2].caption, "Information");
  EXPECT_EQ(rec.requests[3].caption, "Custom");
  EXPECT_EQ(rec.requests[3].icon, MessageIcon::Error);
  for (const MessageRequest& r : rec.requests) {
    EXPECT_EQ(r.buttons, MsgButtons(MsgButton::OK));
    EXPECT_FALSE(r.confirmation);
  }
}

// The right-to-left setting is read from the interface installed at the time of each call, so it
// stops once the interface is removed.
TEST(Messages, RightToLeftFollowsTheInterface) {
  ScopedMessageRecorder rec;
  auto t = std::make_unique<tInterfejs>();
  t->SetRightToLeft(true);
  InstallInterfejs(std::move(t));
  ShowMessageBox("a", true);
  ConfirmDialog("b", MsgButton::Yes | MsgButton::No);
  InstallInterfejs(nullptr);
  ShowMessageBox("c", true);
  ASSERT_EQ(rec.requests.size(), 3);
  EXPECT_TRUE(rec.requests[0].rightToLeft);
  EXPECT_TRUE(rec.requests[1].rightToLeft);
  EXPECT_FALSE(rec.requests[2].rightToLeft);
}

// The inner recorder replaces the outer one while it exists, and its queued answer No is returned.
// Once it is destroyed, the outer recorder's default answer Yes applies again.
TEST(Messages, ConfirmReturnsTheAnswerAndRecorderRestoresTheHandler) {
  {
    ScopedMessageRecorder outer(ModalResult::Yes);
    {
      ScopedMessageRecorder inner;
      inner.answers = {ModalResult::No};
      EXPECT_EQ(ConfirmDialog("q", MsgButton::Yes | MsgButton::No), ModalResult::No);
      ASSERT_EQ(inner.requests.size(), 1);
      EXPECT_TRUE(inner.requests[0].confirmation);
      EXPECT_EQ(inner.requests[0].buttons, MsgButton::Yes | MsgButton::No);
      EXPECT_EQ(inner.requests[0].icon, MessageIcon::Confirmation);
    }
    EXPECT_EQ(ConfirmDialog("q", MsgButton::Yes | MsgButton::No), ModalResult::Yes);
    // The outer recorder sees only the question asked after the inner one was gone.
    EXPECT_EQ(outer.requests.size(), 1);
  }
}

// The question's title is the language file's, in every language.
TEST(Messages, ConfirmTitleComesFromTheLanguageFile) {
  ScopedMessageRecorder rec(ModalResult::Yes);
  for (const char* code : {"US", "PL"}) {
    ASSERT_TRUE(InstallLanguageFile(QCoreApplication::applicationDirPath() +
                                    QStringLiteral("/Velmarosta_%1.xml").arg(code)));
    ConfirmDialog("q", MsgButton::Yes | MsgButton::No);
    // The caption follows whichever language file was installed last, giving two different
    // captions for the two rounds.
    EXPECT_EQ(rec.requests.back().caption, Tr("Universal", "potwierdzenie")) << code;
  }
  EXPECT_EQ(rec.requests[0].caption, QStringLiteral("Confirm"));
  EXPECT_EQ(rec.requests[1].caption, QStringLiteral("Potwierdzenie"));
  // The installed interface is removed so later tests do not inherit a language.
  InstallInterfejs(nullptr);
}

// Without any handler (a headless run) nothing is agreed to unasked.
TEST(Messages, WithoutHandlerTheCautiousAnswer) {
  // An empty handler means that none is installed. The previous handler is kept so it can be
  // restored afterwards.
  MessageHandler previous = SetMessageHandler({});
  // With no handler, Cancel is chosen when offered, otherwise No, otherwise OK. With no buttons at
  // all, the result is None.
  EXPECT_EQ(ConfirmDialog("q", MsgButton::Yes | MsgButton::No | MsgButton::Cancel),
            ModalResult::Cancel);
  EXPECT_EQ(ConfirmDialog("q", MsgButton::Yes | MsgButton::No), ModalResult::No);
  EXPECT_EQ(ConfirmDialog("q", MsgButton::OK), ModalResult::OK);
  EXPECT_EQ(ConfirmDialog("q", MsgButtons()), ModalResult::None);
  ShowMessageBox("printed to stderr", true);
  SetMessageHandler(std::move(previous));
}

TEST(Messages, ShowMessageErrorTranslatesAndAppendsDetail) {
  ScopedMessageRecorder rec;
  // This language string defines only one key. The second error below therefore uses a key the
  // string does not define.
  ASSERT_TRUE(InstallLanguageString(
      "<interface name=\"Velmarosta\" version=\"1.0\"><Universal>"
      "<zbioruNieMoznaOtworzyc str=\"Cannot open: \"/></Universal></interface>"));
  ShowMessageError(MessageError("Universal", "zbioruNieMoznaOtworzyc", "/tmp/a.plt"));
  ShowMessageError(MessageError("Universal", "nothing"), "Cap");
  InstallInterfejs(nullptr);
  ASSERT_EQ(rec.requests.size(), 2);
  EXPECT_EQ(rec.requests[0].text, "Cannot open: /tmp/a.plt");
  EXPECT_EQ(rec.requests[0].caption, "Error");
  // For the key with no text, the message shows "error". A given caption still replaces "Error".
  EXPECT_EQ(rec.requests[1].text, "error");
  EXPECT_EQ(rec.requests[1].caption, "Cap");
}

}  // namespace
}  // namespace vm
