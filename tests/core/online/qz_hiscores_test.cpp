#include "core/online/qz_hiscores.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include "backend/http/simple_http.h"
#include "core/app/platform.h"
#include "core/io/crypt.h"
#include "core/io/file_names.h"
#include "core/io/whole_file.h"
#include "core/io/xml_node.h"
#include "core/online/hiscore_cache.h"
#include "core/online/http_client.h"
#include "platform/headless/headless_http.h"
#include "platform/headless/headless_shell.h"
#include "tests/core/io/zxml_fixture.h"
#include "tests/support/file_helpers.h"
#include "tests/support/headless_env.h"
#include "tests/support/hiscore_test_peer.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

namespace {

using Fault = test_support::HiscoreTestPeer::Fault;
using test_support::HiscoreTestPeer;

constexpr const char* kServerKey = "Vb3KpQ7nXe0A";
constexpr const char* kMode = "brellum-zint_webstory";
constexpr const char* kUnable = "Unable to connect to server. Please try again later.";
using NameList = std::vector<std::string>;

class HiscoreClientTest : public testing::Test {
 protected:
  HiscoreClientTest() {
    SetUserFolder(user_.Path().c_str());
    TPlatform::SetConfig("encryptionkey", kServerKey);
    TPlatform::SetConfig("qzgamehandle", "brellum-zint");
    TPlatform::SetConfig("version", "1.2");
    previousFactory_ = SetHttpClientFactory([] { return std::make_unique<TSimpleHttp>(); });
    WriteServerFile(peer_.Url());
  }
  ~HiscoreClientTest() override {
    SetHttpClientFactory(previousFactory_);
    SetUserFolder("");
  }

  void WriteServerFile(const std::string& text) { work_.WriteFile("hiscoreserver.txt", text); }

  std::unique_ptr<TQzHiscores> MakeClient(bool save = true, const char* user = "Ann") {
    auto client = std::make_unique<TQzHiscores>(save);
    client->SetIdentity(TQzHiscores::kUser, user);
    client->SetIdentity(TQzHiscores::kGameMode, kMode);
    return client;
  }

  // Polls until the request ends; bounded so a hang fails rather than stalls.
  int Poll(TQzHiscores& client, std::string* error = nullptr, int* listed = nullptr) {
    char buffer[512] = "untouched";
    int status = TQzHiscores::kBusy;
    for (int i = 0; i < 2000 && status == TQzHiscores::kBusy; ++i) {
      status = client.GetStatus(buffer, sizeof buffer, listed);
      if (status == TQzHiscores::kBusy) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (error) *error = buffer;
    return status;
  }

  std::string CacheBytes() const { return test_support::ReadWholeFile(user_.Join("hiscore.dat")).value_or(""); }

  test_support::TempFolder user_;
  test_support::TempFolder work_;
  test_support::ScopedWorkingFolder inWork_{work_.Path()};
  platform::HeadlessHttp http_;
  platform::Service<platform::Http>::ScopedInstall httpInstall_{&http_};
  HiscoreTestPeer peer_{kServerKey};
  THttpClientFactory previousFactory_;
};

TEST_F(HiscoreClientTest, TablesThenScoresRoundTripWithFieldsInOrder) {
  peer_.SetCategories({{"alltime", "All time"}, {"week", "This week"}});
  peer_.AddScore(kMode, "zed", 500, "g-zed", true);
  peer_.AddScore(kMode, "ann_online", 400, "g-ann");
  auto client = MakeClient();
  client->SetIdentity(TQzHiscores::kLanguage, "de");

  client->RequestCategoryInformation();
  ASSERT_EQ(Poll(*client), TQzHiscores::kFinished);
  ASSERT_EQ(client->GetCategoryCount(), 2);
  char name[64];
  ASSERT_TRUE(client->GetCategoryName(1, name, sizeof name));
  EXPECT_STREQ(name, "This week");
  EXPECT_FALSE(client->GetCategoryName(-1, name, sizeof name));
  EXPECT_FALSE(client->GetCategoryName(2, name, sizeof name));
  char tiny[4];
  ASSERT_TRUE(client->GetCategoryName(0, tiny, sizeof tiny));
  EXPECT_STREQ(tiny, "All");

  client->RequestScores(1);
  ASSERT_EQ(Poll(*client), TQzHiscores::kFinished);
  ASSERT_EQ(client->GetScoreCount(false), 2);
  int rank = 0, flag = -1, score = 0;
  char rowName[64], data[64];
  ASSERT_TRUE(client->GetScore(false, 0, &rank, rowName, sizeof rowName, &flag, &score, data, sizeof data));
  EXPECT_STREQ(rowName, "zed");
  EXPECT_EQ(score, 500);
  EXPECT_EQ(rank, 1);
  EXPECT_EQ(flag, 1);
  EXPECT_FALSE(client->GetScore(false, 2, &rank, nullptr, 0, nullptr, nullptr, nullptr, 0));

  const auto requests = peer_.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].path, "/go/hiscore");
  EXPECT_EQ(requests[0].Names(), (NameList{"lang", "ver", "action", "game"}));
  EXPECT_EQ(requests[0].Field("lang"), "de");
  EXPECT_EQ(requests[0].Field("ver"), "1.0");
  EXPECT_EQ(requests[0].Field("action"), "tables");
  EXPECT_EQ(requests[0].Field("game"), "brellum-zint");
  EXPECT_EQ(requests[1].Names(), (NameList{"lang", "ver", "action", "game", "type", "table", "numScores"}));
  EXPECT_EQ(requests[1].Field("type"), kMode);
  EXPECT_EQ(requests[1].Field("table"), "week");
  EXPECT_EQ(requests[1].Field("numScores"), "500");
}

