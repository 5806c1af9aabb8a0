// What a new player can read on the real levels, measured on frames the software display
// draws with the game's own art: a text is found by drawing the frame with and without it,
// and it must stand out from what is drawn behind it; with every machine busy, nothing a
// player reads is covered. FH_FRAME_DIR=folder saves the frames looked at, to see them with
// one's own eyes.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/io/string_table.h"
#include "core/ui/text_markup.h"
#include "core/ui/text_window.h"
#include "game/app/game_level_hooks.h"
#include "game/app/game_loop.h"
#include "game/app/game_main.h"
#include "game/screens/main_menu.h"
#include "core/render/animated_texture.h"
#include "core/render/image_decoder.h"
#include "core/render/texture.h"
#include "core/sprite/text_sprite.h"
#include "core/ui/text_block.h"
#include "game/gym/customers/brellum_customer.h"
#include "game/gym/customers/energy_bar.h"
#include "game/gym/customers/needs_bar.h"
#include "game/gym/customers/waiting_line.h"
#include "core/ui/text_markup.h"
#include "core/ui/text_window.h"
#include "game/gym/dialogs/image_button.h"
#include "game/gym/dialogs/level_dialog.h"
#include "game/sprite/layered_anim_sprite.h"
#include "game/gym/effects/special_effect.h"
#include "game/gym/effects/special_effect_map.h"
#include "game/gym/effects/text_special_effect.h"
#include "game/gym/heroine/brellum_kesh.h"
#include "game/gym/machines/machines.h"
#include "game/gym/machines/task_badge.h"
#include "game/gym/model/object_kinds.h"
#include "game/gym/model/score_types.h"
#include "game/gym/scoring/score_board.h"
#include "game/gym/scoring/scoring.h"
#include "game/gym/showers/shower.h"
#include "game/gym/stations/req_bubble.h"
#include "game/gym/stations/request_item.h"
#include "game/gym/stations/stations.h"
#include "game/gym/tutorial/tutorial_manager.h"
#include "game/sprite/brellum_sprite.h"
#include "game/sprite/game_text_sprite.h"
#include "game/sprite/moving_particle.h"
#include "game/sprite/state_anim.h"
#include "platform/headless/frame_image.h"
#include "tests/game/bot/bot_bench.h"
#include "tests/game/gym/support/gym_display_fixture.h"

namespace game_bot {
namespace {

using platform::FrameImage;

// Relative luminance of an 0xAARRGGBB pixel (sRGB channels linearised).
double Luminance(uint32_t pixel) {
  const auto linear = [](uint32_t channel) {
    const double c = static_cast<double>(channel & 0xFF) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(pixel >> 16) + 0.7152 * linear(pixel >> 8) + 0.0722 * linear(pixel);
}

// The contrast ratio of two luminances, 1 (none) to 21 (black on white).
double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// The colour the game writes these texts in, and the contrast a small text wants with what
// lies behind it to be read at a glance.
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr double kReadableContrast = 4.5;

// A text as drawn: the pixels it changes, where they lie and what the frame shows there
// without it.
struct DrawnText {
  int pixels = 0;
  TRect box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  double behindLuminance = 0;  // the mean over the text's pixels

  double ContrastWith(uint32_t textColour) const { return Contrast(Luminance(textColour), behindLuminance); }
};

// Whether two 0xAARRGGBB pixels differ by more than `by` in a colour channel.
bool PixelsApart(uint32_t a, uint32_t b, int by) {
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > by) return true;
  return false;
}

// Compares a frame with a text and the same frame without it. A pixel belongs to the text
// when a channel changed by more than a faint blend at a glyph's edge would change it.
// Only the pixels within `area` are looked at, when it is given (something else on the screen
// may move between two frames).
DrawnText FindText(const FrameImage& with, const FrameImage& without,
                   const TRect& area = TRect(0, 0, INT_MAX, INT_MAX)) {
  DrawnText text;
  double sum = 0;
  const auto changed = [](uint32_t a, uint32_t b) { return PixelsApart(a, b, 24); };
  for (int y = std::max(area.top, 0); y < std::min(area.bottom, with.height); ++y)
    for (int x = std::max(area.left, 0); x < std::min(area.right, with.width); ++x) {
      const uint32_t behind = without.At(x, y);
      if (!changed(with.At(x, y), behind)) continue;
      ++text.pixels;
      sum += Luminance(behind);
      text.box.left = std::min(text.box.left, x);
      text.box.top = std::min(text.box.top, y);
      text.box.right = std::max(text.box.right, x + 1);
      text.box.bottom = std::max(text.box.bottom, y + 1);
    }
  if (text.pixels > 0) text.behindLuminance = sum / text.pixels;
  return text;
}

// What lies right around a light text's characters in the frame as drawn: a character reads
// by the edge it makes with its rim (an outline, a dark strip), whatever lies further out.
// The characters are the pixels the text lit up to nearly its own colour; the rim is every
// other pixel touching one of them. The rim's median speaks for it: the blend at a glyph's
// edge lies in the rim too, and is neither the text nor its ground.
struct CharacterRim {
  int characterPixels = 0;
  int rimPixels = 0;
  double rimLuminance = 0;  // the median over the rim

  double ContrastWith(uint32_t textColour) const { return Contrast(Luminance(textColour), rimLuminance); }
};

CharacterRim FindRim(const FrameImage& with, const DrawnText& text, uint32_t textColour) {
  CharacterRim rim;
  if (text.pixels == 0) return rim;
  const double lit = Luminance(textColour) * 0.8;
  const TRect area(std::max(text.box.left - 1, 0), std::max(text.box.top - 1, 0),
                   std::min(text.box.right + 1, with.width), std::min(text.box.bottom + 1, with.height));
  const auto isCharacter = [&](int x, int y) {
    return x >= text.box.left && x < text.box.right && y >= text.box.top && y < text.box.bottom &&
           Luminance(with.At(x, y)) >= lit;
  };
  std::vector<double> luminances;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) {
      if (isCharacter(x, y)) {
        ++rim.characterPixels;
        continue;
      }
      bool touches = false;
      for (int dy = -1; dy <= 1 && !touches; ++dy)
        for (int dx = -1; dx <= 1 && !touches; ++dx) touches = isCharacter(x + dx, y + dy);
      if (!touches) continue;
      luminances.push_back(Luminance(with.At(x, y)));
    }
  rim.rimPixels = static_cast<int>(luminances.size());
  if (luminances.empty()) return rim;
  const auto middle = luminances.begin() + static_cast<std::ptrdiff_t>(luminances.size() / 2);
  std::nth_element(luminances.begin(), middle, luminances.end());
  rim.rimLuminance = *middle;
  return rim;
}

class ScreenFrameTest : public BotBenchOn<gym_test::GymDisplayTest> {
 protected:
  // The texts are the player's own, not their labels.
  ScreenFrameTest() { EXPECT_TRUE(platform_->GetStringTable()->Load("assets/strings.xml")); }

  // Every word on the screen now, the effects' and the floating texts' (an amount, "Bye!"),
  // found on the frame by drawing it with and without the word; a pair drawn over each other
  // fails, told with `moment`. The frame is kept as `keepAs`. Answers how many words show.
  size_t ExpectWordsApart(TLevelModel& model, const std::string& moment, const std::string& keepAs) {
    const FrameImage all = DrawScreen();
    std::vector<std::pair<std::string, DrawnText>> words;
    for (const auto& [id, piece] : model.GetSpecialEffects().GetEffects()) {
      const auto* text = dynamic_cast<const TTextSpecialEffect*>(piece.get());
      if (!text) continue;
      const float alpha = piece->alpha_;
      piece->alpha_ = 0;
      const DrawnText drawn = FindText(all, DrawScreen());
      piece->alpha_ = alpha;
      if (drawn.pixels > 30) words.emplace_back(text->text_.c_str(), drawn);
    }
    for (const auto& particle : model.GetFloatingTexts()) {
      if (!particle->IsVisible() || !particle->GetText()) continue;
      particle->SetVisible(false);
      const DrawnText drawn = FindText(all, DrawScreen());
      particle->SetVisible(true);
      if (drawn.pixels > 30) words.emplace_back(particle->GetText()->GetString().c_str(), drawn);
    }
    Keep(all, keepAs);
    for (size_t i = 0; i < words.size(); ++i)
      for (size_t j = i + 1; j < words.size(); ++j) {
        const TRect& a = words[i].second.box;
        const TRect& b = words[j].second.box;
        EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
            << moment << ": \"" << words[i].first << "\" " << Describe(a) << " and \"" << words[j].first << "\" "
            << Describe(b);
      }
    return words.size();
  }

  // Keeps the frame as folder/name.png when FH_FRAME_DIR names a folder.
  static void Keep(const FrameImage& frame, const std::string& name) {
    const char* folder = std::getenv("FH_FRAME_DIR");
    if (!folder || !*folder) return;
    std::string error;
    if (!platform::SaveFramePng(frame, std::string(folder) + "/" + name + ".png", &error))
      ADD_FAILURE() << "could not save " << name << ": " << error;
  }
};

// Every story day and the endless gym: the white count a shower shows while customers of
// one colour follow each other on it stands whole on the screen and reads against the floor
// drawn behind it.
TEST_F(ScreenFrameTest, TheShowersMatchCountsReadOnEveryDay) {
  int checked = 0;
  for (int level = 0; level <= StoryDays(); ++level) {
    const std::string day = level == 0 ? "endless" : "day 1." + std::to_string(level);
    TGame* game = StartPlaying(level);
    ASSERT_NE(game, nullptr) << day;
    const auto showers = game->Model().GetShowers();
    for (size_t i = 0; i < showers.size(); ++i) {
      TShower& shower = *showers[i];
      if (!shower.IsVisible() || shower.IsPlaceholder()) continue;
      const FrameImage without = DrawScreen();
      shower.AddColorMatch();
      const FrameImage with = DrawScreen();
      shower.ResetColorMatch();
      const std::string what = day + ", shower " + std::to_string(i);
      Keep(with, "match_count_" + std::to_string(level) + "_" + std::to_string(i));

      const DrawnText count = FindText(with, without);
      ASSERT_GT(count.pixels, 20) << what << ": the count was not drawn";
      ++checked;
      EXPECT_GE(count.box.left, 1) << what << ": the count at " << Describe(count.box) << " runs off the screen";
      EXPECT_LE(count.box.right, 799) << what << ": the count at " << Describe(count.box) << " runs off the screen";
      EXPECT_GE(count.ContrastWith(kWhite), kReadableContrast)
          << what << ": the count at " << Describe(count.box) << " is lost on the floor behind it";
    }
    Close();
  }
  EXPECT_GT(checked, 0) << "no day has a shower";
}

// A shower's count lies on the floor below its stall, where Kesh walks and stands to serve it:
// she passes in front of it, her face whole, as in front of everything on the floor. Day 1.10
// and the endless gym, whose stalls stand where every day's do.
TEST_F(ScreenFrameTest, KeshPassesInFrontOfAShowersCount) {
  int checked = 0;
  for (const int level : {10, 0}) {
    const std::string day = level == 0 ? "endless" : "day 1." + std::to_string(level);
    TGame* game = StartPlaying(level);
    ASSERT_NE(game, nullptr) << day;
    const auto kesh = game->Model().GetKesh();
    const TRect figure = kesh->GetBounds(-1);
    const TGamePoint foot = kesh->GetPosition();
    for (const auto& shower : TLevelModel::ShowerList(game->Model().GetShowers())) {
      if (!shower->IsVisible() || shower->IsPlaceholder()) continue;
      kesh->ResetTasks();
      kesh->AddTask(shower.get());
      const TPathPoint serving = kesh->GetTargetPoint();
      kesh->ResetTasks();
      shower->AddColorMatch();
      const TRect count = shower->GetMatchCountPlace();
      const TRect around(count.left - 4, count.top - 4, count.right + 4, count.bottom + 4);
      // Where she serves it, and with her head on the count as she walks by.
      const TGamePoint headOnCount{foot.x + (count.left + count.right) / 2 - (figure.left + figure.right) / 2,
                                   foot.y + count.top - 6 - figure.top};
      for (const TGamePoint spot : {TGamePoint{serving.x, serving.y}, headOnCount}) {
        kesh->Place(spot.x, spot.y);
        const auto frameOf = [&](bool herShown, bool countShown) {
          kesh->SetVisible(herShown);
          shower->GetMatchText()->SetVisible(countShown);
          return DrawScreen();
        };
        const FrameImage bare = frameOf(false, false), her = frameOf(true, false), both = frameOf(true, true);
        // Her pixels, but for her soft rim, which lets a little of what lies behind show through.
        const auto isHers = [&](int x, int y) {
          return x >= 0 && y >= 0 && x < her.width && y < her.height && PixelsApart(her.At(x, y), bare.At(x, y), 24);
        };
        int hers = 0, hidden = 0;
        for (int y = std::max(around.top, 0); y < std::min(around.bottom, her.height); ++y)
          for (int x = std::max(around.left, 0); x < std::min(around.right, her.width); ++x) {
            if (!isHers(x, y) || !isHers(x - 1, y) || !isHers(x + 1, y) || !isHers(x, y - 1) || !isHers(x, y + 1))
              continue;
            ++hers;
            if (PixelsApart(both.At(x, y), her.At(x, y), 24)) ++hidden;
          }
        if (hers == 0) continue;  // she stands clear of it there
        ++checked;
        EXPECT_EQ(hidden, 0) << day << ": the count at " << Describe(count) << " is drawn over " << hidden << " of the "
                             << hers << " pixels of Kesh standing at " << spot.x << "," << spot.y;
      }
      shower->ResetColorMatch();
    }
    Close();
  }
  EXPECT_GT(checked, 0) << "Kesh never stood at a count";
}

// Days 1.6 and 1.10 and the endless gym, where showers break down: a broken shower is told at
// a glance from a free one and from one in use, in every frame of its animation: most of its
// stall looks otherwise, not a few lines of water (a player who did not notice the break saw
// every customer walk out).
TEST_F(ScreenFrameTest, ABrokenShowerLooksPlainlyOtherThanAWorkingOne) {
  constexpr double kMostAlike = 0.6;  // of the stall's pixels, at most, as in a working shower
  int checked = 0;
  for (const int level : {6, 10, 0}) {
    const std::string day = level == 0 ? "endless" : "day 1." + std::to_string(level);
    TGame* game = StartPlaying(level);
    ASSERT_NE(game, nullptr) << day;
    game->Model().GetKesh()->SetVisible(false);
    ASSERT_FALSE(game->Model().GetShowers().empty()) << day;
    TShower& shower = *game->Model().GetShowers().front();
    const TGamePoint at = shower.GetPosition();
    const TRect stall(at.x, at.y, at.x + shower.GetWidth(), at.y + shower.GetHeight());
    const auto lookOf = [&](int state) {
      shower.PlayState(state);
      shower.ShowFrame(state, 0);
      return DrawScreen();
    };
    const FrameImage free = lookOf(TShower::kStateFree);
    const FrameImage inUse = lookOf(TShower::kStateRunning);
    shower.PlayState(TShower::kStateFree);
    // It breaks down as in play: its schedule strikes, at its chance.
    for (int tries = 0; tries < 200 && !shower.IsInDisaster(); ++tries) {
      shower.TDisaster::Update(std::max(shower.GetTriggerTime(), 1));
      shower.DisasterUpdate(0);
    }
    ASSERT_TRUE(shower.IsInDisaster()) << day << ": the shower never broke down";
    const int frames = shower.GetAnimation()->GetNumFrames();
    for (int frame = 0; frame < frames; ++frame) {
      shower.ShowFrame(TShower::kStateDisaster, frame);
      const FrameImage broken = DrawScreen();
      if (frame == 0) Keep(broken, "broken_shower_" + std::to_string(level));
      for (const auto& [name, working] : {std::pair<const char*, const FrameImage*>{"a free one", &free},
                                          std::pair<const char*, const FrameImage*>{"one in use", &inUse}}) {
        int alike = 0;
        for (int y = stall.top; y < stall.bottom; ++y)
          for (int x = stall.left; x < stall.right; ++x) {
            bool same = true;
            for (int shift : {0, 8, 16})
              same = same && std::abs(static_cast<int>((broken.At(x, y) >> shift) & 0xFF) -
                                      static_cast<int>((working->At(x, y) >> shift) & 0xFF)) <= 40;
            alike += same ? 1 : 0;
          }
        const double share = static_cast<double>(alike) / (stall.Width() * stall.Height());
        EXPECT_LE(share, kMostAlike) << day << ", frame " << frame << ": the broken shower at " << Describe(stall)
                                     << " looks like " << name << " over " << static_cast<int>(share * 100)
                                     << "% of its stall";
        ++checked;
      }
    }
    Close();
  }
  EXPECT_GT(checked, 0);
}

// Day 1.10's showers: a customer done with her goals, carried over a free stall, lights the
// ring on the floor under it, as a machine that takes her does; the ring shows on the frame,
// clear of the stall's own picture, and is gone once the pointer moves off.
TEST_F(ScreenFrameTest, AShowerThatTakesTheCarriedCustomerShowsItsRingLit) {
  constexpr int kFewestRingPixels = 150;
  TGame* game = StartPlaying(10);
  ASSERT_NE(game, nullptr);
  TLevelModel& model = game->Model();
  model.GetKesh()->SetVisible(false);
  const std::shared_ptr<TBrellumCustomer> customer = TBrellumCustomer::CreateByType("Jogger");
  customer->SetGame(&model);
  model.AddCustomer(customer);
  auto powerBar = TRequestItem::Create("assets/images/accessories/powerup/normal.xml", kItemPowerUp, 504);
  powerBar->SetFrame(TRequestItem::kFrameWaiting);
  customer->GiveItem(powerBar, kItemPowerUp);
  ASSERT_TRUE(customer->AreAllGoalsDone());
  int checked = 0;
  for (const auto& shower : model.GetShowers()) {
    if (!shower->IsVisible() || shower->IsPlaceholder()) continue;
    const TGamePoint at = shower->GetPosition();
    const TGamePoint over{at.x + 40, at.y + 70};
    ASSERT_TRUE(shower->IsOnShower(over));
    const FrameImage plain = DrawScreen();
    EXPECT_TRUE(shower->OnMouseMoveCarrying(over, customer));
    ASSERT_TRUE(shower->IsRingLit()) << "at x " << at.x;
    // The customer hidden: the ring alone makes the difference.
    customer->SetVisible(false);
    const FrameImage lit = DrawScreen();
    Keep(lit, "shower_ring_lit_" + std::to_string(at.x));
    int changed = 0;
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x) changed += plain.At(x, y) != lit.At(x, y) ? 1 : 0;
    EXPECT_GE(changed, kFewestRingPixels) << "the lit ring of the shower at x " << at.x << " hardly shows";
    EXPECT_FALSE(shower->OnMouseMoveCarrying(TGamePoint{100, 500}, customer));
    EXPECT_FALSE(shower->IsRingLit()) << "the pointer gone, the ring still lit";
    customer->SetVisible(true);
    ++checked;
  }
  EXPECT_GT(checked, 0);
  Close();
}

