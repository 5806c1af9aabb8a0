#include "core/online/qz_hiscores.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/app/platform.h"
#include "core/app/settings.h"
#include "core/base/log.h"
#include "core/io/crypt.h"
#include "core/io/file.h"
#include "core/io/file_data.h"
#include "core/io/file_names.h"
#include "core/io/machine_identity.h"
#include "core/io/whole_file.h"
#include "core/io/xml_node.h"
#include "core/online/hiscore_cache.h"
#include "core/online/hiscore_local_server.h"
#include "core/online/hiscore_payload.h"
#include "core/online/hiscore_records.h"
#include "core/online/hiscore_reply.h"
#include "core/online/hiscore_safe_text.h"
#include "core/online/hiscore_table.h"
#include "core/online/http_client.h"
#include "platform/api/shell.h"

namespace {

constexpr const char* kProtocolVersion = "1.0";
constexpr const char* kUnableToConnect = "Unable to connect to server. Please try again later.";
constexpr const char* kGameModeInvalid = "Score request failed because game mode is not valid";
constexpr const char* kNoCategories = "Score request failed because no category information has been received yet";
constexpr const char* kBadCredentials = "hiscore.error.invalidUsernameOrPassword";
constexpr int kServerLineMax = 511;
// "hiscore.xml" ships with the game and may be packed like its other documents; it holds a
// language and an error text, so a file larger than this, or a packed one announcing more
// text, is left unread.
const TXmlReadRules kHiscoreSettingsRules{.textLimit = 64u * 1024u};

enum RequestKind : int { kSubmission = 0, kScores = 1, kCategories = 2 };

std::string Setting(const char* key) { return TPlatform::GetConfig(key, "").c_str(); }

// The values of key1, key2, ... up to the first empty one.
std::vector<std::string> NumberedSettings(const char* prefix) {
  std::vector<std::string> values;
  for (int i = 1;; ++i) {
    const std::string value = Setting((std::string(prefix) + std::to_string(i)).c_str());
    if (value.empty()) return values;
    values.push_back(value);
  }
}

// Copies as much of the text as fits, ending before a character that would be cut: the
// service's names and messages are UTF-8, and half a character shows as a stray letter.
void CopyOut(const std::string& text, char* buffer, int length) {
  if (!buffer || length <= 0) return;
  size_t n = std::min(text.size(), static_cast<size_t>(length - 1));
  if (n < text.size())
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
}

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}


}  // namespace

struct TQzHiscoresImpl {
  std::string gameId;
  std::string keyText;
  std::string language = "en";
  std::string version;
  std::string user;
  std::string modeKey;
  int requestKind = kSubmission;
  std::unique_ptr<THttpClient> http;
  std::vector<HiscoreCategory> categories;
  str serverAddress;
  str lastServerMessage;
  str lastReplyContent;
  std::string accountName;  // sent as "username" with score requests
  std::vector<HiscoreRow> globalList;
  int ownRow = -1;
  HiscoreLocalData local;
  // What the submission under way sends, by key (so a reloaded map cannot leave them dangling).
  bool hasSubmittedTable = false;
  std::string submittedTable;
  bool hasSubmittedMedals = false;
  std::string submittedMedalUser;
  bool languageFixed = false;
  std::string defaultError;
  std::unique_ptr<TCrypt> crypt;
  bool saving = false;
  str setAsidePath;  // where a damaged cache file went, until the player is told
  std::unique_ptr<THiscoreLocalServer> localServer;

  HiscoreTable* CurrentTable() {
    auto found = local.tables.find(modeKey);
    return found == local.tables.end() ? nullptr : &found->second;
  }
  std::vector<HiscoreMedal>* UserMedals() {
    auto found = local.medals.find(user);
    return found == local.medals.end() ? nullptr : &found->second;
  }
  int UnsentMedalCount() {
    int count = 0;
    if (auto* medals = UserMedals())
      for (const HiscoreMedal& medal : *medals) count += medal.sent ? 0 : 1;
    return count;
  }

