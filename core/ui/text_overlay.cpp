#include "core/ui/text_overlay.h"

#include <memory>

#include "core/render/renderer.h"
#include "core/ui/text_block.h"

namespace {

class TTextBlockOverlay : public TOverlayText {
 public:
  TTextBlockOverlay() : block_(TTextBlock::Create("", 512, 512, 0, nullptr, 16, TColor(1, 0, 0, 1))) {}
  void SetText(const str& markup) override { block_->SetText(markup); }
  void Draw() override { DrawTextBlock(block_.get(), TRect(0, 0, 512, 512), 1.0f, 0, 1.0f, nullptr); }

 private:
  std::unique_ptr<TTextBlock> block_;
};

}  // namespace

void RegisterTextOverlay() {
  TRenderer::SetOverlayTextFactory([] { return std::make_unique<TTextBlockOverlay>(); });
}
