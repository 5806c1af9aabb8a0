#pragma once
// The settings store: one process-wide table of string keys and values, written by the
// game's entry, "::assets/settings.xml", the command line and code. It is usable before
// the application object exists and is cleared by its shutdown. Keys compare byte by
// byte; an absent key and an empty value read the same. The store itself is reached
// through TPlatform::SetConfig and TPlatform::GetConfig (platform.h).
//
// Writing a few keys has side effects: "encryptionkey" and "cheatcode" re-evaluate
// "cheatmode"; "legacylinewrap" turns the legacy line-wrap rule on for the rest of the
// run; while the application object exists, "memorymax" reaches the log and every pair
// reaches the platform record ("vsync", "viewportscale").

#include "core/base/str.h"

// The vocabulary of the store: the keys the engine itself knows, in their usual order.
namespace setting {
constexpr const char* kCheatCode = "cheatcode";
constexpr const char* kCheatMode = "cheatmode";
constexpr const char* kComputerId = "computerid";
constexpr const char* kFirstPeek = "firstpeek";
constexpr const char* kInstallKey = "installkey";
constexpr const char* kBuildTag = "buildtag";
constexpr const char* kGameName = "gamename";
constexpr const char* kPublisher = "publisher";
constexpr const char* kVersion = "version";
constexpr const char* kEncryptionKey = "encryptionkey";
constexpr const char* kHiscoreLocal = "hiscorelocal";
constexpr const char* kHiscoreAnon = "hiscoreanon";
constexpr const char* kFlashMajorVersion = "flashmajorversion";
constexpr const char* kVSync = "vsync";
constexpr const char* kMonitorFrequency = "monitorfrequency";
constexpr const char* kTextSpriteRender = "textspriterender";
constexpr const char* kUtf8Mode = "utf8mode";
constexpr const char* kAutoMergeMask = "automergemask";
constexpr const char* kOverlayMouse = "overlaymouse";
constexpr const char* kVerboseDebug = "verbosedebug";
constexpr const char* kGameHandle = "qzgamehandle";
constexpr const char* kGameModeName = "qzgamemodename";    // + "1" to "6"
constexpr const char* kGameMedalName = "qzgamemedalname";  // + "1", "2", ...

constexpr const char* kMemoryMax = "memorymax";
constexpr const char* kTextureMemoryMax = "texturememorymax";
constexpr const char* kUtf8ModeInit = "utf8modeinit";
constexpr const char* kLegacyLineWrap = "legacylinewrap";
constexpr const char* kViewportScale = "viewportscale";
constexpr const char* kActiveX = "activex";
constexpr const char* kWindowHandle = "hwnd";
constexpr const char* kStartupDir = "startupdir";
constexpr const char* kDxBroken = "dxbroken";
}  // namespace setting

// The 23 well-known keys in table order.
constexpr int kWellKnownSettingCount = 23;
extern const char* const kWellKnownSettings[kWellKnownSettingCount];

// The stored value read as a decimal integer (leading digits, as atoi) is not 0; an
// absent or empty value reads false.
bool GetSettingBool(const str& key);

// True once "legacylinewrap" has been written, with any value.
bool IsLegacyLineWrapOn();

// Empties the store (the application object's shutdown).
void ClearSettings();
