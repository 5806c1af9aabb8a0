// Lays out arbitrary bytes as marked-up text in the built-in font: the first two bytes
// choose the box width and the alignment flags, the rest is the text. Then asks for
// links, bounds and the scroll limit over the lines it made. Markup may name a font file
// ("::fonts/<name>.mvec" looks at the disk), so the program has a system layer, as the game does.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/ui/text_block.h"
#include "platform/headless/headless_os.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool installed = [] {
    platform::Service<platform::Os>::Install(new platform::HeadlessOs());
    return true;
  }();
  (void)installed;
  if (size < 2) return 0;
  const int width = data[0];
  const int flags = data[1] & 15;
  const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
  std::unique_ptr<TTextBlock> block(
      TTextBlock::Create(str(text.c_str()), width, 64, flags, "__DEFAULT", 12, TColor(1, 1, 1, 1)));
  for (int y = -8; y < 80; y += 7) block->SetHoverPoint(TVec2(static_cast<float>(y * 3), static_cast<float>(y)), 1);
  TRect bounds;
  block->GetBounds(bounds, 1.5f);
  block->GetScrollLimit(1.0f, 2);
  block->SetFirstVisibleLine(1.5f);
  block->LinkAt(TVec2(10, 10), 0);
  return 0;
}
