#pragma once
// TPrefs: small named values per installation and per player, kept in "user:prefs.dat".
// Values are grouped by install key (several installations may share the file) and,
// within an installation, by user record: user -1 is the record shared by all players,
// user i (from 0) is player i. String values are stored with their terminating NUL.
//
// The file is a sequence of chunks: a 4-character tag, a little-endian 32-bit payload
// length (1 to 4 MiB) and the payload, enciphered with TCrypt under the "encryptionkey"
// setting unless the tag begins with "U":
//   "IKEY"  an install key and its NUL; starts a section
//   "USER"  plain 16-bit record index (0 shared, i + 1 player i), at most 1024
//   "KVPR"  16-bit n = name length + 1, the name and its NUL, then the value's bytes
// A file is: IKEY of the writing installation, then per section in key order its IKEY
// and per record a USER chunk followed by one KVPR per value in name order. An older
// XML form is still read and rewritten at once in the chunk form.
//
// Damaged input is read as far as it is readable: the rest is ignored with one log line (a
// record number the writer never writes skips that record's values alone), the file is moved
// aside, not copied, as the next save replaces it, and that save writes a whole, valid file.
// The first damaged file goes to "user:prefs.dat.bad", later ones to "prefs.dat.bad2" and on
// up to kMaxDamagedCopies; past that the last one is replaced, so the oldest ones stay. A file
// larger than any the writer writes (kMaxFileSize; kMaxOlderFormSize for the older XML form,
// which is parsed into a tree many times its size) is damaged too: it is refused before a byte
// of it is read, and the store starts empty. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/base/str.h"

class TCrypt;

class TPrefs {
 public:
  static constexpr int kMaxUserRecord = 1023;            // highest record index a file holds
  static constexpr uint32_t kMaxChunkLength = 0x400000;  // 4 MiB
  // A players file holds a few kilobytes; the writer never writes one past these.
  static constexpr size_t kMaxFileSize = size_t(16) << 20;
  static constexpr size_t kMaxOlderFormSize = size_t(1) << 20;
  static constexpr int kMaxDamagedCopies = 8;  // damaged files kept aside

  // Keys the cipher from the setting "encryptionkey", takes the install key from the
  // setting "installkey" ("unknown" without one), then loads the file.
  explicit TPrefs(bool allowSave = true);
  ~TPrefs();
  TPrefs(const TPrefs&) = delete;
  TPrefs& operator=(const TPrefs&) = delete;

  // The value up to its NUL, or the default when the record or the name is missing.
  str GetString(const str& name, const str& defaultValue, int user) const;
  // The value read as a decimal number, as atoi reads it, except that a number past int's
  // range reads as the nearer end rather than wrapping; the default when the value is missing.
  int GetInt(const str& name, int defaultValue, int user) const;
  bool HasValue(const str& name, int user) const;
  // Grows the section to hold the user's record, stores the value, and saves when asked.
  // A user below -1 or beyond the file's last record, a name or value too large for one
  // chunk, and a value that would make the file larger than kMaxFileSize are refused with a
  // log line and change nothing. True when the value was
  // stored (whether or not the save that follows could write the file).
  bool SetString(const str& name, const str& value, int user, bool save);
  bool SetData(const str& name, const void* bytes, int n, int user, bool save);
  bool SetInt(const str& name, int value, int user, bool save);

  // Players in the current section (its records but the shared one).
  int GetUserCount() const;
  // Removes player n; later players move down. Anything but an existing player (the
  // shared record -1 included) is left alone. Does not save.
  void DeleteUser(int n);

  // Writes the whole file, through a temporary file renamed over the old one, so a failed
  // save keeps the previous file. False when saving is not allowed or the file cannot be
  // written.
  bool Save();
  // Reads the file (see the header comment); missing files leave the store empty.
  void Load();

  const str& GetInstallKey() const { return installKey_; }
  // The install key of the program that wrote the file last (its first "IKEY", or the first
  // "install" of the older form), lower case; empty when no file was read.
  const str& GetWriterKey() const { return writerKey_; }
  // Lets the players follow the file from one installation to the next: when this
  // installation's section holds nothing yet and the file was last written under another
  // install key, that section's records are copied into this one (the other section stays as
  // it was). True when records were taken over. Does not save.
  bool TakeOverWriterSection();
  // Whether the last save failed to write the file: what is stored since is kept in memory
  // only. Every save tries again; the first that writes the file clears it.
  bool IsSaveFailing() const { return saveFailing_; }
  // How many times saving has started to fail after a save that worked (or from the
  // start): each count is one streak of failed saves.
  int GetSaveFailureStreaks() const { return saveFailureStreaks_; }
  // Where the file lies on the disk, for telling the player (the logical name when it
  // resolves to no path).
  str GetFilePath() const;
  // Where the last damaged file was moved aside, once: the first call after the save that
  // moved it answers its path, later ones an empty text.
  str TakeSetAsidePath() { return std::exchange(setAsidePath_, str()); }

 private:
  using Value = std::vector<uint8_t>;
  using UserRecord = std::map<str, Value>;
  using Section = std::vector<UserRecord>;

  struct Chunk {
    char tag = 0;
    std::vector<uint8_t> payload;
  };
  enum class ChunkRead { kChunk, kEnd, kDamaged };

  Section& CurrentSection() { return sections_[installKey_]; }
  const UserRecord* FindRecord(int user) const;
  const Value* FindValue(const str& name, int user) const;
  bool CheckUser(int user, const char* operation) const;
  bool CheckValueSize(const str& name, int n) const;
  // The bytes the file would take, written now.
  size_t FileSize() const;

  void LoadChunks(const std::string& bytes, bool installTextEmpty);
  ChunkRead ReadChunk(const std::string& bytes, size_t& offset, Chunk& chunk);
  void LoadLegacy(const std::string& bytes, bool installTextExists, bool installTextEmpty);
  void NoteDamage(const char* what);
  // Marks the end of a save: a failure after a save that worked starts a new streak.
  bool NoteSaveOutcome(bool written);

  void AppendEncrypted(std::string& out, const char* tag, const std::vector<uint8_t>& payload);
  void WriteUser(std::string& out, int index, const UserRecord& record);

  std::unique_ptr<TCrypt> crypt_;
  std::map<str, Section> sections_;
  str keyText_;
  str fileName_;
  str installKey_;
  str writerKey_;
  bool allowSave_;
  // Part of the file as found could not be read: it is moved aside at the next save.
  bool damaged_ = false;
  str setAsidePath_;
  bool saveFailing_ = false;
  int saveFailureStreaks_ = 0;
};