// Every day's showers: a shower last used by a customer in green, blue, red or yellow shows
// that colour on its frame, plainly, and the rest of the stall (tiles, curtain, tray) keeps
// its own colours: the picture is never flooded with the colour.
TEST_F(ScreenFrameTest, AShowersColourShowsOnItsFrameWithThePictureWhole) {
  struct Colour {
    int code;
    const char* name;
    uint32_t channel;  // the channel the colour keeps at full strength
  };
  const Colour colours[] = {{1, "green", 0x00FF00}, {2, "blue", 0x0000FF}, {3, "red", 0xFF0000}, {4, "yellow", 0xFFFF00}};
  int checked = 0;
  for (const int level : {2, 10, 0}) {
    const std::string day = level == 0 ? "endless" : "day 1." + std::to_string(level);
    TGame* game = StartPlaying(level);
    ASSERT_NE(game, nullptr) << day;
    for (const auto& shower : game->Model().GetShowers()) {
      if (!shower->IsVisible() || shower->IsPlaceholder()) continue;
      const TGamePoint at = shower->GetPosition();
      const TRect stall(at.x, at.y, at.x + shower->GetWidth(), at.y + shower->GetHeight());
      shower->SetMatchColor(0);
      const FrameImage plain = DrawScreen();
      const int stallPixels = (stall.right - stall.left) * (stall.bottom - stall.top);
      for (const Colour& colour : colours) {
        const std::string what = day + ", a shower at x " + std::to_string(at.x) + " in " + colour.name;
        shower->SetMatchColor(colour.code);
        const FrameImage tinted = DrawScreen();
        shower->SetMatchColor(0);
        Keep(tinted, "shower_colour_" + std::to_string(level) + "_" + std::to_string(at.x) + "_" + colour.name);
        int changed = 0;   // the stall's pixels the colour changed
        int inColour = 0;  // those that read as the colour: its channels bright, the others not
        for (int y = stall.top; y < stall.bottom; ++y)
          for (int x = stall.left; x < stall.right; ++x) {
            const uint32_t pixel = tinted.At(x, y);
            if (pixel == plain.At(x, y)) continue;
            ++changed;
            bool reads = true;
            for (int shift : {0, 8, 16}) {
              const uint32_t value = (pixel >> shift) & 0xFF;
              reads = reads && ((colour.channel >> shift) & 0xFF ? value >= 0x90 : value <= 0x80);
            }
            inColour += reads ? 1 : 0;
          }
        EXPECT_GE(inColour, 300) << what << ": too little of the colour shows to be seen";
        EXPECT_LE(changed, stallPixels * 3 / 10)
            << what << ": " << changed << " of the stall's " << stallPixels << " pixels took the colour";
        ++checked;
      }
    }
    Close();
  }
  EXPECT_GT(checked, 0) << "no day has a shower";
}

// The mat takes the colour of the customer it last held, as a machine's ring does, and pays
// a match to the next customer of that colour: drawn, it reads as that colour, white as white,
// or a player seats the wrong customer on it. Its body (the colour most of its pixels show)
// is looked at in each colour of the table.
TEST_F(ScreenFrameTest, TheMatReadsAsTheColourItMatches) {
  struct Colour {
    int code;
    const char* name;
    uint32_t channels;  // the channels the colour keeps bright; white keeps all three alike
  };
  const Colour colours[] = {{0, "white", 0xFFFFFF}, {1, "green", 0x00FF00}, {2, "blue", 0x0000FF},
                            {3, "red", 0xFF0000},   {4, "yellow", 0xFFFF00}, {5, "yellow", 0xFFFF00}};
  TGame* game = StartPlaying(7);
  ASSERT_NE(game, nullptr);
  std::shared_ptr<TMachines> mat;
  for (const auto& machine : game->Model().GetMachines())
    if (machine->IsVisible() && !machine->IsPlaceholder() && machine->GetWorkOutType() == TMachines::kWorkOutMat)
      mat = machine;
  ASSERT_NE(mat, nullptr) << "day 1.7 has a mat";
  const TRect area = mat->GetBounds(0);
  mat->SetVisible(false);
  const FrameImage without = DrawScreen();
  mat->SetVisible(true);
  for (const Colour& colour : colours) {
    SCOPED_TRACE(colour.name);
    mat->SetMatchColor(colour.code);
    const FrameImage with = DrawScreen();
    Keep(with, std::string("mat_colour_") + std::to_string(colour.code));
    std::map<uint32_t, int> counts;
    for (int y = std::max(area.top, 0); y < std::min(area.bottom, with.height); ++y)
      for (int x = std::max(area.left, 0); x < std::min(area.right, with.width); ++x)
        if (with.At(x, y) != without.At(x, y)) ++counts[with.At(x, y) & 0xFFFFFF];
    ASSERT_FALSE(counts.empty()) << "the mat is not drawn";
    const uint32_t body =
        std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; })
            ->first;
    int brightest = 0, dimmest = 255;
    bool reads = true;
    for (int shift : {0, 8, 16}) {
      const int value = static_cast<int>((body >> shift) & 0xFF);
      if ((colour.channels >> shift) & 0xFF) {
        reads = reads && value >= 0x90;
        brightest = std::max(brightest, value);
        dimmest = std::min(dimmest, value);
      } else {
        reads = reads && value <= 0x80;
      }
    }
    EXPECT_TRUE(reads && brightest - dimmest <= 0x30)
        << "the mat's body is drawn 0x" << std::hex << body << ", which does not read as " << colour.name;
  }
}

// Every story day and the endless gym: the white count a machine shows while customers of
// one colour follow each other on it stands whole on the screen, and its characters stand
// out from what touches them, on the light floor and the mats alike.
TEST_F(ScreenFrameTest, TheMachinesMatchCountsReadOnEveryDay) {
  int checked = 0;
  for (int level = 0; level <= StoryDays(); ++level) {
    const std::string day = level == 0 ? "endless" : "day 1." + std::to_string(level);
    TGame* game = StartPlaying(level);
    ASSERT_NE(game, nullptr) << day;
    const auto machines = game->Model().GetMachines();
    for (size_t i = 0; i < machines.size(); ++i) {
      TMachines& machine = *machines[i];
      if (!machine.IsVisible() || machine.IsPlaceholder()) continue;
      const FrameImage without = DrawScreen();
      machine.AddColorMatch();
      const FrameImage with = DrawScreen();
      machine.ResetColorMatch();
      const std::string what = day + ", machine " + std::to_string(i);
      Keep(with, "machine_match_count_" + std::to_string(level) + "_" + std::to_string(i));

      const DrawnText count = FindText(with, without);
      ASSERT_GT(count.pixels, 20) << what << ": the count was not drawn";
      ++checked;
      EXPECT_GE(count.box.left, 1) << what << ": the count at " << Describe(count.box) << " runs off the screen";
      EXPECT_LE(count.box.right, 799) << what << ": the count at " << Describe(count.box) << " runs off the screen";
      const CharacterRim rim = FindRim(with, count, kWhite);
      ASSERT_GT(rim.characterPixels, 20) << what << ": the count at " << Describe(count.box) << " has no white left";
      EXPECT_GE(rim.ContrastWith(kWhite), kReadableContrast)
          << what << ": the count at " << Describe(count.box) << " is lost on what touches its characters";
    }
    Close();
  }
  EXPECT_GT(checked, 0) << "no day has a machine";
}

// The green number beside a machine's task tick, which gives the order of the heroine's
// jobs, stands whole on the screen and its characters stand out from what touches them,
// on the light wood floor of the first days as on the later floors.
TEST_F(ScreenFrameTest, TheTaskOrderNumbersRead) {
  int checked = 0;
  for (const int level : {1, 3, 6, 10, 0}) {
    const std::string day = level == 0 ? "endless" : "day 1." + std::to_string(level);
    TGame* game = StartPlaying(level);
    ASSERT_NE(game, nullptr) << day;
    const auto machines = game->Model().GetMachines();
    for (size_t i = 0; i < machines.size(); ++i) {
      TMachines& machine = *machines[i];
      TBrellumStateAnim* badge = machine.GetTaskBadge();
      if (!machine.IsVisible() || machine.IsPlaceholder() || !badge) continue;
      badge->SetVisible(true);
      const FrameImage without = DrawScreen();
      AttachBadgeNumber(*badge, 3);
      const FrameImage with = DrawScreen();
      badge->RemoveAllChildren();
      badge->SetVisible(false);
      const std::string what = day + ", machine " + std::to_string(i);
      Keep(with, "task_order_number_" + std::to_string(level) + "_" + std::to_string(i));

      const DrawnText number = FindText(with, without);
      ASSERT_GT(number.pixels, 20) << what << ": the number was not drawn";
      ++checked;
      EXPECT_GE(number.box.left, 1) << what << ": the number at " << Describe(number.box) << " runs off the screen";
      EXPECT_LE(number.box.right, 799) << what << ": the number at " << Describe(number.box) << " runs off the screen";
      const CharacterRim rim = FindRim(with, number, kWhite);
      ASSERT_GT(rim.characterPixels, 20) << what << ": the number at " << Describe(number.box) << " has no white left";
      EXPECT_GE(rim.ContrastWith(kWhite), kReadableContrast)
          << what << ": the number at " << Describe(number.box) << " is lost on what touches its characters";
    }
    Close();
  }
  EXPECT_GT(checked, 0) << "no day has a machine";
}

// The gap between two boxes: 0 when they touch or overlap.
int Gap(const TRect& a, const TRect& b) {
  const int dx = std::max({0, b.left - a.right, a.left - b.right});
  const int dy = std::max({0, b.top - a.bottom, a.top - b.bottom});
  return std::max(dx, dy);
}

// A job's number stands right beside its mark (the tick, or a broken shower's wrench), level
// with it and whole on the screen: a number a mark's width away, or above it, reads as the
// number of the customer or thing it lies on.
void ExpectNumberBesideItsMark(const DrawnText& number, const DrawnText& mark, const std::string& what) {
  constexpr int kMostGap = 6;       // pixels between a number and its mark
  constexpr int kMostOffLevel = 3;  // between their middles, up or down
  ASSERT_GT(number.pixels, 20) << what << ": the number was not drawn";
  ASSERT_GT(mark.pixels, 20) << what << ": the mark was not drawn";
  EXPECT_GE(number.box.left, 1) << what << ": the number at " << Describe(number.box) << " runs off the screen";
  EXPECT_LE(number.box.right, 799) << what << ": the number at " << Describe(number.box) << " runs off the screen";
  EXPECT_GE(Gap(number.box, mark.box), 1)
      << what << ": the number at " << Describe(number.box) << " touches its mark at " << Describe(mark.box);
  EXPECT_LE(Gap(number.box, mark.box), kMostGap)
      << what << ": the number at " << Describe(number.box) << " stands away from its mark at " << Describe(mark.box);
  const int numberMiddle = (number.box.top + number.box.bottom) / 2;
  const int markMiddle = (mark.box.top + mark.box.bottom) / 2;
  EXPECT_LE(std::abs(numberMiddle - markMiddle), kMostOffLevel)
      << what << ": the number at " << Describe(number.box) << " is not level with its mark at " << Describe(mark.box);
}

// Days 1.1, 1.6 and 1.10 and the endless gym: Kesh sent to each machine, shower, station and
// power-up on the snack cart shows a job tick with its number right beside it, level with it
// and whole on the screen (the last shower and the stations stand at its right edge): a number
// a tick's width away, or above it, reads as the number of the customer or thing it lies on.
TEST_F(ScreenFrameTest, EveryJobNumberStandsBesideItsTick) {
  int checked = 0;
  for (const int level : {1, 6, 10, 0}) {
    const std::string day = level == 0 ? "endless" : "day 1." + std::to_string(level);
    TGame* game = StartPlaying(level);
    ASSERT_NE(game, nullptr) << day;
    TLevelModel& model = game->Model();
    const auto kesh = model.GetKesh();
    ASSERT_NE(kesh, nullptr) << day;
    struct Target {
      std::string name;
      TBrellumStateAnim* object;
      std::function<std::vector<TBrellumStateAnim*>()> ticks;
    };
    std::vector<Target> targets;
    for (const auto& machine : model.GetMachines())
      if (machine->IsVisible() && !machine->IsPlaceholder())
        targets.push_back({"the machine at " + CellOf(*machine), machine.get(),
                           [m = machine.get()] { return std::vector<TBrellumStateAnim*>{m->GetTaskBadge()}; }});
    for (const auto& shower : model.GetShowers())
      if (shower->IsVisible() && !shower->IsPlaceholder())
        targets.push_back({"the shower at x " + std::to_string(shower->GetPosition().x), shower.get(),
                           [s = shower.get()] { return std::vector<TBrellumStateAnim*>{s->GetTaskBadge()}; }});
    for (const auto& station : model.GetStations()) {
      if (!station->IsVisible() || station->IsPlaceholder()) continue;
      const TStationKindInfo* info = StationKindOfTag(station->GetKind());
      // The snack cart takes no clicks of its own: she is sent for what lies on it.
      if (info && info->style != TStationStyle::kCounter)
        targets.push_back({"station " + std::to_string(station->GetKind()), station.get(), [s = station.get()] {
                             return std::vector<TBrellumStateAnim*>{s->GetTaskBadge(0)};
                           }});
      for (const auto& item : station->GetItems())
        if (item->IsVisible() && item->GetFrame() == TRequestItem::kFrameWaiting)
          targets.push_back({"an item on station " + std::to_string(station->GetKind()), item.get(),
                             [i = item.get()] { return std::vector<TBrellumStateAnim*>{i->GetTaskBadge()}; }});
    }
    for (const Target& target : targets) {
      const std::string what = day + ", " + target.name;
      kesh->ResetTasks();
      kesh->AddTask(target.object);
      TBrellumStateAnim* tick = target.ticks().front();
      ASSERT_TRUE(tick && tick->IsVisible() && !tick->GetChildren().empty()) << what << ": no numbered tick";
      tick->SetFrame(tick->GetAnimation()->GetNumFrames() - 1);  // its pop-in over
      const FrameImage all = DrawScreen();
      Keep(all, "job_number_" + std::to_string(level) + "_" + std::to_string(checked));
      for (const auto& number : tick->GetChildren()) number->SetVisible(false);
      const FrameImage noNumber = DrawScreen();
      tick->SetVisible(false);
      const FrameImage bare = DrawScreen();
      tick->SetVisible(true);
      kesh->ResetTasks();
      ExpectNumberBesideItsMark(FindText(all, noNumber), FindText(noNumber, bare), what);
      ++checked;
    }
    Close();
  }
  EXPECT_GT(checked, 0);
}

// Days 1.6 and 1.8, whose showers break, and the endless gym: the repair of a broken shower,
// queued after another job, shows the wrench in place of the tick with its number right
// beside it, as every other job does.
TEST_F(ScreenFrameTest, AQueuedRepairsWrenchShowsItsNumberBesideIt) {
  int checked = 0;
  for (const int level : {6, 8, 0}) {
    const std::string day = level == 0 ? "endless" : "day 1." + std::to_string(level);
    TGame* game = StartPlaying(level);
    ASSERT_NE(game, nullptr) << day;
    const auto kesh = game->Model().GetKesh();
    ASSERT_NE(kesh, nullptr) << day;
    for (const auto& shower : game->Model().GetShowers()) {
      if (!shower->IsVisible() || shower->IsPlaceholder()) continue;
      const std::string what = day + ", the shower at x " + std::to_string(shower->GetPosition().x);
      for (int tries = 0; tries < 200 && !shower->IsInDisaster(); ++tries) {
        shower->TDisaster::Update(std::max(shower->GetTriggerTime(), 1));
        shower->DisasterUpdate(0);
      }
      ASSERT_TRUE(shower->IsInDisaster()) << what << ": it never broke down";
      kesh->ResetTasks();
      kesh->AddTask(game->Model().GetMachines().front().get());
      kesh->AddTask(shower.get());
      TBrellumStateAnim* wrench = shower->GetAlertIcon();
      ASSERT_EQ(wrench->GetFrame(), TShower::kAlertQueued) << what;
      ASSERT_FALSE(wrench->GetChildren().empty()) << what << ": the wrench has no number";
      const FrameImage all = DrawScreen();
      Keep(all, "repair_number_" + std::to_string(level) + "_" + std::to_string(checked));
      for (const auto& number : wrench->GetChildren()) number->SetVisible(false);
      const FrameImage noNumber = DrawScreen();
      wrench->SetVisible(false);
      const FrameImage bare = DrawScreen();
      wrench->SetVisible(true);
      for (const auto& number : wrench->GetChildren()) number->SetVisible(true);
      kesh->ResetTasks();
      // Mended, so that the next stall can break in its turn.
      shower->AvertDisaster();
      ExpectNumberBesideItsMark(FindText(all, noNumber), FindText(noNumber, bare), what);
      ++checked;
    }
    Close();
  }
  EXPECT_GT(checked, 0);
}

