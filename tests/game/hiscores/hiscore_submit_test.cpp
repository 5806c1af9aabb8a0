// The submission form opened from the hiscore table: its preset values, the send button
// following the fields, anonymous and named submissions round-tripping through the service,
// the result on the table, and failures shown in the form without closing it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <vector>

#include "core/io/crypt.h"
#include "core/online/hiscore_cache.h"
#include "core/ui/image_window.h"
#include "core/ui/message.h"
#include "core/ui/text_edit.h"
#include "core/ui/text_block.h"
#include "core/ui/text_markup.h"
#include "core/ui/text_window.h"
#include "game/hiscores/hiscore_name.h"
#include "tests/game/hiscores/hiscore_fixture.h"
#include "tests/game/support/button_faces.h"
#include "tests/support/log_capture.h"

namespace game_test {
namespace {

using Fault = test_support::HiscoreTestPeer::Fault;
constexpr const char* kStory = "brellum-zint_webstory";

class HiscoreSubmitTest : public HiscoreScreenTest {
 protected:
  // The table and, above it, the form for the current player.
  THiscore* OpenForm() {
    THiscore* window = OpenScreen();
    if (!window) return nullptr;
    TMessage submit(kButtonPress, "submit", nullptr);
    window->HandleMessage(&submit);
    Settle();
    return window;
  }

  void SetField(const char* name, const std::string& text) {
    ClickOn(name);
    auto* edit = dynamic_cast<TTextEdit*>(Find(name));
    ASSERT_NE(edit, nullptr) << name;
    while (edit->GetText().length() > 0) {
      Send(kEventKeyDown, 0, 0, 8);
      Send(kEventChar, 0, 0, 8);
    }
    Type(text);
  }