TEST_F(HiscoreClientTest, NamedSubmitSendsThePayloadMarksRowsSentAndNamesLaterScoreRequests) {
  auto client = MakeClient();
  client->LogScore(700, true, "lvl=2");
  int eligible = 0;
  ASSERT_TRUE(client->GetUserScore(0, &eligible, nullptr, nullptr, 0));
  EXPECT_EQ(eligible, 700);

  ASSERT_TRUE(client->Submit("ann_online", "pw1", true, TQzHiscores::kSubmitScore | TQzHiscores::kSubmitMedals));
  int listed = -1;
  ASSERT_EQ(Poll(*client, nullptr, &listed), TQzHiscores::kFinished);
  EXPECT_EQ(listed, 1);
  EXPECT_FALSE(client->GetUserScore(0, &eligible, nullptr, nullptr, 0));  // nothing unsent left

  client->RequestScores(0);  // no categories: no "table" field
  ASSERT_EQ(Poll(*client), TQzHiscores::kFinished);
  int score = 0, rank = 0;
  char data[64] = "";
  ASSERT_TRUE(client->GetUserScore(1, &score, &rank, data, sizeof data));
  EXPECT_EQ(score, 700);
  EXPECT_EQ(rank, 1);

  const auto requests = peer_.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].Names(), (NameList{"lang", "ver", "game", "action", "score"}));
  EXPECT_EQ(requests[0].Field("action"), "submit");
  TXmlNode payload;
  payload.ParseString(requests[0].payload.c_str());
  const TXmlNode* element = payload.FindChild("score");
  ASSERT_NE(element, nullptr) << requests[0].payload;
  std::string order;
  for (const TXmlAttribute& attribute : element->Attributes()) order += std::string(attribute.name.c_str()) + " ";
  EXPECT_EQ(order, "guid name password type game score data ver ");
  EXPECT_STREQ(element->GetAttribute("password").c_str(), "pw1");
  EXPECT_EQ(element->GetAttribute("guid").length(), 32);
  EXPECT_EQ(requests[1].Names(), (NameList{"lang", "ver", "action", "game", "type", "numScores", "username"}));
  EXPECT_EQ(requests[1].Field("username"), "ann_online");

  // The remembered account keeps its name across a restart, never the password.
  str account, password;
  ASSERT_TRUE(client->GetStoredAccount(account, password));
  EXPECT_STREQ(password.c_str(), "pw1");
  client.reset();
  EXPECT_EQ(CacheBytes().find("pw1"), std::string::npos);
  auto restarted = MakeClient();
  ASSERT_TRUE(restarted->GetStoredAccount(account, password));
  EXPECT_STREQ(account.c_str(), "ann_online");
  EXPECT_STREQ(password.c_str(), "");
}

TEST_F(HiscoreClientTest, AnonymousSubmitSendsNoPasswordNorMedalsAndForgetsTheUsername) {
  TCrypt crypt(kServerKey);
  HiscoreLocalData data;
  data.medals["Ann"] = {HiscoreMedal{"gold", "game", "", "", false}};
  user_.WriteFile("hiscore.dat", SealHiscoreCache(data, crypt));
  auto client = MakeClient();
  client->LogScore(300, true, "");
  ASSERT_TRUE(client->Submit("ann_online", "pw", false, 3));
  ASSERT_EQ(Poll(*client), TQzHiscores::kFinished);
  client->LogScore(400, true, "");
  ASSERT_TRUE(client->Submit("ann_online", "", false, 3));
  ASSERT_EQ(Poll(*client), TQzHiscores::kFinished);
  client->RequestScores(0);
  Poll(*client);

  const auto requests = peer_.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_NE(requests[0].payload.find("<medal name=\"gold\" per=\"game\"/>"), std::string::npos);
  EXPECT_EQ(requests[1].payload.find("password"), std::string::npos);
  EXPECT_EQ(requests[1].payload.find("<medal"), std::string::npos);
  EXPECT_NE(requests[1].payload.find("ann_online"), std::string::npos);
  EXPECT_FALSE(requests[2].Has("username"));
  str account, password;
  EXPECT_FALSE(client->GetStoredAccount(account, password));  // remember was off
}

TEST_F(HiscoreClientTest, MedalsAloneGoAsAMedalSubmissionAndAreMarkedSent) {
  TCrypt crypt(kServerKey);
  HiscoreLocalData data;
  data.medals["Ann"] = {HiscoreMedal{"gold", "game", "", "", true}, HiscoreMedal{"fast", "type", kMode, "", false}};
  user_.WriteFile("hiscore.dat", SealHiscoreCache(data, crypt));
  auto client = MakeClient();
  EXPECT_EQ(client->CountMedals(), 2);
  EXPECT_EQ(client->CountUnsentMedals(), 1);
  str name, mode;
  int perMode = -1;
  ASSERT_TRUE(client->GetMedal(1, &name, &perMode, &mode, nullptr));
  EXPECT_STREQ(name.c_str(), "fast");
  EXPECT_EQ(perMode, 1);
  EXPECT_FALSE(client->GetMedal(2, &name, nullptr, nullptr, nullptr));

  // No unsent score: the submission falls through to the medals.
  ASSERT_TRUE(client->Submit("ann_online", "pw", false, 3));
  ASSERT_EQ(Poll(*client), TQzHiscores::kFinished);
  EXPECT_EQ(client->CountUnsentMedals(), 0);
  const auto requests = peer_.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].Names(), (NameList{"lang", "ver", "game", "action", "medals"}));
  EXPECT_NE(requests[0].payload.find("<medal name=\"fast\" per=\"type\" type=\"" + std::string(kMode) + "\"/></medals>"),
            std::string::npos)
      << requests[0].payload;
  // Nothing left to send.
  EXPECT_FALSE(client->Submit("ann_online", "pw", false, 3));
}

TEST_F(HiscoreClientTest, UnsafeAccountNameSendsNothing) {
  test_support::LogCapture log;
  auto client = MakeClient();
  client->LogScore(10, true, "");
  EXPECT_FALSE(client->Submit("caf\xc3\xa9", "pw", false, 3));
  EXPECT_TRUE(log.Contains("ERROR -------- ERROR -------- Invalid User name"));
  EXPECT_EQ(peer_.RequestCount(), 0u);
}

// Each way the service can fail, and the status and error text the window then shows.
TEST_F(HiscoreClientTest, EveryFaultEndsInAFailedStatusWithItsText) {
  struct Case {
    const char* name;
    Fault fault;
    const char* text;
    int status;
    const char* error;
  } cases[] = {
      {"message", Fault::Message, "Try later", TQzHiscores::kFailed, "Try later"},
      {"protocol error", Fault::ProtocolError, "bad request", TQzHiscores::kFailed, kUnable},
      {"not xml", Fault::NotXml, "", TQzHiscores::kFailed, kUnable},
      {"empty body", Fault::EmptyBody, "", TQzHiscores::kFailed, kUnable},
      {"server error with xml", Fault::ServerError, "Maintenance", TQzHiscores::kFailed, "Maintenance"},
      {"dropped connection", Fault::Drop, "", TQzHiscores::kFailed, kUnable},
      {"slow answer", Fault::Slow, "", TQzHiscores::kFinished, ""},
      {"body over 32 KB", Fault::HugeBody, "", TQzHiscores::kFinished, ""},
      {"body past any table", Fault::OversizedBody, "", TQzHiscores::kFailed, kUnable},
      // A whole document under a length that promises more, or none that can be read, is no answer.
      {"closed before its length", Fault::CutShort, "", TQzHiscores::kFailed, kUnable},
      {"unreadable length", Fault::UnreadableLength, "", TQzHiscores::kFailed, kUnable},
      {"headers never ended", Fault::NoHeaderEnd, "", TQzHiscores::kFailed, kUnable},
  };
  peer_.SetCategories({{"t", "T"}});
  peer_.SetSlowMs(300);
  for (const Case& c : cases) {
    auto client = MakeClient(false);
    client->LogScore(50, true, "");
    peer_.SetFault(c.fault, c.text);
    ASSERT_TRUE(client->Submit("ann_online", "pw", false, 1)) << c.name;
    if (c.fault == Fault::Slow) {
      char error[64];
      EXPECT_EQ(client->GetStatus(error, sizeof error, nullptr), TQzHiscores::kBusy) << c.name;
    }
    std::string error;
    EXPECT_EQ(Poll(*client, &error), c.status) << c.name;
    if (c.status == TQzHiscores::kFailed) {
      EXPECT_EQ(error, c.error) << c.name;
    }
  }
}

