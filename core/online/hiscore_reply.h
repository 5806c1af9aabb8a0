#pragma once
// Reading the hiscore service's replies. Every reply is plain XML with a "hiscore" root; a
// "message" child is an error for the player to read, a "protocolError" child an error for
// the log, and either makes the reply rejected. The readers log what they reject.
//
// A reply is outside text, so it is read strictly where the engine's own files are read
// forgivingly: a packed ("ZXML") reply is malformed (the service never packs, and unpacking
// would take a reply past the size the client accepts), and a document that is not whole
// (an element left open, the text ending inside a tag or a value, or no root element at all,
// as when only the declaration came) is a transfer the connection cut short. A peer that
// sends no length can only be caught out that way.

#include <string>
#include <vector>

#include "core/online/hiscore_records.h"

struct HiscoreReplyCheck {
  bool accepted = false;
  std::string message;  // the "message" text: what the player is shown
  // The text of the "message" or "protocolError" element that rejected the reply; the
  // client reacts to a few of the service's error keys in it.
  std::string errorText;
  // The document is not whole: no answer arrived, so the readers leave their outputs as
  // they were, and the client reports a failed transfer.
  bool cut = false;
};

// The score list of a "get" reply: rows in order, and the index among them of the first
// row flagged as the asking account's (-1 when none). Empty unless accepted (untouched when cut).
HiscoreReplyCheck ReadScoresReply(const char* content, std::vector<HiscoreRow>& rows, int& ownRow);
// The categories of a "tables" reply. Empty unless accepted (untouched when cut).
HiscoreReplyCheck ReadTablesReply(const char* content, std::vector<HiscoreCategory>& categories);
// A "submit" or "medals" reply: a "medals" child marks a medal reply; otherwise a "score"
// child means the score is listed.
HiscoreReplyCheck ReadSubmitReply(const char* content, bool& medalReply, bool& listed);
