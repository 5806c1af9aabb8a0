#include "core/render/texture_data.h"

#include <bit>

#include "core/render/image_decoder.h"
#include "core/render/renderer.h"
#include "core/app/settings.h"
#include "core/base/log.h"
#include "core/io/file_names.h"

namespace {

bool NamesPicture(const str& name) { return name.Find(".png") >= 0 || name.Find(".jpg") >= 0; }

// A decoded picture, released by the routine of the decoder that made it.
struct DecodedPicture {
  uint32_t* pixels = nullptr;
  uint32_t width = 0, height = 0, side = 0;
  bool png = false;

  DecodedPicture() = default;
  DecodedPicture(const DecodedPicture&) = delete;
  DecodedPicture& operator=(const DecodedPicture&) = delete;
  ~DecodedPicture() {
    if (!pixels) return;
    if (png)
      ReleasePngPixels(pixels);
    else
      ReleaseJpegPixels(pixels);
  }
};

bool Decode(const str& name, DecodedPicture* picture, bool* hasAlpha) {
  bool alpha = false;
  if (name.Find(".png") >= 0) {
    picture->png = true;
    if (!DecodePng(name, &picture->pixels, &picture->width, &picture->height, &picture->side, &alpha)) return false;
  } else if (name.Find(".jpg") >= 0) {
    if (!DecodeJpeg(name, &picture->pixels, &picture->width, &picture->height, &picture->side)) return false;
  } else {
    return false;
  }
  if (hasAlpha) *hasAlpha = alpha;
  return true;
}

bool SquareTexturesOnly() { return TRenderer::Exists() && TRenderer::GetInstance()->IsSquareTexturesOnly(); }

}  // namespace

uint32_t NextPowerOfTwo(uint32_t n) { return n <= 1 ? 1 : std::bit_ceil(n); }
uint32_t NextPowerOfTwoMin2(uint32_t n) { return n <= 2 ? 2 : std::bit_ceil(n); }
int CountBits(uint32_t value) { return std::popcount(value); }
int CountTrailingZeros(uint32_t value) { return value == 0 ? 0 : std::countr_zero(value); }

bool FileExistsAnyImage(const str& name) {
  const int question = name.FindChar('?');
  const str file = question >= 0 ? name.Substr(0, question) : name;
  return FileExists(file) || FileExists(file + ".png") || FileExists(file + ".jpg");
}

void TTextureData::SetSurfacelessSize(uint32_t w, uint32_t h) {
  width = NextPowerOfTwoMin2(w);
  height = NextPowerOfTwoMin2(h);
}

bool TTextureData::CreateSurface(uint32_t w, uint32_t h, bool) {
  offsetX = offsetY = 0;
  SetSurfacelessSize(w, h);
  return (flags & kTextureRenderTarget) != 0;
}

bool TTextureData::Upload(uint32_t, uint32_t, const uint32_t*) { return false; }
void TTextureData::BlitTo(int, int, const TRect*, TTexture*) {}

bool TTextureData::Lock(uint32_t** pixels, int* pitch) {
  if (pixels) *pixels = nullptr;
  if (pitch) *pitch = 0;
  return false;
}

bool TTextureData::Restore() {
  if (fileName.length() > 0) {
    if (Load(fileName, alphaName)) return true;
    if (alphaName.length() > 0) {
      DebugLog("TDxTextureData::Restore: Failed to restore from file %s and %s.", fileName.c_str(), alphaName.c_str());
    } else {
      DebugLog("TDxTextureData::Restore: Failed to restore from file %s.", fileName.c_str());
    }
    // A picture that is gone is not the display's fault.
    if (!FileExistsAnyImage(fileName)) return false;
    if (alphaName.length() > 0 && !FileExistsAnyImage(alphaName)) return false;
    return ReportDisplayBroken();
  }
  if (CreateSurface(width, height, true)) return true;
  DebugLog("TDxTextureData::Restore: Failed to restore the %ux%u render target.", width, height);
  return ReportDisplayBroken();
}

