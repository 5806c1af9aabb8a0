#include "platform/linux/socket_host_channel.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/linux/linux_shell.h"
#include "tests/support/temp_folder.h"

namespace {

using platform::HostRecord;
using platform::SocketHostChannel;

// A socket pair as a host makes it: the game adopts one end, the test speaks for the host
// through the other.
class HostPair {
 public:
  explicit HostPair(int type = SOCK_SEQPACKET) {
    int fds[2];
    ok = ::socketpair(AF_UNIX, type, 0, fds) == 0;
    game = fds[0];
    host = fds[1];
  }
  ~HostPair() {
    CloseHost();
    if (game >= 0) ::close(game);
  }
  void HostSends(const void* bytes, size_t size) { ASSERT_EQ(::send(host, bytes, size, 0), static_cast<ssize_t>(size)); }
  void CloseHost() {
    if (host >= 0) ::close(host);
    host = -1;
  }
  // The channel now owns the game's end.
  std::unique_ptr<SocketHostChannel> Adopt(std::string* error = nullptr) {
    auto channel = SocketHostChannel::Adopt(game, error);
    if (channel) game = -1;
    return channel;
  }

  bool ok = false;
  int game = -1;
  int host = -1;
};

TEST(SocketHostChannelTest, RecordsTravelBothWaysLittleEndian) {
  HostPair pair;
  ASSERT_TRUE(pair.ok);
  auto channel = pair.Adopt();
  ASSERT_NE(channel, nullptr);

  const unsigned char event[8] = {7, 0, 0, 0, 0x44, 0x33, 0x22, 0x11};
  pair.HostSends(event, sizeof event);
  HostRecord got;
  ASSERT_TRUE(channel->Receive(got));
  EXPECT_EQ(got, (HostRecord{7, 0x11223344}));
  EXPECT_FALSE(channel->Receive(got)) << "nothing more waits, and nothing blocks";

  ASSERT_TRUE(channel->Send({0x44434241, 0x00474645}));
  unsigned char sent[16] = {};
  ASSERT_EQ(::recv(pair.host, sent, sizeof sent, 0), 8) << "one record, one packet";
  EXPECT_EQ(std::string(reinterpret_cast<char*>(sent)), "ABCDEFG");
  EXPECT_TRUE(channel->IsOpen());
}

TEST(SocketHostChannelTest, PacketsOfAnyOtherSizeAreThrownAwayAndTheNextRecordStillCounts) {
  HostPair pair;
  auto channel = pair.Adopt();
  ASSERT_NE(channel, nullptr);
  const unsigned char longer[9] = {1, 0, 0, 0, 0, 0, 0, 0, 9};
  const unsigned char shorter[3] = {2, 0, 0};
  const unsigned char good[8] = {5, 0, 0, 0, 0, 0, 0, 0};
  pair.HostSends(longer, sizeof longer);
  pair.HostSends(shorter, sizeof shorter);
  pair.HostSends(good, 0);  // an empty packet is no hang-up
  pair.HostSends(good, sizeof good);
  HostRecord got;
  ASSERT_TRUE(channel->Receive(got));
  EXPECT_EQ(got.first, 5u);
  EXPECT_EQ(channel->DiscardedCount(), 3);
  EXPECT_TRUE(channel->IsOpen());
}

TEST(SocketHostChannelTest, AHangUpIsSeenAfterWhatTheHostSaidBeforeIt) {
  HostPair pair;
  auto channel = pair.Adopt();
  ASSERT_NE(channel, nullptr);
  const unsigned char last[8] = {10, 0, 0, 0, 0, 0, 0, 0};
  pair.HostSends(last, sizeof last);
  pair.CloseHost();
  HostRecord got;
  ASSERT_TRUE(channel->Receive(got));
  EXPECT_EQ(got.first, 10u);
  EXPECT_FALSE(channel->Receive(got));
  EXPECT_FALSE(channel->IsOpen());
  EXPECT_FALSE(channel->Send({1, 2})) << "a post to a host that left fails quietly";
}

TEST(SocketHostChannelTest, TheAdoptedEndIsNotHandedToProgramsStartedLater) {
  HostPair pair;
  const int fd = pair.game;
  auto channel = pair.Adopt();
  ASSERT_NE(channel, nullptr);
  EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
}

// Whatever someone other than the host could write to, or that is no channel at all.
TEST(SocketHostChannelTest, AnythingButAPrivatePairIsRefused) {
  test_support::TempFolder folder;
  std::string error;

  EXPECT_EQ(SocketHostChannel::Adopt(STDIN_FILENO, &error), nullptr);
  EXPECT_EQ(SocketHostChannel::Adopt(9999, &error), nullptr);
  EXPECT_EQ(error, "no such descriptor");

  const std::string file = folder.Join("plain");
  const int fileFd = ::open(file.c_str(), O_CREAT | O_RDWR, 0600);
  EXPECT_EQ(SocketHostChannel::Adopt(fileFd, &error), nullptr);
  EXPECT_EQ(error, "not a socket");
  ::close(fileFd);

  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  EXPECT_EQ(SocketHostChannel::Adopt(pipeFds[0], &error), nullptr);
  ::close(pipeFds[0]);
  ::close(pipeFds[1]);

  for (int type : {SOCK_STREAM, SOCK_DGRAM}) {
    HostPair pair(type);
    EXPECT_EQ(pair.Adopt(&error), nullptr) << type;
    EXPECT_EQ(error, "not a sequenced-packet socket");
  }

  const int tcp = ::socket(AF_INET, SOCK_STREAM, 0);
  EXPECT_EQ(SocketHostChannel::Adopt(tcp, &error), nullptr);
  EXPECT_EQ(error, "not a local socket");
  ::close(tcp);

  // A socket with a name and a queue: any process that finds the name could speak.
  const int listener = ::socket(AF_UNIX, SOCK_SEQPACKET, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = folder.Join("host.sock");
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 1), 0);
  EXPECT_EQ(SocketHostChannel::Adopt(listener, &error), nullptr);
  EXPECT_EQ(error, "a listening socket: anyone could connect");
  const int unconnected = ::socket(AF_UNIX, SOCK_SEQPACKET, 0);
  EXPECT_EQ(SocketHostChannel::Adopt(unconnected, &error), nullptr);
  EXPECT_EQ(error, "not connected");
  ::close(unconnected);
  ::close(listener);

