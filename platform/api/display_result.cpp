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

}  // namespace platform