// Every day with stations and the endless gym: a station sent for twice shows two green ticks,
// each with its job number, and a power-up on the snack cart sent for shows its own. Every
// tick and every number stands whole on the screen (the stations stand at its right edge),
// none touches another, each number stands nearer its own tick than any other, and the
// station below (the towel shelf under the water cooler) hides none of them.
TEST_F(ScreenFrameTest, AStationsTicksAndTheirNumbersStandWholeAndApart) {
  int checked = 0;
  for (const int level : {1, 3, 6, 8, 10, 0}) {
    const std::string day = level == 0 ? "endless" : "day 1." + std::to_string(level);
    TGame* game = StartPlaying(level);
    ASSERT_NE(game, nullptr) << day;
    const auto kesh = game->Model().GetKesh();
    ASSERT_NE(kesh, nullptr) << day;
    for (const auto& station : game->Model().GetStations()) {
      if (!station->IsVisible() || station->IsPlaceholder()) continue;
      const std::string what = day + ", station " + std::to_string(station->GetKind());
      kesh->ResetTasks();
      // The snack cart takes no clicks of its own: she is sent for what lies on it.
      std::vector<TBrellumStateAnim*> ticks;
      const TStationKindInfo* info = StationKindOfTag(station->GetKind());
      if (info && info->style != TStationStyle::kCounter) {
        kesh->AddTask(station.get());
        kesh->AddTask(station.get());
        ticks = {station->GetTaskBadge(0)};  // its two visits share one tick
      }
      for (const auto& item : station->GetItems())
        if (item->IsVisible() && item->GetFrame() == TRequestItem::kFrameWaiting) {
          kesh->AddTask(item.get());
          ticks.push_back(item->GetTaskBadge());
        }
      if (ticks.empty()) continue;
      for (TBrellumStateAnim* tick : ticks) {
        ASSERT_TRUE(tick && tick->IsVisible() && !tick->GetChildren().empty()) << what << ": a tick is not shown";
        tick->SetFrame(tick->GetAnimation()->GetNumFrames() - 1);  // its pop-in over
      }
      const auto showNumber = [](TBrellumStateAnim* tick, bool show) {
        for (const auto& number : tick->GetChildren()) number->SetVisible(show);
      };
      const FrameImage all = DrawScreen();
      Keep(all, "station_ticks_" + std::to_string(level) + "_" + std::to_string(station->GetKind()));
      std::vector<TRect> numbers, boxes;
      bool shown = true;
      for (size_t i = 0; i < ticks.size(); ++i) {
        showNumber(ticks[i], false);
        const DrawnText number = FindText(all, DrawScreen());
        showNumber(ticks[i], true);
        EXPECT_GT(number.pixels, 20) << what << ": number " << i + 1 << " does not show on the screen";
        shown = shown && number.pixels > 20;
        numbers.push_back(number.box);
      }
      for (TBrellumStateAnim* tick : ticks) showNumber(tick, false);
      const FrameImage bare = DrawScreen();
      for (size_t i = 0; i < ticks.size(); ++i) {
        ticks[i]->SetVisible(false);
        const DrawnText drawn = FindText(bare, DrawScreen());
        ticks[i]->SetVisible(true);
        EXPECT_GT(drawn.pixels, 20) << what << ": tick " << i + 1 << " does not show on the screen";
        shown = shown && drawn.pixels > 20;
        boxes.push_back(drawn.box);
      }
      kesh->ResetTasks();
      if (!shown) continue;

      boxes.insert(boxes.end(), numbers.begin(), numbers.end());
      for (const TRect& box : boxes) {
        EXPECT_GE(box.left, 1) << what << ": " << Describe(box) << " runs off the screen";
        EXPECT_LE(box.right, 799) << what << ": " << Describe(box) << " runs off the screen";
      }
      for (size_t a = 0; a < boxes.size(); ++a)
        for (size_t b = a + 1; b < boxes.size(); ++b)
          EXPECT_GE(Gap(boxes[a], boxes[b]), 2) << what << ": " << Describe(boxes[a]) << " and " << Describe(boxes[b]);
      for (size_t i = 0; i < numbers.size(); ++i)
        for (size_t j = 0; j < ticks.size(); ++j)
          if (j != i)
            EXPECT_LT(Gap(numbers[i], boxes[i]), Gap(numbers[i], boxes[j]))
                << what << ": number " << i + 1 << " at " << Describe(numbers[i]) << " stands nearer tick " << j + 1
                << " at " << Describe(boxes[j]) << " than its own at " << Describe(boxes[i]);
      ++checked;
    }
    Close();
  }
  EXPECT_GT(checked, 0) << "no day has a station";
}

// Every day with stations and the endless gym, every station sent for twice at once: each
// station's tick stands over that station, within its own row (not on the station of the
// next row), and no tick or number of one station touches those of another, where two numbers
// side by side would read as one ("1" and "3" as "13").
TEST_F(ScreenFrameTest, EveryStationsTicksStandOverItsOwnStation) {
  int checked = 0;
  for (const int level : {3, 6, 8, 10, 0}) {
    const std::string day = level == 0 ? "endless" : "day 1." + std::to_string(level);
    TGame* game = StartPlaying(level);
    ASSERT_NE(game, nullptr) << day;
    const auto kesh = game->Model().GetKesh();
    ASSERT_NE(kesh, nullptr) << day;
    kesh->ResetTasks();
    struct Sent {
      TStations* station;
      TBrellumStateAnim* tick;
      TRect box;  // the tick and its number as drawn
    };
    std::vector<Sent> sent;
    std::vector<int> rows;  // the stations' tops
    for (const auto& station : game->Model().GetStations()) {
      if (!station->IsVisible() || station->IsPlaceholder()) continue;
      rows.push_back(station->GetPosition().y);
      const TStationKindInfo* info = StationKindOfTag(station->GetKind());
      if (!info || info->style == TStationStyle::kCounter) continue;
      kesh->AddTask(station.get());
      kesh->AddTask(station.get());
      sent.push_back({station.get(), station->GetTaskBadge(0), TRect()});  // both visits on its one tick
    }
    std::sort(rows.begin(), rows.end());
    for (Sent& one : sent) {
      ASSERT_TRUE(one.tick && one.tick->IsVisible()) << day << ": a tick is not shown";
      one.tick->SetFrame(one.tick->GetAnimation()->GetNumFrames() - 1);  // its pop-in over
    }
    const FrameImage all = DrawScreen();
    Keep(all, "every_station_ticks_" + std::to_string(level));
    // Only around the tick: a bar sent for starts its drink, which moves between two frames.
    const auto changedNear = [](const FrameImage& with, const FrameImage& without, const TRect& near) {
      TRect box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
      for (int y = std::max(near.top, 0); y < std::min(near.bottom, with.height); ++y)
        for (int x = std::max(near.left, 0); x < std::min(near.right, with.width); ++x) {
          if (with.At(x, y) == without.At(x, y)) continue;
          box = TRect(std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1));
        }
      return box;
    };
    for (Sent& one : sent) {
      TRect near = one.tick->GetScreenBounds(0);
      near = TRect(near.left - 40, near.top - 20, near.right + 20, near.bottom + 20);
      one.tick->SetVisible(false);
      one.box = changedNear(all, DrawScreen(), near);
      one.tick->SetVisible(true);
    }
    kesh->ResetTasks();
    for (const Sent& one : sent) {
      const std::string what = day + ", station " + std::to_string(one.station->GetKind());
      const int top = one.station->GetPosition().y;
      const auto next = std::upper_bound(rows.begin(), rows.end(), top);
      const int bottom = next == rows.end() ? 600 : *next;
      EXPECT_TRUE(one.box.top >= top && one.box.bottom <= bottom)
          << what << ": its tick at " << Describe(one.box) << " leaves its row, " << top << " to " << bottom;
      for (const Sent& other : sent)
        if (other.station != one.station)
          EXPECT_GE(Gap(one.box, other.box), 2) << what << ": its tick at " << Describe(one.box)
                                                << " touches station " << other.station->GetKind() << "'s at "
                                                << Describe(other.box);
      ++checked;
    }
    Close();
  }
  EXPECT_GT(checked, 0) << "no day has a station";
}

// Days 1.1, 1.5 and 1.10 and the endless gym: a waiting customer's empty hearts read at every
// spot of the line, whatever part of the wall or which poster lies behind them: what shows
// around and between the hearts is the row's dark backing, never the light wall.
TEST_F(ScreenFrameTest, AQueuedCustomersEmptyHeartsReadAgainstTheWall) {
  constexpr uint32_t kEmptyHeart = 0xFFFFF7E6;
  constexpr double kShapeContrast = 3.0;  // what a shape (not a text) wants to be told apart
  int checked = 0;
  for (const int level : {1, 5, 10, 0}) {
    const std::string day = level == 0 ? "endless" : "day 1." + std::to_string(level);
    TGame* game = StartPlaying(level);
    ASSERT_NE(game, nullptr) << day;
    ASSERT_TRUE(StepUntil([&] { return !game->Model().GetWaitingLine()->GetQueue().empty(); })) << day;
    const std::shared_ptr<TBrellumCustomer> customer = game->Model().GetWaitingLine()->GetQueue().front();
    TEnergyBar* hearts = customer->GetEnergyBar();
    ASSERT_NE(hearts, nullptr) << day;
    customer->SetEnergy(2);  // one heart full, four empty
    // Alone in the line: moved to a spot, she would stand where another waits, under the card
    // of his hearts.
    for (const auto& other : TGame::CustomerList(game->Model().GetCustomers()))
      if (other != customer) other->SetVisible(false);
    for (const int x : TWaitingLine::kQueueSpotsX) {
      const std::string what = day + ", in line at x " + std::to_string(x);
      customer->SetPosition(static_cast<float>(x), static_cast<float>(TWaitingLine::kQueueY), 0);
      const FrameImage with = DrawScreen();
      hearts->SetVisible(false);
      const FrameImage without = DrawScreen();
      hearts->SetVisible(true);
      Keep(with, "queue_hearts_" + std::to_string(level) + "_" + std::to_string(x));
      const DrawnText drawn = FindText(with, without);
      ASSERT_GT(drawn.pixels, 40) << what << ": the hearts were not drawn";
      // The ground: every pixel of the row's box that is not a heart's light inside (the goal
      // bars below the hearts go with them, and are left out).
      const double light = Luminance(kEmptyHeart) * 0.8;
      std::vector<double> ground;
      for (int y = drawn.box.top; y < std::min(drawn.box.bottom, drawn.box.top + hearts->GetHeight()); ++y)
        for (int x2 = drawn.box.left; x2 < drawn.box.right; ++x2) {
          const bool heart = with.At(x2, y) != without.At(x2, y) && Luminance(with.At(x2, y)) >= light;
          if (!heart) ground.push_back(Luminance(with.At(x2, y)));
        }
      ASSERT_FALSE(ground.empty()) << what;
      const auto middle = ground.begin() + static_cast<std::ptrdiff_t>(ground.size() / 2);
      std::nth_element(ground.begin(), middle, ground.end());
      EXPECT_GE(Contrast(Luminance(kEmptyHeart), *middle), kShapeContrast)
          << what << ": the hearts at " << Describe(drawn.box) << " are lost on what lies around them";
      ++checked;
    }
    Close();
  }
  EXPECT_GT(checked, 0);
}

// Every day and the endless gym, the line full of each kind of customer, each of them angry
// (hearts nearly gone, the angry marks on them): the hearts and goal bars over their heads
// leave the clock and the posters on the wall behind the line in sight, so that neither the
// bars nor the pictures are read as part of the other.
TEST_F(ScreenFrameTest, TheLinesHeartsAndBarsKeepClearOfTheClockAndThePosters) {
  // Where the gym's wall shows them (the wall art, assets-src/art/backgrounds/gym.svg).
  struct WallPicture {
    const char* name;
    TRect box;
  };
  const WallPicture pictures[] = {{"the sun poster", TRect(94, 4, 176, 44)},
                                  {"the clock", TRect(381, 5, 419, 43)},
                                  {"the dumbbell poster", TRect(432, 4, 496, 44)}};
  int checked = 0;
  for (int level = 0; level <= StoryDays(); ++level) {
    const std::string day = level == 0 ? "endless" : "day 1." + std::to_string(level);
    TGame* game = StartPlaying(level);
    ASSERT_NE(game, nullptr) << day;
    TLevelModel& model = game->Model();
    const std::shared_ptr<TWaitingLine> line = model.GetWaitingLine();
    ASSERT_NE(line, nullptr) << day;
    const auto emptyTheLine = [&] {
      for (const auto& customer : TGame::CustomerList(model.GetCustomers())) {
        line->RemoveFromQueue(customer);
        model.RemoveCustomer(customer);
      }
    };
    emptyTheLine();
    model.GetKesh()->SetVisible(false);
    const FrameImage empty = DrawScreen();
    for (const WallPicture& picture : pictures) {
      const TGamePoint middle{(picture.box.left + picture.box.right) / 2, (picture.box.top + picture.box.bottom) / 2};
      ASSERT_NE(empty.At(middle.x, middle.y), empty.At(picture.box.left - 4, middle.y))
          << day << ": " << picture.name << " is not on the wall at " << Describe(picture.box);
    }
    for (const char* type : {"Jogger", "HungryManC", "HungryManS"}) {
      std::vector<std::shared_ptr<TBrellumCustomer>> queued;
      for (size_t i = 0; i < std::size(TWaitingLine::kQueueSpotsX); ++i) {
        TCustomerEntry entry;
        entry.typeName = type;
        auto customer = TBrellumCustomer::CreateFromEntry(entry);
        customer->SetGame(&model);
        model.AddCustomer(customer);
        ASSERT_TRUE(line->EnterQueue(customer)) << day;
        customer->SetEnergy(1);
        queued.push_back(customer);
      }
      line->LayoutQueue();
      const FrameImage with = DrawScreen();
      Keep(with, "line_bars_" + std::to_string(level) + "_" + type);
      for (const auto& customer : queued) {
        const auto showBars = [&](bool show) {
          customer->GetEnergyBar()->SetVisible(show);
          for (int goal = 0; goal < kGoalSlots; ++goal)
            if (TNeedsBar* bar = customer->GetNeedsBar(goal)) bar->SetVisible(show);
        };
        showBars(false);
        const TGamePoint at = customer->GetPosition();
        const TRect overHead(at.x - 40, 0, at.x + customer->GetWidth() + 40, at.y + customer->GetHeight());
        const DrawnText bars = FindText(with, DrawScreen(), overHead);
        showBars(true);
        const std::string what = day + ", a " + std::string(type) + " in line at x " + std::to_string(at.x);
        ASSERT_GT(bars.pixels, 40) << what << ": no hearts or bars drawn";
        ++checked;
        for (const WallPicture& picture : pictures)
          EXPECT_GE(Gap(bars.box, picture.box), 1) << what << ": its hearts and bars at " << Describe(bars.box)
                                                   << " cover " << picture.name << " at " << Describe(picture.box);
      }
      emptyTheLine();
    }
    Close();
  }
  EXPECT_GT(checked, 0);
}

// Under a day's intro card, story or endless alike, the HUD's Cash box shows the cash the day
// starts with, "$0", in the HUD's own light colour (not the red of an empty box).
TEST_F(ScreenFrameTest, TheIntroCardsCashBoxShowsTheCashPlainly) {
  for (const int level : {1, 3, 0}) {
    const std::string day = level == 0 ? "endless" : "day 1." + std::to_string(level);
    TGame* game = Load(level);
    ASSERT_NE(game, nullptr) << day;
    ASSERT_EQ(game->Model().GetState(), kLevelIntro) << day;
    TScoreBoard* board = game->Model().GetScoreBoard().get();
    ASSERT_NE(board, nullptr) << day;
    TMovingParticle* cash = board->GetScoring()->GetText();
    const FrameImage with = DrawScreen();
    const bool shown = cash->IsVisible();
    cash->SetVisible(false);
    const FrameImage without = DrawScreen();
    cash->SetVisible(shown);
    Keep(with, "intro_cash_" + std::to_string(level));
    const DrawnText text = FindText(with, without);
    EXPECT_GT(text.pixels, 20) << day << ": the Cash box is empty";
    EXPECT_TRUE(board->GetScoring()->GetTotal() == 0) << day;
    int light = 0;
    for (int y = std::max(text.box.top, 0); y < text.box.bottom; ++y)
      for (int x = std::max(text.box.left, 0); x < text.box.right; ++x) {
        const uint32_t pixel = with.At(x, y);
        if (((pixel >> 16) & 0xFF) > 180 && ((pixel >> 8) & 0xFF) > 180 && (pixel & 0xFF) > 180) ++light;
      }
    EXPECT_GT(light, 20) << day << ": the cash at " << Describe(text.box) << " is not drawn in the HUD's light colour";
    Close();
  }
}

// What a customer wants reads before any of it is done: an empty goal bar shows its goal's
// colour faintly (purple for strength, orange for cardio, as the first hint names them while
// the hungry man still waits at the rope), not the plain light track of any bar.
TEST_F(ScreenFrameTest, AnEmptyGoalBarShowsItsGoalsColour) {
  struct Tint {
    int goal;
    const char* name;
    // How far the bar's light pixels lean to the goal's colour, from the track's cream.
    std::function<int(int r, int g, int b)> lean;
  };
  const Tint tints[] = {{kGoalStrength, "strength", [](int, int g, int b) { return b - g; }},
                        {kGoalCardio, "cardio", [](int r, int, int b) { return r - b - 25; }}};
  TGame* game = StartPlaying(1);
  ASSERT_NE(game, nullptr);
  int checked = 0;
  for (const auto& customer : game->Model().GetCustomers()) {
    if (!customer->IsVisible()) continue;
    for (int slot = 0; slot < kGoalSlots; ++slot) {
      TNeedsBar* bar = customer->GetNeedsBar(slot);
      if (!bar || !bar->IsVisible() || customer->GetProgress(slot) > 0) continue;
      const FrameImage with = DrawScreen();
      bar->SetVisible(false);
      const FrameImage without = DrawScreen();
      bar->SetVisible(true);
      const std::string what = customer->GetTypeName().c_str() + std::string(", goal ") + std::to_string(slot);
      Keep(with, "empty_goal_bar_" + std::to_string(checked));
      long sum[3] = {0, 0, 0};
      int light = 0;
      for (int y = 0; y < with.height; ++y)
        for (int x = 0; x < with.width; ++x) {
          const uint32_t pixel = with.At(x, y);
          if (pixel == without.At(x, y) || Luminance(pixel) < 0.4) continue;
          ++light;
          for (int c = 0; c < 3; ++c) sum[c] += (pixel >> (16 - 8 * c)) & 0xFF;
        }
      ASSERT_GT(light, 50) << what << ": the bar's track was not drawn";
      for (const Tint& tint : tints)
        if (customer->GetGoal(slot) == tint.goal) {
          ++checked;
          EXPECT_GE(tint.lean(static_cast<int>(sum[0] / light), static_cast<int>(sum[1] / light),
                              static_cast<int>(sum[2] / light)),
                    10)
              << what << ": an empty " << tint.name << " bar does not show its colour";
        }
    }
  }
  EXPECT_GE(checked, 2) << "the first customer has a strength and a cardio goal";
}

