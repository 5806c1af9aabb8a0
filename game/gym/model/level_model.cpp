#include "game/gym/model/level_model.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "core/render/draw_spec.h"
#include "core/ui/text_block.h"
#include "game/gym/model/level_support.h"
#include "game/sprite/brellum_sprite.h"
#include "game/sprite/game_text_sprite.h"
#include "game/sprite/moving_particle.h"
#include "game/sprite/state_anim.h"

TLevelModel::TLevelModel(TLevelWindow& window, TLevelObjects& objects) : window_(window), levelObjects_(objects) {}

TLevelModel::~TLevelModel() = default;

TGamePoint TLevelModel::WithinView(TGamePoint point) const {
  if (GetViewWidth() > 0) point.x = std::clamp(point.x, 0, GetViewWidth() - 1);
  if (GetViewHeight() > 0) point.y = std::clamp(point.y, 0, GetViewHeight() - 1);
  return point;
}

int TLevelModel::GetCustomerTally(int index) const {
  return index == 0 || index == 1 ? customerTally_[index] : 0;
}

void TLevelModel::AddToRoot(std::shared_ptr<TSprite> sprite) {
  if (sprite) root_->AddChild(sprite);
}

void TLevelModel::RemoveFromRoot(std::shared_ptr<TSprite> sprite) {
  if (sprite) root_->RemoveChild(sprite);
}

void TLevelModel::AddFloatingText(std::shared_ptr<TMovingParticle> text) {
  if (text) floatingTexts_.push_back(std::move(text));
}

namespace {

// The floating texts' outline (their markup's "size"), drawn around the lines.
constexpr int kTextOutlineWidth = 2;
// How near a floating text comes to the screen's sides.
constexpr int kSideMargin = 4;
// Apart by more than their outlines, which reach past the lines' bounds.
constexpr int kTextGap = 2 * kTextOutlineWidth;
// Side by side, two texts keep about a space between their outlines: touching, "+15 Colour
// match!" and "+20 Fresh!" read as one line.
constexpr int kTextSideGap = kTextGap + 8;

// A mark as large as the gap a text keeps off it.
TRect WithTextGap(const TRect& a) {
  return TRect(a.left - kTextSideGap, a.top - kTextGap, a.right + kTextSideGap, a.bottom + kTextGap);
}

// A mark as large as a text's outline reaches over it: a text whose lines only touch a
// customer's hearts still covers their edge with its outline.
TRect WithOutline(const TRect& a) {
  return TRect(a.left - kTextOutlineWidth, a.top - kTextOutlineWidth, a.right + kTextOutlineWidth,
               a.bottom + kTextOutlineWidth);
}

// Where a floating text's lines are drawn on the screen: the level draws its floating texts
// over the screen's origin.
TRect DrawnLines(const TMovingParticle& text) {
  const TDrawSpec overlay(TVec2{0, 0}, 1.0f, 1.0f, 0);
  return text.GetText()->GetDrawnLinesBounds(TDrawSpec::Combine(text.GetSpec(), overlay));
}

TRect Moved(TRect r, TLevelModel::TTextMove move) {
  r.left += move.right;
  r.right += move.right;
  r.top += move.down;
  r.bottom += move.down;
  return r;
}

// A floating text on its way, or waiting to show: where its lines stand, how fast they rise,
// and when from now it shows and goes.
struct TRisingLines {
  TRect lines;
  float risePerMs = 0;
  int32_t showsInMs = 0;
  int32_t goneInMs = 0;

