#include "game/gym/effects/text_special_effect.h"

#include "core/ui/text_block.h"

TTextSpecialEffect::TTextSpecialEffect() = default;
TTextSpecialEffect::~TTextSpecialEffect() = default;
bool TTextSpecialEffect::Update(float dt) { return TSpecialEffect::Update(dt); }
void TTextSpecialEffect::Draw(float scale, const TVec2* position) { TSpecialEffect::Draw(scale, position); }
str TTextSpecialEffect::BuildMarkup() const { return text_; }
void TTextSpecialEffect::BuildBlock(const str& font) { (void)font; }