// Texts of effects shown at once never cover each other: a text that grows as it appears
// keeps its middle where it stands instead of sliding over the one below it (the day's "Well
// done!" over "Expert!"), and a new text that would start over one still showing ("Expert!"
// over "Time to tidy up!") starts below it.
TEST_F(ScreenFrameTest, EffectTextsShownAtOnceNeverCoverEachOther) {
  struct Text {
    const char* label;
    int y, size;
    float startScale, endScale, seconds;
  };
  struct Case {
    const char* what;
    Text first, second;
  };
  const Case cases[] = {
      {"the day's cheer and its expert line", {"fx.levelcomplete", 260, 48, 0.4f, 1.1f, 5}, {"fx.expert", 210, 30, 1, 1, 5}},
      {"a call to tidy up, then the expert line", {"fx.cleanuptime", 200, 34, 0.6f, 1, 6}, {"fx.expert", 210, 30, 1, 1, 5}},
  };
  TGame* game = StartPlaying(1);
  ASSERT_NE(game, nullptr);
  TSpecialEffectMap& effects = game->Model().GetSpecialEffects();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    effects.Clear();
    const FrameImage nothing = DrawScreen();
    int32_t groups[2] = {0, 0};
    int index = 0;
    for (const Text& text : {c.first, c.second}) {
      const std::string name = "scripts/fx/test_text_" + std::to_string(index) + ".lua";
      AddFile(name, str::Format("sfx_list = { { type = 'text', text = '%s', font = 'fonts/rounded_sans.mvec', "
                                "font_size = %d, outline = 2, position = { x = 400, y = %d }, start_scale = %g, "
                                "end_scale = %g, duration = %g, fadeout_point = 0.8 } }",
                                text.label, text.size, text.y, text.startScale, text.endScale, text.seconds)
                        .c_str());
      groups[index++] = effects.PlayScript(str(name.substr(8).c_str()), nullptr);
    }
    TSpecialEffect* pieces[2] = {effects.Find(groups[0]), effects.Find(groups[1])};
    ASSERT_NE(pieces[0], nullptr);
    ASSERT_NE(pieces[1], nullptr);
    // Until they start to fade.
    for (int step = 0; step < 8; ++step) {
      DrawnText drawn[2];
      for (int shown = 0; shown < 2; ++shown) {
        const float alpha = pieces[1 - shown]->alpha_;
        pieces[1 - shown]->alpha_ = 0;
        const FrameImage frame = DrawScreen();
        pieces[1 - shown]->alpha_ = alpha;
        drawn[shown] = FindText(frame, nothing);
        if (step == 0) Keep(frame, std::string("effect_text_") + (c.first.label + 3) + "_" + std::to_string(shown));
      }
      ASSERT_GT(drawn[0].pixels, 50);
      ASSERT_GT(drawn[1].pixels, 50);
      const TRect& a = drawn[0].box;
      const TRect& b = drawn[1].box;
      EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
          << Describe(a) << " and " << Describe(b) << " after " << step * 0.5 << " s";
      effects.UpdateAll(0.5f);
    }
  }
  effects.Clear();
}

// The day's end speaks several words at once: the last customer's payment reaches the expert
// goal ("Expert goal!" and the amount she pays), the gym calls for a tidy-up ("Time to tidy
// up!" and what ends the day) as one who gave up walks out ("Bye!"), and the tidy-up done, the
// day cheers ("Well done!", "Expert!"). On day 1.9, played so through the level's own paths, no
// two words are drawn over each other at any moment until the result card: each word's place
// on the frame is found by drawing it and leaving it out.
TEST_F(ScreenFrameTest, ADaysEndSaysItsWordsApart) {
  TGame* game = StartPlaying(9);
  ASSERT_NE(game, nullptr);
  TLevelModel& model = game->Model();
  TSpecialEffectMap& effects = model.GetSpecialEffects();
  effects.Clear();
  // The snack cart's power-up glows a step further each frame drawn: the cart is left out,
  // so that only the words differ between the frames compared.
  for (const auto& station : model.GetStations()) station->SetVisible(false);
  // A customer's words rise from beside the last shower's door, where she leaves.
  ASSERT_FALSE(model.GetShowers().empty());
  const TRect shower = model.GetShowers().back()->GetBounds(0);
  const int saidX = (shower.left + shower.right) / 2, saidY = shower.bottom;
  const auto said = [&](const char* amount, const char* label) {
    model.ShowFloatingText(str(TBrellumCustomer::kTextOutline) + amount + "<br>" +
                               platform_->GetStringTable()->GetString(str(label)) + "</outline>",
                           saidX, saidY);
  };
  int sample = 0;
  const auto wordsApart = [&](const char* moment) {
    return ExpectWordsApart(model, moment, "day_end_words_" + std::to_string(sample++));
  };
  const auto playFor = [&](int ms, const char* moment) {
    for (int played = 0; played < ms; played += 200) {
      StepFor(200);
      wordsApart(moment);
    }
  };

  // The last payment reaches the expert goal.
  TScoreBoard& board = *model.GetScoreBoard();
  board.SetScore(model.GetExpertGoal() - 150);
  str caption;
  board.AddScore(150, kScorePayment, caption);
  ASSERT_EQ(effects.GetCount() > 0, true) << "the board cheers the expert goal";
  said("+150", "customer.thanks");
  playFor(1200, "the expert goal");
  // The customers have gone, the last walking out; a bottle is left to put back.
  for (const auto& customer : TGame::CustomerList(model.GetCustomers())) model.RemoveCustomer(customer);
  said("-125", "customer.leaving");
  model.AddCleanupCount(1);
  playFor(1400, "the call to tidy up");
  ASSERT_TRUE(model.IsCleanupHintOn());
  // The tidy-up is done as a last amount rises: the day ends.
  said("+40", "customer.thanks");
  model.AddCleanupCount(-1);
  Step();
  ASSERT_EQ(model.GetState(), kLevelInterlude);
  size_t mostWords = 0;
  for (int played = 0; played < 3000; played += 100) {
    mostWords = std::max(mostWords, wordsApart("the day's cheer"));
    StepFor(100);
  }
  EXPECT_GE(mostWords, 2u) << "the cheer and its expert line show together";
}

// A floating word (an amount, "Bye!") and an effect's word across the gym never cover each
// other, whichever comes first: over every machine, shower and station of day 1.9 (a word
// rises where the customer, Kesh or the place stands), with each of the scripts the gym plays
// across the screen. A banner that comes over a rising word waits for it, and then shows.
// Only the words move on here (the gym stands still), so that no word of its own comes between.
TEST_F(ScreenFrameTest, FloatingWordsAndBannersNeverCoverEachOther) {
  struct Case {
    const char* what;
    const char* script;
    bool wordFirst;
  };
  const Case cases[] = {
      {"a payment as the expert goal is reached", "fx/fx_expert_goal_reached.lua", false},
      {"a payment as the pass goal is reached", "fx/fx_goal_reached.lua", false},
      {"a walk-out as the cash falls back under the goal", "fx/fx_goal_lost.lua", true},
      {"a walk-out as the call to tidy up comes", "fx/fx_cleanup_time.lua", true},
      {"a refusal under the call to tidy up", "fx/fx_cleanup_time.lua", false},
      {"a walk-out as the mat reminder comes", "fx/fx_mat_reminder.lua", true},
      {"the last payment as the day cheers", "fx/fx_end_of_level_1_fullscreen.lua", true},
  };
  TGame* game = StartPlaying(9);
  ASSERT_NE(game, nullptr);
  TLevelModel& model = game->Model();
  TSpecialEffectMap& effects = model.GetSpecialEffects();
  for (const auto& station : model.GetStations()) station->SetVisible(false);
  // The places a rising word may reach the banners from (they stand between the wall and the
  // second row of machines): those whose middle lies above 420.
  std::vector<TRect> places;
  const auto reaches = [&](const TRect& place) {
    if ((place.top + place.bottom) / 2 < 420) places.push_back(place);
  };
  for (const auto& object : model.GetMachines()) reaches(object->GetBounds(0));
  for (const auto& object : model.GetShowers()) reaches(object->GetBounds(0));
  for (const auto& object : model.GetStations()) reaches(object->GetBounds(0));
  ASSERT_GE(places.size(), 5u);
  const std::string word = std::string(TBrellumCustomer::kTextOutline) + "-125<br>" +
                           platform_->GetStringTable()->GetString(str("customer.leaving")).c_str() + "</outline>";
  const auto moveWordsOn = [&](int ms) {
    for (int moved = 0; moved < ms; moved += TGame::kUpdatePeriodMs) {
      model.UpdateFloatingTexts(TGame::kUpdatePeriodMs);
      effects.UpdateAll(static_cast<float>(TGame::kUpdatePeriodMs) / 1000.0f);
    }
  };
  int sample = 0;
  for (const Case& c : cases)
    for (const TRect& place : places) {
      const std::string moment = std::string(c.what) + " at " + Describe(place);
      SCOPED_TRACE(moment);
      effects.Clear();
      moveWordsOn(TGame::kFloatingTextMs + 100);  // the words before have gone
      const int x = (place.left + place.right) / 2, y = (place.top + place.bottom) / 2;
      if (c.wordFirst) model.ShowFloatingText(str(word.c_str()), x, y);
      const int32_t group = effects.PlayScript(c.script, nullptr);
      if (!c.wordFirst) model.ShowFloatingText(str(word.c_str()), x, y);
      for (int played = 0; played <= 1200; played += 400) {
        ExpectWordsApart(model, moment, "floating_and_banner_" + std::to_string(sample++));
        moveWordsOn(400);
      }
      EXPECT_FALSE(effects.IsWaiting(group)) << "the banner shows once the word has gone";
      EXPECT_NE(effects.Find(group), nullptr) << "and is not lost";
    }

  // Words said at once at one place (a power bar's points, the workout it completes, and the
  // "Sparkling" of a machine cleaned there) stand apart, their outlines too, all their rise.
  const auto said = [&](const char* points, const char* label) {
    return str((std::string(TBrellumCustomer::kTextOutline) + points +
                platform_->GetStringTable()->GetString(str(label)).c_str() + "</outline>")
                   .c_str());
  };
  const str atOnce[] = {said("+30<br>", "scoreSnack"), said("", "workoutComplete"), said("+10<br>", "scoreCleaning")};
  for (const TRect& place : places) {
    const std::string moment = "three words at once at " + Describe(place);
    SCOPED_TRACE(moment);
    effects.Clear();
    moveWordsOn(TGame::kFloatingTextMs + 100);
    for (const str& word : atOnce)
      model.ShowFloatingText(word, (place.left + place.right) / 2, (place.top + place.bottom) / 2);
    for (int played = 0; played <= 800; played += 400) {
      ExpectWordsApart(model, moment, "words_at_once_" + std::to_string(sample++));
      moveWordsOn(400);
    }
  }
  effects.Clear();
}

// A click Kesh refuses because her list is full says so over what was clicked: over each
// station at the screen's right edge and each shower of day 1.10, the word stands whole on
// the screen.
TEST_F(ScreenFrameTest, AFullListsWordStandsWholeOverEveryStationAndShower) {
  TGame* game = StartPlaying(10);
  ASSERT_NE(game, nullptr);
  const auto kesh = game->Model().GetKesh();
  ASSERT_NE(kesh, nullptr);
  std::vector<std::pair<std::string, TBrellumStateAnim*>> targets;
  for (const auto& station : game->Model().GetStations())
    if (station->IsVisible()) targets.emplace_back("station " + std::string(station->GetName().c_str()), station.get());
  for (const auto& shower : game->Model().GetShowers())
    if (shower->IsVisible() && !shower->IsPlaceholder())
      targets.emplace_back("shower at x " + std::to_string(shower->GetPosition().x), shower.get());
  ASSERT_GE(targets.size(), 7u);
  for (const auto& [what, target] : targets) {
    SCOPED_TRACE(what);
    kesh->ResetTasks();
    const auto shower = dynamic_cast<TShower*>(target);
    const auto station = dynamic_cast<TStations*>(target);
    const bool once = shower || (station && station->GetStationKind() == kStationSnack);
    // A shower is queued only while it fails, the snack cart once; the other stations take any
    // number of visits.
    for (int click = 0; click < 12; ++click) {
      if (once) {
        kesh->AddTask(game->Model().GetStations().front().get());
      } else {
        kesh->AddTask(target);
      }
    }
    const size_t before = game->Model().GetFloatingTexts().size();
    kesh->AddTask(target);
    ASSERT_EQ(game->Model().GetFloatingTexts().size(), before + 1) << "no word over it";
    const auto word = game->Model().GetFloatingTexts().back();
    EXPECT_NE(std::string(word->GetText()->GetString().c_str()).find("Too many jobs!"), std::string::npos);
    const FrameImage with = DrawScreen();
    word->SetVisible(false);
    const DrawnText drawn = FindText(with, DrawScreen());
    word->SetVisible(true);
    Keep(with, "full_list_word_" + what);
    ASSERT_GT(drawn.pixels, 100);
    EXPECT_TRUE(drawn.box.left >= 2 && drawn.box.right <= 798 && drawn.box.top >= 2) << Describe(drawn.box);
    // Every word gone (one leaves an update), so that the next one has its spot to itself.
    for (int update = 0; update < 100 && !game->Model().GetFloatingTexts().empty(); ++update)
      game->Model().UpdateFloatingTexts(5000);
  }
  kesh->ResetTasks();
}

// Day 1.2's gym emptied of customers, and its bench at the left wall with the treadmill beside
// it (either null when the day has none there).
std::pair<std::shared_ptr<TMachines>, std::shared_ptr<TMachines>> EmptyGymsBenchAndTreadmill(TLevelModel& model) {
  for (const auto& customer : TGame::CustomerList(model.GetCustomers())) {
    model.GetWaitingLine()->RemoveFromQueue(customer);
    model.RemoveCustomer(customer);
  }
  std::shared_ptr<TMachines> bench, treadmill;
  for (const auto& machine : model.GetMachines()) {
    const TGamePoint cell = machine->GetGridPosition();
    if (cell.x == 0 && cell.y == 1) bench = machine;
    if (cell.x == 1 && cell.y == 1) treadmill = machine;
  }
  return {bench, treadmill};
}

// Day 1.2: Hank lifting on the bench at the left wall, a jogger dropped on the treadmill beside
// him. The word over him says who cheered him on, and it stands whole on the screen.
TEST_F(ScreenFrameTest, TheCheersWordStandsWholeOverAHankAtTheLeftWall) {
  TGame* game = StartPlaying(2);
  ASSERT_NE(game, nullptr);
  TLevelModel& model = game->Model();
  const auto [bench, treadmill] = EmptyGymsBenchAndTreadmill(model);
  ASSERT_TRUE(bench && treadmill);
  const auto hank = SeatCustomerOn(model, *bench, "HungryManC");
  ASSERT_NE(hank, nullptr);
  game->Model().UpdateFloatingTexts(5000);  // his seat's own words gone
  const size_t before = model.GetFloatingTexts().size();
  ASSERT_NE(SeatCustomerOn(model, *treadmill, "Jogger"), nullptr);
  std::shared_ptr<TMovingParticle> word;
  for (size_t i = before; i < model.GetFloatingTexts().size(); ++i) {
    const auto& text = model.GetFloatingTexts()[i];
    if (text->GetText() && std::string(text->GetText()->GetString().c_str()).find("jogger beside him") != std::string::npos)
      word = text;
  }
  ASSERT_NE(word, nullptr) << "no cheer over him";
  StepFor(300);
  const FrameImage with = DrawScreen();
  word->SetVisible(false);
  const DrawnText drawn = FindText(with, DrawScreen());
  word->SetVisible(true);
  Keep(with, "cheer_word");
  ASSERT_GT(drawn.pixels, 100);
  EXPECT_TRUE(drawn.box.left >= 2 && drawn.box.right <= 798 && drawn.box.top >= 2) << Describe(drawn.box);
  // It rises from above the card of hearts over his head: over the card it hides the hearts
  // it just gave him, below it his face.
  const TGamePoint at = hank->GetPosition();
  const TRect hearts = hank->GetEnergyBar()->GetBounds(0);
  EXPECT_LE(drawn.box.bottom, hearts.top + at.y) << Describe(drawn.box) << " against the hearts' top " << hearts.top + at.y;
  Close();
}