  // Every request starts the same way: the server address as a GET answered into memory,
  // then the identity fields.
  void BeginRequest() {
    if (http) http->SetUrl(serverAddress, false, str());
  }
  void Param(const char* name, const std::string& value) {
    if (http) http->AddParam(name, value.c_str());
  }
  bool HasService() const { return localServer || serverAddress.length() > 0; }
  void SendOverHttp(int kind) {
    if (http && !localServer && HasService()) http->Start(THttpClient::kNoCacheWrite);
    requestKind = kind;
  }
  std::string Encipher(const std::string& payload) {
    const int size = crypt->Encrypt(payload.data(), static_cast<int>(payload.size()), nullptr, 0, true);
    std::string text(static_cast<size_t>(size), '\0');
    crypt->Encrypt(payload.data(), static_cast<int>(payload.size()), text.data(), size, true);
    return text.c_str();  // without the NUL
  }
  void RememberAccount(bool remember, const char* accountName, const char* password) {
    if (!remember) {
      local.accounts.erase(user);
      return;
    }
    HiscoreAccount& account = local.accounts[user];
    account.player = user;
    account.accountName = accountName ? accountName : "";
    account.password = password ? password : "";
  }
  // What a failed transfer shows: the game folder's own text, else the service's usual one.
  std::string TransportErrorText() const { return defaultError.empty() ? kUnableToConnect : defaultError; }
  std::string ErrorText() const {
    if (lastServerMessage.length() > 0) return lastServerMessage.c_str();
    return TransportErrorText();
  }
};

TQzHiscores::TQzHiscores(bool saveCache) : impl_(std::make_unique<TQzHiscoresImpl>()) {
  TQzHiscoresImpl& d = *impl_;
  d.keyText = Setting(setting::kEncryptionKey);
  if (d.keyText.empty()) DebugLog("ERROR: No encryption key set before TQzHiscores construction!");
  d.http = MakeHttpClient();
  if (d.http) d.http->SetAnswerLimit(kMaxReplyBytes);
  d.crypt = std::make_unique<TCrypt>(d.keyText.c_str());
  d.saving = saveCache;
  const std::string handle = Setting(setting::kGameHandle);
  d.gameId = handle.empty() ? Setting(setting::kGameName) : handle;
  d.version = Setting(setting::kVersion);

  LoadCache();

  if (platform::Shell* shell = platform::Service<platform::Shell>::Get())
    d.localServer = THiscoreLocalServer::Load(FolderOf(shell->ExecutablePath()), handle, d.keyText,
                                              NumberedSettings(setting::kGameModeName),
                                              NumberedSettings(setting::kGameMedalName));

  TXmlNode document;
  if (document.LoadFile("::hiscore.xml", kHiscoreSettingsRules)) {
    if (const TXmlNode* root = document.FindChild("hiscore")) {
      if (const TXmlNode* language = root->FindChild("language")) {
        d.language = language->GetText().c_str();
        d.languageFixed = true;
      }
      if (const TXmlNode* error = root->FindChild("defaulterror")) d.defaultError = error->GetText().c_str();
    }
  }

  // The first line of the working folder's "hiscoreserver.txt", through the file layer, which
  // takes nothing but a file there.
  TFile server;
  if (server.Open("::hiscoreserver.txt", kFileReadText)) {
    std::string line(kServerLineMax, '\0');
    line.resize(server.Read(line.data(), line.size()));
    line = line.substr(0, line.find('\n'));
    // Blanks around the address are no part of it.
    const std::string address = Trimmed(line);
    if (!address.empty()) d.serverAddress = address.c_str();
  }
}

TQzHiscores::~TQzHiscores() = default;

void TQzHiscores::SetIdentity(int kind, const char* text) {
  TQzHiscoresImpl& d = *impl_;
  const std::string value = text ? text : "";
  if (kind == kLanguage) {
    if (!d.languageFixed) d.language = value;
  } else if (kind == kUser) {
    d.user = value;
    d.accountName.clear();
  } else if (kind == kGameMode) {
    d.modeKey = value;
  }
}

// Local scores ------------------------------------------------------------------------------

void TQzHiscores::LogScore(int score, bool oneRowPerUser, const char* gameData) {
  InsertScore(score, oneRowPerUser, gameData, "");
}