  TRect At(int32_t ms) const {
    const int32_t rising = std::clamp(ms, showsInMs, std::max(goneInMs, showsInMs)) - showsInMs;
    return Moved(lines, {0, -static_cast<int>(risePerMs * static_cast<float>(rising))});
  }
};

// The rise of one in its update, for a text shown `lifeMs`: every text rises as far in its time.
float StepRiseFor(int32_t lifeMs, int rise) {
  return static_cast<float>(rise * TLevelModel::kUpdatePeriodMs) /
         static_cast<float>(std::max(lifeMs, TLevelModel::kUpdatePeriodMs));
}

// Whether two texts rising straight up stay apart, outlines and all, for as long as both
// show. Side by side they do; one above the other they do when they are apart as the later
// of them shows and as the first of them goes, the same one above: between those moments
// both rise evenly, so the gap changes evenly.
bool StayApart(const TRisingLines& a, const TRisingLines& b) {
  if (a.lines.right + kTextSideGap <= b.lines.left || b.lines.right + kTextSideGap <= a.lines.left) return true;
  const int32_t from = std::max(a.showsInMs, b.showsInMs), to = std::min(a.goneInMs, b.goneInMs);
  if (from >= to) return true;
  const auto above = [](const TRect& upper, const TRect& lower) { return upper.bottom + kTextGap <= lower.top; };
  const TRect aFirst = a.At(from), bFirst = b.At(from), aLast = a.At(to), bLast = b.At(to);
  return (above(aFirst, bFirst) && above(aLast, bLast)) || (above(bFirst, aFirst) && above(bLast, aLast));
}

// What a reader meets in a markup text (its tags are not read): how many characters, on how
// many lines, and whether it opens with an amount ("+15", "-25").
struct TReadText {
  int characters = 0;
  int lines = 1;
  bool amount = false;
};

TReadText ReadText(const str& text) {
  TReadText read;
  const char* c = text.c_str();
  char first = 0, second = 0;
  for (int i = 0, n = text.length(); i < n; ++i) {
    if (c[i] == '<') {
      const char* end = static_cast<const char*>(std::memchr(c + i, '>', static_cast<size_t>(n - i)));
      if (end) {
        if (end - (c + i) == 3 && std::strncmp(c + i, "<br>", 4) == 0) ++read.lines;
        i = static_cast<int>(end - c);
        continue;
      }
    }
    // A character's continuation bytes are not characters of their own.
    if ((static_cast<unsigned char>(c[i]) & 0xC0) == 0x80) continue;
    if (read.characters == 0) first = c[i];
    if (read.characters == 1) second = c[i];
    ++read.characters;
  }
  read.amount = (first == '+' || first == '-') && second >= '0' && second <= '9';
  return read;
}

// What a place for a floating word costs: how far it stands from its point, and what its rise
// covers there. Of the places a word may take, the cheapest wins.
struct TWordPrices {
  // Each pixel moved from the point. Up least: a word rises from its point anyway, and one
  // above a head still reads as that one's. Down and to a side more: it then starts below or
  // beside what said it.
  static constexpr float kUp = 1.0f;
  static constexpr float kDown = 1.3f;
  static constexpr float kSide = 1.5f;
  // A word over its point (a refused click said over what was clicked) answers what is under
  // it: each step costs it twice as much. The hearts of the one it answers cost it as much as a
  // speaker's own, which the player watches: above them, or rising from her feet to below them,
  // it still reads as said of her.
  static constexpr float kOverItsPoint = 2.0f;
  // Up to this far it still reads as said there; past it each pixel costs more than the last
  // (kFarGrowth times the square of the pixels past it), so that a word rather covers a mark
  // than travels to the edge of its reach.
  static constexpr float kEasyReach = 60.0f;
  static constexpr float kFarGrowth = 1.0f / 20.0f;
  // Over a customer it was not said by, her picture or her hearts: it reads as hers, so it is
  // worth going far to avoid.
  static constexpr float kOtherCustomer = 2000.0f;
  // Over the hearts of the one who spoke: it still reads as hers, but the player watches her
  // hearts as she scores, so they are worth most of a trip to the edge of its reach.
  static constexpr float kOwnHearts = 1500.0f;
  // Over a mark of a machine or a shower (a count, a tick, dirt, a breakdown): the word is
  // drawn on top with its outline and the mark shows again as it rises, so most of its reach
  // is worth it, the edge is not. Each further mark costs little: among crowded marks a word
  // hides about as much wherever it stands, and a long way off it no longer reads as said
  // there.
  static constexpr float kMark = 500.0f;
  static constexpr float kAnotherMark = 10.0f;
  // Over a machine's own word ("Needs cardio"): both are drawn with their outlines and read as
  // one garbled line while they cross, a little longer than a mark hides, so a little dearer.
  static constexpr float kMachineWord = 600.0f;
  // Beside the lesson's hint box rather than above or below it, far from its point: only
  // where nothing else is possible.
  static constexpr float kBesideHint = 100000.0f;
  // Starting over the face of the one who spoke: it hides who says it. Less than her hearts,
  // which the player reads as she scores: a short step up or aside is worth it, a long one not.
  static constexpr float kOwnFace = 400.0f;
  // Starting over Kesh's face, a word not hers ("+5 Towel back" as she puts it back) hides who
  // stands there and reads as said by her: as dear as a speaker's own face.
  static constexpr float kKeshsFace = 400.0f;
  // Starting nearer another customer's face than its speaker's: beside her head in a crowded
  // row, level with the feet of the one in the row behind, it reads as his. Worth a long step
  // down beside her face; a little less than her own hearts, which a word rising over them
  // hides as she scores.
  static constexpr float kNearerAnothersFace = 1400.0f;
  // Starting over the rest of her, her own word rises over her face all the same: worth a step
  // aside beside her head, not a trip past her neighbour (a "Bye!" stays over the one leaving).
  static constexpr float kOwnFigure = 150.0f;
  // A word over its point rising across another customer's face or hearts reads as hers and
  // hides who she is: any place within its reach that keeps off them is worth more.
  static constexpr float kOthersFaceOverItsPoint = 20000.0f;
  // Starting under the player's pointer, which stays where she clicked or let go as the word
  // it brings shows there: the hand hides its amount. Worth a step up or aside, less than a
  // mark of the gym, which the word only covers for a moment as it rises.
  static constexpr float kUnderPointer = 300.0f;
  // Each millisecond a word waits for its place, hidden: a tenth of a second costs as much as
  // ten pixels up. Said a moment later at its owner, it still reads as hers; a long way off at
  // once, it does not.
  static constexpr float kWaitPerMs = 0.1f;
  // Wrapped narrower, on more lines, than it was written: it reads a little less easily, worth
  // a short step, and each line more a little less so.
  static constexpr float kNarrowed = 40.0f;
  static constexpr float kAnotherLine = 20.0f;
};

}  // namespace

int32_t TLevelModel::FloatingTextMs(const str& text) {
  // Up to a short amount with its word ("+15 Colour match!") an amount is taken in at a
  // glance; each character past that wants a tenth of a second more.
  constexpr int kGlanceCharacters = 17;
  constexpr int32_t kMsPerCharacter = 100;
  // A word said ("Hands full!", "Nobody asked yet!") is read after the player has noticed it,
  // often only once Kesh has walked to where she says it: it stays whole for that moment and
  // the time to read each character, and a line more for a second line.
  constexpr int32_t kNoticeMs = 1200;
  constexpr int32_t kReadMsPerCharacter = 50;
  constexpr int32_t kMsPerExtraLine = 400;
  const TReadText read = ReadText(text);
  int32_t ms = kFloatingTextMs + std::max(read.characters - kGlanceCharacters, 0) * kMsPerCharacter;
  if (!read.amount)
    ms = std::max(ms, kNoticeMs + read.characters * kReadMsPerCharacter + (read.lines - 1) * kMsPerExtraLine);
  return std::min(ms, kLongestFloatingTextMs);
}

void TLevelModel::ShowFloatingText(str text, int x, int y, TWordPlace place, std::vector<TRect> alsoClearOf,
                                   const TSprite* speaker) {
  auto particle = TMovingParticle::Create(kObjectLayer);
  const bool overHead = place == TWordPlace::kNearItsPoint && SpeakersHead(speaker, {x, y}).has_value();
  const int rise = overHead ? kCustomerWordRise : KeshSpeaks(speaker, place) ? kKeshWordRise : kFloatingTextRise;
  const TWordStart start = PlaceFloatingText(*particle, text, x, y, rise, place, alsoClearOf, speaker, nullptr, true);
  particle->SetVisible(start.waitMs == 0);
  std::erase_if(saidWords_, [](const TSaidWord& word) { return word.particle.expired(); });
  saidWords_.push_back({particle, text, {x, y}, start.at, rise, overHead, place, std::move(alsoClearOf),
                        speaker ? speaker->weak_from_this() : std::weak_ptr<const TSprite>(), kSettlingUpdates,
                        start.waitMs});
  floatingTexts_.push_back(std::move(particle));
}