// Day 1.2: a sweating jogger on the treadmill bothers Hank on the bench beside her. A sad face
// the size of a heart card's width flies from her to him, and "Sweaty neighbour!" stands
// over him, readable on the gym.
TEST_F(ScreenFrameTest, ASweatingNeighboursNuisanceShowsFromWhomToWhom) {
  TGame* game = StartPlaying(2);
  ASSERT_NE(game, nullptr);
  TLevelModel& model = game->Model();
  const auto [bench, treadmill] = EmptyGymsBenchAndTreadmill(model);
  ASSERT_TRUE(bench && treadmill);
  const auto hank = SeatCustomerOn(model, *bench, "HungryManC");
  ASSERT_NE(SeatCustomerOn(model, *treadmill, "Jogger"), nullptr);
  model.UpdateFloatingTexts(5000);  // the seats' own words and the cheer gone
  const size_t before = model.GetFloatingTexts().size();
  game->SendEventToNeighbourMachines(1, 1, TMachines::kEventSweat);
  std::shared_ptr<TMovingParticle> face, word;
  for (size_t i = before; i < model.GetFloatingTexts().size(); ++i) {
    const auto& shown = model.GetFloatingTexts()[i];
    if (!shown->GetText())
      face = shown;
    else if (std::string(shown->GetText()->GetString().c_str()).find("Sweaty neighbour!") != std::string::npos)
      word = shown;
  }
  ASSERT_TRUE(face && word) << "no face or no word for Hank";
  const TRect seat = treadmill->GetBounds(-1);
  const TRect his = hank->GetBounds(0);
  const auto drawnWithout = [&](TMovingParticle& piece) {
    const FrameImage with = DrawScreen();
    piece.SetVisible(false);
    const DrawnText drawn = FindText(with, DrawScreen());
    piece.SetVisible(true);
    return drawn;
  };
  const DrawnText start = drawnWithout(*face);
  EXPECT_GE(start.box.right - start.box.left, 40) << "the face is too small to see: " << Describe(start.box);
  EXPECT_TRUE(seat.Contains((start.box.left + start.box.right) / 2, (start.box.top + start.box.bottom) / 2))
      << "the face starts at " << Describe(start.box) << ", not on her treadmill " << Describe(seat);
  StepFor(300);
  const FrameImage shown = DrawScreen();
  Keep(shown, "sweaty_neighbour");
  const DrawnText said = drawnWithout(*word);
  ASSERT_GT(said.pixels, 100);
  EXPECT_TRUE(said.box.left >= 2 && said.box.right <= 798 && said.box.top >= 2) << Describe(said.box);
  const int middle = (said.box.left + said.box.right) / 2;
  EXPECT_TRUE(middle >= his.left && middle <= his.right) << "the word " << Describe(said.box) << " is not over him "
                                                         << Describe(his);
  ASSERT_TRUE(StepUntil([&] { return face->GetPosition() == face->GetTarget(); }, 3000)) << "the face never landed";
  EXPECT_EQ(face->GetTarget(), hank->GetPosition()) << "it lands on Hank";
  Close();
}

// A visit that comes to nothing lets the rest of her list go: the ticks of the dropped jobs
// fade out where they stood (drawn, then fainter, then gone), and her word says why.
TEST_F(ScreenFrameTest, TheTicksOfADroppedListFadeWhereTheyStood) {
  TGame* game = StartPlaying(3);
  ASSERT_NE(game, nullptr);
  std::shared_ptr<TBrellumKesh> kesh = game->Model().GetKesh();
  ASSERT_NE(kesh, nullptr);
  std::vector<std::shared_ptr<TMachines>> free;
  for (const auto& machine : game->Model().GetMachines())
    if (machine->IsVisible() && !machine->IsPlaceholder() && !machine->GetCustomer() &&
        machine->GetWorkOutType() != kWorkoutMat)
      free.push_back(machine);
  ASSERT_GE(free.size(), 3u);
  // Broken, and she has no toolbox: her visit there does nothing. The two after it wait dirty.
  free[0]->SetBroken(true);
  free[1]->SetDirty(true);
  free[2]->SetDirty(true);
  for (const auto& machine : free) {
    kesh->AddTask(machine.get());
    // Asked for by no one: nobody sits down while she walks.
  }
  const TRect tick = free[1]->GetTaskBadge()->GetScreenBounds(0);
  for (int ms = 0; ms < 30000 && kesh->GetTaskCount() > 0; ms += TGame::kUpdatePeriodMs) Step();
  ASSERT_EQ(kesh->GetTaskCount(), 0);
  ASSERT_FALSE(free[1]->GetTaskBadge()->IsVisible());

  std::vector<std::shared_ptr<TMovingParticle>> fading;
  bool said = false;
  for (const auto& text : game->Model().GetFloatingTexts()) {
    if (!text->GetText()) fading.push_back(text);
    else said |= std::string(text->GetText()->GetString().c_str()).find("Needs the toolbox!") != std::string::npos;
  }
  EXPECT_TRUE(said) << "her word says why";
  ASSERT_EQ(fading.size(), 2u);
  const auto drawn = [&](const std::string& name) {
    const FrameImage with = DrawScreen();
    for (const auto& text : fading) text->SetVisible(false);
    const FrameImage without = DrawScreen();
    for (const auto& text : fading) text->SetVisible(true);
    Keep(with, name);
    return FindText(with, without);
  };
  const DrawnText first = drawn("dropped_ticks_at_once");
  ASSERT_GT(first.pixels, 20) << "the dropped ticks are drawn at once";
  EXPECT_TRUE(first.box.left < tick.right && tick.left < first.box.right && first.box.top < tick.bottom &&
              tick.top < first.box.bottom)
      << "drawn at " << Describe(first.box) << ", the tick stood at " << Describe(tick);
  for (int ms = 0; ms < 500; ms += TGame::kUpdatePeriodMs) Step();
  const DrawnText half = drawn("dropped_ticks_half_faded");
  EXPECT_GT(half.pixels, 0) << "still there half-way";
  for (int ms = 0; ms < 600; ms += TGame::kUpdatePeriodMs) Step();
  for (const auto& text : game->Model().GetFloatingTexts()) EXPECT_NE(text->GetText(), nullptr) << "faded out";
  Close();
}

// A click on the juice bar's empty counter table (days 1.5 to 1.7) says "No snacks yet": the
// word rises from the table, near the screen's right edge, and is drawn whole on the screen.
TEST_F(ScreenFrameTest, TheEmptyCounterTablesWordShowsWhole) {
  TGame* game = StartPlaying(5);
  ASSERT_NE(game, nullptr);
  std::shared_ptr<TStations> bar;
  for (const auto& station : game->Model().GetStations())
    if (station->GetCounterTable()) bar = station;
  ASSERT_NE(bar, nullptr);
  TBrellumSprite& table = *bar->GetCounterTable();
  const TGamePoint at{bar->GetPosition().x + table.GetPosition().x + table.GetWidth() / 2,
                      bar->GetPosition().y + table.GetPosition().y + table.GetHeight() / 2};
  Send(kEventLeftDown, at.x, at.y);
  Send(kEventLeftUp, at.x, at.y);
  Step();
  const std::string word = platform_->GetStringTable()->GetString("emptyCounter").c_str();
  std::shared_ptr<TMovingParticle> said;
  for (const auto& text : game->Model().GetFloatingTexts())
    if (text->GetText() && std::string(text->GetText()->GetString().c_str()).find(word) != std::string::npos)
      said = text;
  ASSERT_NE(said, nullptr);
  for (int ms = 0; ms < 200; ms += TGame::kUpdatePeriodMs) Step();
  const FrameImage with = DrawScreen();
  said->SetVisible(false);
  const FrameImage without = DrawScreen();
  said->SetVisible(true);
  Keep(with, "empty_counter_word");
  const DrawnText drawn = FindText(with, without);
  ASSERT_GT(drawn.pixels, 20);
  EXPECT_GE(drawn.box.left, 2) << Describe(drawn.box);
  EXPECT_LE(drawn.box.right, with.width - 2) << "cut at the screen's edge: " << Describe(drawn.box);
  EXPECT_GE(drawn.box.top, 2) << Describe(drawn.box);
  Close();
}

// The share of a box's pixels that two frames show apart (a channel differs by more than
// `by`), 0 to 1; pixels inside `hole` are left out.
double ShareApart(const FrameImage& a, const FrameImage& b, const TRect& box, const TRect& hole = TRect(),
                  int by = 64) {
  int apart = 0, looked = 0;
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x) {
      if (hole.left <= x && x < hole.right && hole.top <= y && y < hole.bottom) continue;
      ++looked;
      if (PixelsApart(a.At(x, y), b.At(x, y), by)) ++apart;
    }
  return looked > 0 ? static_cast<double>(apart) / looked : 0;
}

// The juice bar (day 1.5) tells at a glance a glass it is still pouring from one that is
// ready to fetch. Where the glass stands, every step of the pour looks plainly unlike the
// ready glass (asked for or not) and unlike the bar with no glass, and shows its progress
// from one second to the next. A glass poured for a customer who asked glows around it as
// one that stood ready when the customer asked does: the glow is the sign to fetch it.
TEST_F(ScreenFrameTest, TheJuiceBarShowsAPouringGlassApartFromAReadyOne) {
  TGame* game = StartPlaying(5);
  ASSERT_NE(game, nullptr);
  std::shared_ptr<TStations> bar;
  for (const auto& station : game->Model().GetStations())
    if (station->IsVisible() && station->IsBar()) bar = station;
  ASSERT_NE(bar, nullptr);
  const auto settle = [&] {
    for (int ms = 0; ms < 200; ms += TGame::kUpdatePeriodMs) Step();
  };
  // The glass's place on the bar, and a band around it where its glow shows.
  const TGamePoint place{bar->GetPosition().x + bar->GetItemPosition().x,
                         bar->GetPosition().y + bar->GetItemPosition().y};
  const TRect glass(place.x, place.y, place.x + 32, place.y + 32);
  const TRect aroundGlass(glass.left - 10, glass.top - 10, glass.right + 10, glass.bottom + 10);
  constexpr double kPlainlyApart = 0.15;
  // The glow is a soft light: a channel raised by this much.
  constexpr int kGlowShade = 16;

  // The day opens with a glass on the bar that nobody has asked for yet.
  ASSERT_EQ(bar->GetAvailableItems(), 1);
  settle();
  const FrameImage ready = DrawScreen();
  bar->AddBarRequest();
  settle();
  const FrameImage readyAskedFor = DrawScreen();
  ASSERT_NE(bar->TakeItem(), nullptr);
  settle();
  const FrameImage empty = DrawScreen();
  Keep(ready, "juice_bar_ready");
  Keep(readyAskedFor, "juice_bar_ready_asked_for");
  Keep(empty, "juice_bar_empty");
  EXPECT_GE(ShareApart(empty, ready, glass), kPlainlyApart) << "the bar without a glass looks like one with a glass";
  const double askedForGlow = ShareApart(readyAskedFor, empty, aroundGlass, glass, kGlowShade);
  ASSERT_GE(askedForGlow, 0.1) << "a glass asked for glows around it";

  // A second customer asks, and the bar pours a glass for her.
  bar->AddBarRequest();
  bar->StartProduction();
  std::vector<FrameImage> pouring;
  while (bar->IsProducing()) {
    pouring.push_back(DrawScreen());
    Keep(pouring.back(), "juice_bar_pouring_" + std::to_string(pouring.size() - 1));
    const int unit = bar->GetUnitsShown();
    for (int ms = 0; ms < 3000 && bar->IsProducing() && bar->GetUnitsShown() == unit; ms += TGame::kUpdatePeriodMs)
      Step();
  }
  ASSERT_GE(pouring.size(), 4u) << "the pour shows a step a second";
  for (size_t step = 0; step < pouring.size(); ++step) {
    SCOPED_TRACE("pour step " + std::to_string(step));
    EXPECT_GE(ShareApart(pouring[step], ready, glass), kPlainlyApart) << "a glass still pouring looks like a ready one";
    EXPECT_GE(ShareApart(pouring[step], readyAskedFor, glass), kPlainlyApart)
        << "a glass still pouring looks like a ready one";
    EXPECT_GE(ShareApart(pouring[step], empty, glass), kPlainlyApart) << "a pouring bar looks like an empty one";
    EXPECT_LT(ShareApart(pouring[step], empty, aroundGlass, glass, kGlowShade), askedForGlow / 2)
        << "a glass still pouring glows";
    if (step > 0) EXPECT_GE(ShareApart(pouring[step], pouring[step - 1], glass), 0.02) << "the pour shows no progress";
  }
  // Once the sparkle the bar gives a finished glass has gone.
  for (int ms = 0; ms < 3000; ms += TGame::kUpdatePeriodMs) Step();
  const FrameImage poured = DrawScreen();
  Keep(poured, "juice_bar_poured");
  EXPECT_GE(ShareApart(poured, empty, aroundGlass, glass, kGlowShade), askedForGlow / 2)
      << "a glass poured for the customer who asked does not glow";
  Close();
}

// A click on a customer in the queue says over him that he is to be dragged onto a machine:
// at every spot of the queue, the first one far left included, the word stands whole on the
// screen over him.
TEST_F(ScreenFrameTest, AClickOnAQueuedCustomerSaysWhyWholeOverHim) {
  TGame* game = StartPlaying(10);
  ASSERT_NE(game, nullptr);
  TWaitingLine& line = *game->Model().GetWaitingLine();
  // The queue filled to its last spot.
  while (line.GetQueue().size() < 5) {
    TCustomerEntry entry;
    entry.typeName = "Jogger";
    const auto customer = TBrellumCustomer::CreateFromEntry(entry);
    customer->SetGame(&game->Model());
    game->Model().AddCustomer(customer);
    ASSERT_TRUE(line.EnterQueue(customer));
  }
  line.LayoutQueue();
  Step();
  const std::string drag = platform_->GetStringTable()->GetString("clickNeedsSeat").c_str();
  const std::string outOfHearts = platform_->GetStringTable()->GetString("clickOutOfHearts").c_str();
  std::vector<std::shared_ptr<TBrellumCustomer>> queued;
  for (const auto& link : line.GetQueue())
    if (const auto customer = link.lock(); customer && customer->IsVisible()) queued.push_back(customer);
  ASSERT_GE(queued.size(), 5u);
  for (const auto& customer : queued) {
    const TRect hit = customer->GetHitRect();
    SCOPED_TRACE("the customer at x " + std::to_string(customer->GetPosition().x));
    const TGamePoint at{(hit.left + hit.right) / 2, (hit.top + hit.bottom) / 2};
    Send(kEventMouseMove, at.x, at.y);
    Send(kEventLeftDown, at.x, at.y);
    Send(kEventLeftUp, at.x, at.y);
    const auto said = game->Model().GetFloatingTexts().back();
    ASSERT_TRUE(said->GetText());
    const std::string text = said->GetText()->GetString().c_str();
    ASSERT_TRUE(text.find(drag) != std::string::npos || text.find(outOfHearts) != std::string::npos) << text;
    for (int ms = 0; ms < 200; ms += TGame::kUpdatePeriodMs) Step();
    const FrameImage with = DrawScreen();
    said->SetVisible(false);
    const FrameImage without = DrawScreen();
    said->SetVisible(true);
    Keep(with, "queued_customer_click_word_x" + std::to_string(customer->GetPosition().x));
    const DrawnText drawn = FindText(with, without);
    ASSERT_GT(drawn.pixels, 20);
    EXPECT_TRUE(drawn.box.left >= 2 && drawn.box.right <= with.width - 2 && drawn.box.top >= 2) << Describe(drawn.box);
    EXPECT_TRUE(drawn.box.left < hit.right && hit.left < drawn.box.right) << "over him: " << Describe(drawn.box);
    game->Model().UpdateFloatingTexts(5000);
  }
  Close();
}

// Days 1.1, 1.5 and 1.10 played until nobody is left to arrive, well and idly: the "Last
// one!" tag shows, its white text lies on the tag and reads against it, and stays
// whole when a customer stands at the end of a long line, right under the tag.
TEST_F(ScreenFrameTest, TheLastCustomerTagReads) {
  struct Case {
    int level;
    bool idle;  // nobody served
  };
  for (const Case& c : {Case{1, false}, Case{5, false}, Case{10, false}, Case{5, true}}) {
    const std::string day = "day 1." + std::to_string(c.level) + (c.idle ? " (idle)" : "");
    TBrellumSprite* sign = nullptr;
    watch_ = [&](TGame& game) {
      const auto line = game.Model().GetWaitingLine();
      if (line && line->GetSign() && line->GetSign()->IsVisible()) sign = line->GetSign();
      return sign == nullptr;
    };
    Play(c.level, c.idle);
    watch_ = nullptr;
    ASSERT_NE(sign, nullptr) << day << ": the tag never showed";
    ASSERT_FALSE(sign->GetChildren().empty());
    TSprite& text = *sign->GetChildren().front();
    const auto findText = [&](const std::string& name) {
      const FrameImage with = DrawScreen();
      text.SetVisible(false);
      const FrameImage without = DrawScreen();
      text.SetVisible(true);
      Keep(with, name);
      return FindText(with, without);
    };

    const std::string name = "last_customer_1_" + std::to_string(c.level) + (c.idle ? "_idle" : "");
    const DrawnText label = findText(name);
    ASSERT_GT(label.pixels, 40) << day << ": the tag's text was not drawn";
    const TGamePoint at = sign->GetPosition();
    const TRect tag(at.x, at.y, at.x + sign->GetWidth(), at.y + sign->GetHeight());
    EXPECT_TRUE(tag.left <= label.box.left && label.box.right <= tag.right && tag.top <= label.box.top &&
                label.box.bottom <= tag.bottom)
        << day << ": the text at " << Describe(label.box) << " runs off the tag at " << Describe(tag);
    EXPECT_GE(label.ContrastWith(kWhite), kReadableContrast) << day << ": the text at " << Describe(label.box);

    // The line's last spot taken, as in a long line.
    const auto& queue = Game()->Model().GetWaitingLine()->GetQueue();
    ASSERT_FALSE(queue.empty()) << day << ": the last customer is in line";
    constexpr int kLastSpot = std::size(TWaitingLine::kQueueSpotsX) - 1;
    queue.back()->SetPosition(static_cast<float>(TWaitingLine::kQueueSpotsX[kLastSpot]),
                              static_cast<float>(TWaitingLine::kQueueY), 0);
    const DrawnText underLine = findText(name + "_long_line");
    EXPECT_EQ(underLine.pixels, label.pixels) << day << ": a customer at the end of the line covers the tag's text";
    Close();
  }
}

