#pragma once
// TQzHiscores: the game's one hiscore client. It keeps a local score table per game mode,
// the category list and the last score list received from the hiscore service, and per
// player the medals earned and a remembered account. It starts requests to the service
// (or to the local server library, hiscore_local_server.h) and is polled for their
// outcome; its local data lives in the cache file "user:hiscore.dat" (hiscore_cache.h).
// Main thread only: transfers run on the HTTP client's worker and are only polled here.
//
// Every copy into a caller's buffer copies at most length - 1 bytes and ends with a NUL.

#include <cstddef>
#include <memory>
#include <string>

#include "core/base/str.h"

struct TQzHiscoresImpl;

class TQzHiscores {
 public:
  // Poll results.
  enum : int { kFinished = 0, kBusy = 1, kFailed = 2 };
  // Submit's `what` bits.
  enum : int { kSubmitScore = 1, kSubmitMedals = 2 };
  // SetIdentity kinds.
  enum : int { kLanguage = 0, kUser = 1, kGameMode = 2 };
  // No service address is built in: online scores work where "hiscoreserver.txt" names a
  // service (or the local server library is present), and otherwise every poll fails with this.
  static constexpr const char* kNotSetUpText = "Online scores are not set up.";
  static constexpr const char* kCacheFile = "user:hiscore.dat";
  // A cache file that could not be read is moved here (then "hiscore.dat.damaged2" and on, up
  // to kMaxDamagedCaches, the last replaced past that), so that a fresh one takes its place.
  static constexpr const char* kDamagedCacheFile = "user:hiscore.dat.damaged";
  static constexpr int kMaxDamagedCaches = 8;
  // A cache holds a few tables of at most 500 rows, some 100 KB each; its text is parsed into a
  // tree many times its size. A larger file is refused unread, and none larger is written.
  static constexpr size_t kMaxCacheBytes = size_t(2) << 20;
  // The largest reply taken in. A reply is parsed on the main thread, between two frames, and
  // a full table of 500 rows takes about 100 KB: this leaves room for long names written as
  // character references, and a larger reply fails as the transport would, without a pause.
  static constexpr size_t kMaxReplyBytes = size_t(256) << 10;

  // Reads the key and identity settings, loads the cache file, the local server library
  // (when present), "hiscore.xml" and "hiscoreserver.txt". The cache is written only when
  // `saveCache` is set.
  explicit TQzHiscores(bool saveCache);
  ~TQzHiscores();
  TQzHiscores(const TQzHiscores&) = delete;
  TQzHiscores& operator=(const TQzHiscores&) = delete;

  void SetIdentity(int kind, const char* text);

  // Local scores of the current user in the current game mode.
  void LogScore(int score, bool oneRowPerUser, const char* gameData);
  void InsertScore(int score, bool oneRowPerUser, const char* gameData, const char* serverData);

  // Tables: `local` reads the current mode's local table, else the last received list.
  int GetScoreCount(bool local);
  bool GetScore(bool local, int index, int* rank, char* nameBuffer, int nameLength, int* flag, int* score,
                char* gameDataBuffer, int gameDataLength);
  // Source 0: the user's best unsent local score; 1: the user's row in the received list.
  bool GetUserScore(int source, int* score, int* rank, char* gameDataBuffer, int bufferLength);
  int GetCategoryCount();
  bool GetCategoryName(int index, char* buffer, int length);

  // Requests; one at a time, a new one lets go of the one under way.
  void RequestCategoryInformation();
  void RequestScores(int categoryIndex);
  bool Submit(const char* accountName, const char* password, bool remember, int what);
  bool SubmitScore(const char* accountName, const char* password, bool remember, bool withMedals);
  bool SubmitMedals(const char* medalRows, const char* accountName, const char* password, bool remember);
  // Lets go of the request under way: its answer is never read, and GetStatus fails.
  void CancelRequest();
  // kBusy, kFinished (the reply is taken in), or kFailed with the error text in the buffer.
  // `listed` is written for a finished submission: 1 when the score made the service's table.
  int GetStatus(char* errorBuffer, int errorLength, int* listed);

  // The current user's remembered account. The password is known only when it was given
  // during this run: the cache file never keeps it.
  bool GetStoredAccount(str& accountName, str& password);

  // The current user's medals.
  int CountUnsentMedals();
  int CountMedals();
  bool GetMedal(int index, str* name, int* perMode, str* mode, str* gameData);

  // The cache file.
  void LoadCache();
  void SaveCache();
  // Where the last damaged cache file was moved, once: the first call after the move answers
  // its path, later ones an empty text.
  str TakeSetAsidePath();

  // Read-only views for the windows and tests.
  const str& GetServerAddress() const;
  const str& GetLastServerMessage() const;
  const str& GetLastReplyContent() const;
  bool HasLocalServer() const;
  // A service to ask: an address from "hiscoreserver.txt" or the local server library.
  bool HasService() const;

 private:
  void SetDamagedCacheAside();

  std::unique_ptr<TQzHiscoresImpl> impl_;
};