// A reply is read between two frames: the largest one taken in holds a full table of long
// names, and one larger fails before it is read.
TEST_F(HiscoreClientTest, AFullTableOfLongNamesArrivesAndALargerReplyIsNotRead) {
  std::string longName;
  for (int i = 0; i < 24; ++i) longName += "\xc3\xa9";  // written as "&#233;" each
  for (int i = 0; i < kHiscoreMaxRows; ++i)
    peer_.AddScore(kMode, longName + std::to_string(i), 100000 + i, "0123456789abcdef0123456789abcdef");
  auto client = MakeClient();
  client->RequestScores(0);
  std::string error;
  ASSERT_EQ(Poll(*client, &error), TQzHiscores::kFinished) << error;
  EXPECT_EQ(client->GetScoreCount(false), kHiscoreMaxRows);
  EXPECT_GT(client->GetLastReplyContent().length(), 100 * 1024) << "a table this full";

  test_support::LogCapture log;
  peer_.SetFault(Fault::OversizedBody);
  client->RequestScores(0);
  ASSERT_EQ(Poll(*client, &error), TQzHiscores::kFailed);
  EXPECT_EQ(error, kUnable);
  EXPECT_TRUE(log.Contains("answer too large")) << log.Text();
}

// An answer without a length ends where its connection closes, so only the XML can tell a
// reply cut short from a whole one: a cut one is a failed transfer, and what the client held
// stays as it was (no made-up row, no score marked sent that the service never confirmed).
TEST_F(HiscoreClientTest, AReplyCutShortWithoutALengthIsANetworkErrorAndChangesNothing) {
  peer_.SetCategories({{"alltime", "All time"}});
  peer_.AddScore(kMode, "ann", 40000, "g-ann");
  peer_.AddScore(kMode, "bob", 30000, "g-bob");
  auto client = MakeClient();
  ASSERT_EQ((client->RequestCategoryInformation(), Poll(*client)), TQzHiscores::kFinished);
  ASSERT_EQ((client->RequestScores(0), Poll(*client)), TQzHiscores::kFinished);
  ASSERT_EQ(client->GetScoreCount(false), 2);

  const struct {
    const char* where;
    const char* closedAfter;  // the answer ends right after this text's first occurrence
  } cuts[] = {
      {"inside a score", "score=\"400"},
      {"inside a name", "name=\"an"},
      {"after the first row", "anonymous=\"false\"/>"},
      {"before the root closes", "</scores>"},
      {"inside the root's end tag", "</hisc"},
      {"inside the declaration", "<?xml vers"},
  };
  for (Fault framing : {Fault::ClosedEarly, Fault::ClosedEarlyHttp10}) {
    const char* http = framing == Fault::ClosedEarly ? "HTTP/1.1 at close" : "HTTP/1.0";
    // The service gains a row: a cut reply that were read would show it, or part of it.
    const int held = client->GetScoreCount(false);
    peer_.AddScore(kMode, framing == Fault::ClosedEarly ? "cyd" : "dee", 35000, "");
    for (const auto& cut : cuts) {
      test_support::LogCapture log;
      peer_.SetFault(framing, cut.closedAfter);
      client->RequestScores(0);
      std::string error;
      EXPECT_EQ(Poll(*client, &error), TQzHiscores::kFailed) << http << ", " << cut.where;
      EXPECT_EQ(error, kUnable) << http << ", " << cut.where;
      EXPECT_TRUE(log.Contains("cut short")) << http << ", " << cut.where << ": " << log.Text();
      ASSERT_EQ(client->GetScoreCount(false), held) << http << ", " << cut.where;
      char name[64];
      int score = 0;
      ASSERT_TRUE(client->GetScore(false, 0, nullptr, name, sizeof name, nullptr, &score, nullptr, 0));
      EXPECT_STREQ(name, "ann") << http << ", " << cut.where;
      EXPECT_EQ(score, 40000) << http << ", " << cut.where;
    }
    // The same framing with the whole reply is an answer.
    peer_.SetFault(framing, "");
    client->RequestScores(0);
    EXPECT_EQ(Poll(*client), TQzHiscores::kFinished) << http;
    EXPECT_EQ(client->GetScoreCount(false), held + 1) << http;
  }

  // A category list cut short keeps the categories; a submission's reply cut short leaves the
  // score unsent, to be sent again.
  peer_.SetFault(Fault::ClosedEarly, "<tables>");
  client->RequestCategoryInformation();
  EXPECT_EQ(Poll(*client), TQzHiscores::kFailed);
  EXPECT_EQ(client->GetCategoryCount(), 1);
  client->LogScore(50000, true, "");
  peer_.SetFault(Fault::ClosedEarlyHttp10, "<score/>");
  ASSERT_TRUE(client->Submit("ann_online", "pw", false, 1));
  EXPECT_EQ(Poll(*client), TQzHiscores::kFailed);
  int unsent = 0;
  EXPECT_TRUE(client->GetUserScore(0, &unsent, nullptr, nullptr, 0)) << "still waiting to be sent";
  EXPECT_EQ(unsent, 50000);
}

