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
#include <string>
#include <vector>

#include "core/io/string_table.h"
#include "core/render/animated_texture.h"
#include "core/sprite/text_sprite.h"
#include "game/gym/customers/energy_bar.h"
#include "game/gym/customers/needs_bar.h"
#include "game/gym/customers/waiting_line.h"
#include "game/gym/effects/special_effect.h"
#include "game/gym/effects/special_effect_map.h"
#include "game/gym/heroine/brellum_kesh.h"
#include "game/gym/machines/machines.h"
#include "game/gym/machines/task_badge.h"
#include "game/gym/model/object_kinds.h"
#include "game/gym/scoring/scoring.h"
#include "game/gym/showers/shower.h"
#include "game/gym/stations/req_bubble.h"
#include "game/gym/stations/request_item.h"
#include "game/gym/stations/stations.h"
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

// Compares a frame with a text and the same frame without it. A pixel belongs to the text
// when a channel changed by more than a faint blend at a glyph's edge would change it.
DrawnText FindText(const FrameImage& with, const FrameImage& without) {
  DrawnText text;
  double sum = 0;
  const auto changed = [](uint32_t a, uint32_t b) {
    for (int shift : {0, 8, 16})
      if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 24) return true;
    return false;
  };
  for (int y = 0; y < with.height; ++y)
    for (int x = 0; x < with.width; ++x) {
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

std::string Describe(const TRect& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}

class ScreenFrameTest : public BotBenchOn<gym_test::GymDisplayTest> {
 protected:
  // The texts are the player's own, not their labels.
  ScreenFrameTest() { EXPECT_TRUE(platform_->GetStringTable()->Load("assets/strings.xml")); }

  // Starts the level as a player does (the intro's button pressed, a tutorial skipped) and
  // lets a second of play pass, the screen no longer dimmed; null when it does not come to play.
  TGame* StartPlaying(int level) {
    int playing = 0;
    watch_ = [&](TGame& game) {
      const bool play = game.Model().GetState() == kLevelPlay && !game.Model().IsTutorialRunning();
      playing = play ? playing + 1 : 0;
      return playing < 50;
    };
    Play(level, /*idle=*/true);
    watch_ = nullptr;
    return playing >= 50 ? Game() : nullptr;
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

// Days 1.1 to 1.10 and the endless gym: the white count a shower shows while customers of
// one colour follow each other on it stands whole on the screen and reads against the floor
// drawn behind it.
TEST_F(ScreenFrameTest, TheShowersMatchCountsReadOnEveryDay) {
  int checked = 0;
  for (int level = 0; level <= 10; ++level) {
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

// Days 1.1 to 1.10 and the endless gym: the white count a machine shows while customers of
// one colour follow each other on it stands whole on the screen, and its characters stand
// out from what touches them, on the light floor and the mats alike.
TEST_F(ScreenFrameTest, TheMachinesMatchCountsReadOnEveryDay) {
  int checked = 0;
  for (int level = 0; level <= 10; ++level) {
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
        ticks = {station->GetTaskBadge(0), station->GetTaskBadge(1)};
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

// Days 1.1, 1.5 and 1.10 played until nobody is left to arrive, well and idly: the "Last
// customer!" tag shows, its white text lies on the tag and reads against it, and stays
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

// Something the full-gym check below draws: a piece of information a player reads (hearts,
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

std::string CellOf(const TMachines& machine) {
  return "column " + std::to_string(machine.GetGridPosition().x) + " row " + std::to_string(machine.GetGridPosition().y);
}

// Days 1.1 to 1.10 and the endless gym at their busiest: a customer on every machine (the
// three-goal man and the jogger in turn, each where it may sit) showing its hearts, goal
// bars, a request and a job tick, and every machine showing its job tick with its number
// and an "x2". No piece of this information is covered, by a body in front of it (the
// customer or machine of the row below) or by another piece (the request of a customer in
// the row below over the tick of the machine above): where it lies over something else
// drawn, hiding it changes the frame.
TEST_F(ScreenFrameTest, NoInformationIsCoveredWithEveryMachineBusy) {
  int checked = 0;
  for (int level = 0; level <= 10; ++level) {
    const std::string day = level == 0 ? "endless" : "day 1." + std::to_string(level);
    TGame* game = StartPlaying(level);
    ASSERT_NE(game, nullptr) << day;
    TLevelModel& model = game->Model();
    // Only the customers seated here: the day's own leave play (the endless gym brings more).
    std::vector<std::shared_ptr<TBrellumCustomer>> seated;
    std::vector<std::string> seats;
    const auto sendOthersAway = [&] {
      for (const auto& customer : TGame::CustomerList(model.GetCustomers()))
        if (std::find(seated.begin(), seated.end(), customer) == seated.end()) model.RemoveCustomer(customer);
    };
    sendOthersAway();
    const char* const types[] = {"HungryManS", "Jogger"};
    int joggers = 0;
    for (const auto& machine : model.GetMachines()) {
      if (!machine->IsVisible() || machine->IsPlaceholder()) continue;
      const TGamePoint at = machine->GetPosition();
      // The one seated less so far first.
      const size_t first = joggers * 2 < static_cast<int>(seated.size()) ? 1 : 0;
      for (size_t i = 0; i < std::size(types); ++i) {
        const size_t type = (first + i) % std::size(types);
        TCustomerEntry entry;
        entry.typeName = types[type];
        auto customer = TBrellumCustomer::CreateFromEntry(entry);
        customer->SetGame(&model);
        model.AddCustomer(customer);
        customer->SetVisible(true);
        model.SetSelectedCustomer(customer);
        const bool seatedHere = machine->OnMouseUpCarrying(TGamePoint{at.x + 40, at.y + 60}, customer) &&
                                machine->GetCustomer() == customer;
        model.SetSelectedCustomer(nullptr);
        if (!seatedHere) {
          model.RemoveCustomer(customer);
          continue;
        }
        seated.push_back(customer);
        seats.push_back(CellOf(*machine));
        joggers += type == 1 ? 1 : 0;
        break;
      }
    }
    ASSERT_FALSE(seated.empty()) << day;
    // They settle on their machines, the texts of their arrival gone.
    StepFor(3000);
    sendOthersAway();
    model.GetKesh()->SetVisible(false);
    model.GetSpecialEffects().Clear();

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
    Close();
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace game_bot