void TQzHiscores::InsertScore(int score, bool oneRowPerUser, const char* gameData, const char* serverData) {
  TQzHiscoresImpl& d = *impl_;
  HiscoreRow row;
  row.score = score;
  row.name = d.user;
  row.gameData = gameData ? gameData : "";
  row.serverData = serverData ? serverData : "";
  row.version = d.version;
  row.flag = true;
  row.guid = CreateGuidString().c_str();
  HiscoreTable& table = d.local.tables[d.modeKey];
  table.name = d.modeKey;
  InsertHiscoreRow(table, std::move(row), oneRowPerUser);
  SaveCache();
}

int TQzHiscores::GetScoreCount(bool local) {
  if (!local) return static_cast<int>(impl_->globalList.size());
  const HiscoreTable* table = impl_->CurrentTable();
  return table ? static_cast<int>(table->rows.size()) : 0;
}

bool TQzHiscores::GetScore(bool local, int index, int* rank, char* nameBuffer, int nameLength, int* flag, int* score,
                           char* gameDataBuffer, int gameDataLength) {
  const HiscoreTable* table = local ? impl_->CurrentTable() : nullptr;
  if (local && !table) return false;
  const std::vector<HiscoreRow>& rows = local ? table->rows : impl_->globalList;
  if (index < 0 || index >= static_cast<int>(rows.size())) return false;
  const HiscoreRow& row = rows[static_cast<size_t>(index)];
  if (rank) *rank = row.rank;
  CopyOut(row.name, nameBuffer, nameLength);
  if (flag) *flag = row.flag ? 1 : 0;
  if (score) *score = row.score;
  CopyOut(row.gameData, gameDataBuffer, gameDataLength);
  return true;
}

bool TQzHiscores::GetUserScore(int source, int* score, int* rank, char* gameDataBuffer, int bufferLength) {
  TQzHiscoresImpl& d = *impl_;
  const HiscoreRow* found = nullptr;
  const HiscoreTable* table = d.CurrentTable();
  if (source == 0) {
    if (table)
      for (const HiscoreRow& row : table->rows)
        if (row.name == d.user && !row.sent) {
          found = &row;
          break;
        }
  } else if (source == 1) {
    if (d.ownRow >= 0 && d.ownRow < static_cast<int>(d.globalList.size())) {
      found = &d.globalList[static_cast<size_t>(d.ownRow)];
    } else {
      std::string sought = d.user;
      auto account = d.local.accounts.find(d.user);
      if (account != d.local.accounts.end() && !account->second.accountName.empty())
        sought = account->second.accountName;
      else if (!d.accountName.empty())
        sought = d.accountName;
      // A received row is the user's when its guid matches one of the local rows that
      // could have produced it (those down to the first local score below it).
      for (const HiscoreRow& global : d.globalList) {
        if (global.name != sought || !table) continue;
        for (const HiscoreRow& mine : table->rows) {
          if (mine.guid == global.guid) {
            found = &global;
            break;
          }
          if (mine.score < global.score) break;
        }
        if (found) break;
      }
    }
  } else {
    return false;
  }
  if (!found) return false;
  if (score) *score = found->score;
  if (rank) *rank = found->rank;
  CopyOut(found->gameData, gameDataBuffer, bufferLength);
  return true;
}

int TQzHiscores::GetCategoryCount() { return static_cast<int>(impl_->categories.size()); }

bool TQzHiscores::GetCategoryName(int index, char* buffer, int length) {
  if (!buffer || index < 0 || index >= GetCategoryCount()) return false;
  CopyOut(impl_->categories[static_cast<size_t>(index)].displayName, buffer, length);
  return true;
}

// Requests ----------------------------------------------------------------------------------

void TQzHiscores::RequestCategoryInformation() {
  TQzHiscoresImpl& d = *impl_;
  d.BeginRequest();
  d.Param("lang", d.language);
  d.Param("ver", kProtocolVersion);
  d.Param("action", "tables");
  d.Param("game", d.gameId);
  if (d.localServer) d.localServer->RequestCategoryInformation(d.gameId);
  d.SendOverHttp(kCategories);
}