// The tag on the day's last customer reads "Last", not "Lost": drawn with an "o" in place of
// its first "a", it looks plainly different. In the rounded face at its former size the two
// differed by a couple of pixels, and players read "Lost customer!".
TEST_F(ScreenFrameTest, TheLastCustomerTagsANeverReadsAsAnO) {
  TGame* game = StartPlaying(5);
  ASSERT_NE(game, nullptr);
  TBrellumSprite* sign = game->Model().GetWaitingLine()->GetSign();
  sign->SetVisible(true);  // as once nobody is left to arrive
  ASSERT_FALSE(sign->GetChildren().empty());
  auto* text = dynamic_cast<TMovingParticle*>(sign->GetChildren().front().get());
  ASSERT_TRUE(text && text->GetText());
  const std::string said = text->GetText()->GetString().c_str();
  const size_t last = said.find("Last");
  ASSERT_NE(last, std::string::npos) << said;
  const FrameImage asShown = DrawScreen();
  std::string misread = said;
  misread[last + 1] = 'o';
  text->GetText()->SetString(str(misread.c_str()));
  const FrameImage lost = DrawScreen();
  text->GetText()->SetString(str(said.c_str()));
  Keep(asShown, "last_customer_tag");
  EXPECT_GE(FindText(asShown, lost).pixels, 20) << "\"" << said << "\" and \"" << misread << "\" look alike";
  Close();
}

// The "Last one!" tag hangs over the line's end, above the first machines: a word said
// below it (a seated customer's "Colour match! x2", a goal done) rises clear of it, whole on
// the screen, rather than over its text.
TEST_F(ScreenFrameTest, AWordRisesClearOfTheLastCustomerTag) {
  TGame* game = StartPlaying(5);
  ASSERT_NE(game, nullptr);
  TLevelModel& model = game->Model();
  TBrellumSprite* sign = model.GetWaitingLine()->GetSign();
  sign->SetVisible(true);  // as once nobody is left to arrive
  const TGamePoint at = sign->GetPosition();
  const TRect tag(at.x, at.y, at.x + sign->GetWidth(), at.y + sign->GetHeight());
  const TDrawSpec overlay(TVec2{0, 0}, 1.0f, 1.0f, 0);
  const char* const words[] = {"<outline color=\"000000\" size=\"2\">+15<br>Colour match! x2</outline>",
                               "<outline color=\"000000\" size=\"2\">+30<br>Strength done!<br>Needs cardio</outline>"};
  for (const char* word : words)
    for (const int x : {30, 60, 110, 160})
      for (const int y : {130, 180, 230, 280}) {
        model.ShowFloatingText(str(word), x, y);
        const auto& said = model.GetFloatingTexts().back();
        TRect rise = said->GetText()->GetDrawnLinesBounds(TDrawSpec::Combine(said->GetSpec(), overlay));
        rise.top -= TLevelModel::kFloatingTextRise;
        EXPECT_FALSE(rise.Overlaps(tag)) << "said at (" << x << "," << y << "), it rises over " << Describe(rise)
                                         << ", the tag at " << Describe(tag) << ": " << word;
        EXPECT_TRUE(rise.left >= 0 && rise.top >= 0 && rise.right <= 800) << Describe(rise);
        if (x == 60 && y == 180) Keep(DrawScreen(), std::string("word_by_tag_") + (word == words[0] ? "0" : "1"));
        while (!model.GetFloatingTexts().empty()) model.UpdateFloatingTexts(TLevelModel::kLongestFloatingTextMs);
      }
  Close();
}

// Something the full-gym checks below draw: a piece of information a player reads (hearts,
// a goal bar, a request bubble, a job tick with its number, a match count) or a body (a
// customer, a machine, a station, a shower, the HUD), and the pixels it covers drawn alone.
struct ShownThing {
  std::string what;
  TSprite* sprite;  // hidden to draw the frame without it
  TSprite* owner;   // the object of the gym it belongs to (a body: itself)
  bool information;
  std::vector<bool> pixels{};
  TRect box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};

  // Takes the pixels that differ between the two frames.
  void Measure(const FrameImage& with, const FrameImage& without) {
    const auto differs = [](uint32_t a, uint32_t b) {
      for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 8) return true;
      return false;
    };
    pixels.assign(static_cast<size_t>(with.width) * static_cast<size_t>(with.height), false);
    for (int y = 0; y < with.height; ++y)
      for (int x = 0; x < with.width; ++x) {
        if (!differs(with.At(x, y), without.At(x, y))) continue;
        pixels[static_cast<size_t>(y) * static_cast<size_t>(with.width) + static_cast<size_t>(x)] = true;
        box = TRect(std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1));
      }
  }
};