// The same on the other two requests and over chunked framing: a category list cut inside a
// row keeps the categories held; a submission's verdict cut short, even one that names bad
// credentials, forgets no account and marks nothing sent; a chunked answer closed inside a
// chunk, or with the whole document but not its last chunk, is a failed transfer.
TEST_F(HiscoreClientTest, CutRepliesOnEveryRequestAndFramingChangeNothing) {
  peer_.SetCategories({{"alltime", "All time"}, {"week", "This week"}});
  peer_.AddScore(kMode, "ann", 40000, "g-ann");
  peer_.SetAccount("ann_online", "pw");
  auto client = MakeClient();
  ASSERT_EQ((client->RequestCategoryInformation(), Poll(*client)), TQzHiscores::kFinished);
  ASSERT_EQ(client->GetCategoryCount(), 2);
  peer_.SetCategories({{"new", "Newest"}});

  struct Cut {
    Fault framing;
    const char* closedAfter;
  };
  for (const Cut& cut : {Cut{Fault::ClosedEarly, "name=\"New"}, Cut{Fault::ClosedEarlyHttp10, "</tables>"},
                         Cut{Fault::ChunkedClosedEarly, "table=\"ne"}, Cut{Fault::ChunkedClosedEarly, ""}}) {
    SCOPED_TRACE(cut.closedAfter);
    peer_.SetFault(cut.framing, cut.closedAfter);
    client->RequestCategoryInformation();
    std::string error;
    EXPECT_EQ(Poll(*client, &error), TQzHiscores::kFailed);
    EXPECT_EQ(error, kUnable);
    ASSERT_EQ(client->GetCategoryCount(), 2);
    char name[64] = "";
    ASSERT_TRUE(client->GetCategoryName(1, name, sizeof name));
    EXPECT_STREQ(name, "This week");
  }

  // The scores, cut inside a chunk.
  ASSERT_EQ((peer_.SetFault(Fault::None), client->RequestScores(0), Poll(*client)), TQzHiscores::kFinished);
  peer_.AddScore(kMode, "bob", 50000, "g-bob");
  peer_.SetFault(Fault::ChunkedClosedEarly, "name=\"bo");
  client->RequestScores(0);
  EXPECT_EQ(Poll(*client), TQzHiscores::kFailed);
  EXPECT_EQ(client->GetScoreCount(false), 1);

  // A remembered account and a score waiting to be sent.
  client->LogScore(55000, true, "");
  peer_.SetFault(Fault::None);
  ASSERT_TRUE(client->Submit("ann_online", "pw", true, TQzHiscores::kSubmitScore));
  ASSERT_EQ(Poll(*client), TQzHiscores::kFinished);
  client->LogScore(60000, true, "");
  str account, password;
  ASSERT_TRUE(client->GetStoredAccount(account, password));
  for (const Cut& cut : {Cut{Fault::ClosedEarly, "<score/"}, Cut{Fault::ClosedEarlyHttp10, "invalidUsernameOr"},
                         Cut{Fault::ChunkedClosedEarly, "</message>"}, Cut{Fault::ChunkedClosedEarly, ""}}) {
    SCOPED_TRACE(cut.closedAfter);
    peer_.SetAccount("ann_online", std::string(cut.closedAfter).find("ssage") != std::string::npos ||
                                           std::string(cut.closedAfter).find("Or") != std::string::npos
                                       ? "another"
                                       : "pw");
    peer_.SetFault(cut.framing, cut.closedAfter);
    ASSERT_TRUE(client->Submit("ann_online", "pw", true, TQzHiscores::kSubmitScore));
    std::string error;
    EXPECT_EQ(Poll(*client, &error), TQzHiscores::kFailed);
    EXPECT_EQ(error, kUnable);
    EXPECT_TRUE(client->GetStoredAccount(account, password)) << "the account is kept";
    int unsent = 0;
    EXPECT_TRUE(client->GetUserScore(0, &unsent, nullptr, nullptr, 0)) << "still to be sent";
    EXPECT_EQ(unsent, 60000);
  }
  // Whole, the same verdict forgets the account.
  peer_.SetFault(Fault::None);
  peer_.SetAccount("ann_online", "another");
  ASSERT_TRUE(client->Submit("ann_online", "pw", true, TQzHiscores::kSubmitScore));
  EXPECT_EQ(Poll(*client), TQzHiscores::kFailed);
  EXPECT_FALSE(client->GetStoredAccount(account, password));
}

// A reply cut before its root element began is no answer either: the declaration and a line
// end, a comment, a doctype or blank lines, and then the connection closed (or nothing after the
// headers); nor is one cut inside its root, right after a quote that opens its text. On every
// request the client makes, the poll fails as a broken transfer does, what the client held
// from its last good poll stays as it was (an unsent score stays unsent), and the log says the
// reply was cut.
TEST_F(HiscoreClientTest, AReplyCutBeforeItsRootOrInItsTextChangesNothingOnAnyRequest) {
  peer_.SetCategories({{"alltime", "All time"}, {"week", "This week"}});
  peer_.AddScore(kMode, "ann", 40000, "g-ann");
  TCrypt crypt(kServerKey);
  HiscoreLocalData data;
  data.medals["Ann"] = {HiscoreMedal{"fast", "type", kMode, "", false}};
  user_.WriteFile("hiscore.dat", SealHiscoreCache(data, crypt));
  auto client = MakeClient();
  ASSERT_EQ((client->RequestCategoryInformation(), Poll(*client)), TQzHiscores::kFinished);
  ASSERT_EQ((client->RequestScores(1), Poll(*client)), TQzHiscores::kFinished);
  client->LogScore(50000, true, "");
  // The service gains what a reply read in error would show.
  peer_.SetCategories({{"new", "Newest"}});
  peer_.AddScore(kMode, "bob", 60000, "g-bob");

  const struct {
    const char* what;
    void (*start)(TQzHiscores&);
    bool (*heldAsItWas)(TQzHiscores&);
  } requests[] = {
      {"categories", [](TQzHiscores& c) { c.RequestCategoryInformation(); },
       [](TQzHiscores& c) {
         char name[64] = "";
         return c.GetCategoryCount() == 2 && c.GetCategoryName(1, name, sizeof name) &&
                std::string(name) == "This week";
       }},
      {"scores", [](TQzHiscores& c) { c.RequestScores(1); },
       [](TQzHiscores& c) {
         char name[64] = "";
         return c.GetScoreCount(false) == 1 && c.GetScore(false, 0, nullptr, name, sizeof name, nullptr, nullptr,
                                                          nullptr, 0) &&
                std::string(name) == "ann";
       }},
      {"a score submission",
       [](TQzHiscores& c) { EXPECT_TRUE(c.Submit("ann_online", "pw", true, TQzHiscores::kSubmitScore)); },
       [](TQzHiscores& c) {
         int unsent = 0;
         str account, password;
         return c.GetUserScore(0, &unsent, nullptr, nullptr, 0) && unsent == 50000 &&
                c.GetStoredAccount(account, password);
       }},
      {"a medal submission",
       [](TQzHiscores& c) { EXPECT_TRUE(c.Submit("ann_online", "pw", true, TQzHiscores::kSubmitMedals)); },
       [](TQzHiscores& c) { return c.CountUnsentMedals() == 1; }},
  };
  // A text no reply holds: the peer closes right after the headers.
  constexpr const char* kNothing = "(not in any reply)";
  const struct {
    const char* prologue;     // between the declaration and the root
    const char* closedAfter;  // the answer ends right after this text's first occurrence
    const char* rootLead = "";  // the root's text before its elements
  } prefixes[] = {
      {"", "?>\n"},  // the declaration and a line end
      {"", "?>"},
      {"\n<!-- the scores follow -->\n", "-->\n"},
      {"\n<!DOCTYPE hiscore>\n", "DOCTYPE hiscore>\n"},
      {"\r\n\r\n    \r\n", "    \r\n"},
      {"", kNothing},
      {"", "<hiscore>\"", "\"Week 12\" "},
      {"", "<hiscore>\n  \"", "\n  \"Week 12\"\n"},
  };
  // Without a length only the XML can tell (chunks cut short are caught by the transport).
  for (Fault framing : {Fault::ClosedEarlyHttp10, Fault::ClosedEarly}) {
    for (const auto& prefix : prefixes) {
      for (const auto& request : requests) {
        SCOPED_TRACE(testing::Message() << request.what << ", closed after \"" << prefix.prologue << "\" + \""
                                        << prefix.closedAfter << "\", "
                                        << (framing == Fault::ClosedEarly ? "HTTP/1.1 at close" : "HTTP/1.0"));
        peer_.SetPrologue(prefix.prologue);
        peer_.SetRootLead(prefix.rootLead);
        peer_.SetFault(framing, prefix.closedAfter);
        test_support::LogCapture log;
        std::string error;
        request.start(*client);
        EXPECT_EQ(Poll(*client, &error), TQzHiscores::kFailed);
        EXPECT_EQ(error, kUnable);
        EXPECT_TRUE(request.heldAsItWas(*client));
        EXPECT_TRUE(log.Contains("cut short")) << log.Text();
        EXPECT_FALSE(log.Contains("parsing error")) << log.Text();
      }
    }
  }
  // The same prologues and texts in a whole reply are read as ever.
  peer_.SetFault(Fault::None);
  for (const auto& prefix : prefixes) {
    peer_.SetPrologue(prefix.prologue);
    peer_.SetRootLead(prefix.rootLead);
    ASSERT_EQ((client->RequestCategoryInformation(), Poll(*client)), TQzHiscores::kFinished) << prefix.prologue;
    EXPECT_EQ(client->GetCategoryCount(), 1) << prefix.prologue;
  }
}