bool TLevelModel::KeshSpeaks(const TSprite* speaker, TWordPlace place) const {
  return place == TWordPlace::kNearItsPoint && speaker &&
         std::find(heroineSprites_.begin(), heroineSprites_.end(), speaker) != heroineSprites_.end();
}

TLevelModel::TSaidWord* TLevelModel::SaidWordOf(const TMovingParticle* particle) {
  for (TSaidWord& word : saidWords_)
    if (particle && word.particle.lock().get() == particle) return &word;
  return nullptr;
}

const TLevelModel::TSaidWord* TLevelModel::SaidWordOf(const TMovingParticle* particle) const {
  return const_cast<TLevelModel*>(this)->SaidWordOf(particle);
}

bool TLevelModel::AddLineToFloatingText(const std::shared_ptr<TMovingParticle>& word, const str& line) {
  TSaidWord* said = SaidWordOf(word.get());
  // Once it rises, a new line would make it jump.
  if (!said || !word->GetText() || word->GetBounceLeftMs() < FloatingTextMs(said->text)) return false;
  said->text += str("<br>") + line;
  const bool waiting = said->waitMs > 0;
  const TWordStart start =
      PlaceFloatingText(*word, said->text, said->said.x, said->said.y, said->rise, said->place, said->alsoClearOf,
                        said->speaker.lock().get(), word.get(), waiting);
  said->placed = start.at;
  if (waiting) said->waitMs = std::max(start.waitMs, kUpdatePeriodMs);
  return true;
}

TLevelModel::TWordStart TLevelModel::PlaceFloatingText(TMovingParticle& particle, const str& text, int x, int y,
                                                       int rise, TWordPlace place, const std::vector<TRect>& alsoClearOf,
                                                       const TSprite* speaker, const TMovingParticle* self,
                                                       bool mayWait) {
  // A text rises `rise` pixels in its whole time (a longer one more slowly), centred
  // on its point: one started near the top (a customer walking out of the queue) starts lower,
  // so that all of it stays on the screen until it goes.
  constexpr int kHalfHeight = (kFloatingTextSize + 5) * 3 / 2;  // three lines at most
  const int32_t lifeMs = FloatingTextMs(text);
  const auto start = [&](int atX, int atY, int boxWidth) {
    particle.RemoveAllChildren();
    particle.SetFloatingText(text, atX, atY - 400, StepRiseFor(lifeMs, rise), kFloatingTextSize, boxWidth,
                             TColor{1, 1, 1, 1}, 1);
    particle.StartBounce(atX, atY, lifeMs);
  };
  // A customer speaking where she stands says it over her own head, just above her hearts and
  // bars: said beside her, it stood over her neighbour or Kesh and read as theirs.
  const std::optional<TRect> head = place == TWordPlace::kNearItsPoint ? SpeakersHead(speaker, {x, y}) : std::nullopt;
  struct TPlaced {
    TGamePoint at;
    int boxWidth = 0;
    TTextPlan plan;
  };
  const auto placeIn = [&](int boxWidth) {
    TPlaced placed{{x, y}, boxWidth, {}};
    TGamePoint& at = placed.at;
    if (head) {
      start(at.x, at.y, boxWidth);
      const TRect lines = DrawnLines(particle);
      at.x = (head->left + head->right) / 2;
      if (lines.bottom > lines.top) at.y += head->top - kTextGap - lines.bottom;
    }
    at.y = std::max(at.y, rise + kHalfHeight + 4);
    start(at.x, at.y, boxWidth);
    // Likewise one started near a side (a word over the juice bar's counter, at the right edge)
    // is moved in, rising straight up as the others do, so that none of it is cut off. The text
    // is drawn centred on its point.
    if (const TRect lines = particle.GetText() ? particle.GetText()->GetLinesBounds() : TRect();
        lines.right > lines.left) {
      const int left = at.x - (lines.right - lines.left) / 2;
      const int right = left + (lines.right - lines.left);
      int shift = 0;
      if (GetViewWidth() > 0 && right > GetViewWidth() - kSideMargin) shift = GetViewWidth() - kSideMargin - right;
      if (left + shift < kSideMargin) shift = kSideMargin - left;
      if (shift != 0) {
        at.x += shift;
        start(at.x, at.y, boxWidth);
      }
    }
    placed.plan = ClearMove(DrawnLines(particle), lifeMs, rise, place, alsoClearOf, speaker, self, mayWait);
    at.x += placed.plan.move.right;
    at.y += placed.plan.move.down;
    return placed;
  };
  const auto linesShown = [&] {
    const TTextBlock* block = particle.GetText() ? particle.GetText()->GetBlock() : nullptr;
    return block ? block->GetLineCount() : 1;
  };
  TPlaced best = placeIn(kFloatingTextBoxWidth);
  float bestPrice = best.plan.price;
  const int writtenLines = linesShown();
  // In a crowded row a long word over her head has no room between the row behind and her
  // hearts, and is wider than the gap beside her head: narrower, on more lines, it may stand
  // beside her head clear of both, where it still reads as hers.
  if (head && (best.plan.broken > 0 || best.plan.price > TWordPrices::kNarrowed)) {
    const TRect written = DrawnLines(particle);
    for (const int width : kNarrowTextWidths) {
      if (written.right - written.left <= width) continue;
      const TPlaced narrow = placeIn(width);
      // Past three lines a word breaks into scraps ("by" alone on a line) no one reads at a
      // glance: it rather stands where it was written.
      if (linesShown() > kMostNarrowedLines) continue;
      const float price = narrow.plan.price + TWordPrices::kNarrowed +
                          TWordPrices::kAnotherLine * static_cast<float>(linesShown() - writtenLines);
      if (narrow.plan.broken < best.plan.broken || (narrow.plan.broken == best.plan.broken && price < bestPrice)) {
        best = narrow;
        bestPrice = price;
      }
    }
  }
  // Started anew at its place, so that it rises straight up from there.
  start(best.at.x, best.at.y, best.boxWidth);
  return {best.at, best.plan.waitMs};
}

