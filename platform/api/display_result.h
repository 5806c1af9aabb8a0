// Result codes of the display interfaces (display_device.h, surface.h, device_3d.h).
//
// Zero is success; failures have the top bit set. Codes that the display back end logs as
// numbers or tells apart keep one fixed value each, so a log line always names the same
// failure.
#pragma once

#include <cstdint>

namespace platform {

using DisplayResult = uint32_t;

constexpr DisplayResult kDisplayOk = 0;

// General failures.
constexpr DisplayResult kDisplayFail = 0x80004005;           // unspecified failure
constexpr DisplayResult kDisplayNullPointer = 0x80004003;    // a required object is missing
constexpr DisplayResult kDisplayInvalidArgument = 0x80070057;

// Display, surface and device failures.
constexpr DisplayResult kDisplayOutOfVideoMemory = 0x8876017C;
constexpr DisplayResult kDisplaySurfaceLost = 0x887601C2;
constexpr DisplayResult kDisplayUnsupportedMode = 0x8876024E;
constexpr DisplayResult kDisplayNoPaletteAttached = 0x8876023C;
constexpr DisplayResult kDisplaySurfaceNotInVideoMemory = 0x887602EB;
constexpr DisplayResult kDisplaySceneEndFailed = 0x887602FB;
constexpr DisplayResult kDisplayWasStillDrawing = 0x88760A01;  // the operation has not finished yet
constexpr DisplayResult kDisplayWrongMode = 0x88760A02;        // the display mode changed under us
constexpr DisplayResult kDisplayNoExclusiveMode = 0x88760A03;  // another program holds the screen
constexpr DisplayResult kDisplayExclusiveModeAlreadySet = 0x88760A04;
constexpr DisplayResult kDisplayCurrentlyNotAvailable = 0x88760A05;
constexpr DisplayResult kDisplaySurfaceBusy = 0x88760A06;      // locked, or locked twice
constexpr DisplayResult kDisplayNotLocked = 0x88760A07;
constexpr DisplayResult kDisplayInvalidRect = 0x88760A08;
constexpr DisplayResult kDisplayNotFound = 0x88760A09;         // no such attached surface or device
constexpr DisplayResult kDisplayInvalidPixelFormat = 0x88760A0A;
constexpr DisplayResult kDisplaySceneNotInScene = 0x88760A0B;  // drawing or EndScene outside a scene
constexpr DisplayResult kDisplaySceneInScene = 0x88760A0C;     // BeginScene twice
constexpr DisplayResult kDisplayInvalidViewport = 0x88760A0D;
constexpr DisplayResult kDisplayInvalidPrimitive = 0x88760A0E;
constexpr DisplayResult kDisplayInvalidVertexFormat = 0x88760A0F;
constexpr DisplayResult kDisplayNotInExclusiveMode = 0x88760A10;  // a flip or mode change needs it

inline bool DisplaySucceeded(DisplayResult r) { return (r & 0x80000000u) == 0; }
inline bool DisplayFailed(DisplayResult r) { return (r & 0x80000000u) != 0; }

// A short name for a log line, e.g. "SURFACELOST"; "UNKNOWN" for other values.
const char* DisplayResultName(DisplayResult r);
// What the code means, in words a person reads in the log, e.g. "the display's memory was
// lost (the display was changed or taken by another program)".
const char* DisplayResultMeaning(DisplayResult r);

}  // namespace platform