void TQzHiscores::RequestScores(int categoryIndex) {
  TQzHiscoresImpl& d = *impl_;
  const bool hasTable = categoryIndex >= 0 && categoryIndex < static_cast<int>(d.categories.size());
  const std::string table = hasTable ? d.categories[static_cast<size_t>(categoryIndex)].tableId : std::string();
  d.BeginRequest();
  d.Param("lang", d.language);
  d.Param("ver", kProtocolVersion);
  d.Param("action", "get");
  d.Param("game", d.gameId);
  d.Param("type", d.modeKey);
  if (hasTable) d.Param("table", table);
  d.Param("numScores", std::to_string(kHiscoreMaxRows));
  if (!d.accountName.empty()) d.Param("username", d.accountName);
  if (d.localServer)
    d.localServer->RequestScores(d.gameId, d.modeKey, hasTable ? table.c_str() : nullptr,
                                 d.accountName.empty() ? nullptr : d.accountName.c_str());
  d.SendOverHttp(kScores);
}

bool TQzHiscores::Submit(const char* accountName, const char* password, bool remember, int what) {
  TQzHiscoresImpl& d = *impl_;
  if (!IsHiscoreSafeText(accountName)) {
    DebugLog("ERROR -------- ERROR -------- Invalid User name %s", accountName);
    return false;
  }
  if (what & kSubmitScore) return SubmitScore(accountName, password, remember, (what & kSubmitMedals) != 0);
  if ((what & kSubmitMedals) && d.UnsentMedalCount() > 0) {
    d.hasSubmittedMedals = true;
    d.submittedMedalUser = d.user;
    const std::string rows = BuildMedalRows(*d.UserMedals(), true);
    return SubmitMedals(rows.c_str(), accountName, password, remember);
  }
  return false;
}

bool TQzHiscores::SubmitScore(const char* accountName, const char* password, bool remember, bool withMedals) {
  TQzHiscoresImpl& d = *impl_;
  d.hasSubmittedMedals = false;
  d.hasSubmittedTable = true;
  d.submittedTable = d.modeKey;
  const HiscoreRow* row = nullptr;
  if (const HiscoreTable* table = d.CurrentTable())
    for (const HiscoreRow& candidate : table->rows)
      if (candidate.name == d.user && !candidate.sent) {
        row = &candidate;
        break;
      }
  if (!row) {
    if (withMedals && d.UnsentMedalCount() > 0) return Submit(accountName, password, remember, kSubmitMedals);
    return false;
  }

  const bool named = password && password[0];
  d.accountName = named && accountName ? accountName : "";
  HiscoreScorePayload payload;
  payload.row = row;
  payload.accountName = accountName;
  payload.password = password;
  payload.modeKey = d.modeKey;
  payload.gameId = d.gameId;
  if (withMedals && named)
    if (const auto* medals = d.UserMedals()) payload.medalRows = BuildMedalRows(*medals, false);

  d.BeginRequest();
  d.Param("lang", d.language);
  d.Param("ver", kProtocolVersion);
  d.Param("game", d.gameId);
  d.Param("action", "submit");
  if (d.http) d.Param("score", d.Encipher(BuildScorePayload(payload)));
  if (d.localServer)
    d.localServer->SubmitScore(d.gameId, d.modeKey, accountName ? accountName : "", named ? password : "", row->guid,
                               row->version, row->gameData, row->score, d.keyText,
                               row->serverData + payload.medalRows);
  d.SendOverHttp(kSubmission);
  d.RememberAccount(remember, accountName, password);
  return true;
}

bool TQzHiscores::SubmitMedals(const char* medalRows, const char* accountName, const char* password, bool remember) {
  TQzHiscoresImpl& d = *impl_;
  if (!IsHiscoreSafeText(accountName)) {
    DebugLog("ERROR -------- ERROR -------- Invalid User name %s", accountName);
    return false;
  }
  if (!accountName || !accountName[0] || !password || !password[0] || !medalRows || !medalRows[0]) return false;
  d.accountName = accountName;
  d.BeginRequest();
  d.Param("lang", d.language);
  d.Param("ver", kProtocolVersion);
  d.Param("game", d.gameId);
  d.Param("action", "medals");
  if (d.http) d.Param("medals", d.Encipher(BuildMedalPayload(accountName, password, d.gameId, medalRows)));
  if (d.localServer) d.localServer->SubmitMedals(d.gameId, d.modeKey, accountName, password, medalRows, d.keyText);
  d.SendOverHttp(kSubmission);
  d.RememberAccount(remember, accountName, password);
  return true;
}