std::optional<TRect> TLevelModel::SpeakersHead(const TSprite* speaker, TGamePoint said) const {
  // Said farther off than this, a customer's word speaks of the place it is said at (the
  // shower she steps into): it stays there.
  constexpr int kSaidByHer = 100;
  if (!speaker) return std::nullopt;
  for (const TLevelObjects::TCustomerShown& customer : levelObjects_.CustomersShown()) {
    const TRect& body = customer.body;
    if (customer.who != speaker || body.right <= body.left) continue;
    if (std::max({body.left - said.x, said.x - body.right, body.top - said.y, said.y - body.bottom}) > kSaidByHer)
      return std::nullopt;
    TRect head(body.left, body.top, body.right, body.top);
    for (const TRect& mark : customer.marks) head.top = std::min(head.top, mark.top);
    return head;
  }
  return std::nullopt;
}

void TLevelModel::SettleNewTexts() {
  // What a word tells often shows a moment after it is said (the customer laid at her seat as
  // her points rise, a shower's count as she steps in): a word just said is placed again from
  // where it was said while what it would rise over changes, a jump too small to see.
  std::erase_if(saidWords_, [](const TSaidWord& word) { return word.particle.expired(); });
  for (TSaidWord& settling : saidWords_) {
    if (settling.waitMs > 0 || settling.settlingUpdates <= 0) continue;
    --settling.settlingUpdates;
    const std::shared_ptr<TMovingParticle> particle = settling.particle.lock();
    if (!particle->GetText()) continue;
    const std::shared_ptr<const TSprite> speaker = settling.speaker.lock();
    // Said by a customer in the hand as she was let go (her seat's points): now she stands
    // there, it goes over her head as hers.
    const bool nowOverHead = !settling.overHead && settling.place == TWordPlace::kNearItsPoint &&
                             SpeakersHead(speaker.get(), settling.said).has_value();
    if (nowOverHead) {
      settling.overHead = true;
      settling.rise = kCustomerWordRise;
    }
    TRect rise = DrawnLines(*particle);
    rise.top -= settling.rise;
    const std::vector<TRect> marks = MarksToKeepClearOf(settling.alsoClearOf);
    if (!nowOverHead &&
        std::none_of(marks.begin(), marks.end(), [&](const TRect& mark) { return rise.Overlaps(mark); }))
      continue;
    if (nowOverHead) {
      // Her other words said with it go there too: it may wait for its place, as when said.
      const TWordStart start = PlaceFloatingText(*particle, settling.text, settling.said.x, settling.said.y,
                                                 settling.rise, settling.place, settling.alsoClearOf, speaker.get(),
                                                 particle.get(), true);
      settling.placed = start.at;
      if (start.waitMs > 0) {
        settling.waitMs = start.waitMs;
        particle->SetVisible(false);
      }
      continue;
    }
    const auto probe = TMovingParticle::Create(kObjectLayer);
    const TGamePoint placed = PlaceFloatingText(*probe, settling.text, settling.said.x, settling.said.y, settling.rise,
                                                settling.place,
                                                settling.alsoClearOf, speaker.get(), particle.get(), false)
                                  .at;
    if (placed == settling.placed) continue;  // no better place: it rises on undisturbed
    PlaceFloatingText(*particle, settling.text, settling.said.x, settling.said.y, settling.rise, settling.place,
                      settling.alsoClearOf,
                      speaker.get(), particle.get(), false);
    settling.placed = placed;
  }
}

void TLevelModel::StartWaitingTexts(int32_t step) {
  // A word that waited for its place starts there once the word before it has risen off it,
  // placed again for what the gym shows now.
  for (TSaidWord& waiting : saidWords_) {
    if (waiting.waitMs <= 0) continue;
    waiting.waitMs -= step;
    if (waiting.waitMs > 0) continue;
    waiting.waitMs = 0;
    const std::shared_ptr<TMovingParticle> particle = waiting.particle.lock();
    if (!particle) continue;
    // Said over her head, it shows over her head: the player may have carried her off while it
    // waited, and at her old place it read as said by nobody there.
    if (waiting.overHead) FollowSpeaker(waiting);
    waiting.placed = PlaceFloatingText(*particle, waiting.text, waiting.said.x, waiting.said.y, waiting.rise,
                                       waiting.place,
                                       waiting.alsoClearOf, waiting.speaker.lock().get(), particle.get(), false)
                         .at;
    particle->SetVisible(true);
  }
}

void TLevelModel::FollowSpeaker(TSaidWord& word) const {
  const std::shared_ptr<const TSprite> speaker = word.speaker.lock();
  if (!speaker || SpeakersHead(speaker.get(), word.said)) return;
  for (const TLevelObjects::TCustomerShown& customer : levelObjects_.CustomersShown()) {
    const TRect& body = customer.body;
    if (customer.who == speaker.get() && body.right > body.left) word.said = {(body.left + body.right) / 2, body.top};
  }
}

void TLevelModel::KeepWordsOffNewHint() {
  // The next hint often shows a moment after the word that ends a step ("+10 Workout!" as the
  // customer is seated): a word rising where the box now stands would cover its text (or be
  // hidden under it while the gym runs), so it is said again from where it stands, clear of
  // the box. Once, as the box shows or moves.
  const std::optional<TRect> hint = levelObjects_.LessonHintArea();
  if (hint == shownHint_) return;
  shownHint_ = hint;
  if (!hint) return;
  for (const auto& text : floatingTexts_) {
    if (!text->IsVisible() || !text->GetText()) continue;
    TSaidWord* word = SaidWordOf(text.get());
    const int risesBy = word ? word->rise : kFloatingTextRise;
    TRect rise = DrawnLines(*text);
    rise.top -= risesBy;
    if (!rise.Overlaps(*hint)) continue;
    const TGamePoint at = text->GetPosition();
    const str said = text->GetText()->GetString();
    const std::shared_ptr<const TSprite> speaker = word ? word->speaker.lock() : nullptr;
    const TGamePoint placed =
        PlaceFloatingText(*text, said, at.x, at.y, risesBy, TWordPlace::kNearItsPoint, {}, speaker.get(), text.get(), false)
            .at;
    if (word) {
      word->settlingUpdates = 0;
      word->placed = placed;
    }
  }
}

