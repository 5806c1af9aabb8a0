// The channel to a hosting program on Linux (see platform/api/host_channel.h): one end of a
// local sequenced-packet socket pair that the host made before starting the game and left
// open across the start, named on the command line by its descriptor number. Sequenced
// packets keep the records apart, and a pair has no address, so only the host can send.
#pragma once

#include <memory>
#include <string>

#include "platform/api/host_channel.h"

namespace platform {

class SocketHostChannel : public HostChannel {
 public:
  // Takes over descriptor `fd` when it is a connected local sequenced-packet socket whose
  // other end belongs to this user, and closes it on the program's later starts of other
  // programs. Null with the reason in `error` otherwise (the descriptor is then left alone):
  // standard input and output, files, pipes, streams, datagrams, listening sockets and
  // peers of another user are all refused.
  static std::unique_ptr<SocketHostChannel> Adopt(int fd, std::string* error);

  ~SocketHostChannel() override;
  SocketHostChannel(const SocketHostChannel&) = delete;
  SocketHostChannel& operator=(const SocketHostChannel&) = delete;

  bool Send(const HostRecord& record) override;
  bool Receive(HostRecord& out) override;
  bool IsOpen() override;

  // Records of the wrong size thrown away so far.
  int DiscardedCount() const { return discarded_; }

 private:
  explicit SocketHostChannel(int fd) : fd_(fd) {}
  bool PeerHungUp();

  int fd_;
  bool open_ = true;
  int discarded_ = 0;
};

}  // namespace platform