void TQzHiscores::CancelRequest() {
  // A new, unstarted request lets go of the one under way.
  impl_->BeginRequest();
}

int TQzHiscores::GetStatus(char* errorBuffer, int errorLength, int* listed) {
  TQzHiscoresImpl& d = *impl_;
  if (!d.localServer && !d.http) return kFailed;
  if (!d.HasService()) {
    CopyOut(kNotSetUpText, errorBuffer, errorLength);
    return kFailed;
  }
  const int transport = d.localServer ? d.localServer->GetStatus() : d.http->GetStatus();
  if (transport == THttpClient::kRunning) return kBusy;
  if (transport != THttpClient::kDone) {
    CopyOut(d.TransportErrorText(), errorBuffer, errorLength);
    return kFailed;
  }
  std::string reply;
  if (d.localServer) {
    reply = d.localServer->GetContents();
    if (reply.size() > kMaxReplyBytes) {
      DebugLog("HiScores: a reply of %zu bytes from the local server is larger than any table; ignored", reply.size());
      CopyOut(d.TransportErrorText(), errorBuffer, errorLength);
      return kFailed;
    }
  } else {
    const char* result = d.http->GetResult();
    reply = result ? result : "";
  }
  const char* content = reply.c_str();

  HiscoreReplyCheck check;
  bool medalReply = false;
  bool wasListed = false;
  switch (d.requestKind) {
    case kScores:
      check = ReadScoresReply(content, d.globalList, d.ownRow);
      break;
    case kCategories:
      check = ReadTablesReply(content, d.categories);
      break;
    case kSubmission:
      check = ReadSubmitReply(content, medalReply, wasListed);
      break;
    default:
      d.lastReplyContent = content;
      d.lastServerMessage = str();
      return kFinished;
  }
  if (check.cut) {
    // The connection closed before the reply ended: a failed transfer, whose data stays as it was.
    CopyOut(d.TransportErrorText(), errorBuffer, errorLength);
    return kFailed;
  }
  d.lastReplyContent = content;
  d.lastServerMessage = check.message.c_str();

  if (!check.accepted) {
    if (d.requestKind == kScores) {
      if (d.lastReplyContent.Find("Missing required parameter: type") >= 0)
        d.lastServerMessage = kGameModeInvalid;
      else if (d.categories.empty())
        d.lastServerMessage = kNoCategories;
    }
    // Only the service's own verdict on the credentials forgets them: the error element
    // holding exactly that key, not a text that merely quotes it somewhere in the reply.
    if (d.requestKind == kSubmission && Trimmed(check.errorText) == kBadCredentials) {
      d.local.accounts.erase(d.user);
      SaveCache();
    }
    CopyOut(d.ErrorText(), errorBuffer, errorLength);
    return kFailed;
  }

  if (d.requestKind == kSubmission) {
    if (listed) *listed = wasListed ? 1 : 0;
    if (!medalReply && d.hasSubmittedTable) {
      auto table = d.local.tables.find(d.submittedTable);
      if (table != d.local.tables.end())
        for (HiscoreRow& row : table->second.rows)
          if (row.name == d.user) row.sent = true;
    }
    if (d.hasSubmittedMedals) {
      auto medals = d.local.medals.find(d.submittedMedalUser);
      if (medals != d.local.medals.end())
        for (HiscoreMedal& medal : medals->second) medal.sent = true;
      d.hasSubmittedMedals = false;
    }
    SaveCache();
  }
  return kFinished;
}