std::vector<TRect> TLevelModel::MarksToKeepClearOf(const std::vector<TRect>& alsoClearOf) const {
  // The outline reaches past the lines: a mark counts as large as the gap it keeps. Beside a
  // text, a mark keeps the space two texts keep: touching, "Sparkling" and a shower's "x3"
  // read as one line.
  std::vector<TRect> areas = levelObjects_.InformationAreas();
  areas.insert(areas.end(), alsoClearOf.begin(), alsoClearOf.end());
  for (TRect& a : areas) a = WithTextGap(a);
  return areas;
}

namespace {

// Nearest first, straight up or down before the same distance to a side.
bool Nearer(const TLevelModel::TTextMove& a, const TLevelModel::TTextMove& b) {
  const int nearA = std::abs(a.right) + std::abs(a.down), nearB = std::abs(b.right) + std::abs(b.down);
  return nearA != nearB ? nearA < nearB : std::abs(a.right) < std::abs(b.right);
}

}  // namespace

// The steps a floating text may be moved by within its reach, or within the farthest move,
// nearest first: made once.
const std::vector<TLevelModel::TTextMove>& TLevelModel::SteppedMoves(bool far) {
  constexpr int kDropStep = 10, kSideStep = 20;
  const auto make = [](int up, int down, int side) {
    std::vector<TTextMove> all;
    for (int right = -side; right <= side; right += kSideStep)
      for (int drop = -up; drop <= down; drop += kDropStep) all.push_back({right, drop});
    std::stable_sort(all.begin(), all.end(), Nearer);
    return all;
  };
  static const std::vector<TTextMove> nearMoves = make(kReachUp, kReachDown, kReachSide);
  static const std::vector<TTextMove> farMoves = make(kFarthestMove, kFarthestMove, kFarthestMove);
  return far ? farMoves : nearMoves;
}

namespace {

// The moments a word may wait for its place are tried this far apart.
constexpr int32_t kWaitStepMs = 100;

float DistancePrice(TLevelModel::TTextMove move, TLevelModel::TWordPlace place) {
  const float over = place == TLevelModel::TWordPlace::kOverItsPoint ? TWordPrices::kOverItsPoint : 1.0f;
  const float moved = over * (TWordPrices::kUp * static_cast<float>(std::max(-move.down, 0)) +
                              TWordPrices::kDown * static_cast<float>(std::max(move.down, 0)) +
                              TWordPrices::kSide * static_cast<float>(std::abs(move.right)));
  const float far = std::max(moved - TWordPrices::kEasyReach, 0.0f);
  return moved + TWordPrices::kFarGrowth * far * far;
}

float MarksPrice(int covered) {
  return covered > 0 ? TWordPrices::kMark + TWordPrices::kAnotherMark * static_cast<float>(covered - 1) : 0.0f;
}

// A place a word may be moved to, with what its distance costs.
struct TCandidate {
  TLevelModel::TTextMove move;
  float price = 0;
};

}  // namespace

