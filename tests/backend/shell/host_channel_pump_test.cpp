// The portal host link over a real host channel: the event pump hands the host's events to
// the game-state handlers, the link's texts reach the host, only the host ends its pause,
// and a host that hangs up ends a portal game.
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "backend/shell/shell_portal_host.h"
#include "core/online/msn_zylom_handler.h"
#include "core/online/portal_link.h"
#include "core/online/portal_messages.h"
#include "platform/linux/socket_host_channel.h"
#include "tests/backend/shell/shell_fixture.h"

namespace shell_test {
namespace {

class HostChannelPumpTest : public RecordTest {
 protected:
  // A record for `commandLine` whose host is the far end of a fresh socket pair.
  void MakeHostedRecord(const std::string& commandLine) {
    MakeRecord(commandLine);
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, fds), 0);
    host_ = fds[1];
    std::string why;
    auto channel = platform::SocketHostChannel::Adopt(fds[0], &why);
    ASSERT_NE(channel, nullptr) << why;
    record_->SetHostChannel(std::move(channel));
  }
  void TearDown() override {
    if (host_ >= 0) ::close(host_);
    RecordTest::TearDown();
  }

  void HostSends(uint32_t event) {
    const unsigned char bytes[8] = {static_cast<unsigned char>(event), 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(::send(host_, bytes, sizeof bytes, 0), 8);
  }
  // The texts waiting at the host's end, put back together from their records.
  std::vector<std::string> HostReads() {
    std::vector<std::string> texts;
    std::string current;
    unsigned char block[16];
    ssize_t got;
    while ((got = ::recv(host_, block, sizeof block, MSG_DONTWAIT)) == 8) {
      for (int i = 0; i < 8; ++i) {
        if (block[i] == 0) {
          texts.push_back(current);
          current.clear();
          break;
        }
        current += static_cast<char>(block[i]);
      }
    }
    return texts;
  }

  int host_ = -1;
};

TEST_F(HostChannelPumpTest, TheHostsEventsReachTheHandlerAndTheLinksTextsReachTheHost) {
  ScopedGameState state;
  TPortalLink link;
  link.EnterSecondMode();
  TGameState::AddHandler(new TMsnZylomHandler(&link));
  MakeHostedRecord("");
  TShellPortalHost portal(*record_);
  platform::Service<TPortalHost>::ScopedInstall installed(&portal);

  HostSends(7);
  HostSends(8);
  Next();
  EXPECT_TRUE(link.IsInPlay());
  EXPECT_EQ(state.Store().GetState("windowmessage"), str("8"));
  EXPECT_TRUE(state.Store().QueryRestartMode());

  state.Store().SetState("gamemode", "endless");
  state.Store().SetState("pause", "1");
  EXPECT_EQ(HostReads(), (std::vector<std::string>{portal_message::GameReady("endless"),
                                                  portal_message::GamePause(true)}));
}

TEST_F(HostChannelPumpTest, WhileTheHostHoldsTheGameOnlyItsOwnEventEndsThePause) {
  ScopedGameState state;
  TPortalLink link;
  link.EnterSecondMode();
  TGameState::AddHandler(new TMsnZylomHandler(&link));
  MakeHostedRecord("");
  TShellPortalHost portal(*record_);
  platform::Service<TPortalHost>::ScopedInstall installed(&portal);

  HostSends(4);
  ws_.PostMessage(window_, platform::msg::User, 5, 0);  // a message of the game's own makes no resume
  bool pausedWhenTheHostResumed = false;
  std::thread host([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    pausedWhenTheHostResumed = link.IsHostPauseActive();
    HostSends(5);
  });
  const TEvent event = Next();  // waits in the pump until the host lets go
  host.join();
  EXPECT_TRUE(pausedWhenTheHostResumed);
  EXPECT_FALSE(link.IsHostPauseActive());
  EXPECT_NE(event.type, kEventQuit);
}

TEST_F(HostChannelPumpTest, AHostThatHangsUpEndsAHostedGameEvenDuringItsPause) {
  ScopedGameState state;
  MakeHostedRecord("-pq=1");
  TShellPortalHost portal(*record_);
  platform::Service<TPortalHost>::ScopedInstall installed(&portal);
  TPortalLink link;
  link.EnterFirstMode();
  TGameState::AddHandler(new TMsnZylomHandler(&link));
  state.Store().SetState("sessionready", "0");
  EXPECT_FALSE(link.IsHostPauseActive()) << "a hosted page gets no texts and holds nothing";
  Next();
  HostSends(4);
  std::thread host([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    ::close(host_);
  });
  EXPECT_EQ(Next().type, kEventQuit);
  host.join();
  host_ = -1;
  EXPECT_TRUE(record_->HostGone());
}

TEST_F(HostChannelPumpTest, AFirstModeHostThatHangsUpDuringItsPauseLeavesTheGameRunning) {
  ScopedGameState state;
  MakeHostedRecord("");
  TShellPortalHost portal(*record_);
  platform::Service<TPortalHost>::ScopedInstall installed(&portal);
  TPortalLink link;
  link.EnterFirstMode();
  TGameState::AddHandler(new TMsnZylomHandler(&link));
  state.Store().SetState("gamemode", "story");
  ASSERT_TRUE(link.IsHostPauseActive()) << "the first mode's host holds the game after its texts";
  std::thread host([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    ::close(host_);
  });
  EXPECT_NE(Next().type, kEventQuit) << "only the portal modes that end with their host quit";
  host.join();
  host_ = -1;
  EXPECT_FALSE(link.IsHostPauseActive());
}

TEST_F(HostChannelPumpTest, OutsideThePortalModesAHangUpEndsNothing) {
  MakeHostedRecord("");
  ::close(host_);
  host_ = -1;
  EXPECT_TRUE(record_->HostGone());
  EXPECT_NE(Next().type, kEventQuit);
  record_->PostToHost(1, 2);  // dropped quietly
}

TEST_F(HostChannelPumpTest, AHostWindowGetsTheTextsAsUserMessages) {
  const WindowHandle host = ws_.CreateHostWindow({0, 0, 800, 600});
  MakeRecord("");
  record_->SetExternalParent(host);
  ws_.ClearForeignMessages();
  TShellPortalHost portal(*record_);
  portal.PostToHost(0x44434241, 0x00474645);
  ASSERT_EQ(ws_.ForeignMessages().size(), 1u);
  EXPECT_EQ(ws_.ForeignMessages()[0].message, platform::msg::User);
  EXPECT_EQ(ws_.ForeignMessages()[0].wParam, 0x44434241u);
  EXPECT_EQ(ws_.ForeignMessages()[0].lParam, 0x00474645);
}

TEST_F(HostChannelPumpTest, TheHostsPauseShowsTheArrowAndGivesTheGamesPointerBack) {
  MakeRecord("", true);
  TShellPortalHost portal(*record_);
  portal.ShowHostPointer();
  EXPECT_EQ(ws_.GetCursor(), platform::kArrowCursor);
  portal.RestoreGamePointer();
  ASSERT_FALSE(display_.cursorRequests.empty());
  EXPECT_TRUE(display_.cursorRequests.back());
  ws_.SetCapture(window_);
  portal.ReleaseMouseCapture();
  EXPECT_EQ(ws_.GetCapture(), 0u);
}

}  // namespace
}  // namespace shell_test