// Every story day and the endless gym with every machine busy: each customer's hearts stand
// on her own head, over her figure, and no other customer's figure lies under them.
// Placed over her frame, which has empty rows above the head, with her goal bars between,
// the hearts of a customer in the lower row stood over the machine and the customer above,
// and read as theirs.
TEST_F(ScreenFrameTest, EachCustomersHeartsStandOnHerOwnHead) {
  constexpr int kMostGap = 2;        // pixels between the hearts and the top of her head
  constexpr int kMostTouching = 10;  // pixels of another customer under her hearts
  int checked = 0;
  const auto heartsOnHerHead = [&](BusyDay& busy) {
    const std::string& day = busy.day;
    TLevelModel& model = busy.Model();
    const auto& seated = busy.seated;
    const auto& seats = busy.seats;

    // The gym's bodies alone, each measured by hiding it.
    std::vector<TSprite*> shownMarks;
    for (const auto& customer : seated) {
      for (TSprite* mark : std::initializer_list<TSprite*>{customer->GetEnergyBar(), customer->GetBubble(),
                                                           customer->GetTaskBadge(), customer->GetNeedsBar(0),
                                                           customer->GetNeedsBar(1), customer->GetNeedsBar(2),
                                                           customer->GetMarksPlate()})
        if (mark && mark->IsVisible()) {
          mark->SetVisible(false);
          shownMarks.push_back(mark);
        }
    }
    std::vector<ShownThing> bodies;
    std::vector<TRect> places;
    for (const auto& machine : model.GetMachines())
      if (machine->IsVisible()) {
        bodies.push_back({"the machine at " + CellOf(*machine), machine.get(), machine.get(), false});
        places.push_back(machine->GetBounds(-1));
      }
    for (size_t i = 0; i < seated.size(); ++i) {
      bodies.push_back({"the customer on " + seats[i], seated[i].get(), seated[i].get(), false});
      places.push_back(seated[i]->GetBounds(-1));
    }
    // What changes between two frames inside the sprite's own rectangle (the gym has things
    // that move on their own elsewhere).
    const auto measure = [](ShownThing& thing, const FrameImage& with, const FrameImage& without, const TRect& clip) {
      thing.Measure(with, without);
      thing.box = TRect(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
      for (int y = 0; y < with.height; ++y)
        for (int x = 0; x < with.width; ++x) {
          const size_t at = static_cast<size_t>(y) * static_cast<size_t>(with.width) + static_cast<size_t>(x);
          if (!thing.pixels[at]) continue;
          if (!clip.Contains(x, y)) {
            thing.pixels[at] = false;
            continue;
          }
          thing.box = TRect(std::min(thing.box.left, x), std::min(thing.box.top, y), std::max(thing.box.right, x + 1),
                            std::max(thing.box.bottom, y + 1));
        }
    };
    const FrameImage gym = DrawScreen();
    for (size_t b = 0; b < bodies.size(); ++b) {
      bodies[b].sprite->SetVisible(false);
      measure(bodies[b], gym, DrawScreen(), places[b]);
      bodies[b].sprite->SetVisible(true);
    }

    for (size_t i = 0; i < seated.size(); ++i) {
      TBrellumCustomer& customer = *seated[i];
      const std::string who = day + ", the customer on " + seats[i];
      const ShownThing& her = bodies[bodies.size() - seated.size() + i];
      ASSERT_LT(her.box.left, her.box.right) << who << " was not drawn";
      ShownThing hearts{"hearts", customer.GetEnergyBar(), &customer, true};
      hearts.sprite->SetVisible(true);
      const TRect bar = customer.GetEnergyBar()->GetBounds(0);
      const TGamePoint at = customer.GetPosition();
      measure(hearts, DrawScreen(), gym, TRect(bar.left + at.x, bar.top + at.y, bar.right + at.x, bar.bottom + at.y));
      hearts.sprite->SetVisible(false);
      ASSERT_LT(hearts.box.left, hearts.box.right) << who << ": the hearts were not drawn";
      ++checked;
      EXPECT_TRUE(hearts.box.bottom <= her.box.top + 1 && hearts.box.bottom >= her.box.top - kMostGap)
          << who << ": the hearts at " << Describe(hearts.box) << " do not stand on her head, her figure at "
          << Describe(her.box);
      const int middle = (hearts.box.left + hearts.box.right) / 2;
      EXPECT_TRUE(middle > her.box.left && middle < her.box.right)
          << who << ": the hearts at " << Describe(hearts.box) << " are not over her figure at " << Describe(her.box);
      // The rows stand so close that the base of a machine reaches down to the head of the
      // customer below it, and the feet of its customer nearly so: the hearts may touch them
      // there, but no more than that.
      for (const ShownThing& other : bodies) {
        const auto* neighbour = dynamic_cast<const TBrellumCustomer*>(other.sprite);
        if (!neighbour || neighbour == &customer) continue;
        int shared = 0;
        for (int y = std::max(hearts.box.top, other.box.top); y < std::min(hearts.box.bottom, other.box.bottom); ++y)
          for (int x = std::max(hearts.box.left, other.box.left); x < std::min(hearts.box.right, other.box.right); ++x) {
            const size_t at = static_cast<size_t>(y) * static_cast<size_t>(gym.width) + static_cast<size_t>(x);
            if (hearts.pixels[at] && other.pixels[at]) ++shared;
          }
        EXPECT_LE(shared, kMostTouching) << who << ": the hearts at " << Describe(hearts.box) << " lie over "
                                         << other.what << " at " << Describe(other.box) << " (" << shared
                                         << " pixels)";
      }
    }
    for (TSprite* mark : shownMarks) mark->SetVisible(true);
  };
  ForEachDayWithEveryMachineBusy(Seating::kSettled, {{"the check of the hearts over her head", heartsOnHerHead}});
  EXPECT_GT(checked, 20);
}

// Every story day and the endless gym with every machine busy: a customer's hearts and goal
// bars stand on a card of their own over her head, so that they read as hers over whatever
// lies behind them. Laid straight on the picture, the marks of a customer in the lower row
// lay on the base of the machine above and read as that machine's. A strip around the marks
// (beside and above them; her head is below) is the card's: it shows her there, the frame
// drawn without her differs.
TEST_F(ScreenFrameTest, EachCustomersHeartsAndBarsStandOnACardOfTheirOwn) {
  constexpr int kRim = 2;            // the strip's width around the marks
  constexpr double kMostSame = 0.2;  // the share of the strip that may show what lies behind
  int checked = 0;
  const auto marksOnACard = [&](BusyDay& busy) {
    const int level = busy.level;
    const std::string& day = busy.day;
    TLevelModel& model = busy.Model();
    const auto& seated = busy.seated;
    const auto& seats = busy.seats;
    // The words said as they sat down (cheers, colour matches) have gone: only the cards are
    // looked at here; where words stand is the played days' check.
    for (int tick = 0; tick < 1000 && !model.GetFloatingTexts().empty(); ++tick) model.UpdateFloatingTexts(5000);
    const FrameImage all = DrawScreen();
    Keep(all, "cards_" + std::to_string(level));
    for (size_t i = 0; i < seated.size(); ++i) {
      TBrellumCustomer& customer = *seated[i];
      const std::string who = day + ", the customer on " + seats[i];
      const TGamePoint at = customer.GetPosition();
      const TRect hearts = customer.GetEnergyBar()->GetBounds(0);
      TRect marks(hearts.left + at.x, hearts.top + at.y, hearts.right + at.x, hearts.bottom + at.y);
      for (int goal = 0; goal < kGoalSlots; ++goal)
        if (TNeedsBar* bar = customer.GetNeedsBar(goal); bar && bar->IsVisible()) {
          const TRect shown = bar->GetBounds(0);
          marks.SetUnion(marks, TRect(shown.left + at.x, shown.top + at.y, shown.right + at.x, shown.bottom + at.y));
        }
      customer.SetVisible(false);
      const FrameImage without = DrawScreen();
      customer.SetVisible(true);
      int strip = 0, same = 0;
      for (int y = std::max(marks.top - kRim, 0); y < std::min(marks.bottom, all.height); ++y)
        for (int x = std::max(marks.left - kRim, 0); x < std::min(marks.right + kRim, all.width); ++x) {
          if (marks.Contains(x, y)) continue;
          ++strip;
          if (!PixelsApart(all.At(x, y), without.At(x, y), 8)) ++same;
        }
      ASSERT_GT(strip, 0) << who;
      ++checked;
      EXPECT_LE(same, strip * kMostSame) << who << ": around her marks at " << Describe(marks) << ", " << same
                                         << " of " << strip << " pixels show what lies behind them";
    }
  };
  ForEachDayWithEveryMachineBusy(Seating::kSettled, {{"the check of the cards", marksOnACard}});
  EXPECT_GT(checked, 20);
}

// Every story day and the endless gym at their busiest: a customer on every machine (the
// three-goal man and the jogger in turn, each where it may sit) showing its hearts, goal
// bars, a request and a job tick, and every machine showing its job tick with its number
// and an "x2". No piece of this information is covered, by a body in front of it (the
// customer or machine of the row below) or by another piece (the request of a customer in
// the row below over the tick of the machine above): where it lies over something else
// drawn, hiding it changes the frame. Nor does Kesh, passing in front of a customer with her
// head up at his hearts, hide them; nor does any of it cover her face where she stands to
// serve a customer.
TEST_F(ScreenFrameTest, NoInformationIsCoveredWithEveryMachineBusy) {
  int checked = 0;
  const auto nothingCovered = [&](BusyDay& busy) {
    const int level = busy.level;
    const std::string& day = busy.day;
    TLevelModel& model = busy.Model();
    const auto& seated = busy.seated;
    const auto& seats = busy.seats;

    std::vector<ShownThing> things;
    for (const auto& machine : model.GetMachines())
      things.push_back({"the machine at " + CellOf(*machine), machine.get(), machine.get(), false});
    for (size_t i = 0; i < seated.size(); ++i)
      things.push_back({"the customer on " + seats[i], seated[i].get(), seated[i].get(), false});
    for (const auto& station : model.GetStations())
      things.push_back({"station " + std::to_string(station->GetKind()), station.get(), station.get(), false});
    for (size_t i = 0; i < model.GetShowers().size(); ++i)
      things.push_back({"shower " + std::to_string(i), model.GetShowers()[i].get(), model.GetShowers()[i].get(), false});
    things.push_back({"the HUD", model.GetScoreBoard().get(), model.GetScoreBoard().get(), false});
    const size_t bodies = things.size();
    for (size_t i = 0; i < seated.size(); ++i) {
      TBrellumCustomer& customer = *seated[i];
      ASSERT_NE(customer.GetMachine(), nullptr) << day << ": the customer on " << seats[i] << " left";
      customer.GetBubble()->ShowRequest(kItemWater);
      customer.SetPendingTasks(1);
      TBrellumStateAnim* tick = customer.GetTaskBadge();
      tick->ShowFrame(0, tick->GetAnimation()->GetNumFrames() - 1);
      const std::string who = "the customer on " + seats[i] + ", ";
      things.push_back({who + "its hearts", customer.GetEnergyBar(), &customer, true});
      for (int goal = 0; goal < kGoalSlots; ++goal)
        if (TNeedsBar* bar = customer.GetNeedsBar(goal); bar && bar->IsVisible())
          things.push_back({who + "its goal bar " + std::to_string(goal), bar, &customer, true});
      things.push_back({who + "its request bubble", customer.GetBubble(), &customer, true});
      things.push_back({who + "its tick", tick, &customer, true});
    }
    int jobs = 0;
    for (const auto& machine : model.GetMachines()) {
      if (!machine->IsVisible() || machine->IsPlaceholder()) continue;
      TBrellumStateAnim* tick = machine->GetTaskBadge();
      machine->SetPendingTasks(1);
      tick->ShowFrame(0, tick->GetAnimation()->GetNumFrames() - 1);
      AttachBadgeNumber(*tick, ++jobs);
      machine->ResetColorMatch();
      machine->AddColorMatch();
      const std::string what = "the machine at " + CellOf(*machine) + ", ";
      things.push_back({what + "its tick and number", tick, machine.get(), true});
      things.push_back({what + "its \"x2\"", machine->GetMatchText(), machine.get(), true});
    }

    // Each thing drawn alone: a body without any information, a piece over its own body.
    std::vector<bool> shown;
    for (const ShownThing& thing : things) shown.push_back(thing.sprite->IsVisible());
    const auto showOnly = [&](const TSprite* owner, const TSprite* piece) {
      for (size_t i = 0; i < things.size(); ++i)
        things[i].sprite->SetVisible(shown[i] && (things[i].information ? things[i].sprite == piece
                                                                        : things[i].owner == owner));
    };
    showOnly(nullptr, nullptr);
    const FrameImage floor = DrawScreen();
    std::vector<FrameImage> bodyAlone(bodies);
    for (size_t b = 0; b < bodies; ++b) {
      showOnly(things[b].owner, nullptr);
      bodyAlone[b] = DrawScreen();
      things[b].Measure(bodyAlone[b], floor);
    }
    for (size_t p = bodies; p < things.size(); ++p) {
      if (!shown[p]) continue;
      const size_t owner = static_cast<size_t>(
          std::find_if(things.begin(), things.end(), [&](const ShownThing& t) { return t.sprite == things[p].owner; }) -
          things.begin());
      showOnly(things[p].owner, things[p].sprite);
      things[p].Measure(DrawScreen(), bodyAlone[owner]);
    }
    for (size_t i = 0; i < things.size(); ++i) things[i].sprite->SetVisible(shown[i]);

    const FrameImage all = DrawScreen();
    Keep(all, "every_machine_busy_" + std::to_string(level));
    for (size_t p = bodies; p < things.size(); ++p) {
      const ShownThing& piece = things[p];
      if (!shown[p]) continue;
      ASSERT_LT(piece.box.left, piece.box.right) << day << ": " << piece.what << " was not drawn";
      ++checked;
      piece.sprite->SetVisible(false);
      const FrameImage without = DrawScreen();
      piece.sprite->SetVisible(true);
      for (size_t q = 0; q < things.size(); ++q) {
        const ShownThing& other = things[q];
        if (q == p || !shown[q]) continue;
        int overlap = 0, hidden = 0;
        for (int y = std::max(piece.box.top, other.box.top); y < std::min(piece.box.bottom, other.box.bottom); ++y)
          for (int x = std::max(piece.box.left, other.box.left); x < std::min(piece.box.right, other.box.right); ++x) {
            const size_t at = static_cast<size_t>(y) * static_cast<size_t>(all.width) + static_cast<size_t>(x);
            if (!piece.pixels[at] || !other.pixels[at]) continue;
            ++overlap;
            if (all.At(x, y) == without.At(x, y)) ++hidden;
          }
        // Where the piece lies on top, hiding it changes nearly every pixel they share.
        EXPECT_FALSE(overlap > 0 && hidden * 2 > overlap)
            << day << ": " << piece.what << " at " << Describe(piece.box) << " is covered by " << other.what << " at "
            << Describe(other.box) << " (" << hidden << " of the " << overlap << " pixels they share)";
      }
    }

    // Kesh passing in front of a customer, her head up at the customer's hearts: the hearts
    // still read whole over her, as over every body of the gym.
    const auto kesh = model.GetKesh();
    kesh->SetVisible(true);
    const TGamePoint foot = kesh->GetPosition();
    const TRect figure = kesh->GetBounds(-1);
    int passed = 0;
    for (size_t p = bodies; p < things.size(); ++p) {
      const ShownThing& hearts = things[p];
      const auto* customer = dynamic_cast<const TBrellumCustomer*>(hearts.owner);
      if (!shown[p] || !customer || hearts.sprite != customer->GetEnergyBar()) continue;
      kesh->Place(foot.x + (hearts.box.left + hearts.box.right) / 2 - (figure.left + figure.right) / 2,
                  foot.y + hearts.box.top + 4 - figure.top);
      const FrameImage passing = DrawScreen();
      ++passed;
      int pixels = 0, changed = 0;
      for (int y = hearts.box.top; y < hearts.box.bottom; ++y)
        for (int x = hearts.box.left; x < hearts.box.right; ++x) {
          if (!hearts.pixels[static_cast<size_t>(y) * static_cast<size_t>(all.width) + static_cast<size_t>(x)]) continue;
          ++pixels;
          if (PixelsApart(passing.At(x, y), all.At(x, y), 24)) ++changed;
        }
      // A hearts' soft rim may let a little of her show through.
      EXPECT_LT(changed * 10, pixels) << day << ": Kesh in front of " << hearts.what << " hides " << changed
                                      << " of its " << pixels << " pixels";
    }
    EXPECT_GT(passed, 0) << day;

    // Kesh standing where she serves each customer, beside its machine, to hand something over
    // or coach: her face (the top third of her picture) shows whole, nothing of what the gym
    // shows drawn over it, while every piece of it still shows (checked above, and each piece
    // that makes way for her stays whole on the screen).
    const auto drawMarks = [&](bool on) {
      for (size_t p = bodies; p < things.size(); ++p) things[p].sprite->SetVisible(on && shown[p]);
    };
    int faced = 0;
    for (size_t i = 0; i < seated.size(); ++i) {
      kesh->ResetTasks();
      kesh->AddTask(seated[i]->GetMachine().get());
      const TPathPoint spot = kesh->GetTargetPoint();
      kesh->ResetTasks();
      kesh->Place(spot.x, spot.y);
      ASSERT_FALSE(kesh->IsWalking()) << day;
      // What makes way for her does so as the customers are next updated, and still shows
      // whole on the screen, clear of every other piece.
      for (const auto& customer : seated) customer->Update(0);
      for (size_t p = bodies; p < things.size(); ++p) {
        auto* bubble = dynamic_cast<TReqBubble*>(things[p].sprite);
        if (!shown[p] || !bubble) continue;
        const TRect now = bubble->GetScreenBounds(0);
        EXPECT_TRUE(now.left >= 0 && now.right <= 800 && now.top >= 0 && now.bottom <= 600)
            << day << ": " << things[p].what << " at " << Describe(now) << " leaves the screen";
        // A customer's own tick never shows in play (her machine's does), so it is no piece here.
        const auto customersTick = [&](const ShownThing& thing) {
          const auto* customer = dynamic_cast<const TBrellumCustomer*>(thing.owner);
          return customer && thing.sprite == customer->GetTaskBadge();
        };
        for (size_t q = bodies; q < things.size(); ++q)
          if (q != p && shown[q] && things[q].owner != things[p].owner && !customersTick(things[q]) &&
              now.Overlaps(things[q].box))
            ADD_FAILURE() << day << ", Kesh serving the customer on " << seats[i] << ": " << things[p].what << " at "
                          << Describe(now) << " lies over " << things[q].what << " at " << Describe(things[q].box);
      }
      kesh->SetVisible(false);
      drawMarks(false);
      const FrameImage bare = DrawScreen();
      kesh->SetVisible(true);
      const FrameImage her = DrawScreen();
      drawMarks(true);
      const FrameImage over = DrawScreen();
      const TRect box = kesh->GetBounds(-1);
      int face = 0, hidden = 0;
      for (int y = std::max(box.top, 0); y < std::min(box.top + box.Height() / 3, her.height); ++y)
        for (int x = std::max(box.left, 0); x < std::min(box.right, her.width); ++x) {
          if (!PixelsApart(her.At(x, y), bare.At(x, y), 24)) continue;
          ++face;
          if (PixelsApart(over.At(x, y), her.At(x, y), 24)) ++hidden;
        }
      if (face == 0) continue;
      ++faced;
      if (hidden > 0) Keep(over, "kesh_face_" + std::to_string(level) + "_" + std::to_string(i));
      EXPECT_EQ(hidden, 0) << day << ": Kesh serving the customer on " << seats[i] << " at " << spot.x << ","
                           << spot.y << ": " << hidden << " of the " << face << " pixels of her face are drawn over";
    }
    EXPECT_GT(faced, 0) << day;
    kesh->ResetTasks();
    kesh->SetVisible(false);
  };
  ForEachDayWithEveryMachineBusy(Seating::kSettled, {{"the check of what covers what", nothingCovered}});
  EXPECT_GT(checked, 0);
}

// Day 1.10's three showers side by side: a customer who showered in one of them is thanked
// over that shower, the payout and the smiley alike, never over its neighbour (the line of
// those leaving stands before the last stalls), and a payment says thank you, not goodbye.
TEST_F(ScreenFrameTest, APayoutShowsOverTheShowerTheCustomerUsed) {
  TGame* game = StartPlaying(10);
  ASSERT_NE(game, nullptr);
  const auto showers = game->Model().GetShowers();
  ASSERT_GE(showers.size(), 2u);
  for (size_t used = 0; used < showers.size(); ++used) {
    const std::string what = "shower " + std::to_string(used);
    TShower& shower = *showers[used];
    ASSERT_TRUE(StepUntil([&] {
      for (const auto& customer : game->Model().GetCustomers())
        if (customer->IsVisible() && !customer->IsCarried() && !customer->HasShowered() && !customer->GetMachine())
          return true;
      return false;
    })) << what << ": nobody came in";
    std::shared_ptr<TBrellumCustomer> customer;
    for (const auto& candidate : game->Model().GetCustomers())
      if (candidate->IsVisible() && !candidate->IsCarried() && !candidate->HasShowered() && !candidate->GetMachine())
        customer = candidate;
    auto powerUp = TRequestItem::Create("assets/images/accessories/powerup/normal.xml", kItemPowerUp, 504);
    powerUp->SetFrame(TRequestItem::kFrameWaiting);
    customer->GiveItem(powerUp, kItemPowerUp);
    ASSERT_TRUE(customer->AreAllGoalsDone()) << what;
    const TGamePoint at = shower.GetPosition();
    const TGamePoint inside{at.x + 40, at.y + 70};
    // As one brought from a machine: out of the queue.
    game->Model().GetWaitingLine()->RemoveFromQueue(customer);
    customer->SetState(5);
    ASSERT_TRUE(shower.OnMouseMoveCarrying(inside, customer));
    ASSERT_TRUE(shower.OnMouseUpCarrying(inside, customer));
    ASSERT_EQ(shower.GetCustomer(), customer) << what;
    game->Model().GetSpecialEffects().Clear();
    ASSERT_TRUE(StepUntil([&] { return shower.GetCustomer() == nullptr; })) << what << ": the customer stays in";
    const TRect stall(at.x, at.y, at.x + shower.GetWidth(), at.y + shower.GetHeight());
    for (const auto& [id, effect] : game->Model().GetSpecialEffects().GetEffects()) {
      const float alpha = effect->alpha_;
      const FrameImage with = DrawScreen();
      effect->alpha_ = 0;
      const FrameImage without = DrawScreen();
      effect->alpha_ = alpha;
      Keep(with, "shower_smiley_" + std::to_string(used));
      const DrawnText smiley = FindText(with, without);
      ASSERT_GT(smiley.pixels, 20) << what << ": the smiley was not drawn";
      const int middle = (smiley.box.left + smiley.box.right) / 2;
      EXPECT_TRUE(stall.left <= middle && middle < stall.right)
          << what << " at " << Describe(stall) << ": the smiley at " << Describe(smiley.box);
    }
    const size_t textsBefore = game->Model().GetFloatingTexts().size();
    ASSERT_TRUE(StepUntil([&] { return customer->IsGone(); }, 60000)) << what << ": the customer never left";
    const auto& texts = game->Model().GetFloatingTexts();
    ASSERT_GT(texts.size(), textsBefore) << what << ": no payout shown";
    TMovingParticle& payout = *texts.back();
    // A payment thanks; "Bye!" is what one who walks out says.
    const std::string said = payout.GetText()->GetString().c_str();
    EXPECT_NE(said.find("Thank you!"), std::string::npos) << what << ": " << said;
    EXPECT_EQ(said.find("Bye!"), std::string::npos) << what << ": " << said;
    const FrameImage with = DrawScreen();
    payout.SetVisible(false);
    const FrameImage without = DrawScreen();
    payout.SetVisible(true);
    Keep(with, "shower_payout_" + std::to_string(used));
    const DrawnText drawn = FindText(with, without);
    ASSERT_GT(drawn.pixels, 20) << what << ": the payout was not drawn";
    const int middle = (drawn.box.left + drawn.box.right) / 2;
    EXPECT_TRUE(stall.left <= middle && middle < stall.right)
        << what << " at " << Describe(stall) << ": the payout at " << Describe(drawn.box);
  }
}

// The card that says the players file cannot be saved names the file by its whole path:
// with a long one its text still stands whole in its box, above the OK button.
TEST_F(ScreenFrameTest, TheSaveFailureCardShowsItsWholeTextWithALongPath) {
  TGame* game = Load(1);
  ASSERT_NE(game, nullptr);
  manager_->GetScript()->SetLabelLookup(true);  // as in the game: the player's words
  TWindow* screen = game;
  while (screen->GetParent() && !(screen->GetFlags() & kWindowModalRoot)) screen = screen->GetParent();
  const str path = "/home/someplayer/.local/share/Brellum Games/Brellum Zint/prefs.dat";
  const str text = platform_->GetStringTable()->GetString("savefailed_text", PlainText(path));
  ASSERT_NE(manager_->PushDialog(str(TMainMenu::kNoticeScript), str("#") + text, str("savefailed_title"),
                                 str(TGameLoop::kSaveFailedNotice)),
            nullptr);
  Step();
  TModalWindow* card = manager_->GetTopModal();
  TText* shown = CastToText(card->FindChild(str("noticetext"), -1));
  TWindow* ok = card->FindChild(str("noticeok"), -1);
  ASSERT_TRUE(shown && ok);
  EXPECT_NE(std::string(shown->GetText().c_str()).find("prefs.dat"), std::string::npos);
  EXPECT_LE(shown->GetBlock()->GetTotalHeight(), shown->GetHeight())
      << shown->GetBlock()->GetLineCount() << " lines do not fit";
  EXPECT_LE(shown->GetScreenRect().bottom, ok->GetScreenRect().top);

  TRenderer* renderer = TRenderer::GetInstance();
  if (renderer->BeginDraw(false)) {
    screen->DrawTree();
    card->DrawTree();
    renderer->EndDraw(false);
  }
  auto* surface = dynamic_cast<platform::soft::SoftSurface*>(TDisplayHandler::GetInstance()->GetBackBuffer().get());
  if (surface) Keep(platform::SurfaceImage(*surface), "save_failure_card");
  Close();
}

// "Main menu" on the pause card, pressed in the middle of a day or of an endless run, asks
// first: the question and its line on what is lost or kept stand whole in their boxes on the
// card, in the player's words, above the buttons, and neither answer stands where "Main menu"
// was pressed.
TEST_F(ScreenFrameTest, ThePauseCardsLeaveQuestionShowsItsWordsWhole) {
  SetLevelHooks(&GameLevelHooks());
  struct Uninstall {
    ~Uninstall() { SetLevelHooks(nullptr); }
  } uninstall;
  RegisterGameScriptFunctions();
  manager_->GetScript()->SetLabelLookup(true);  // as in the game: the player's words
  for (const int level : {1, 0}) {
    const std::string day = level == 0 ? "endless" : "day 1." + std::to_string(level);
    SCOPED_TRACE(day);
    TGame* game = StartPlaying(level);
    ASSERT_NE(game, nullptr);
    Send(kEventKeyDown, 0, 0, 27);
    StepFor(2000);
    TWindow* leave = manager_->GetTopModal()->FindChild(str("pausemenu"), -1);
    ASSERT_NE(leave, nullptr);
    const TRect at = leave->GetScreenRect();
    Send(kEventMouseMove, (at.left + at.right) / 2, (at.top + at.bottom) / 2);
    Send(kEventLeftDown, (at.left + at.right) / 2, (at.top + at.bottom) / 2);
    Send(kEventLeftUp, (at.left + at.right) / 2, (at.top + at.bottom) / 2);
    StepFor(200);
    TModalWindow* card = manager_->GetTopModal();
    TWindow* yes = card->FindChild(str("questionyes"), -1);
    ASSERT_NE(yes, nullptr) << "no question";
    // The second press of a double-click on "Main menu" answers nothing: no answer stands there.
    for (const char* answer : {"questionyes", "questionno"}) {
      TWindow* button = card->FindChild(str(answer), -1);
      ASSERT_NE(button, nullptr) << answer;
      const TRect over = button->GetScreenRect();
      EXPECT_FALSE(over.left < at.right && at.left < over.right && over.top < at.bottom && at.top < over.bottom)
          << answer << " at " << Describe(over) << " stands over \"Main menu\" at " << Describe(at);
    }
    for (const char* name : {"question", "questionnote"}) {
      TText* shown = CastToText(card->FindChild(str(name), -1));
      ASSERT_NE(shown, nullptr) << name;
      const std::string words = PlainText(shown->GetText()).c_str();
      EXPECT_NE(words.find(level == 0 ? "run" : "day"), std::string::npos) << words;
      EXPECT_LE(shown->GetBlock()->GetTotalHeight(), shown->GetHeight())
          << name << ": " << shown->GetBlock()->GetLineCount() << " lines do not fit: " << words;
      EXPECT_LE(shown->GetScreenRect().bottom, yes->GetScreenRect().top) << name;
    }
    DrawScreen();
    TRenderer* renderer = TRenderer::GetInstance();
    if (renderer->BeginDraw(false)) {
      card->DrawTree();
      renderer->EndDraw(false);
    }
    Keep(BackBuffer(), "leave_question_" + std::to_string(level));
    Close();
  }
}

// Day 1.1's "Skip lesson" asks first: its question, the note under it and its two buttons
// each stand whole on the card, none over another, the buttons on the panel.
TEST_F(ScreenFrameTest, TheSkipLessonCardShowsItsWordsAndButtonsApart) {
  SetLevelHooks(&GameLevelHooks());
  struct Uninstall {
    ~Uninstall() { SetLevelHooks(nullptr); }
  } uninstall;
  RegisterGameScriptFunctions();
  manager_->GetScript()->SetLabelLookup(true);  // as in the game: the player's words
  // The lesson under way, its button shown.
  int waited = 0;
  watch_ = [&](TGame& game) {
    const bool shown = game.Model().IsTutorialRunning() && game.IsButtonShown("skiptutorial");
    waited = shown ? waited + 1 : 0;
    return waited < 20;
  };
  Play(1, /*idle=*/false, LevelBot::Tutorial::kFollow);
  watch_ = nullptr;
  TGame* game = Game();
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(game->IsButtonShown("skiptutorial"));
  const TRect at = game->GetButtonBounds("skiptutorial");
  Send(kEventMouseMove, (at.left + at.right) / 2, (at.top + at.bottom) / 2);
  Send(kEventLeftDown, (at.left + at.right) / 2, (at.top + at.bottom) / 2);
  Send(kEventLeftUp, (at.left + at.right) / 2, (at.top + at.bottom) / 2);
  StepFor(1000);
  TModalWindow* card = manager_->GetTopModal();
  ASSERT_TRUE(card->GetName() == "skipquestion") << card->GetName().c_str();
  TWindow* panel = card->FindChild(str("skippanel"), -1);
  ASSERT_NE(panel, nullptr);
  const TRect onPanel = panel->GetScreenRect();
  std::vector<std::pair<std::string, TRect>> parts;
  for (const char* name : {"skiptitle", "skipnote"}) {
    TText* shown = CastToText(card->FindChild(str(name), -1));
    ASSERT_NE(shown, nullptr) << name;
    EXPECT_LE(shown->GetBlock()->GetTotalHeight(), shown->GetHeight())
        << name << ": " << shown->GetBlock()->GetLineCount() << " lines do not fit";
    // The words as laid out, not the box they may run in.
    const TRect box = shown->GetScreenRect();
    parts.emplace_back(name, TRect(box.left, box.top, box.right, box.top + shown->GetBlock()->GetTotalHeight()));
  }
  for (const char* name : {"skipyes", "skipno"}) {
    TWindow* button = card->FindChild(str(name), -1);
    ASSERT_NE(button, nullptr) << name;
    parts.emplace_back(name, button->GetScreenRect());
  }
  for (size_t i = 0; i < parts.size(); ++i) {
    const TRect& a = parts[i].second;
    EXPECT_TRUE(onPanel.Contains(a.left, a.top) && onPanel.Contains(a.right - 1, a.bottom - 1))
        << parts[i].first << " at " << Describe(a) << " runs off the panel " << Describe(onPanel);
    for (size_t j = i + 1; j < parts.size(); ++j) {
      const TRect& b = parts[j].second;
      EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
          << parts[i].first << " " << Describe(a) << " and " << parts[j].first << " " << Describe(b);
    }
  }
  DrawScreen();
  TRenderer* renderer = TRenderer::GetInstance();
  if (renderer->BeginDraw(false)) {
    card->DrawTree();
    renderer->EndDraw(false);
  }
  Keep(BackBuffer(), "skip_lesson_card");
  Close();
}

}  // namespace
}  // namespace game_bot