TLevelModel::TTextPlan TLevelModel::ClearMove(const TRect& lines, int32_t lifeMs, int rise, TWordPlace place,
                                              const std::vector<TRect>& alsoClearOf, const TSprite* speaker,
                                              const TMovingParticle* self, bool mayWait) const {
  // Hard limits first, kept at any cost: a text stays whole on the screen; two texts never
  // cover each other while both show (a later one said at an earlier one's spot waits there
  // until the first has risen off it, or starts below it, far enough that it does not catch it
  // up, a longer text rising more slowly); words said at one spot read in the order said; an
  // effect's word across the gym ("Expert goal!"), the HUD and the lesson's hint box stand
  // still and its whole rise keeps clear of them. Within those, each place the word may take,
  // now or a moment later, is priced (TWordPrices): how far it moves, how long it waits, and
  // what it covers on its rise, another customer dear, a mark of the gym less.
  constexpr int kGap = 4;
  const float risePerMs = StepRiseFor(lifeMs, rise) / static_cast<float>(kUpdatePeriodMs);
  std::vector<TRisingLines> texts;
  std::vector<size_t> earlier;
  bool beforeSelf = true;
  int32_t lastGoes = 0;
  for (const auto& other : floatingTexts_) {
    if (other.get() == self) beforeSelf = false;
    if (other.get() == self || !other->GetText()) continue;
    const TSaidWord* said = SaidWordOf(other.get());
    const int32_t waits = said ? std::max(said->waitMs, 0) : 0;
    texts.push_back({DrawnLines(*other), other->GetSpeed() / static_cast<float>(kUpdatePeriodMs), waits,
                     waits + other->GetBounceLeftMs()});
    lastGoes = std::max(lastGoes, texts.back().goneInMs);
    if (beforeSelf) earlier.push_back(texts.size() - 1);
  }
  const auto riseOf = [&](TTextMove move) {
    TRect risen = Moved(lines, move);
    risen.top -= rise;
    return risen;
  };
  const TRect saidRise = riseOf({0, 0});
  const std::vector<TRect> effectWords = levelObjects_.EffectWordAreas();
  const std::vector<TRect> machineWords = levelObjects_.MachineWordAreas();
  const std::vector<TRect> marks = MarksToKeepClearOf({});
  // What it may read as said by: its speaker, or where none is named, a customer under its
  // middle where it is said (never one of them for a word of Kesh's); the other customers'
  // pictures and hearts are theirs, and so is what this word in particular keeps clear of
  // (the stations beside the one it speaks of). The speaker's own face is the one thing of
  // hers it keeps off: over it, the word hides who says it. A word over its point keeps off
  // the others' faces and hearts above all (see kOthersFaceOverItsPoint).
  std::vector<TRect> ownHearts, ownFace, ownFigure, othersFaces;
  // The hearts of the customer a word over its point is said over (its point on her picture),
  // not of one in the row above whose picture its rise crosses.
  std::vector<TRect> answeredHearts;
  // A customer's word reads as said by the face it starts nearest: hers, or another's there.
  std::optional<TRect> ownFaceSeen;
  std::vector<TRect> othersFacesSeen;
  const auto faceOf = [](const TRect& body) {
    return TRect(body.left, body.top, body.right, body.top + body.Height() / 3);
  };
  const std::vector<TLevelObjects::TCustomerShown> customers = levelObjects_.CustomersShown();
  const auto spoken = [&](const TLevelObjects::TCustomerShown& customer) { return customer.who == speaker; };
  // A speaker who is none of the customers shown (Kesh, or one out of sight) lends the word to
  // none of them; one in the hand has no picture to speak from, and her word is read as a
  // place's.
  const bool speakerUnseen = speaker && std::none_of(customers.begin(), customers.end(), spoken);
  const bool customerSpeaks =
      speaker && std::any_of(customers.begin(), customers.end(), [&](const TLevelObjects::TCustomerShown& customer) {
        return spoken(customer) && customer.body.right > customer.body.left;
      });
  const std::vector<TRect> othersShown = [&] {
    std::vector<TRect> others;
    const int middle = (lines.left + lines.right) / 2;
    for (const TLevelObjects::TCustomerShown& customer : customers) {
      const TRect& body = customer.body;
      const bool speaks = customerSpeaks ? customer.who == speaker
                                         : !speakerUnseen && body.right > body.left && body.left <= middle &&
                                               middle < body.right && saidRise.Overlaps(body);
      if (speaks) {
        for (const TRect& mark : customer.marks) ownHearts.push_back(WithOutline(mark));
        const int said = (lines.top + lines.bottom) / 2;
        if (place == TWordPlace::kOverItsPoint && body.top <= said && said < body.bottom)
          for (const TRect& mark : customer.marks) answeredHearts.push_back(WithOutline(mark));
        if (place == TWordPlace::kNearItsPoint) {
          ownFace.push_back(faceOf(body));
          if (customerSpeaks) {
            ownFigure.push_back(body);
            ownFaceSeen = faceOf(body);
          }
        }
        continue;
      }
      if (body.right > body.left) {
        others.push_back(body);
        othersFacesSeen.push_back(faceOf(body));
      }
      for (const TRect& mark : customer.marks) others.push_back(WithOutline(mark));
      // Over her request bubble it hides what she asks for, and reads as hers.
      if (customer.bubble) others.push_back(WithOutline(*customer.bubble));
      if (place == TWordPlace::kOverItsPoint) {
        if (body.right > body.left) othersFaces.push_back(faceOf(body));
        for (const TRect& mark : customer.marks) othersFaces.push_back(WithOutline(mark));
      }
    }
    for (const TRect& area : alsoClearOf) others.push_back(WithTextGap(area));
    return others;
  }();
  std::vector<TRect> pointerHand;
  if (pointer_) pointerHand.push_back(PointerHandAt(*pointer_));
  std::vector<TRect> keshsFace;
  if (!KeshSpeaks(speaker, TWordPlace::kNearItsPoint))
    if (const std::optional<TRect> face = levelObjects_.HeroineFaceArea()) keshsFace.push_back(*face);
  // Kesh's own word starts at her face, where it reads as hers; started lower, over the rest of
  // her, it reads as said of what she stands at (a station, a machine).
  if (KeshSpeaks(speaker, place))
    if (const std::optional<TRect> her = levelObjects_.HeroineStandingArea())
      ownFigure.emplace_back(her->left, her->top + her->Height() / 3, her->right, her->bottom);

  // The places tried: just below or above what it would cover, and a fixed few steps within
  // its reach of its point, farther it no longer reads as said by or over what said it
  // ("Wants a towel!" over the rope rather than over Kesh). Under the lesson's hint box, which
  // is read at length, it goes as far as it takes: above or below the box, else beside it.
  std::vector<int> stillDrops{0};
  for (const std::vector<TRect>* still : {&effectWords, &machineWords, &marks, &othersShown})
    for (const TRect& word : *still) {
      stillDrops.push_back(word.bottom + kGap - (lines.top - rise));
      stillDrops.push_back(word.top - kGap - lines.bottom);
    }
  // A word over a customer it answers, said at her middle, may start as far up as just above
  // her hearts: there it still stands over her.
  int reachUp = kReachUp;
  for (const TRect& mark : answeredHearts) {
    const int aboveHearts = mark.top - kGap - lines.bottom;
    stillDrops.push_back(aboveHearts);
    reachUp = std::max(reachUp, -aboveHearts);
  }
  const std::optional<TRect> hint = levelObjects_.LessonHintArea();
  const bool underHint = hint && saidRise.Overlaps(*hint);
  const auto withinReach = [&](TTextMove move) {
    // A word over its point goes to a side only as far as it still stands over it.
    if (place == TWordPlace::kOverItsPoint && std::abs(move.right) >= (lines.right - lines.left) / 2) return false;
    if (underHint) return true;
    return std::abs(move.right) <= kReachSide && move.down >= -reachUp && move.down <= kReachDown;
  };
  const auto onScreen = [&](TTextMove move) {
    const TRect rise = riseOf(move);
    return rise.top >= 0 && (GetViewHeight() <= 0 || rise.bottom <= GetViewHeight()) &&
           (move.right == 0 ||
            (rise.left >= kSideMargin && (GetViewWidth() <= 0 || rise.right <= GetViewWidth() - kSideMargin)));
  };
  const auto covered = [&](const std::vector<TRect>& areas, TTextMove move) {
    const TRect rise = riseOf(move);
    return static_cast<int>(
        std::count_if(areas.begin(), areas.end(), [&](const TRect& a) { return rise.Overlaps(a); }));
  };

  const auto startsNearerAnothersFace = [&](TTextMove move) {
    if (!ownFaceSeen) return false;
    const TRect moved = Moved(lines, move);
    const auto apart = [&](const TRect& face) {
      return std::max({face.left - moved.right, moved.left - face.right, face.top - moved.bottom,
                       moved.top - face.bottom, 0});
    };
    // Her face by a clear step nearer: about as near the two, it reads as either's.
    constexpr int kClearlyNearer = 8;
    const int own = apart(*ownFaceSeen);
    return std::any_of(othersFacesSeen.begin(), othersFacesSeen.end(),
                       [&](const TRect& face) { return apart(face) < own + kClearlyNearer; });
  };

  const auto startsOver = [&](const std::vector<TRect>& areas, TTextMove move) {
    const TRect moved = Moved(lines, move);
    return std::any_of(areas.begin(), areas.end(), [&](const TRect& a) { return moved.Overlaps(a); });
  };

  TTextPlan best;
  int bestBroken = 4;
  float bestPrice = 0;
  // Started `waitMs` from now: the rising texts stand where they will be by then.
  const auto tryStartingIn = [&](int32_t waitMs) {
    std::vector<int> drops = stillDrops;
    for (const TRisingLines& text : texts) {
      if (text.goneInMs <= waitMs) continue;
      // Just below it then, and just below where it stands when the first of the two goes.
      const int32_t together = std::min(text.goneInMs - std::max(waitMs, text.showsInMs), lifeMs);
      const int catchUp = static_cast<int>(std::ceil((risePerMs - text.risePerMs) * static_cast<float>(together)));
      drops.push_back(text.At(waitMs).bottom + kTextGap - lines.top + std::max(catchUp, 0));
    }
    std::vector<TCandidate> candidates;
    const float waitPrice = TWordPrices::kWaitPerMs * static_cast<float>(waitMs);
    const auto consider = [&](TTextMove move, float extra) {
      candidates.push_back({move, DistancePrice(move, place) + waitPrice + extra});
    };
    for (int drop : drops)
      if (withinReach({0, drop})) consider({0, drop}, 0);
    for (const TTextMove& move : SteppedMoves(underHint))
      if (withinReach(move)) consider(move, 0);
    if (underHint)
      for (const int right : {hint->right + kTextSideGap - lines.left, hint->left - kTextSideGap - lines.right}) {
        for (int drop : drops) consider({right, drop}, TWordPrices::kBesideHint);
        for (int drop = -kFarthestMove; drop <= kFarthestMove; drop += 10)
          consider({right, drop}, TWordPrices::kBesideHint);
      }
    // Nearest first, so that the search ends at the first place dearer to reach than the best.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const TCandidate& a, const TCandidate& b) { return a.price < b.price; });

    const auto apartFromTexts = [&](TTextMove move) {
      const TRisingLines moved{Moved(lines, move), risePerMs, waitMs, waitMs + lifeMs};
      return std::all_of(texts.begin(), texts.end(), [&](const TRisingLines& text) { return StayApart(moved, text); });
    };
    // Words said at one spot read in the order they were said: a text never starts above an
    // earlier one it would cover where it was said, only below it or beside it; nor before
    // one that still waits there.
    std::vector<TRect> coveredEarlier, waitingEarlier;
    for (const size_t index : earlier) {
      const TRisingLines& text = texts[index];
      if (text.goneInMs <= waitMs) continue;
      const TRect then = text.At(waitMs);
      TRect outlined = lines;
      outlined.top -= kTextGap;
      outlined.bottom += kTextGap;
      if (outlined.Overlaps(then)) (text.showsInMs > waitMs ? waitingEarlier : coveredEarlier).push_back(then);
    }
    const auto keepsOrder = [&](TTextMove move) {
      const TRect moved = Moved(lines, move);
      const auto beside = [&](const TRect& text) { return moved.right <= text.left || moved.left >= text.right; };
      return std::all_of(coveredEarlier.begin(), coveredEarlier.end(),
                         [&](const TRect& text) { return moved.top >= text.bottom + kTextGap || beside(text); }) &&
             std::all_of(waitingEarlier.begin(), waitingEarlier.end(), beside);
    };
    // How many of the hard limits a place breaks, the least kept last: 0 keeps them all; 1 lies
    // on an effect's word or the hint box; 2 also breaks the order of words said at one spot;
    // 3 covers another text or leaves the screen. With no place better, the word stays at its
    // point.
    const auto limitsBroken = [&](TTextMove move) {
      if (!onScreen(move) || !apartFromTexts(move)) return 3;
      if (!keepsOrder(move)) return 2;
      return covered(effectWords, move) > 0 ? 1 : 0;
    };
    for (const TCandidate& candidate : candidates) {
      if (bestBroken == 0 && candidate.price >= bestPrice) break;
      const int broken = limitsBroken(candidate.move);
      if (broken > bestBroken || (broken == bestBroken && candidate.price >= bestPrice)) continue;
      const float price = candidate.price +
                          TWordPrices::kOtherCustomer * static_cast<float>(covered(othersShown, candidate.move)) +
                          TWordPrices::kOwnHearts * static_cast<float>(covered(ownHearts, candidate.move) > 0) +
                          TWordPrices::kOwnFace * static_cast<float>(startsOver(ownFace, candidate.move)) +
                          TWordPrices::kKeshsFace * static_cast<float>(startsOver(keshsFace, candidate.move)) +
                          TWordPrices::kUnderPointer * static_cast<float>(startsOver(pointerHand, candidate.move)) +
                          TWordPrices::kOwnFigure * static_cast<float>(startsOver(ownFigure, candidate.move)) +
                          TWordPrices::kNearerAnothersFace *
                              static_cast<float>(startsNearerAnothersFace(candidate.move)) +
                          MarksPrice(covered(marks, candidate.move)) +
                          TWordPrices::kMachineWord * static_cast<float>(covered(machineWords, candidate.move)) +
                          TWordPrices::kOthersFaceOverItsPoint *
                              static_cast<float>(covered(othersFaces, candidate.move));
      if (broken < bestBroken || price < bestPrice) {
        best = {candidate.move, waitMs, broken, price};
        bestBroken = broken;
        bestPrice = price;
      }
    }
  };
  tryStartingIn(0);
  // Later starts, while a wait may still cost less than the best place now and the texts
  // rising there have not all gone.
  if (mayWait)
    for (int32_t waitMs = kWaitStepMs; waitMs <= kLongestWaitMs && waitMs <= lastGoes; waitMs += kWaitStepMs) {
      if (bestBroken == 0 && TWordPrices::kWaitPerMs * static_cast<float>(waitMs) >= bestPrice) break;
      tryStartingIn(waitMs);
    }
  return bestBroken < 3 ? best : TTextPlan{};
}

