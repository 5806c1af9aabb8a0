#include "core/ui/text_font_cache.h"

#include <map>
#include <memory>

#include "core/render/vector_font.h"
#include "core/base/log.h"
#include "core/io/file.h"
#include "core/ui/default_font_image.h"

namespace {

std::map<str, std::unique_ptr<TVecFont>>& Cache() {
  static std::map<str, std::unique_ptr<TVecFont>> cache;
  return cache;
}

// The whole file, or nothing when it cannot be opened.
bool ReadWholeFile(const str& name, std::vector<uint8_t>& bytes) {
  TFile file;
  if (!file.Open(name, 0)) return false;
  const int32_t length = file.Length();
  bytes.assign(static_cast<size_t>(length > 0 ? length : 0), 0);
  bytes.resize(bytes.empty() ? 0 : file.Read(bytes.data(), bytes.size()));
  file.Close();
  return true;
}

std::unique_ptr<TVecFont> BuildFont(const str& name) {
  std::vector<uint8_t> image;
  if (name != "__DEFAULT" && !ReadWholeFile(name, image) && !ReadWholeFile("fonts/default.mvec", image))
    image = BuiltInFontImage();
  if (name == "__DEFAULT") image = BuiltInFontImage();
  auto font = std::make_unique<TVecFont>(std::move(image));
  // A broken image gives an empty font, which can draw nothing: treat it as none.
  if (font->GetGlyphCount() == 0) return nullptr;
  return font;
}

}  // namespace

std::vector<uint8_t> BuiltInFontImage() {
  return std::vector<uint8_t>(kDefaultFontImage, kDefaultFontImage + kDefaultFontImageSize);
}

TVecFont* GetFont(const str& name) {
  auto& cache = Cache();
  auto found = cache.find(name);
  if (found != cache.end()) return found->second.get();
  std::unique_ptr<TVecFont> font = BuildFont(name);
  if (!font) DebugLog("Font not found: %s", name.c_str());
  TVecFont* result = font.get();
  cache[name] = std::move(font);
  return result;
}

void ClearFontCache() { Cache().clear(); }

size_t FontCacheSize() { return Cache().size(); }