// The service answers in plain XML. A packed reply is malformed and read no further: unpacked,
// a small one could take far more memory and time than the largest reply the client accepts.
TEST_F(HiscoreClientTest, APackedReplyIsMalformedAndNeverUnpacked) {
  peer_.SetCategories({{"alltime", "All time"}});
  peer_.AddScore(kMode, "ann", 40000, "g-ann");
  auto client = MakeClient();
  ASSERT_EQ((client->RequestCategoryInformation(), Poll(*client)), TQzHiscores::kFinished);
  ASSERT_EQ((client->RequestScores(0), Poll(*client)), TQzHiscores::kFinished);
  ASSERT_EQ(client->GetScoreCount(false), 1);

  for (Fault packed : {Fault::Packed, Fault::PackedBomb}) {
    const char* what = packed == Fault::Packed ? "a packed score list" : "a packed body of 2.6 MB";
    test_support::LogCapture log;
    peer_.SetFault(packed);
    client->RequestScores(0);
    std::string error;
    EXPECT_EQ(Poll(*client, &error), TQzHiscores::kFailed) << what;
    EXPECT_EQ(error, kUnable) << what;
    EXPECT_EQ(client->GetScoreCount(false), 0) << what << ": a malformed reply leaves the list empty";
    EXPECT_EQ(client->GetLastReplyContent().Find("ZXML"), 0) << what << ": the whole body arrived";
    EXPECT_TRUE(log.Contains("reply is packed")) << what << ": " << log.Text();
    EXPECT_FALSE(log.Contains("ZXML")) << what << ": nothing was unpacked: " << log.Text();
  }
  EXPECT_GT(client->GetLastReplyContent().length(), 16000);
}

TEST_F(HiscoreClientTest, ScoreRequestFailuresExplainThemselves) {
  auto client = MakeClient();
  std::string error;
  // No categories yet, and a reply without a list.
  peer_.SetFault(Fault::ProtocolError, "whatever");
  client->RequestScores(0);
  ASSERT_EQ(Poll(*client, &error), TQzHiscores::kFailed);
  EXPECT_EQ(error, "Score request failed because no category information has been received yet");

  peer_.SetFault(Fault::None);
  client->SetIdentity(TQzHiscores::kGameMode, "");
  client->RequestScores(0);
  ASSERT_EQ(Poll(*client, &error), TQzHiscores::kFinished);  // an empty type is still a type

  peer_.SetFault(Fault::ProtocolError, "Missing required parameter: type");
  client->RequestScores(0);
  ASSERT_EQ(Poll(*client, &error), TQzHiscores::kFailed);
  EXPECT_EQ(error, "Score request failed because game mode is not valid");
}

TEST_F(HiscoreClientTest, RefusedConnectionAndDefaultErrorFromTheGameFolder) {
  int closedPort = 0;
  {
    HiscoreTestPeer gone(kServerKey);
    closedPort = gone.Port();
  }
  WriteServerFile("http://127.0.0.1:" + std::to_string(closedPort) + "/go/hiscore\r\n");
  work_.WriteFile("hiscore.xml",
                  "<hiscore><language>fr</language><defaulterror>Serveur injoignable</defaulterror></hiscore>");
  FileNameMap().Set("hiscore.xml", work_.Join("hiscore.xml").c_str());
  auto client = MakeClient();
  EXPECT_EQ(std::string(client->GetServerAddress().c_str()),
            "http://127.0.0.1:" + std::to_string(closedPort) + "/go/hiscore");
  client->SetIdentity(TQzHiscores::kLanguage, "de");  // the file fixed the language
  client->RequestCategoryInformation();
  std::string error;
  ASSERT_EQ(Poll(*client, &error), TQzHiscores::kFailed);
  EXPECT_EQ(error, "Serveur injoignable");
  ASSERT_FALSE(http_.RequestedUrls().empty());
  EXPECT_NE(http_.RequestedUrls().back().find("lang=fr"), std::string::npos);
}

// "hiscore.xml" ships with the game and may be packed like its other documents, within what a
// language and an error text could need.
TEST_F(HiscoreClientTest, APackedGameFolderFileReadsUnlessItUnpacksPastItsBound) {
  peer_.SetCategories({{"t", "T"}});
  for (const size_t padding : {size_t(0), size_t(70) << 10}) {
    const std::string text = "<hiscore><language>de</language>" + std::string(padding, ' ') + "</hiscore>";
    work_.WriteFile("hiscore.xml", test_support::MakeZxml(text));
    test_support::LogCapture log;
    auto client = MakeClient();
    client->SetIdentity(TQzHiscores::kLanguage, "fr");
    peer_.ClearRequests();
    client->RequestCategoryInformation();
    ASSERT_EQ(Poll(*client), TQzHiscores::kFinished);
    ASSERT_EQ(peer_.RequestCount(), 1u);
    EXPECT_EQ(peer_.Requests()[0].Field("lang"), padding == 0 ? "de" : "fr") << padding;
    EXPECT_EQ(log.Contains("refusing"), padding > 0) << log.Text();
  }
}