std::vector<TRect> TLevelModel::GetRequestBubbleAreas() const {
  std::vector<TRect> bubbles;
  for (const TLevelObjects::TCustomerShown& customer : levelObjects_.CustomersShown())
    if (customer.bubble) bubbles.push_back(*customer.bubble);
  return bubbles;
}

std::optional<TLevelModel::TWordPlaces> TLevelModel::PlacesOfWord(const TMovingParticle& word) const {
  const TSaidWord* said = SaidWordOf(&word);
  if (!said) return std::nullopt;
  return TWordPlaces{said->said, said->placed, said->speaker.lock().get()};
}

std::vector<TRect> TLevelModel::FloatingWordAreas() const {
  // The rise left is not known from outside a text: a whole rise is taken, which errs on the
  // side of waiting a little longer.
  std::vector<TRect> areas;
  for (const auto& text : floatingTexts_) {
    // A word waiting for its place shows there in a moment.
    const TSaidWord* said = SaidWordOf(text.get());
    if ((!text->IsVisible() && !(said && said->waitMs > 0)) || !text->GetText()) continue;
    TRect area = DrawnLines(*text);
    if (area.right <= area.left || area.bottom <= area.top) continue;
    area.top -= said ? said->rise : kFloatingTextRise;
    areas.push_back(area);
  }
  return areas;
}

