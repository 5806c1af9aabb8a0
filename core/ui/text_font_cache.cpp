#include "core/ui/text_font_cache.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <string>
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

// Far above any font the game ships; a larger file is not read into memory.
constexpr int32_t kLargestFontFile = 8 * 1024 * 1024;

// Whether the name is one of the game's fonts: "fonts/<name>.mvec" in the game's data,
// optionally written "::fonts/..." or "assets/fonts/...", the name made of lower-case
// letters, digits, '_' and '-'. Markup names fonts too, so anything else (a path of the
// player's disk, a device, a parent folder) is never opened.
bool IsGameFontName(const str& name) {
  std::string text = name.c_str();
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* prefix : {"::", "assets/", "assets\\"}) {
    if (text.rfind(prefix, 0) == 0) {
      text.erase(0, std::strlen(prefix));
      break;
    }
  }
  const std::string folder = "fonts/", extension = ".mvec";
  if (text.size() <= folder.size() + extension.size() || text.rfind(folder, 0) != 0 ||
      text.compare(text.size() - extension.size(), extension.size(), extension) != 0)
    return false;
  const std::string stem = text.substr(folder.size(), text.size() - folder.size() - extension.size());
  return std::all_of(stem.begin(), stem.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

// The whole file, or nothing when it cannot be opened or is far too large for a font.
bool ReadWholeFile(const str& name, std::vector<uint8_t>& bytes) {
  TFile file;
  if (!file.Open(name, 0)) return false;
  const int32_t length = file.Length();
  if (length > kLargestFontFile) {
    DebugLog("ERROR: Font file %s holds %d bytes, more than any font; the default font is used", name.c_str(),
             static_cast<int>(length));
    file.Close();
    return false;
  }
  bytes.assign(static_cast<size_t>(length > 0 ? length : 0), 0);
  bytes.resize(bytes.empty() ? 0 : file.Read(bytes.data(), bytes.size()));
  file.Close();
  return true;
}

std::unique_ptr<TVecFont> BuildFont(const str& name) {
  std::vector<uint8_t> image;
  const bool builtIn = name == "__DEFAULT";
  const bool gameFont = !builtIn && IsGameFontName(name);
  if (!builtIn && !gameFont)
    DebugLog("ERROR: Font '%s' is not one of the game's fonts (fonts/<name>.mvec); the default font is used",
             name.c_str());
  if (builtIn || ((!gameFont || !ReadWholeFile(name, image)) && !ReadWholeFile("fonts/default.mvec", image)))
    image = BuiltInFontImage();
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