// A "hiscore.xml" far larger than a language and an error text could need is refused from its
// header or its size, for the cost of its first bytes, not read whole first.
TEST_F(HiscoreClientTest, AGameFolderFileFarTooLargeIsRefusedBeforeItIsRead) {
  constexpr uint64_t kFileSize = uint64_t(32) << 20;  // a hole on the disk, zeros when read
  const std::string text = "<hiscore><language>de</language></hiscore>";
  const struct {
    const char* what;
    std::string head;
    const char* logged;
  } cases[] = {
      {"packed, its header asking for 1 GB", test_support::MakeZxml(text, -1, 1u << 30), "refusing"},
      {"plain", text, "larger than"},
  };
  peer_.SetCategories({{"t", "T"}});
  for (const auto& c : cases) {
    ASSERT_TRUE(test_support::WriteSparseFile(work_.Join("hiscore.xml"), c.head, kFileSize)) << c.what;
    test_support::LogCapture log;
    const uint64_t before = test_support::BytesReadByProcess();
    auto client = MakeClient();
    EXPECT_LT(test_support::BytesReadByProcess() - before, uint64_t(1) << 20) << c.what;
    EXPECT_TRUE(log.Contains(c.logged)) << c.what << ": " << log.Text();
    client->SetIdentity(TQzHiscores::kLanguage, "fr");
    peer_.ClearRequests();
    ASSERT_EQ((client->RequestCategoryInformation(), Poll(*client)), TQzHiscores::kFinished) << c.what;
    ASSERT_EQ(peer_.RequestCount(), 1u) << c.what;
    EXPECT_EQ(peer_.Requests()[0].Field("lang"), "fr") << c.what << ": the file named no language";
  }
}

// No service is built in: without one named in "hiscoreserver.txt" (or a local server) no
// request leaves, no name is looked up, and every poll says that online scores are not set up.
TEST_F(HiscoreClientTest, WithoutAServiceNothingIsAskedAndThePollSaysSo) {
  for (const char* file : {"(none)", "", "\n", "  \r\n"}) {
    if (std::string(file) == "(none)")
      std::filesystem::remove(work_.Join("hiscoreserver.txt"));
    else
      WriteServerFile(file);
    http_.ClearRequests();
    auto client = MakeClient();
    EXPECT_FALSE(client->HasService()) << file;
    EXPECT_STREQ(client->GetServerAddress().c_str(), "") << file;
    client->LogScore(100, true, "");
    client->RequestCategoryInformation();
    std::string error;
    EXPECT_EQ(Poll(*client, &error), TQzHiscores::kFailed) << file;
    EXPECT_EQ(error, TQzHiscores::kNotSetUpText) << file;
    client->RequestScores(0);
    EXPECT_EQ(Poll(*client, &error), TQzHiscores::kFailed) << file;
    EXPECT_EQ(error, TQzHiscores::kNotSetUpText) << file;
    EXPECT_TRUE(http_.RequestedUrls().empty()) << file;
  }
  EXPECT_EQ(peer_.RequestCount(), 0u);
  WriteServerFile(peer_.Url());
  EXPECT_TRUE(MakeClient()->HasService());
}

// A password typed with an accent reaches the service as the characters the player typed,
// so the service accepts it (score and medals alike) and the account is kept; names with
// accents in the service's list read back as they were written.
TEST_F(HiscoreClientTest, APasswordAndNamesWithAccentsCrossToTheServiceAndBackIntact) {
  const char* password = "caf\xc3\xa9 \xe2\x82\xac";
  peer_.SetAccount("ann_online", password);
  TCrypt crypt(kServerKey);
  HiscoreLocalData data;
  data.medals["Ann"] = {HiscoreMedal{"fast", "type", kMode, "", false}};
  user_.WriteFile("hiscore.dat", SealHiscoreCache(data, crypt));
  auto client = MakeClient();
  client->LogScore(300, true, "");

  ASSERT_TRUE(client->Submit("ann_online", password, true, TQzHiscores::kSubmitScore));
  int listed = -1;
  std::string error;
  ASSERT_EQ(Poll(*client, &error, &listed), TQzHiscores::kFinished) << error;
  EXPECT_EQ(listed, 1);
  ASSERT_TRUE(client->Submit("ann_online", password, true, TQzHiscores::kSubmitMedals));
  ASSERT_EQ(Poll(*client, &error), TQzHiscores::kFinished) << error;
  EXPECT_EQ(client->CountUnsentMedals(), 0);

  const auto requests = peer_.Requests();
  ASSERT_EQ(requests.size(), 2u);
  for (const auto& request : requests)
    EXPECT_NE(request.payload.find("password=\"caf&#233; &#8364;\""), std::string::npos) << request.payload;
  str account, kept;
  EXPECT_TRUE(client->GetStoredAccount(account, kept));

  // Names with accents come back as the player wrote them.
  peer_.AddScore(kMode, "Zo\xc3\xab", 900);
  client->RequestScores(0);
  ASSERT_EQ(Poll(*client, &error), TQzHiscores::kFinished) << error;
  char name[64] = "";
  ASSERT_TRUE(client->GetScore(false, 0, nullptr, name, sizeof name, nullptr, nullptr, nullptr, 0));
  EXPECT_STREQ(name, "Zo\xc3\xab");
}

// A name or message longer than the caller's buffer is cut before the character that does
// not fit whole, never inside it.
TEST_F(HiscoreClientTest, LongTextsFromTheServiceAreCutBetweenCharacters) {
  std::string accents;
  for (int i = 0; i < 40; ++i) accents += "\xc3\xa9";  // 80 bytes of two-byte letters
  peer_.AddScore(kMode, accents, 900);
  auto client = MakeClient();
  client->RequestScores(0);
  std::string error;
  ASSERT_EQ(Poll(*client, &error), TQzHiscores::kFinished) << error;
  char name[64] = "";
  ASSERT_TRUE(client->GetScore(false, 0, nullptr, name, sizeof name, nullptr, nullptr, nullptr, 0));
  EXPECT_EQ(std::string(name), accents.substr(0, 62));

  std::string euros;
  for (int i = 0; i < 300; ++i) euros += "\xe2\x82\xac";  // 900 bytes of three-byte signs
  peer_.SetFault(Fault::Message, euros);
  client->RequestCategoryInformation();
  ASSERT_EQ(Poll(*client, &error), TQzHiscores::kFailed);
  EXPECT_EQ(error, euros.substr(0, 510));  // 170 whole signs of the 511 bytes that fit
}

TEST_F(HiscoreClientTest, OnlyTheServiceVerdictOnCredentialsForgetsTheAccount) {
  peer_.SetAccount("ann_online", "right");
  auto client = MakeClient();
  client->LogScore(100, true, "");
  // A message that merely quotes the key in a player's text keeps the account.
  peer_.SetFault(Fault::Message, "Name \"hiscore.error.invalidUsernameOrPassword\" not allowed");
  ASSERT_TRUE(client->Submit("ann_online", "wrong", true, 1));
  ASSERT_EQ(Poll(*client), TQzHiscores::kFailed);
  str account, password;
  EXPECT_TRUE(client->GetStoredAccount(account, password));
  // The service's verdict itself does.
  peer_.SetFault(Fault::None);
  ASSERT_TRUE(client->Submit("ann_online", "wrong", true, 1));
  std::string error;
  ASSERT_EQ(Poll(*client, &error), TQzHiscores::kFailed);
  EXPECT_EQ(error, "hiscore.error.invalidUsernameOrPassword");
  EXPECT_FALSE(client->GetStoredAccount(account, password));
}

