// The channel to a program that hosts the game (a portal page's player): fixed records of
// two 32-bit numbers both ways. The game sends its messages to the host as runs of records;
// the host sends one record per event. Only the host holds the other end, so nothing else
// can speak for it.
//
// Made by platform::Shell::AdoptHostChannel from what the host handed the program at start.
// Implementation: platform/linux (one end of a local sequenced-packet socket pair).
#pragma once

#include <cstdint>

namespace platform {

struct HostRecord {
  uint32_t first = 0;   // bytes 0-3 of the record, little-endian
  uint32_t second = 0;  // bytes 4-7
  bool operator==(const HostRecord&) const = default;
};

class HostChannel {
 public:
  virtual ~HostChannel() = default;
  // Sends one record without waiting. False when it could not go (the host is gone or not
  // reading); callers drop it, as a post to a window that no longer exists is dropped.
  virtual bool Send(const HostRecord& record) = 0;
  // The next record from the host, without waiting; false when none is waiting. Anything
  // that is not exactly one record is thrown away.
  virtual bool Receive(HostRecord& out) = 0;
  // False once the host has hung up; stays false.
  virtual bool IsOpen() = 0;
};

}  // namespace platform
