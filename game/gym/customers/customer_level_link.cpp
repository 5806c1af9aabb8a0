// What a customer asks of its level: tuning values, scores, floating texts, sounds and
// statistics. Every call tolerates a customer that belongs to no level yet.
#include "game/gym/customers/brellum_customer.h"

#include "core/sound/sound.h"

void TBrellumCustomer::CreateBubble() {}
void TBrellumCustomer::PlaceBubble(int left, int top) { (void)left; (void)top; }
int TBrellumCustomer::TuningInt(const char* key) const { (void)key; return 0; }
int TBrellumCustomer::AddScore(int points, int type, str& caption) { (void)points; (void)type; (void)caption; return 0; }
int TBrellumCustomer::AddScoreKey(const char* key, int type, str& caption) { return AddScore(TuningInt(key), type, caption); }
void TBrellumCustomer::ShowText(const str& text, int x, int y) { (void)text; (void)x; (void)y; }
void TBrellumCustomer::PlaySound(int sound) {
  const auto& handle = sounds_[static_cast<size_t>(sound)];
  if (handle) handle->Play(false);
}
void TBrellumCustomer::CountStatistic(const char* key) { (void)key; }