bool TTextureData::Load(const str& name, const str& alphaPicture, const TPictureInspector& inspect) {
  // 1. Options after the last '?'.
  str file = name;
  str options;
  const int question = name.FindChar('?', str::kBackward);
  if (question >= 0) {
    options = name.Substr(question);
    file = name.Substr(0, question);
    if (options.Find("slow") >= 0) flags |= kTextureSimple | kTextureLarge;
    if (options.Find("simple") >= 0) flags |= kTextureSimple;
    if (options.Find("alpha") >= 0) flags = static_cast<uint8_t>((flags & ~kTextureAlphaFromFile) | kTextureAlpha);
    if (options.Find("mipmap") >= 0) flags |= kTextureMipmap;
  }

  // 2. A name without extension: ".png", then ".jpg".
  if (!FileExists(file)) {
    if (NamesPicture(file)) return false;
    return Load(file + ".png" + options, alphaPicture, inspect) || Load(file + ".jpg" + options, alphaPicture, inspect);
  }
  // 3. An alpha picture without extension: ".jpg", then ".png".
  if (alphaPicture.length() > 0 && !FileExists(alphaPicture)) {
    if (NamesPicture(alphaPicture)) return false;
    return Load(file, alphaPicture + ".jpg", inspect) || Load(file, alphaPicture + ".png", inspect);
  }

  // 4. The picture.
  str alphaUsed = alphaPicture;
  DecodedPicture picture;
  if (file.Find(".png") >= 0) {
    bool hasAlpha = false;
    if (!Decode(file, &picture, &hasAlpha)) return false;
    if (flags & kTextureAlphaFromFile)
      flags = static_cast<uint8_t>(hasAlpha ? flags | kTextureAlpha : flags & ~kTextureAlpha);
  } else if (file.Find(".jpg") >= 0) {
    const str base = file.Substr(0, file.Find(".jpg", str::kBackward));
    const str mask = base + ".mask.png";
    if (GetSettingBool("automergemask") && FileExists(mask)) {
      // A mask gives alpha when the file decides; alpha asked for explicitly stays on.
      if (flags & kTextureAlphaFromFile) flags |= kTextureAlpha;
      alphaUsed = mask;
    }
    if (!Decode(file, &picture, nullptr)) return false;
  } else {
    return false;
  }

  // 5. The alpha picture's red channel becomes the alpha of the whole buffer.
  if (alphaUsed.length() > 0 && NamesPicture(alphaUsed)) {
    DecodedPicture alpha;
    if (!Decode(alphaUsed, &alpha, nullptr)) return false;
    if (alpha.side == picture.side) {
      const size_t count = static_cast<size_t>(picture.side) * picture.side;
      for (size_t i = 0; i < count; ++i)
        picture.pixels[i] = (picture.pixels[i] & 0x00FFFFFFu) | ((alpha.pixels[i] << 8) & 0xFF000000u);
    }
  }

  // 6. The surface's size.
  const uint32_t side = picture.side;
  const uint32_t rows =
      !(flags & kTextureSimple) && SquareTexturesOnly() ? side : NextPowerOfTwo(picture.height);
  if ((side > kTextureMaxSide || rows > kTextureMaxSide) && !(flags & kTextureLarge)) {
    DebugLog("Texture %s is %ux%u pixels; larger than %u needs the option \"slow\"", file.c_str(), picture.width,
             picture.height, kTextureMaxSide);
    return false;
  }

  // 7-9. The surface, filled from the top-left of the buffer.
  fileName = name;
  alphaName = alphaUsed;
  const bool created = CreateSurface(side, rows, false);
  offsetX = static_cast<int32_t>((side - picture.width) / 2);
  offsetY = static_cast<int32_t>((rows - picture.height) / 2);
  width = picture.width;
  height = picture.height;
  if (inspect) inspect(picture.pixels, side, picture.width, picture.height);
  if (created) Upload(side, rows, picture.pixels);
  return true;
}
