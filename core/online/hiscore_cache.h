#pragma once
// The hiscore cache file: the client's local data (remembered accounts, score tables, medals)
// as XML text, enciphered, followed by an enciphered checksum of the enciphered text.
//
//   body     the text and its final NUL, enciphered as raw bytes (a multiple of 8 bytes)
//   trailer  8 bytes: the 4-byte checksum word (little-endian), enciphered the same way
//
// The checksum XORs body byte i into byte (i mod 4) of the word. Passwords are never
// written, and a password found in an older file is not loaded.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/online/hiscore_records.h"

class TCrypt;

// The XML text of the body, without its NUL.
std::string BuildHiscoreCacheText(const HiscoreLocalData& data);
// Reads the body text into `data` (which is emptied first). Any plain text is accepted:
// elements that do not fit are skipped. A packed ("ZXML") text reads as nothing: the game
// never writes one.
void ReadHiscoreCacheText(const char* text, HiscoreLocalData& data);

uint32_t HiscoreCacheChecksum(const uint8_t* bytes, size_t n);

// The whole file for `data`.
std::string SealHiscoreCache(const HiscoreLocalData& data, TCrypt& crypt);

enum class HiscoreCacheRead {
  Loaded,
  TooShort,          // 8 bytes or fewer: nothing to read, nothing to report
  ChecksumMismatch,  // changed or damaged: ignored whole
};
// Opens a file's bytes into `data` (emptied first; left empty unless Loaded).
HiscoreCacheRead OpenHiscoreCache(const std::string& fileBytes, TCrypt& crypt, HiscoreLocalData& data);
