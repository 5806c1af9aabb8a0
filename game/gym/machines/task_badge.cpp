#include "game/gym/machines/task_badge.h"

#include "core/app/color.h"
#include "core/base/str.h"
#include "core/ui/text_block.h"
#include "game/gym/model/heroine_task_queue.h"
#include "game/gym/model/level_model.h"
#include "game/sprite/game_text_sprite.h"
#include "game/sprite/moving_particle.h"
#include "game/sprite/state_anim.h"

namespace {
// The white number stands beside the tick on the light wood floor as well as on darker
// ground: a dark rim around each character keeps it readable on all of them, as the
// machines' colour-match counts do.
constexpr float kOutlineSize = 2.0f;
const TColor kOutlineColor{0.1f, 0.08f, 0.12f, 1.0f};
}  // namespace

int HeroineTaskCount(TLevelModel* game) {
  if (!game) return 0;
  const THeroineTaskQueue* tasks = game->GetTaskQueue();
  return tasks ? tasks->GetTaskCount() : 0;
}

std::shared_ptr<TMovingParticle> AttachBadgeNumber(TBrellumStateAnim& badge, int number) {
  badge.RemoveAllChildren();
  const int x = badge.GetWidth() + 20;
  auto text = TMovingParticle::Create(badge.GetLayer() + 2);
  badge.AddChild(text);
  text->SetVisible(true);
  text->SetPositionInt(x, 0);
  text->SetFloatingText(str::Format("%d", number), x, 0, 0.08f, 20, 200, TColor{1, 1, 1, 1}, 1);
  if (KRTTextSprite* drawn = text->GetText(); drawn && drawn->GetBlock())
    drawn->GetBlock()->SetOutline(kOutlineSize, kOutlineColor);
  return text;
}

void TTaskBadgeNumber::Show(TBrellumStateAnim& badge, TLevelModel* game) {
  badge.SetVisible(true);
  badge.Play(0, 1);
  number = HeroineTaskCount(game);
  text = AttachBadgeNumber(badge, number);
}

bool TTaskBadgeNumber::CountDown(TBrellumStateAnim& badge) {
  if (number < 1) return false;
  --number;
  text = AttachBadgeNumber(badge, number);
  return true;
}