  // Waits until the form has closed itself or shows its error.
  bool WaitForForm() {
    return TurnUntil([&] { return !SubmitWindow() || Shown("submiterror"); });
  }
};

TEST_F(HiscoreSubmitTest, TheFormStartsFromValuesThatNoNameCanTurnIntoScript) {
  TGameProfile& profile = MakeOnlineProfile("x'); gHacked = true; --\"]]");
  profile.LogHighScore(600, true, true);
  THiscore* window = OpenScreen();
  ASSERT_NE(window, nullptr);
  ClickOn("submit");
  ASSERT_NE(SubmitWindow(), nullptr);
  EXPECT_STREQ(SubmitWindow()->GetClassName(), "TModalWindow");
  EXPECT_EQ(Global("gHacked"), "(nil)");
  // The preset reached the fields and went: no later script finds it.
  for (const char* preset : {"gNameEdit", "gAccountEdit", "gPassEdit", "gRemember", "gEligibleScore"})
    EXPECT_EQ(Global(preset), "(nil)") << preset;
  EXPECT_EQ(TextOf("accountedit"), "");
  EXPECT_EQ(TextOf("passedit"), "");
  ASSERT_EQ(Run("remembered = GetButtonToggleState( 'remember' )"), 0);
  EXPECT_EQ(Global("remembered"), "false");
  ASSERT_EQ(Run("best = GetBestScore()"), 0);
  EXPECT_EQ(Global("best"), "600");
  EXPECT_EQ(TextOf("nameedit"), "x'); gHacked = true; --\"]]");
  EXPECT_EQ(TextOf("bestscore"), "table:submit_bestscore(600,)");
  // The entry form shows; the contacting line and error controls do not.
  EXPECT_TRUE(Shown("submittoserver"));
  EXPECT_TRUE(Shown("nameedit"));
  EXPECT_FALSE(Shown("submitconnect"));
  EXPECT_FALSE(Shown("submiterror"));
  EXPECT_FALSE(Shown("submiterrorok"));
}

TEST_F(HiscoreSubmitTest, TheSendButtonShowsOnlyWhileANameOrAnAccountIsTyped) {
  MakeOnlineProfile("Ann").LogHighScore(600, true, true);
  ASSERT_NE(OpenForm(), nullptr);
  ASSERT_NE(SubmitWindow(), nullptr);
  SetField("nameedit", "");
  EXPECT_FALSE(Shown("submittoserver"));
  SetField("accountedit", "acc");
  EXPECT_TRUE(Shown("submittoserver"));
  SetField("accountedit", "");
  EXPECT_FALSE(Shown("submittoserver"));
  SetField("nameedit", "Ann");
  EXPECT_TRUE(Shown("submittoserver"));
}

TEST_F(HiscoreSubmitTest, AnAnonymousScoreGoesOutUnderTheTypedNameAndTheTableCongratulates) {
  MakeOnlineProfile("Ann").LogHighScore(600, true, true);
  FillPeer(kStory, 2);
  THiscore* window = OpenForm();
  ASSERT_NE(window, nullptr);
  SetField("nameedit", "Annie");
  ClickOn("submittoserver");
  ASSERT_TRUE(WaitForForm());
  EXPECT_EQ(SubmitWindow(), nullptr);
  ASSERT_TRUE(TurnUntil([&] { return window->GetState() == THiscore::kGlobalView; }));
  EXPECT_EQ(window->GetSubmissionResult(), THiscore::kListed);
  EXPECT_TRUE(Shown("congratulations"));
  EXPECT_FALSE(Shown("dnq"));
  EXPECT_FALSE(Shown("yourrankglobalinfo"));
  EXPECT_EQ(TextOf("name3"), "Annie");
  EXPECT_EQ(TextOf("score3"), "600");
  EXPECT_FALSE(Shown("submit"));  // the score is sent
  const auto requests = peer_.Requests();
  ASSERT_GE(requests.size(), 1u);
  EXPECT_EQ(requests[0].Field("action"), "submit");
  EXPECT_NE(requests[0].payload.find("name=\"Annie\""), std::string::npos);
  EXPECT_EQ(requests[0].payload.find("password=\"x"), std::string::npos);
  // The form's functions went with it.
  EXPECT_EQ(Global("SubmitToServer"), "(nil)");
  EXPECT_EQ(Global("GetBestScore"), "(nil)");
  // Another mode arrow press forgets the result.
  ClickOn("gamemoderight");
  EXPECT_EQ(window->GetSubmissionResult(), THiscore::kNoSubmission);
}

TEST_F(HiscoreSubmitTest, AScoreBelowTheListIsStoredButTheTableSaysItDidNotQualify) {
  MakeOnlineProfile("Ann").LogHighScore(100, true, true);
  FillPeer(kStory, 5);
  peer_.SetListLength(3);
  THiscore* window = OpenForm();
  ASSERT_NE(window, nullptr);
  ClickOn("submittoserver");
  ASSERT_TRUE(WaitForForm());
  ASSERT_TRUE(TurnUntil([&] { return window->GetState() == THiscore::kGlobalView; }));
  EXPECT_EQ(window->GetSubmissionResult(), THiscore::kNotListed);
  EXPECT_TRUE(Shown("dnq"));
  EXPECT_FALSE(Shown("congratulations"));
}

TEST_F(HiscoreSubmitTest, ARememberedAccountFillsTheNextFormUntilAnAnonymousSubmissionForgetsIt) {
  TGameProfile& profile = MakeOnlineProfile("Ann");
  profile.LogHighScore(600, true, true);
  peer_.SetAccount("annacc", "s3cret");
  THiscore* window = OpenForm();
  ASSERT_NE(window, nullptr);
  SetField("accountedit", "annacc");
  SetField("passedit", "s3cret");
  EXPECT_EQ(TextOf("passedit"), "s3cret");
  ClickOn("remember");
  ClickOn("submittoserver");
  ASSERT_TRUE(WaitForForm());
  ASSERT_EQ(SubmitWindow(), nullptr);
  ASSERT_TRUE(TurnUntil([&] { return window->GetState() == THiscore::kGlobalView; }));
  ASSERT_NE(peer_.Requests()[0].payload.find("password=\"s3cret\""), std::string::npos);
  // The list is asked for under the account, and the account's row gives the player's rank.
  EXPECT_EQ(peer_.Requests().back().Field("username"), "annacc");
  EXPECT_TRUE(Shown("yourrank"));
  EXPECT_EQ(TextOf("yourrank"), "table:yourrank(1,)");
  EXPECT_FALSE(Shown("yourrankglobalinfo"));

  profile.LogHighScore(900, true, true);
  ClickOn("viewlocal");
  ClickOn("submit");
  ASSERT_NE(SubmitWindow(), nullptr);
  EXPECT_EQ(TextOf("accountedit"), "annacc");
  EXPECT_EQ(TextOf("passedit"), "s3cret");
  ASSERT_EQ(Run("remembered = GetButtonToggleState( 'remember' )"), 0);
  EXPECT_EQ(Global("remembered"), "true");
  // The remembered password fills the field but is shown as stars and kept nowhere else.
  auto* passEdit = dynamic_cast<TTextEdit*>(Find("passedit"));
  ASSERT_NE(passEdit, nullptr);
  EXPECT_EQ(std::string(passEdit->GetShownText().c_str()).find("s3cret"), std::string::npos);
  EXPECT_EQ(Global("gPassEdit"), "(nil)");
  EXPECT_EQ(Global("gAccountEdit"), "(nil)");

  SetField("accountedit", "");
  ClickOn("submittoserver");
  ASSERT_TRUE(WaitForForm());
  ASSERT_EQ(SubmitWindow(), nullptr);
  str account;
  str password;
  EXPECT_FALSE(profile.Hiscores().GetStoredAccount(account, password));
}

struct SubmitFault {
  const char* name;
  Fault fault;
  const char* password;  // typed with the account "annacc"
  const char* expected;
};

class HiscoreSubmitFaultTest : public HiscoreSubmitTest, public testing::WithParamInterface<SubmitFault> {};

TEST_P(HiscoreSubmitFaultTest, AFailedSubmissionShowsItsTextInTheFormAndNeverThePassword) {
  const SubmitFault& c = GetParam();
  MakeOnlineProfile("Ann").LogHighScore(600, true, true);
  peer_.SetAccount("annacc", "right-one");
  peer_.SetFault(c.fault, "Closed for repairs");
  test_support::LogCapture log;
  THiscore* window = OpenForm();
  ASSERT_NE(window, nullptr);
  SetField("accountedit", "annacc");
  SetField("passedit", c.password);
  ClickOn("submittoserver");
  ASSERT_TRUE(WaitForForm());
  ASSERT_NE(SubmitWindow(), nullptr);
  EXPECT_EQ(TextOf("submiterror"), c.expected);
  EXPECT_TRUE(Shown("submiterrorok"));
  EXPECT_FALSE(Shown("submitconnect"));
  EXPECT_FALSE(Shown("submittoserver"));
  for (const std::string& line : log.Messages()) EXPECT_EQ(line.find(c.password), std::string::npos) << line;
  // OK closes the form; the table is as it was.
  ClickOn("submiterrorok");
  Settle();
  EXPECT_EQ(SubmitWindow(), nullptr);
  EXPECT_EQ(window->GetState(), THiscore::kLocalView);
  EXPECT_EQ(window->GetSubmissionResult(), THiscore::kNoSubmission);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, HiscoreSubmitFaultTest,
    testing::Values(SubmitFault{"wrong_password", Fault::None, "wrong-pw-77", "hiscore.error.invalidUsernameOrPassword"},
                    SubmitFault{"message", Fault::Message, "right-one", "Closed for repairs"},
                    SubmitFault{"dropped", Fault::Drop, "right-one",
                                "Unable to connect to server. Please try again later."}),
    [](const testing::TestParamInfo<SubmitFault>& info) { return std::string(info.param.name); });

TEST_F(HiscoreSubmitTest, AMessageFromTheServiceIsShownInTheFormAsItIs) {
  // Shown as the service wrote it, as text: the link is no link and nothing is spaced out.
  const std::string message = "<a id='cancel'>Closed</a> <b>now";
  MakeOnlineProfile("Ann").LogHighScore(600, true, true);
  peer_.SetFault(Fault::Message, message);
  ASSERT_NE(OpenForm(), nullptr);
  ClickOn("submittoserver");
  ASSERT_TRUE(WaitForForm());
  ASSERT_NE(SubmitWindow(), nullptr);
  const std::string shown = TextOf("submiterror");
  EXPECT_EQ(shown, PlainText(str(message.c_str())).c_str());
  TText* error = CastToText(Find("submiterror"));
  ASSERT_NE(error, nullptr);
  for (const TTextRun& run : error->GetBlock()->GetLine(0).runs) {
    EXPECT_EQ(run.linkId.length(), 0);
    EXPECT_FALSE(run.bold);
  }
  ClickOn("submiterror");
  EXPECT_NE(SubmitWindow(), nullptr) << "the message's link pressed nothing";
}

// The service takes 8-bit names and refuses any byte from 0xC0 up: the form offers the name
// as the service can carry it, and that is what goes out.
TEST_F(HiscoreSubmitTest, ANameOutsideWhatTheServiceCarriesIsOfferedAndSentInItsPlainForm) {
  struct Case {
    const char* player;
    const char* offered;
  };
  const Case cases[] = {
      {"Zoë", "Zoe"}, {"Łukasz Żółć", "Lukasz Zolc"}, {"Straße", "Strasse"}, {"Ștefan", "Stefan"},
      {"Юля", ""},    {"李雷", ""},                   {"Zoë 李", "Zoe "},    {"<b>Ann</b>", "<b>Ann</b>"},
  };
  for (const Case& c : cases) EXPECT_EQ(std::string(HiscoreSendableName(str(c.player)).c_str()), c.offered) << c.player;

  MakeOnlineProfile("Zoë").LogHighScore(600, true, true);
  ASSERT_NE(OpenForm(), nullptr);
  EXPECT_EQ(TextOf("nameedit"), "Zoe");
  ClickOn("submittoserver");
  ASSERT_TRUE(WaitForForm());
  EXPECT_EQ(SubmitWindow(), nullptr);
  const auto requests = peer_.Requests();
  ASSERT_GE(requests.size(), 1u);
  EXPECT_NE(requests[0].payload.find("name=\"Zoe\""), std::string::npos) << requests[0].payload;
}

// Without a service the form says that online scores are not set up, sends nothing and
// leaves the remembered account as it was.
TEST_F(HiscoreSubmitTest, WithoutAServiceTheFormSaysSoAndForgetsNothing) {
  std::filesystem::remove(work_.Join("hiscoreserver.txt"));
  HiscoreLocalData saved;
  saved.accounts["Ann"] = HiscoreAccount{"Ann", "annacc", ""};
  TCrypt crypt(kDefaultEncryptionKey);
  user_.WriteFile("hiscore.dat", SealHiscoreCache(saved, crypt));
  TGameProfile& profile = MakeOnlineProfile("Ann");
  profile.LogHighScore(600, true, true);
  ASSERT_NE(OpenForm(), nullptr);
  ASSERT_NE(SubmitWindow(), nullptr);
  EXPECT_EQ(TextOf("accountedit"), "annacc");
  SetField("accountedit", "");  // anonymous, which would forget the account
  ClickOn("submittoserver");
  EXPECT_TRUE(Shown("submiterror"));
  EXPECT_EQ(TextOf("submiterror"), TQzHiscores::kNotSetUpText);
  EXPECT_FALSE(Shown("submitconnect"));
  Settle(10);
  EXPECT_TRUE(http_.RequestedUrls().empty());
  str account;
  str password;
  EXPECT_TRUE(profile.Hiscores().GetStoredAccount(account, password));
  int score = 0;
  EXPECT_TRUE(profile.Hiscores().Client()->GetUserScore(0, &score, nullptr, nullptr, 0)) << "the score stays unsent";
}

// Every field of the form shows its box from the start, not only once it has been clicked:
// a picture lies under each, around the field, drawn before it, and goes with the form.
TEST_F(HiscoreSubmitTest, EveryFieldHasItsBoxBeforeItIsClicked) {
  MakeOnlineProfile("Ann").LogHighScore(600, true, true);
  ASSERT_NE(OpenForm(), nullptr);
  ASSERT_NE(SubmitWindow(), nullptr);
  std::vector<TRect> boxes;
  for (const char* name : {"nameedit", "accountedit", "passedit"}) {
    TWindow* field = Find(name);
    ASSERT_NE(field, nullptr) << name;
    const TRect inner = field->GetScreenRect();
    // The siblings drawn before the field (older ones come later in the list).
    const std::vector<TWindow*> siblings = field->GetParent()->GetChildren();
    auto at = std::find(siblings.begin(), siblings.end(), field);
    TImage* box = nullptr;
    for (++at; at != siblings.end() && !box; ++at) {
      TImage* image = CastToImage(*at);
      if (!image || !image->IsVisible() || !image->HasTexture()) continue;
      const TRect r = image->GetScreenRect();
      const bool around = r.left <= inner.left && r.top <= inner.top && r.right >= inner.right && r.bottom >= inner.bottom;
      // The backdrop and the panel lie under everything; a field's box fits it closely.
      if (around && r.Width() <= inner.Width() + 24 && r.Height() <= inner.Height() + 24) box = image;
    }
    ASSERT_NE(box, nullptr) << name << " has no box drawn under it";
    for (const TRect& other : boxes) EXPECT_TRUE(other.bottom <= box->GetScreenRect().top) << name << " overlaps";
    boxes.push_back(box->GetScreenRect());
  }
  ClickOn("submittoserver");  // contacting: the form, boxes and all, makes room
  for (const char* name : {"namebox", "accountbox", "passbox"}) EXPECT_FALSE(Shown(name)) << name;
}

// "Remember me" never changes its caption, so its face tells whether it is on: plainly
// unlike the face it wears while off, under the pointer too, and gone when switched off.
TEST_F(HiscoreSubmitTest, RememberMeShowsPlainlyWhetherItIsOn) {
  for (const char* face : {"menubutton", "menubutton_down", "menubutton_over", "menubutton_on", "menubutton_mask"})
    AddAsset(std::string("images/ui/buttons/") + face + ".png");
  MakeOnlineProfile("Ann").LogHighScore(600, true, true);
  ASSERT_NE(OpenForm(), nullptr);
  ASSERT_NE(SubmitWindow(), nullptr);
  const std::string off = ShownFace(Find("remember"));
  ClickOn("remember");
  ASSERT_EQ(Run("remembered = GetButtonToggleState( 'remember' )"), 0);
  ASSERT_EQ(Global("remembered"), "true");
  const std::string on = ShownFace(Find("remember"));
  EXPECT_GE(PlainDifference(on, off), 0.25) << on << " against " << off;
  ClickOn("remember");
  ASSERT_EQ(Run("remembered = GetButtonToggleState( 'remember' )"), 0);
  ASSERT_EQ(Global("remembered"), "false");
  EXPECT_NE(ShownFace(Find("remember")), on);
}

TEST_F(HiscoreSubmitTest, WithNothingToSendTheFormSaysSoAndAsksNoOne) {
  MakeOnlineProfile("Ann");
  ASSERT_NE(OpenForm(), nullptr);
  ASSERT_NE(SubmitWindow(), nullptr);
  EXPECT_EQ(TextOf("bestscore"), "table:submit_bestscore(0,)");
  ClickOn("submittoserver");
  EXPECT_TRUE(Shown("submiterror"));
  EXPECT_EQ(TextOf("submiterror"), "There is no new score to send.");
  EXPECT_EQ(peer_.RequestCount(), 0u);
}

// A name typed into the form that the service cannot carry is refused before anything is
// sent, and the form says what is wrong with it, not that there is no score.
TEST_F(HiscoreSubmitTest, ATypedNameTheServiceCannotCarryIsRefusedWithItsOwnReason) {
  MakeOnlineProfile("Zoë").LogHighScore(600, true, true);
  ASSERT_NE(OpenForm(), nullptr);
  const char* sends[] = {
      "SubmitToServer( 'Zoë', '', '', false )",       // anonymous, under the typed name
      "SubmitToServer( 'Zoe', 'Jürgen', 'pw', true )",  // under an account
  };
  for (const char* send : sends) {
    ASSERT_EQ(Run(send), 0) << send;
    EXPECT_TRUE(Shown("submiterror")) << send;
    EXPECT_EQ(TextOf("submiterror"),
              "The hiscore service takes names in plain letters only (A to Z, digits and signs).")
        << send;
  }
  EXPECT_EQ(peer_.RequestCount(), 0u);
  // The score is still there for a name the service carries.
  ASSERT_EQ(Run("SubmitToServer( 'Zoe', '', '', false )"), 0);
  ASSERT_TRUE(WaitForForm());
  EXPECT_EQ(SubmitWindow(), nullptr);
  ASSERT_GE(peer_.RequestCount(), 1u);
  EXPECT_EQ(peer_.Requests()[0].Field("action"), "submit");
}

TEST_F(HiscoreSubmitTest, AfterTheListFailedTheFormStillOpensAndSends) {
  MakeOnlineProfile("Ann").LogHighScore(600, true, true);
  peer_.SetFault(Fault::Drop);
  THiscore* window = OpenScreen();
  ASSERT_NE(window, nullptr);
  ClickOn("view");
  ASSERT_TRUE(TurnUntil([&] { return window->GetState() == THiscore::kFailed; }));
  ASSERT_TRUE(Shown("submit"));
  ClickOn("submit");
  ASSERT_NE(SubmitWindow(), nullptr);
  peer_.SetFault(Fault::None);
  ClickOn("submittoserver");
  ASSERT_TRUE(WaitForForm());
  EXPECT_EQ(SubmitWindow(), nullptr);
  ASSERT_TRUE(TurnUntil([&] { return window->GetState() == THiscore::kGlobalView; }));
  EXPECT_TRUE(Shown("congratulations"));
  EXPECT_FALSE(Shown("error"));
}

TEST_F(HiscoreSubmitTest, AFormSentWhileTheTableWaitsForTheListReadsItsOwnAnswer) {
  MakeOnlineProfile("Ann").LogHighScore(600, true, true);
  FillPeer(kStory, 2);
  peer_.SetFault(Fault::Slow);
  peer_.SetSlowMs(200);
  THiscore* window = OpenScreen();
  ASSERT_NE(window, nullptr);
  ClickOn("view");
  ASSERT_EQ(window->GetState(), THiscore::kAskingCategories);
  ClickOn("submit");
  ASSERT_NE(SubmitWindow(), nullptr);
  ClickOn("submittoserver");
  ASSERT_TRUE(WaitForForm());
  EXPECT_EQ(SubmitWindow(), nullptr);
  ASSERT_TRUE(TurnUntil([&] { return window->GetState() == THiscore::kGlobalView; }));
  // The score went in, and the table says so rather than reading another request's reply.
  EXPECT_EQ(window->GetSubmissionResult(), THiscore::kListed);
  EXPECT_TRUE(Shown("congratulations"));
  EXPECT_EQ(TextOf("score1"), "1000");
}

// The form's request takes the client from the table's. A form that then closes without an
// answer (cancelled while contacting, or after its error) leaves the table to ask again: it
// must not take the form's failure for its own.
TEST_F(HiscoreSubmitTest, AFormClosedUnansweredWhileTheTableWaitsLetsTheTableAskAgain) {
  MakeOnlineProfile("Ann").LogHighScore(600, true, true);
  FillPeer(kStory, 2);
  THiscore* window = OpenScreen();
  ASSERT_NE(window, nullptr);
  struct Case {
    const char* way;
    Fault submission;    // how the service answers the form
    const char* closer;  // the form's button that closes it
  } const cases[] = {
      {"cancelled while contacting", Fault::Slow, "cancel"},
      {"closed after its error", Fault::Drop, "submiterrorok"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    peer_.SetFault(Fault::Slow);
    peer_.SetSlowMs(20000);
    ClickOn("view");
    ASSERT_EQ(window->GetState(), THiscore::kAskingCategories);
    ClickOn("submit");
    ASSERT_NE(SubmitWindow(), nullptr);
    peer_.SetFault(c.submission);
    const size_t asked = peer_.RequestCount();
    ClickOn("submittoserver");
    ASSERT_TRUE(TurnUntil([&] { return peer_.RequestCount() > asked; }));
    if (c.submission == Fault::Drop) ASSERT_TRUE(WaitForForm());
    ASSERT_NE(SubmitWindow(), nullptr);
    peer_.SetFault(Fault::None);
    ClickOn(c.closer);
    Settle();
    ASSERT_EQ(SubmitWindow(), nullptr);
    ASSERT_TRUE(TurnUntil([&] { return window->GetState() != THiscore::kAskingCategories &&
                                       window->GetState() != THiscore::kAskingScores; }));
    EXPECT_EQ(window->GetState(), THiscore::kGlobalView) << window->GetErrorText().c_str();
    EXPECT_FALSE(Shown("error"));
    EXPECT_EQ(window->GetSubmissionResult(), THiscore::kNoSubmission);
    ClickOn("viewlocal");
  }
}

TEST_F(HiscoreSubmitTest, ASecondSendWhileTheFirstIsUnderWayIsIgnored) {
  MakeOnlineProfile("Ann").LogHighScore(600, true, true);
  peer_.SetFault(Fault::Slow);
  peer_.SetSlowMs(200);
  THiscore* window = OpenForm();
  ASSERT_NE(window, nullptr);
  ClickOn("submittoserver");
  ASSERT_TRUE(TurnUntil([&] { return peer_.RequestCount() == 1; }));
  ASSERT_EQ(Run("SubmitToServer( 'Ann', '', '', false )"), 0);
  ASSERT_TRUE(WaitForForm());
  EXPECT_EQ(SubmitWindow(), nullptr);
  ASSERT_TRUE(TurnUntil([&] { return window->GetState() == THiscore::kGlobalView; }));
  size_t submissions = 0;
  for (const auto& request : peer_.Requests()) submissions += request.Field("action") == "submit";
  EXPECT_EQ(submissions, 1u);
  EXPECT_EQ(window->GetSubmissionResult(), THiscore::kListed);
}

// While the form waits for the service, "cancel" and Escape close it and let go of the
// request; the score stays unsent, ready for the next form.
TEST_F(HiscoreSubmitTest, CancelOrEscapeWhileContactingLetsGoOfTheRequestAndKeepsTheScore) {
  TGameProfile& profile = MakeOnlineProfile("Ann");
  profile.LogHighScore(600, true, true);
  peer_.SetFault(Fault::Slow);
  peer_.SetSlowMs(20000);
  THiscore* window = OpenScreen();
  ASSERT_NE(window, nullptr);
  TQzHiscores* client = profile.Hiscores().Client();
  ASSERT_NE(client, nullptr);
  struct Case {
    const char* way;
    std::function<void()> cancel;
  } const cases[] = {
      {"the cancel button", [&] { ClickOn("cancel"); }},
      {"Escape", [&] {
         Send(kEventKeyDown, 0, 0, 27);
         Send(kEventChar, 0, 0, 27);
         Send(kEventKeyUp, 0, 0, 27);
         Settle();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    const size_t asked = peer_.RequestCount();
    ClickOn("submit");
    ASSERT_NE(SubmitWindow(), nullptr);
    ClickOn("submittoserver");
    ASSERT_TRUE(TurnUntil([&] { return peer_.RequestCount() == asked + 1; }));
    ASSERT_TRUE(Shown("submitconnect"));
    EXPECT_TRUE(Shown("cancel"));
    c.cancel();
    EXPECT_EQ(SubmitWindow(), nullptr);
    char error[512] = "";
    int listed = -1;
    EXPECT_EQ(client->GetStatus(error, sizeof error, &listed), TQzHiscores::kFailed) << "the request was let go of";
    EXPECT_EQ(profile.Hiscores().GetEligibleScore(), 600) << "still unsent";
    EXPECT_EQ(window->GetState(), THiscore::kLocalView);
    EXPECT_EQ(window->GetSubmissionResult(), THiscore::kNoSubmission);
  }
}

// A service that takes the connection and never answers ends in the client's time limit,
// shown as any failed submission; Escape then closes the error.
TEST_F(HiscoreSubmitTest, AServiceThatNeverAnswersEndsInTheFormsErrorAfterTheTimeLimit) {
  SetHttpClientFactory([] {
    auto client = std::make_unique<TSimpleHttp>();
    client->SetTimeLimit(std::chrono::milliseconds(300));
    return client;
  });
  MakeOnlineProfile("Ann").LogHighScore(600, true, true);
  peer_.SetFault(Fault::Slow);
  peer_.SetSlowMs(20000);
  ASSERT_NE(OpenForm(), nullptr);
  ClickOn("submittoserver");
  ASSERT_TRUE(WaitForForm());
  ASSERT_NE(SubmitWindow(), nullptr);
  EXPECT_EQ(TextOf("submiterror"), "Unable to connect to server. Please try again later.");
  EXPECT_TRUE(Shown("submiterrorok"));
  EXPECT_FALSE(Shown("cancel"));
  EXPECT_FALSE(Shown("submitconnect"));
  Send(kEventChar, 0, 0, 27);
  Settle();
  EXPECT_EQ(SubmitWindow(), nullptr);
}

TEST_F(HiscoreSubmitTest, ClosingTheTableUnderAnOpenFormLeavesTheFormHarmless) {
  MakeOnlineProfile("Ann").LogHighScore(600, true, true);
  peer_.SetFault(Fault::Slow);
  peer_.SetSlowMs(300);
  ASSERT_NE(OpenForm(), nullptr);
  ClickOn("submittoserver");
  EXPECT_TRUE(Shown("submitconnect"));
  // The table's screen goes while the form still waits; the form then only closes.
  TModalWindow* form = SubmitWindow();
  ASSERT_NE(form, nullptr);
  manager_->PopModalsTo(str("scripts/hiscores.lua"));
  Settle();
  EXPECT_EQ(Find("hiscores"), nullptr);
  // The slow answer comes and goes with no one left to read it.
  TurnUntil([] { return false; }, 150);
  EXPECT_EQ(Global("SubmitToServer"), "(nil)");
  EXPECT_EQ(Global("UpdateText"), "(nil)");
}

}  // namespace
}  // namespace game_test
