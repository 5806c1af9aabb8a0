#include "platform/api/display_result.h"

namespace platform {

const char* DisplayResultName(DisplayResult r) {
  switch (r) {
    case kDisplayOk: return "OK";
    case kDisplayFail: return "FAIL";
    case kDisplayNullPointer: return "POINTER";
    case kDisplayInvalidArgument: return "INVALIDARG";
    case kDisplayOutOfVideoMemory: return "OUTOFVIDEOMEMORY";
    case kDisplaySurfaceLost: return "SURFACELOST";
    case kDisplayUnsupportedMode: return "UNSUPPORTEDMODE";
    case kDisplayNoPaletteAttached: return "NOPALETTEATTACHED";
    case kDisplaySurfaceNotInVideoMemory: return "SURFACENOTINVIDMEM";
    case kDisplaySceneEndFailed: return "SCENE_END_FAILED";
    case kDisplayWasStillDrawing: return "WASSTILLDRAWING";
    case kDisplayWrongMode: return "WRONGMODE";
    case kDisplayNoExclusiveMode: return "NOEXCLUSIVEMODE";
    case kDisplayExclusiveModeAlreadySet: return "EXCLUSIVEMODEALREADYSET";
    case kDisplayCurrentlyNotAvailable: return "CURRENTLYNOTAVAIL";
    case kDisplaySurfaceBusy: return "SURFACEBUSY";
    case kDisplayNotLocked: return "NOTLOCKED";
    case kDisplayInvalidRect: return "INVALIDRECT";
    case kDisplayNotFound: return "NOTFOUND";
    case kDisplayInvalidPixelFormat: return "INVALIDPIXELFORMAT";
    case kDisplaySceneNotInScene: return "SCENE_NOT_IN_SCENE";
    case kDisplaySceneInScene: return "SCENE_IN_SCENE";
    case kDisplayInvalidViewport: return "INVALIDVIEWPORT";
    case kDisplayInvalidPrimitive: return "INVALIDPRIMITIVETYPE";
    case kDisplayInvalidVertexFormat: return "INVALIDVERTEXFORMAT";
    case kDisplayNotInExclusiveMode: return "NOEXCLUSIVEMODE_SET";
    default: return "UNKNOWN";
  }
}

const char* DisplayResultMeaning(DisplayResult r) {
  switch (r) {
    case kDisplayOk: return "no failure";
    case kDisplayFail: return "the display call failed for a reason it did not give";
    case kDisplayNullPointer: return "a display object that the call needs is missing";
    case kDisplayInvalidArgument: return "the display call was given a value it does not accept";
    case kDisplayOutOfVideoMemory: return "the display has no memory left for another picture";
    case kDisplaySurfaceLost: return "the display's memory was lost (the display was changed or taken by another program)";
    case kDisplayUnsupportedMode: return "the display cannot show that size or colour depth";
    case kDisplayNoPaletteAttached: return "the picture needs a colour palette and has none";
    case kDisplaySurfaceNotInVideoMemory: return "the picture is not in the display's memory";
    case kDisplaySceneEndFailed: return "the display could not finish drawing the frame";
    case kDisplayWasStillDrawing: return "the display was still busy with the previous frame";
    case kDisplayWrongMode: return "the display's mode was changed under the program";
    case kDisplayNoExclusiveMode: return "another program holds the screen";
    case kDisplayExclusiveModeAlreadySet: return "another program already holds the screen for itself";
    case kDisplayCurrentlyNotAvailable: return "the display cannot do that now";
    case kDisplaySurfaceBusy: return "the picture is locked by another use";
    case kDisplayNotLocked: return "the picture was unlocked without being locked";
    case kDisplayInvalidRect: return "the rectangle lies outside the picture";
    case kDisplayNotFound: return "the display has no such picture or device";
    case kDisplayInvalidPixelFormat: return "the display cannot use that pixel format";
    case kDisplaySceneNotInScene: return "drawing was asked for outside a frame";
    case kDisplaySceneInScene: return "a frame was begun twice";
    case kDisplayInvalidViewport: return "the drawing area lies outside the picture";
    case kDisplayInvalidPrimitive: return "the display cannot draw that kind of shape";
    case kDisplayInvalidVertexFormat: return "the display cannot read that kind of corner data";
    case kDisplayNotInExclusiveMode: return "the call needs the whole screen, and the program is in a window";
    default: return "the display call failed with a code the program does not know";
  }
}

}  // namespace platform
