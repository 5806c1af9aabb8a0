#include "core/ui/text_font_cache.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "core/base/log.h"
#include "core/io/file.h"
#include "core/io/file_names.h"
#include "core/render/vector_font.h"
#include "core/ui/default_font_image.h"

namespace {

// Far above any font the game ships; a larger file is not read into memory.
constexpr int32_t kLargestFontFile = 8 * 1024 * 1024;

struct FontCache {
  // Every font built, each once: the built-in image's and one per font file read.
  std::vector<std::unique_ptr<TVecFont>> fonts;
  TVecFont* builtIn = nullptr;
  bool builtInMade = false;
  // The font each file gave, by the file the name resolved to, so that every spelling of one
  // file shares its font; null for a file that holds no usable font.
  std::map<str, TVecFont*> byFile;
  // The font each name came to; many names share one font.
  std::map<str, TVecFont*> byName;
  bool toldNamesFull = false;
};

FontCache& Cache() {
  static FontCache cache;
  return cache;
}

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

// Keeps the font built from the image; null when the image holds none (an empty font can
// draw nothing, so it counts as none).
TVecFont* Keep(std::vector<uint8_t> image) {
  auto font = std::make_unique<TVecFont>(std::move(image));
  if (font->GetGlyphCount() == 0) return nullptr;
  Cache().fonts.push_back(std::move(font));
  return Cache().fonts.back().get();
}

TVecFont* BuiltInFont() {
  FontCache& cache = Cache();
  if (!cache.builtInMade) {
    cache.builtIn = Keep(BuiltInFontImage());
    cache.builtInMade = true;
  }
  return cache.builtIn;
}

// The font in the file of that name, read once however the name is spelt; `instead()` for a
// file too large to be a font. False when the file cannot be opened.
bool FontOfFile(const str& name, TVecFont* (*instead)(), TVecFont** font) {
  FontCache& cache = Cache();
  const str target = ResolveFileName(name, true);
  if (target.length() == 0) return false;
  auto known = cache.byFile.find(target);
  if (known != cache.byFile.end()) {
    *font = known->second;
    return true;
  }
  TFile file;
  if (!file.Open(name, kFileReadBinary)) return false;
  const int32_t length = file.Length();
  if (length > kLargestFontFile) {
    DebugLog("ERROR: Font file %s holds %d bytes, more than any font; the default font is used", name.c_str(),
             static_cast<int>(length));
    *font = instead();
  } else {
    std::vector<uint8_t> image(static_cast<size_t>(length > 0 ? length : 0));
    image.resize(image.empty() ? 0 : file.Read(image.data(), image.size()));
    *font = Keep(std::move(image));
  }
  file.Close();
  cache.byFile[target] = *font;
  return true;
}

// What a name that is not one of the game's fonts, or whose file is missing, draws with:
// "fonts/default.mvec", else the built-in image. Every such name shares this one font.
TVecFont* FallbackFont() {
  TVecFont* font = nullptr;
  return FontOfFile(str("fonts/default.mvec"), BuiltInFont, &font) ? font : BuiltInFont();
}

TVecFont* FontForName(const str& name, bool logRefusal) {
  if (name == "__DEFAULT") return BuiltInFont();
  if (!IsGameFontName(name)) {
    if (logRefusal)
      DebugLog("ERROR: Font '%s' is not one of the game's fonts (fonts/<name>.mvec); the default font is used",
               name.c_str());
    return FallbackFont();
  }
  TVecFont* font = nullptr;
  return FontOfFile(name, FallbackFont, &font) ? font : FallbackFont();
}

}  // namespace

std::vector<uint8_t> BuiltInFontImage() {
  return std::vector<uint8_t>(kDefaultFontImage, kDefaultFontImage + kDefaultFontImageSize);
}

TVecFont* GetFont(const str& name) {
  FontCache& cache = Cache();
  auto found = cache.byName.find(name);
  if (found != cache.byName.end()) return found->second;
  const bool remember = cache.byName.size() < kMaxRememberedFontNames;
  TVecFont* font = FontForName(name, remember);
  if (remember) {
    if (!font) DebugLog("Font not found: %s", name.c_str());
    cache.byName[name] = font;
  } else if (!cache.toldNamesFull) {
    DebugLog("ERROR: Text has asked for more than %zu font names; the names after them are not remembered or logged",
             kMaxRememberedFontNames);
    cache.toldNamesFull = true;
  }
  return font;
}

void ClearFontCache() { Cache() = FontCache(); }

size_t FontCacheSize() { return Cache().byName.size(); }

size_t FontsBuilt() { return Cache().fonts.size(); }