  // The shell takes only numbers that can name a descriptor.
  platform::LinuxShell shell(folder.Path());
  EXPECT_EQ(shell.AdoptHostChannel(uint64_t{1} << 40, &error), nullptr);
  HostPair pair;
  EXPECT_NE(shell.AdoptHostChannel(static_cast<uint64_t>(pair.game), &error), nullptr);
  pair.game = -1;
}

// A peer of another user is refused even on a connected line. Changing user needs root;
// elsewhere the case is skipped.
TEST(SocketHostChannelTest, APeerOfAnotherUserIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to connect as another user";
  test_support::TempFolder folder;
  ::chmod(folder.Path().c_str(), 0755);
  const std::string path = folder.Join("host.sock");
  const int listener = ::socket(AF_UNIX, SOCK_SEQPACKET, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::chmod(path.c_str(), 0777);
  ASSERT_EQ(::listen(listener, 1), 0);

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET, 0);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) ::_exit(3);
    char ignored;
    (void)::recv(fd, &ignored, 1, 0);  // stay until the game has looked
    ::_exit(0);
  }
  const int accepted = ::accept(listener, nullptr, nullptr);
  ASSERT_GE(accepted, 0);
  std::string error;
  EXPECT_EQ(SocketHostChannel::Adopt(accepted, &error), nullptr);
  EXPECT_EQ(error, "the other end belongs to another user");
  ::close(accepted);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  ::close(listener);
}

}  // namespace
