#pragma once
// Sources of PCM bytes for a sound stream. TStreamSpooler is what a stream reads from;
// TMemSpooler reads a sound's data, either its decoded PCM or its open decoder, keeping
// its own position so that several streams can play one data at once.

#include <cstdint>
#include <memory>

class TSoundData;

class TStreamSpooler {
 public:
  virtual ~TStreamSpooler() = default;
  // Fills `bytes` bytes of `destination` (zeros past the end), counts what came from the
  // source in `bytesRead`; with `loop` the source wraps to its start. False once the
  // source has ended (never while looping).
  virtual bool Read(uint32_t bytes, uint8_t* destination, uint32_t* bytesRead, bool loop) = 0;
  virtual void Seek(double seconds) = 0;
  virtual double Length() = 0;  // seconds
  // The stream is done with the spooler.
  virtual void Release() {}
  virtual void Rewind() {}
};

class TMemSpooler : public TStreamSpooler {
 public:
  explicit TMemSpooler(std::shared_ptr<TSoundData> data) : data_(std::move(data)) {}

  bool Read(uint32_t bytes, uint8_t* destination, uint32_t* bytesRead, bool loop) override;
  void Seek(double seconds) override;
  double Length() override;
  // Deletes the spooler.
  void Release() override { delete this; }
  void Rewind() override { position_ = 0; }

  const std::shared_ptr<TSoundData>& GetData() const { return data_; }
  // Byte offset (decoded data) or sample position (decoder).
  int64_t GetPosition() const { return position_; }

 private:
  // Reads from the position on without wrapping; answers the bytes produced and sets
  // `ended` when the source ran out.
  uint32_t ReadOnce(uint32_t bytes, uint8_t* destination, bool* ended);

  std::shared_ptr<TSoundData> data_;
  int64_t position_ = 0;
};
