#include "platform/linux/socket_host_channel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

constexpr size_t kRecordSize = 8;
// Records of the wrong size read in one call at most, so a flood cannot hold the caller.
constexpr int kMaxDiscardsPerCall = 64;

bool IntOption(int fd, int option, int& value) {
  socklen_t length = sizeof value;
  return ::getsockopt(fd, SOL_SOCKET, option, &value, &length) == 0 && length == sizeof value;
}

bool Refuse(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

// Everything the host's end must be, checked before the descriptor is touched.
bool IsPrivateHostSocket(int fd, std::string* error) {
  if (fd <= STDERR_FILENO) return Refuse(error, "standard input and output are not a host channel");
  if (::fcntl(fd, F_GETFD) < 0) return Refuse(error, "no such descriptor");
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode)) return Refuse(error, "not a socket");
  int domain = 0, type = 0, listening = 0;
  if (!IntOption(fd, SO_DOMAIN, domain) || domain != AF_UNIX) return Refuse(error, "not a local socket");
  if (!IntOption(fd, SO_TYPE, type) || type != SOCK_SEQPACKET) return Refuse(error, "not a sequenced-packet socket");
  if (IntOption(fd, SO_ACCEPTCONN, listening) && listening != 0)
    return Refuse(error, "a listening socket: anyone could connect");
  ucred peer{};
  socklen_t length = sizeof peer;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || length != sizeof peer || peer.pid <= 0)
    return Refuse(error, "not connected");
  if (peer.uid != ::getuid()) return Refuse(error, "the other end belongs to another user");
  return true;
}

void PutLittleEndian(uint32_t value, unsigned char* out) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(value >> (8 * i));
}

uint32_t GetLittleEndian(const unsigned char* in) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | in[i];
  return value;
}

}  // namespace

std::unique_ptr<SocketHostChannel> SocketHostChannel::Adopt(int fd, std::string* error) {
  if (!IsPrivateHostSocket(fd, error)) return nullptr;
  // Programs the game starts later (a browser for a link) must not inherit the host's line.
  const int flags = ::fcntl(fd, F_GETFD);
  if (flags >= 0) ::fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
  return std::unique_ptr<SocketHostChannel>(new SocketHostChannel(fd));
}

SocketHostChannel::~SocketHostChannel() { ::close(fd_); }

bool SocketHostChannel::Send(const HostRecord& record) {
  if (!open_) return false;
  unsigned char bytes[kRecordSize];
  PutLittleEndian(record.first, bytes);
  PutLittleEndian(record.second, bytes + 4);
  ssize_t sent;
  do {
    sent = ::send(fd_, bytes, sizeof bytes, MSG_DONTWAIT | MSG_NOSIGNAL);
  } while (sent < 0 && errno == EINTR);
  if (sent < 0 && (errno == EPIPE || errno == ECONNRESET || errno == ENOTCONN)) open_ = false;
  return sent == static_cast<ssize_t>(kRecordSize);
}

bool SocketHostChannel::Receive(HostRecord& out) {
  if (!open_) return false;
  for (int discards = 0; discards < kMaxDiscardsPerCall;) {
    // One byte more than a record, so a longer packet shows as too long.
    unsigned char bytes[kRecordSize + 1];
    const ssize_t got = ::recv(fd_, bytes, sizeof bytes, MSG_DONTWAIT | MSG_TRUNC);
    if (got == static_cast<ssize_t>(kRecordSize)) {
      out.first = GetLittleEndian(bytes);
      out.second = GetLittleEndian(bytes + 4);
      return true;
    }
    if (got < 0) {
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) open_ = false;
      else if (PeerHungUp()) open_ = false;
      return false;
    }
    // An empty read is the end of the line, unless the host sent an empty packet.
    if (got == 0 && PeerHungUp()) {
      open_ = false;
      return false;
    }
    ++discards;
    ++discarded_;
  }
  return false;
}

bool SocketHostChannel::IsOpen() {
  if (open_ && PeerHungUp()) open_ = false;
  return open_;
}

bool SocketHostChannel::PeerHungUp() {
  pollfd watch{fd_, POLLRDHUP, 0};
  if (::poll(&watch, 1, 0) <= 0) return false;
  return (watch.revents & (POLLHUP | POLLRDHUP | POLLERR | POLLNVAL)) != 0;
}

}  // namespace platform