TEST_F(HiscoreClientTest, CacheSurvivesARestartAndATamperedOneIsRefusedOnceAndRebuilt) {
  {
    auto client = MakeClient();
    client->LogScore(100, true, "a");
    client->SetIdentity(TQzHiscores::kUser, "Bob");
    client->LogScore(100, true, "b");
    client->LogScore(90, false, "c");
  }
  {
    auto client = MakeClient();
    ASSERT_EQ(client->GetScoreCount(true), 3);
    int rank = 0;
    char name[64];
    ASSERT_TRUE(client->GetScore(true, 1, &rank, name, sizeof name, nullptr, nullptr, nullptr, 0));
    EXPECT_STREQ(name, "Bob");
    EXPECT_EQ(rank, 1);
  }
  std::string bytes = CacheBytes();
  bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 1);
  user_.WriteFile("hiscore.dat", bytes);
  test_support::LogCapture log;
  auto client = MakeClient();
  EXPECT_EQ(client->GetScoreCount(true), 0);
  ASSERT_FALSE(log.Messages().empty());
  EXPECT_EQ(log.Messages()[0], "HiScores: Checksum did not match! Ignoring saved score data.");
  client->LogScore(5, true, "");
  client.reset();
  const size_t lines = log.Messages().size();
  auto rebuilt = MakeClient();
  EXPECT_EQ(rebuilt->GetScoreCount(true), 1);
  EXPECT_EQ(log.Messages().size(), lines);
}

// The damaged file is ignored and the next score starts a fresh one, but the old scores are
// not lost with it: the file is moved aside (once, not copied), and the log says where and
// what to do.
TEST_F(HiscoreClientTest, ADamagedCacheIsKeptBesideTheFreshOneAndTheLogSaysWhere) {
  const auto kept = [this] { return test_support::ReadWholeFile(user_.Join("hiscore.dat.damaged")).value_or(""); };
  const auto damage = [this](size_t at) {
    std::string bytes = CacheBytes();
    bytes[at % bytes.size()] = char(bytes[at % bytes.size()] ^ 4);
    user_.WriteFile("hiscore.dat", bytes);
    return bytes;
  };
  {
    auto client = MakeClient();
    for (int score = 10; score <= 200; score += 10) client->LogScore(score, false, "");
  }
  const std::string first = damage(100);
  test_support::LogCapture log;
  auto client = MakeClient();
  EXPECT_EQ(client->GetScoreCount(true), 0);
  EXPECT_TRUE(kept() == first) << "the damaged file, byte for byte";
  EXPECT_TRUE(log.Contains(user_.Join("hiscore.dat.damaged"))) << log.Text();
  EXPECT_TRUE(log.Contains("backup")) << log.Text();
  client->LogScore(5, true, "");
  client.reset();
  EXPECT_FALSE(CacheBytes() == first) << "the next score starts a fresh file";
  EXPECT_TRUE(kept() == first) << "and leaves the copy alone";

  // A later damage goes beside the first; a start that finds none moves nothing.
  const std::string second = damage(7);
  MakeClient();
  EXPECT_TRUE(kept() == first);
  EXPECT_TRUE(test_support::ReadWholeFile(user_.Join("hiscore.dat.damaged2")).value_or("") == second);
  const size_t lines = log.Messages().size();
  MakeClient();
  EXPECT_EQ(log.Messages().size(), lines);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(user_.Path())) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"hiscore.dat.damaged", "hiscore.dat.damaged2"}));
}

TEST_F(HiscoreClientTest, ADamagedCacheIsLeftAloneWithSavingOffOrSaidSoWhenNoCopyCanBeMade) {
  user_.WriteFile("hiscore.dat", std::string(64, 'x'));
  {
    test_support::LogCapture log;
    auto client = MakeClient(false);
    EXPECT_FALSE(test_support::ReadWholeFile(user_.Join("hiscore.dat.damaged")).has_value());
    EXPECT_TRUE(log.Contains("Checksum did not match"));
  }
  test_support::LogCapture log;
  {
    test_support::TestOs().SetFailing(platform::OsOp::ReplaceFile, true);
    auto client = MakeClient();
    test_support::TestOs().SetFailing(platform::OsOp::ReplaceFile, false);
  }
  EXPECT_FALSE(test_support::ReadWholeFile(user_.Join("hiscore.dat.damaged")).has_value());
  EXPECT_TRUE(log.Contains("nor moved aside")) << log.Text();
  EXPECT_EQ(CacheBytes(), std::string(64, 'x'));
}

// A cache file far larger than any the client writes is refused by its size, unread: the
// client starts with no scores, the file is moved aside at once (never copied), and the player
// is to be told once where it went.
TEST_F(HiscoreClientTest, ACacheFarLargerThanAnyIsRefusedUnreadAndMovedAside) {
  for (uint64_t size : {uint64_t(1) << 30, uint64_t(TQzHiscores::kMaxCacheBytes) + 1}) {
    SCOPED_TRACE(size);
    std::filesystem::remove(user_.Join("hiscore.dat.damaged"));
    ASSERT_TRUE(test_support::WriteSparseFile(user_.Join("hiscore.dat"), "", size));
    test_support::LogCapture log;
    const uint64_t before = test_support::BytesReadByProcess();
    auto client = MakeClient();
    EXPECT_LE(test_support::BytesReadByProcess() - before, uint64_t(TQzHiscores::kMaxCacheBytes) + (1 << 20));
    EXPECT_EQ(client->GetScoreCount(true), 0);
    EXPECT_TRUE(log.Contains("more than any saved scores")) << log.Text();
    EXPECT_FALSE(std::filesystem::exists(user_.Join("hiscore.dat")));
    EXPECT_EQ(std::filesystem::file_size(user_.Join("hiscore.dat.damaged")), size);
    EXPECT_EQ(client->TakeSetAsidePath(), str(user_.Join("hiscore.dat.damaged").c_str()));
    EXPECT_EQ(client->TakeSetAsidePath(), str());
    client->LogScore(5, true, "");
    EXPECT_EQ(MakeClient()->GetScoreCount(true), 1);
  }
}

// A named pipe called "hiscoreserver.txt" in the working folder names no service: the client
// is made at once, without one, instead of waiting on the pipe for ever.
TEST_F(HiscoreClientTest, APipeForTheServiceFileIsSkipped) {
  std::filesystem::remove(work_.Join("hiscoreserver.txt"));
  ASSERT_EQ(mkfifo(work_.Join("hiscoreserver.txt").c_str(), 0600), 0);
  test_support::LogCapture log;
  bool service = true;
  EXPECT_TRUE(test_support::FinishesBesideAPipe([&] { service = MakeClient()->HasService(); },
                                                work_.Join("hiscoreserver.txt")));
  EXPECT_FALSE(service);
  EXPECT_TRUE(log.Contains("is no file")) << log.Text();
}