void TLevelModel::AddCleanupCount(int delta) {
  cleanupCount_ += delta;
  if (cleanupCount_ < 0) cleanupCount_ = 0;
}

int TLevelModel::CountCustomer(int index) {
  if (index == 0 || index == 1) ++customerTally_[index];
  return index;
}

void TLevelModel::AddRequestItem(std::shared_ptr<TRequestItem> item) {
  if (!item) return;
  // Items freed without being taken off the list leave no empty links behind.
  std::erase_if(requestItems_, [](const TObjectLink<TRequestItem>& link) { return link.expired(); });
  requestItems_.push_back(std::move(item));
}

void TLevelModel::RemoveRequestItem(const std::shared_ptr<TRequestItem>& item) {
  if (!item) return;
  std::erase(requestItems_, item);
  std::erase(floorItems_, item);
}

void TLevelModel::AddFloorItem(std::shared_ptr<TRequestItem> item) {
  if (item) floorItems_.push_back(std::move(item));
}

void TLevelModel::RemoveFloorItem(std::shared_ptr<TRequestItem> item) {
  auto found = std::find(floorItems_.begin(), floorItems_.end(), item);
  if (found != floorItems_.end()) floorItems_.erase(found);
}

void TLevelModel::SetState(int state) {
  switch (state) {
    case kLevelPlay:
      state_ = kLevelPlay;
      level_support::SetStateInt("PlayTime", 1);
      if (!tutorialRunning_) level_support::SetStateInt("TutorialTime", 0);
      break;
    case kLevelUpgradeScreen:
      state_ = kLevelUpgradeScreen;
      break;
    case kLevelTutorialPlay:
      state_ = kLevelTutorialPlay;
      level_support::SetStateInt("PlayTime", 0);
      break;
    default:
      break;
  }
}

void TLevelModel::LoseEndlessLife() {
  if (endlessLives_ > 0) --endlessLives_;
}

void TLevelModel::Open(bool endless, int endlessLives, TGameTuning tuning,
                       std::shared_ptr<TSpecialEffectMap> effects) {
  state_ = kLevelLoading;
  endless_ = endless;
  endlessLives_ = endlessLives;
  tuning_ = std::move(tuning);
  effects_ = std::move(effects);
}

void TLevelModel::StartLevel(int venue, int level) {
  cleanupCount_ = 0;
  cleanupHint_ = false;
  matReminder_ = false;
  venue_ = venue;
  level_ = level;
  // Only the first venue prices its decor by the tuning; the others keep the factor they had.
  if (venue_ == 1) decorPriceFactor_ = tuning_.upgradeCostModifierVenue1;
}

void TLevelModel::SetGoals(int pass, int expert) {
  passGoal_ = pass;
  expertGoal_ = expert;
}

void TLevelModel::SetCleanEffect(std::shared_ptr<TBrellumStateAnim> effect) {
  cleanEffect_ = std::move(effect);
  AddToRoot(cleanEffect_);
}

void TLevelModel::StartIntro() {
  state_ = kLevelIntro;
  elapsed_ = 0;
}

void TLevelModel::AddFadingBadge(const std::shared_ptr<TSprite>& badge, std::shared_ptr<TMovingParticle> copy) {
  if (!copy) return;
  std::erase_if(fadingBadges_, [](const auto& entry) { return entry.first.expired() || entry.second.expired(); });
  fadingBadges_.emplace_back(badge, copy);
  AddFloatingText(std::move(copy));
}

void TLevelModel::DropFadingBadge(const TSprite& badge) {
  std::erase_if(fadingBadges_, [&](const auto& entry) {
    if (entry.first.lock().get() != &badge) return entry.first.expired();
    if (const std::shared_ptr<TMovingParticle> copy = entry.second.lock()) std::erase(floatingTexts_, copy);
    return true;
  });
}

void TLevelModel::StopTutorial() {
  tutorialRunning_ = false;
  tutorialFilter_ = false;
}

void TLevelModel::UpdateFloatingTexts(int32_t step) {
  StartWaitingTexts(step);
  SettleNewTexts();
  KeepWordsOffNewHint();
  // One finished text leaves per tick; the ones after it wait for the next. A customer's
  // flying face hangs from the scene's root as well, which would keep it until the level
  // ends: it leaves both.
  for (auto it = floatingTexts_.begin(); it != floatingTexts_.end(); ++it) {
    if (const TSaidWord* said = SaidWordOf(it->get()); said && said->waitMs > 0) continue;
    if (!(*it)->Step(step)) {
      RemoveFromRoot(*it);
      floatingTexts_.erase(it);
      return;
    }
  }
}

void TLevelModel::Clear() {
  shownHint_.reset();
  if (root_) root_->RemoveAllChildren();
  carried_.reset();
  hovered_.reset();
  customers_.clear();
  machines_.clear();
  stations_.clear();
  showers_.clear();
  actors_.clear();
  objects_.clear();
  requestItems_.clear();
  floorItems_.clear();
  heroines_.clear();
  heroineSprites_.clear();
  disasterObjects_.clear();
  customerTally_[0] = customerTally_[1] = 0;
}