bool TQzHiscores::GetStoredAccount(str& accountName, str& password) {
  auto found = impl_->local.accounts.find(impl_->user);
  if (found == impl_->local.accounts.end()) return false;
  accountName = found->second.accountName.c_str();
  password = found->second.password.c_str();
  return true;
}

// Medals ------------------------------------------------------------------------------------

int TQzHiscores::CountUnsentMedals() { return impl_->UnsentMedalCount(); }

int TQzHiscores::CountMedals() {
  const auto* medals = impl_->UserMedals();
  return medals ? static_cast<int>(medals->size()) : 0;
}

bool TQzHiscores::GetMedal(int index, str* name, int* perMode, str* mode, str* gameData) {
  const auto* medals = impl_->UserMedals();
  if (!medals || index < 0 || index >= static_cast<int>(medals->size())) return false;
  const HiscoreMedal& medal = (*medals)[static_cast<size_t>(index)];
  if (name) *name = medal.name.c_str();
  if (perMode) *perMode = medal.scope == "game" ? 0 : 1;
  if (mode) *mode = medal.mode.c_str();
  if (gameData) *gameData = medal.gameData.c_str();
  return true;
}

// Cache -------------------------------------------------------------------------------------

void TQzHiscores::LoadCache() {
  TQzHiscoresImpl& d = *impl_;
  std::string bytes;
  HiscoreLocalData data;
  switch (ReadBoundedFile(kCacheFile, kFileReadBinary, kMaxCacheBytes, bytes)) {
    case TWholeFileRead::Missing:
      break;
    case TWholeFileRead::TooLarge:
      DebugLog("HiScores: %s holds more than %zu bytes, more than any saved scores; it is not read", kCacheFile,
               kMaxCacheBytes);
      if (d.saving) SetDamagedCacheAside();
      break;
    case TWholeFileRead::Read:
      if (OpenHiscoreCache(bytes, *d.crypt, data) == HiscoreCacheRead::ChecksumMismatch) {
        DebugLog("HiScores: Checksum did not match! Ignoring saved score data.");
        if (d.saving) SetDamagedCacheAside();
      }
      break;
  }
  d.local = std::move(data);
}

void TQzHiscores::SetDamagedCacheAside() {
  // Nothing of the file is read, so it goes at once: the next score then starts a fresh table
  // beside it, and the next start does not find it again.
  TQzHiscoresImpl& d = *impl_;
  const std::string path = ResolveFileName(kCacheFile, false).c_str();
  const str aside = MoveAside(kCacheFile, kDamagedCacheFile, kMaxDamagedCaches);
  if (aside.length() == 0) {
    DebugLog("HiScores: the saved scores in %s could not be read, nor moved aside; the next score replaces them. To "
             "keep them, quit the game now and copy that file somewhere safe.",
             path.c_str());
    return;
  }
  DebugLog("HiScores: the saved scores in %s could not be read; they are kept, unchanged, in %s, and new scores start "
           "a fresh table. To get the old scores back, quit the game and put a backup of hiscore.dat in place of it.",
           path.c_str(), aside.c_str());
  d.setAsidePath = aside;
}

str TQzHiscores::TakeSetAsidePath() { return std::exchange(impl_->setAsidePath, str()); }

void TQzHiscores::SaveCache() {
  TQzHiscoresImpl& d = *impl_;
  if (!d.saving) return;
  const std::string bytes = SealHiscoreCache(d.local, *d.crypt);
  // What the reader would refuse is not written: the scores saved before stay.
  if (bytes.size() > kMaxCacheBytes) {
    DebugLog("HiScores: the scores to save take %zu bytes, more than %zu; %s keeps the scores saved before",
             bytes.size(), kMaxCacheBytes, kCacheFile);
    return;
  }
  WriteWholeFile(kCacheFile, bytes);
}

const str& TQzHiscores::GetServerAddress() const { return impl_->serverAddress; }
const str& TQzHiscores::GetLastServerMessage() const { return impl_->lastServerMessage; }
const str& TQzHiscores::GetLastReplyContent() const { return impl_->lastReplyContent; }
bool TQzHiscores::HasLocalServer() const { return impl_->localServer != nullptr; }
bool TQzHiscores::HasService() const { return impl_->HasService(); }