TEST_F(HiscoreClientTest, WithSavingOffTheCacheIsLeftAlone) {
  user_.WriteFile("hiscore.dat", "12345678");  // too short to read: ignored without a word
  test_support::LogCapture log;
  auto client = MakeClient(false);
  client->LogScore(10, true, "");
  EXPECT_EQ(CacheBytes(), "12345678");
  EXPECT_TRUE(log.Messages().empty());
}

TEST_F(HiscoreClientTest, WithoutAnHttpClientEveryPollFailsWithoutText) {
  SetHttpClientFactory(nullptr);
  auto client = MakeClient();
  client->RequestCategoryInformation();
  char error[32] = "untouched";
  EXPECT_EQ(client->GetStatus(error, sizeof error, nullptr), TQzHiscores::kFailed);
  EXPECT_STREQ(error, "untouched");
}

TEST_F(HiscoreClientTest, MissingKeyIsLoggedAndTheClientStillWorks) {
  TPlatform::SetConfig("encryptionkey", "");
  test_support::LogCapture log;
  auto client = MakeClient();
  EXPECT_TRUE(log.Contains("ERROR: No encryption key set before TQzHiscores construction!"));
  client->LogScore(10, true, "");
  EXPECT_EQ(client->GetScoreCount(true), 1);
}

TEST_F(HiscoreClientTest, UserScoreFromTheReceivedListMatchesTheLocalGuid) {
  auto client = MakeClient();
  client->LogScore(80, false, "mine");
  // The guid of the local row, as the service would echo it.
  ASSERT_TRUE(client->Submit("Ann", "", false, 1));  // anonymous: the row goes under "Ann"
  ASSERT_EQ(Poll(*client), TQzHiscores::kFinished);
  peer_.AddScore(kMode, "Ann", 90, "someone-elses-guid");
  client->RequestScores(0);
  ASSERT_EQ(Poll(*client), TQzHiscores::kFinished);
  int score = 0, rank = 0;
  char data[8];
  ASSERT_TRUE(client->GetUserScore(1, &score, &rank, data, sizeof data));
  EXPECT_EQ(score, 80);
  EXPECT_EQ(rank, 2);
  EXPECT_FALSE(client->GetUserScore(2, &score, &rank, data, sizeof data));
}

// The local server library beside the executable takes every request; nothing goes out.
class LocalServerTest : public HiscoreClientTest {
 protected:
  LocalServerTest() {
    shell_.SetExecutablePath(std::string(FH_FAKE_SERVLET_DIR) + "/brellum-zint");
    library_ = shell_.LoadLibrary(std::string(FH_FAKE_SERVLET_DIR) + "/libqzservlet_stub.so");
    calls_ = reinterpret_cast<const char* (*)()>(shell_.GetSymbol(library_, "FakeServlet_Calls"));
    reset_ = reinterpret_cast<void (*)()>(shell_.GetSymbol(library_, "FakeServlet_Reset"));
    setReply_ = reinterpret_cast<void (*)(int, const char*)>(shell_.GetSymbol(library_, "FakeServlet_SetReply"));
    reset_();
    TPlatform::SetConfig("qzgamemodename1", "story");
    TPlatform::SetConfig("qzgamemodename2", "endless");
    TPlatform::SetConfig("qzgamemedalname1", "gold");
  }
  ~LocalServerTest() override { shell_.FreeLibrary(library_); }

  platform::HeadlessShell shell_;
  platform::Service<platform::Shell>::ScopedInstall shellInstall_{&shell_};
  void* library_ = nullptr;
  const char* (*calls_)() = nullptr;
  void (*reset_)() = nullptr;
  void (*setReply_)(int, const char*) = nullptr;
};

TEST_F(LocalServerTest, RequestsGoToTheLibraryAndNoneOverHttp) {
  ASSERT_NE(library_, nullptr);
  auto client = MakeClient();
  ASSERT_TRUE(client->HasLocalServer());
  setReply_(1, "<hiscore><tables><table table=\"t1\" name=\"Local\"/></tables></hiscore>");
  client->RequestCategoryInformation();
  ASSERT_EQ(Poll(*client), TQzHiscores::kFinished);
  EXPECT_EQ(client->GetCategoryCount(), 1);

  setReply_(0, "");
  client->RequestScores(0);
  char error[64];
  EXPECT_EQ(client->GetStatus(error, sizeof error, nullptr), TQzHiscores::kBusy);
  setReply_(1, "<hiscore><scores><score name=\"x\" score=\"3\" rank=\"1\"/></scores></hiscore>");
  ASSERT_EQ(Poll(*client), TQzHiscores::kFinished);
  EXPECT_EQ(client->GetScoreCount(false), 1);

  client->LogScore(42, true, "gd");
  setReply_(1, "<hiscore><score/></hiscore>");
  ASSERT_TRUE(client->Submit("ann_online", "pw", false, 1));
  int listed = 0;
  ASSERT_EQ(Poll(*client, nullptr, &listed), TQzHiscores::kFinished);
  EXPECT_EQ(listed, 1);

  setReply_(7, "");
  client->RequestCategoryInformation();
  std::string failed;
  EXPECT_EQ(Poll(*client, &failed), TQzHiscores::kFailed);
  EXPECT_EQ(failed, kUnable);
  client.reset();

  EXPECT_EQ(std::string(calls_()),
            "create\n"
            "info 42 brellum-zint Vb3KpQ7nXe0A modes story endless medals gold\n"
            "tables 42 brellum-zint\n"
            "get 42 brellum-zint brellum-zint_webstory t1 (null)\n"
            "submit 42 brellum-zint brellum-zint_webstory ann_online pw 32 1.2 gd 42 Vb3KpQ7nXe0A []\n"
            "tables 42 brellum-zint\n"
            "free 42\n");
  EXPECT_EQ(peer_.RequestCount(), 0u);
  EXPECT_TRUE(http_.RequestedUrls().empty());
}

TEST_F(LocalServerTest, AReplyLargerThanAnyTableIsNotRead) {
  ASSERT_NE(library_, nullptr);
  auto client = MakeClient();
  const std::string padded = "<hiscore><padding>" + std::string(TQzHiscores::kMaxReplyBytes, ' ') +
                             "</padding><tables><table table=\"t1\" name=\"Local\"/></tables></hiscore>";
  setReply_(1, padded.c_str());
  test_support::LogCapture log;
  client->RequestCategoryInformation();
  std::string error;
  ASSERT_EQ(Poll(*client, &error), TQzHiscores::kFailed);
  EXPECT_EQ(error, kUnable);
  EXPECT_EQ(client->GetCategoryCount(), 0);
  EXPECT_TRUE(log.Contains("larger than any table"));
}

TEST_F(LocalServerTest, ALibraryElsewhereOnTheSearchPathIsNeverLoaded) {
  shell_.SetExecutablePath(work_.Join("brellum-zint"));
  auto client = MakeClient();
  EXPECT_FALSE(client->HasLocalServer());
}

}  // namespace