namespace game_bot {
namespace {

// The rows of the tutorial bubble's coloured band along its top, and the rows its dark body
// runs down to (its rim and shadow below left out), in the picture's own rows, read down its
// middle column.
struct BubbleRows {
  int bandBottom = 0;
  int bodyBottom = 0;
};
BubbleRows ReadBubbleRows(const char* file) {
  uint32_t* pixels = nullptr;
  uint32_t width = 0, height = 0, side = 0;
  bool alpha = false;
  BubbleRows rows;
  if (!DecodePng(str(file), &pixels, &width, &height, &side, &alpha)) return rows;
  const auto at = [&](uint32_t y) { return pixels[static_cast<size_t>(y) * side + width / 2]; };
  const auto lightness = [](uint32_t pixel) { return ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF); };
  const uint32_t body = at(height / 2);
  uint32_t y = 0;
  while (y < height / 2 && lightness(at(y)) <= lightness(body) + 30) ++y;  // the rim above the band
  while (y < height / 2 && lightness(at(y)) > lightness(body) + 30) ++y;   // the band
  while (y < height / 2 && at(y) != body) ++y;                            // its lower edge
  rows.bandBottom = static_cast<int>(y);
  y = height / 2;
  while (y < height && at(y) == body) ++y;
  rows.bodyBottom = static_cast<int>(y);
  ReleasePngPixels(pixels);
  return rows;
}

// Each hint of the opening day's lesson stands in the bubble's dark body with room around it,
// as a card's text stands below the card's band: not tight under the band, not on the rim.
TEST_F(ScreenFrameTest, TheTutorialTextKeepsClearOfTheBubblesBandAndRim) {
  constexpr int kMargin = 8;
  const BubbleRows rows = ReadBubbleRows("assets/images/ui/common/hintbg.png");
  ASSERT_GT(rows.bandBottom, 10) << "the bubble's band could not be found";
  ASSERT_GT(rows.bodyBottom, rows.bandBottom + 60) << "the bubble's body could not be found";
  int looked = 0;
  int lastStep = -1;
  watch_ = [&](TGame& game) {
    KRTutorialManager* tutorial = game.GetTutorialManager();
    if (!tutorial || !tutorial->IsShowing() || tutorial->GetCurrentStepIndex() == lastStep) return true;
    lastStep = tutorial->GetCurrentStepIndex();
    TTextSprite* text = tutorial->GetTextSprite();
    const FrameImage with = DrawScreen();
    text->SetVisible(false);
    const FrameImage without = DrawScreen();
    text->SetVisible(true);
    Keep(with, "tutorial_hint_" + std::to_string(lastStep));
    const DrawnText drawn = FindText(with, without);
    const std::shared_ptr<TTexture> picture = tutorial->GetTexture();
    const int top = static_cast<int>(tutorial->GetHintPosition().y) - static_cast<int>(picture->GetHeight()) / 2;
    EXPECT_GE(drawn.box.top, top + rows.bandBottom + kMargin)
        << "hint " << lastStep << " at " << Describe(drawn.box) << ": " << text->GetText().c_str();
    EXPECT_LE(drawn.box.bottom, top + rows.bodyBottom - kMargin)
        << "hint " << lastStep << " at " << Describe(drawn.box) << ": " << text->GetText().c_str();
    // What does not fit the text's box is cut off, and the drawn text looks whole.
    EXPECT_NE(text->GetBlock(), nullptr);
    if (text->GetBlock())
      EXPECT_LE(text->GetBlock()->GetTotalHeight(), KRTutorialManager::kTextHeight)
          << "hint " << lastStep << ": " << text->GetBlock()->GetLineCount() << " lines do not fit: "
          << text->GetText().c_str();
    ++looked;
    return true;
  };
  Play(1, /*idle=*/false, LevelBot::Tutorial::kFollow);
  watch_ = nullptr;
  EXPECT_GE(looked, 9) << "the lesson's hints were not all seen";
}

// A tidy-up on day 1.7, as a player who starts the story there meets it: the call to tidy up
// says what ends the day, and stands whole on the gym, clear of the HUD.
TEST_F(ScreenFrameTest, TheCallToTidyUpSaysWhatEndsTheDay) {
  TGame* game = StartPlaying(7);
  ASSERT_NE(game, nullptr);
  // The last customer gone, a machine left dirty.
  EmptyTheGym(*game);
  ASSERT_FALSE(game->Model().GetMachines().empty());
  game->Model().GetMachines().front()->SetDirty(true);
  ASSERT_TRUE(StepUntil([&] { return game->Model().IsCleanupHintOn(); }, 2000));
  StepFor(1500);  // the text has grown to its size
  std::vector<TTextSpecialEffect*> texts;
  for (const auto& [id, piece] : game->Model().GetSpecialEffects().GetEffects())
    if (auto* text = dynamic_cast<TTextSpecialEffect*>(piece.get())) texts.push_back(text);
  ASSERT_EQ(texts.size(), 1u) << "the call to tidy up is the one text shown";
  const std::string words = PlainText(texts.front()->text_).c_str();
  EXPECT_NE(words.find("tidy up"), std::string::npos) << words;
  EXPECT_NE(words.find("day ends"), std::string::npos) << "the call does not say what ends the day: " << words;
  const FrameImage with = DrawScreen();
  const float alpha = texts.front()->alpha_;
  texts.front()->alpha_ = 0;
  const DrawnText drawn = FindText(with, DrawScreen());
  texts.front()->alpha_ = alpha;
  Keep(with, "tidy_up_call");
  EXPECT_GT(drawn.pixels, 500);
  EXPECT_TRUE(drawn.box.left >= 10 && drawn.box.right <= 790 && drawn.box.top >= 10 && drawn.box.bottom <= 500)
      << Describe(drawn.box);
}

// Day 1.1 lost by a player who did nothing: the lost card's line under its title says the goal
// and the cash earned, whole on the card and between its title and its text.
TEST_F(ScreenFrameTest, TheLostCardsGoalLineStandsWholeUnderItsTitle) {
  const LevelResult result = Play(1, /*idle=*/true);
  ASSERT_TRUE(result.ended && !result.won);
  TGame* game = Game();
  ASSERT_NE(game, nullptr);
  TLevelDialog* dialog = game->GetLevelDialog();
  ASSERT_TRUE(StepUntil([&] { return dialog->GetMode() == TLevelDialog::kLost && dialog->HasArrived(); }, 3000));
  KRTTextSprite* line = dialog->GetResultSubtitle();
  EXPECT_EQ(std::string(PlainText(line->GetString()).c_str()), "Goal $400 \u2014 earned $0");
  const FrameImage with = DrawScreen();
  Keep(with, "lost_card");
  line->SetVisible(false);
  const DrawnText drawn = FindText(with, DrawScreen());
  line->SetVisible(true);
  dialog->GetResultTitle()->SetVisible(false);
  const DrawnText title = FindText(with, DrawScreen());
  dialog->GetResultTitle()->SetVisible(true);
  dialog->GetMainText()->SetVisible(false);
  const DrawnText text = FindText(with, DrawScreen());
  dialog->GetMainText()->SetVisible(true);
  ASSERT_GT(drawn.pixels, 100);
  EXPECT_GE(drawn.box.left, 140) << Describe(drawn.box);
  EXPECT_LE(drawn.box.right, 660) << Describe(drawn.box);
  EXPECT_GT(drawn.box.top, title.box.bottom) << Describe(drawn.box) << " under " << Describe(title.box);
  EXPECT_LT(drawn.box.bottom, text.box.top) << Describe(drawn.box) << " over " << Describe(text.box);
  // The day's tip stands apart, whole under the buttons and inside the card's frame.
  dialog->GetTipText()->SetVisible(false);
  const DrawnText tip = FindText(with, DrawScreen());
  dialog->GetTipText()->SetVisible(true);
  ASSERT_GT(tip.pixels, 100);
  EXPECT_GE(tip.box.left, 160) << Describe(tip.box);
  EXPECT_LE(tip.box.right, 640) << Describe(tip.box);
  EXPECT_GE(tip.box.top, dialog->GetRestartButton()->GetScreenRect().bottom) << Describe(tip.box);
  EXPECT_LE(tip.box.bottom, 510) << Describe(tip.box);
}

// An endless run left alone ends in its first round: its card says the round the run ended
// in (no round was reached), and its lines stand whole between the card's edges.
TEST_F(ScreenFrameTest, AnEndlessRunsCardSaysTheRoundItEndedIn) {
  const LevelResult result = Play(0, /*idle=*/true);
  ASSERT_TRUE(result.ended && !result.won);
  TGame* game = Game();
  ASSERT_NE(game, nullptr);
  TLevelDialog* dialog = game->GetLevelDialog();
  ASSERT_TRUE(StepUntil([&] { return dialog->GetMode() == TLevelDialog::kLost && dialog->HasArrived(); }, 3000));
  const std::string line = PlainText(dialog->GetResultSubtitle()->GetString()).c_str();
  EXPECT_EQ(line.rfind("Your run ended in round 1,", 0), 0u) << line;
  const std::string label = dialog->GetScoreLabel()->GetString().c_str();
  EXPECT_NE(label.find("Final round"), std::string::npos) << label;
  const FrameImage with = DrawScreen();
  Keep(with, "endless_lost_card");
  for (KRTTextSprite* text : {dialog->GetResultSubtitle(), dialog->GetScoreLabel()}) {
    text->SetVisible(false);
    const DrawnText drawn = FindText(with, DrawScreen());
    text->SetVisible(true);
    ASSERT_GT(drawn.pixels, 50);
    EXPECT_GE(drawn.box.left, 140) << Describe(drawn.box);
    EXPECT_LE(drawn.box.right, 660) << Describe(drawn.box);
  }
}

// Every day's intro card (the endless gym's too), as it stands once it has slid in: its text stands whole on
// the card, under the goal lines and over the button with room to spare, and clear of the
// new customer's picture.
TEST_F(ScreenFrameTest, EveryDaysIntroTextStandsWholeOnItsCard) {
  constexpr int kMargin = 8;
  const TRect card(120, 70, 680, 530);  // the 560 x 460 card in the middle of the screen
  const auto shown = [](TWindow* window, bool show) {
    const uint32_t flags = window->GetFlags();
    window->SetFlags(show ? (flags | kWindowVisible) : (flags & ~static_cast<uint32_t>(kWindowVisible)));
  };
  for (int level = 0; level <= StoryDays(); ++level) {
    const std::string day = level == 0 ? "endless" : "day 1." + std::to_string(level);
    TGame* game = Load(level);
    ASSERT_NE(game, nullptr) << day;
    TLevelDialog* dialog = game->GetLevelDialog();
    ASSERT_TRUE(StepUntil([&] { return dialog->HasArrived(); }, 3000)) << day;
    const FrameImage with = DrawScreen();
    Keep(with, "intro_" + std::to_string(level));
    shown(dialog->GetIntroText(), false);
    const DrawnText text = FindText(with, DrawScreen());
    shown(dialog->GetIntroText(), true);
    shown(dialog->GetGoalLine(), false);
    shown(dialog->GetExpertLine(), false);
    const DrawnText goals = FindText(with, DrawScreen());
    shown(dialog->GetGoalLine(), true);
    shown(dialog->GetExpertLine(), true);
    ASSERT_GT(text.pixels, 100) << day;
    ASSERT_GT(goals.pixels, 100) << day;
    const TRect button = dialog->GetWorkoutButton()->GetScreenRect();
    const std::string at = day + ": the text at " + Describe(text.box);
    EXPECT_GE(text.box.left, card.left + 2 * kMargin) << at;
    EXPECT_LE(text.box.right, card.right - 2 * kMargin) << at;
    EXPECT_GE(text.box.top, goals.box.bottom + kMargin) << at << ", the goals at " << Describe(goals.box);
    EXPECT_LE(text.box.bottom, button.top - kMargin) << at << ", the button at " << Describe(button);
    if (KRAnimSprite* figure = dialog->GetOverview()) {
      // Drawn again first: the gym behind the card may have moved on since.
      const FrameImage withFigure = DrawScreen();
      figure->SetVisible(false);
      const DrawnText picture = FindText(withFigure, DrawScreen());
      figure->SetVisible(true);
      EXPECT_LE(picture.box.right, text.box.left) << at << ", the customer at " << Describe(picture.box);
      // Its caption whole in its box (a line past it is cut off), under the picture.
      KRTTextSprite* caption = dialog->GetOverviewCaption();
      ASSERT_NE(caption, nullptr) << day;
      ASSERT_NE(caption->GetBlock(), nullptr) << day;
      EXPECT_LE(caption->GetBlock()->GetTotalHeight(), caption->GetTextRect().Height())
          << day << ": the caption \"" << caption->GetString().c_str() << "\" is cut off";
      caption->SetVisible(false);
      const DrawnText words = FindText(withFigure, DrawScreen());
      caption->SetVisible(true);
      ASSERT_GT(words.pixels, 20) << day;
      EXPECT_GE(words.box.top, picture.box.bottom) << day << ": the caption at " << Describe(words.box)
                                                    << ", the picture at " << Describe(picture.box);
      EXPECT_GE(words.box.left, card.left + 2 * kMargin) << day << ": the caption at " << Describe(words.box);
    }
    Close();
  }
}

// Day 1.10: Hank, his workout still to do, carried from the line over a shower that would not
// take him: a broken one, and a free one. His picture lies inside the stall's frame, where a
// customer taken in stands, so he is drawn faint there: the stall shows through him. Over the
// floor beside it he is drawn whole.
TEST_F(ScreenFrameTest, ACustomerCarriedOverAShowerThatRefusesHimIsDrawnFaint) {
  TGame* game = StartPlaying(10);
  ASSERT_NE(game, nullptr);
  TLevelModel& model = game->Model();
  for (const auto& customer : TGame::CustomerList(model.GetCustomers())) {
    model.GetWaitingLine()->RemoveFromQueue(customer);
    model.RemoveCustomer(customer);
  }
  std::shared_ptr<TShower> shower;
  for (const auto& s : model.GetShowers())
    if (s->IsVisible() && !s->IsPlaceholder()) shower = s;
  ASSERT_NE(shower, nullptr);
  // How far the frame with him differs from the frame without him, over his picture: the
  // mean of the largest channel change.
  const auto shows = [&](TBrellumCustomer& customer) {
    const FrameImage with = DrawScreen();
    const TRect area = customer.GetBounds(0);
    customer.SetVisible(false);
    const FrameImage without = DrawScreen();
    customer.SetVisible(true);
    double sum = 0;
    int pixels = 0;
    for (int y = std::max(area.top, 0); y < std::min(area.bottom, with.height); ++y)
      for (int x = std::max(area.left, 0); x < std::min(area.right, with.width); ++x) {
        int most = 0;
        for (int shift : {0, 8, 16})
          most = std::max(most, std::abs(static_cast<int>((with.At(x, y) >> shift) & 0xFF) -
                                         static_cast<int>((without.At(x, y) >> shift) & 0xFF)));
        sum += most;
        ++pixels;
      }
    return pixels > 0 ? sum / pixels : 0.0;
  };
  for (const bool broken : {true, false}) {
    SCOPED_TRACE(broken ? "a broken shower" : "a free shower");
    shower->PlayState(broken ? TShower::kStateDisaster : TShower::kStateFree);
    const auto hank = TBrellumCustomer::CreateByType(str("HungryManC"));
    hank->SetGame(&model);
    model.AddCustomer(hank);
    ASSERT_TRUE(model.GetWaitingLine()->EnterQueue(hank));
    model.GetWaitingLine()->LayoutQueue();
    Step();
    const TRect hit = hank->GetHitRect();
    const TGamePoint press{(hit.left + hit.right) / 2, (hit.top + hit.bottom) / 2};
    const TGamePoint inStall{shower->GetPosition().x + 40, shower->GetPosition().y + 70};
    const TGamePoint onFloor{inStall.x, inStall.y + 200};
    Send(kEventMouseMove, press.x, press.y);
    Send(kEventLeftDown, press.x, press.y);
    ASSERT_TRUE(hank->IsCarried());
    for (int i = 1; i <= 6; ++i)
      Send(kEventMouseMove, press.x + (onFloor.x - press.x) * i / 6, press.y + (onFloor.y - press.y) * i / 6);
    const double whole = shows(*hank);
    Send(kEventMouseMove, inStall.x, inStall.y);
    ASSERT_TRUE(shower->IsOnShower(inStall));
    const TRect drawn = hank->GetBounds(0);
    EXPECT_TRUE(drawn.left < inStall.x && inStall.x < drawn.right && drawn.top < inStall.y && inStall.y < drawn.bottom)
        << "he hangs under the pointer";
    Keep(DrawScreen(), broken ? "carried_over_broken_shower" : "carried_over_free_shower");
    const double faint = shows(*hank);
    EXPECT_GT(whole, 0.0);
    EXPECT_LT(faint, whole * 0.7) << "over the stall he is drawn as whole as over the floor";
    Send(kEventLeftUp, inStall.x, inStall.y);
    EXPECT_EQ(shower->GetCustomer(), nullptr);
    model.GetWaitingLine()->RemoveFromQueue(hank);
    model.RemoveCustomer(hank);
  }
}

}  // namespace
}  // namespace game_bot
