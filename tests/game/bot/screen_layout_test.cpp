// What a new player sees of the real levels, measured on the game's own art: every object
// of every day shows whole, on the screen and clear of the HUD, with no machine over
// another, and the arrow that shows it left to tidy stands whole and clear of the HUD, of the
// call to tidy up and of its numbered tick; every spot Kesh is sent to shows her whole and lies
// within her reach; what she carries hangs in her hands; her picture never reaches under the
// HUD or off the screen while the bot plays, nor do her job ticks lie on each other or read one
// number twice; a customer parked on the mat stands on it, clear of her neighbour's hearts; a
// customer's request bubble keeps clear of the marks of the row above and off her neighbours; the tutorial's
// arrow over a customer leaves the hearts and goal bars its hint talks about in sight; the
// loading box holds its "Loading" line; the juice bar's counter, empty until the snack cart
// comes, says so when clicked.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/app/platform.h"
#include "core/io/string_table.h"
#include "core/render/animated_texture.h"
#include "core/render/image_decoder.h"
#include "core/sprite/text_sprite.h"
#include "game/gym/customers/energy_bar.h"
#include "game/gym/customers/needs_bar.h"
#include "game/gym/effects/special_effect_map.h"
#include "game/gym/effects/text_special_effect.h"
#include "game/gym/heroine/brellum_kesh.h"
#include "game/gym/machines/machines.h"
#include "game/gym/machines/task_badge.h"
#include "game/gym/model/object_kinds.h"
#include "game/gym/scoring/score_board.h"
#include "game/gym/showers/shower.h"
#include "game/gym/stations/req_bubble.h"
#include "game/gym/stations/request_item.h"
#include "game/gym/stations/stations.h"
#include "game/gym/tutorial/tutorial_manager.h"
#include "game/sprite/game_text_sprite.h"
#include "game/sprite/moving_particle.h"
#include "game/widgets/loading_box.h"
#include "tests/game/bot/bot_bench.h"
#include "tests/game/bot/played_days.h"

namespace game_bot {
namespace {

bool Overlap(const TRect& a, const TRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// How far apart two rectangles stand: 0 where they touch or overlap.
double Apart(const TRect& a, const TRect& b) {
  const int dx = std::max({0, a.left - b.right, b.left - a.right});
  const int dy = std::max({0, a.top - b.bottom, b.top - a.bottom});
  return std::hypot(dx, dy);
}

bool Inside(const TRect& inner, const TRect& outer) {
  return outer.left <= inner.left && inner.right <= outer.right && outer.top <= inner.top &&
         inner.bottom <= outer.bottom;
}

// The part of `source` in the picture `file` that is not see-through, relative to the
// picture's top left corner; nothing when the picture cannot be read or `source` is clear.
std::optional<TRect> DrawnPart(const str& file, const TRect& source) {
  // Pictures do not change while the tests run: each part is measured once.
  static std::map<std::string, std::optional<TRect>> measured;
  const std::string key = std::string(file.c_str()) + "@" + Describe(source);
  if (const auto known = measured.find(key); known != measured.end()) return known->second;
  std::optional<TRect>& part = measured[key];
  uint32_t* pixels = nullptr;
  uint32_t width = 0, height = 0, side = 0;
  bool alpha = false;
  if (!DecodePng(file, &pixels, &width, &height, &side, &alpha)) return std::nullopt;
  TRect drawn{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  const int right = std::min<int>(source.right, static_cast<int>(width));
  const int bottom = std::min<int>(source.bottom, static_cast<int>(height));
  for (int y = std::max(0, source.top); y < bottom; ++y)
    for (int x = std::max(0, source.left); x < right; ++x)
      if ((pixels[static_cast<size_t>(y) * side + static_cast<size_t>(x)] >> 24) > 8) {
        drawn.left = std::min(drawn.left, x);
        drawn.top = std::min(drawn.top, y);
        drawn.right = std::max(drawn.right, x + 1);
        drawn.bottom = std::max(drawn.bottom, y + 1);
      }
  ReleasePngPixels(pixels);
  if (drawn.right > drawn.left) part = drawn;
  return part;
}

// Where an object's picture shows on the screen, its see-through margins left out: its
// current frame placed as the level places it (the level's objects are placed in screen
// coordinates).
std::optional<TRect> DrawnBounds(TBrellumStateAnim& object) {
  TAnimatedTexture* animation = object.GetAnimation();
  if (!animation) return std::nullopt;
  const int frame = std::clamp(object.GetFrame(), 0, std::max(0, animation->GetNumFrames() - 1));
  const TRect source = animation->GetFrameSourceRect(frame);
  const TAnimationRecord& record = animation->GetRecord();
  const std::optional<TRect> drawn = DrawnPart(record.folder + record.imageName, source);
  if (!drawn) return std::nullopt;
  const TRect placed = object.GetBounds(0);
  const int left = placed.left - source.left, top = placed.top - source.top;
  return TRect(left + drawn->left, top + drawn->top, left + drawn->right, top + drawn->bottom);
}

// The marks a broken machine shows (its warning light, smoke and sparks) on the screen, one box
// each: the solid patches of its broken frame that its look in order (the first frame of
// "normal.png" beside it) does not have. The broken frames are drawn a pixel or two off the
// normal look and packed with their own colours, and a shaking console moves its edges: specks
// and hairlines that differ are no mark a player reads, so a patch counts only where it is at
// least three pixels thick. Nothing when a picture cannot be read.
std::vector<TRect> BreakdownMarks(TMachines& machine) {
  TAnimatedTexture* animation = machine.GetAnimation();
  if (!animation) return {};
  const int frame = std::clamp(machine.GetFrame(), 0, std::max(0, animation->GetNumFrames() - 1));
  const TRect source = animation->GetFrameSourceRect(frame);
  const TAnimationRecord& record = animation->GetRecord();
  const std::string broken = std::string(record.folder.c_str()) + record.imageName.c_str();
  const std::string normal = std::string(record.folder.c_str()) + "normal.png";
  static std::map<std::string, std::vector<TRect>> measured;
  const std::string key = broken + "@" + Describe(source);
  auto known = measured.find(key);
  if (known == measured.end()) {
    std::vector<TRect>& marks = measured[key];
    uint32_t *brokenPixels = nullptr, *normalPixels = nullptr;
    uint32_t width = 0, height = 0, side = 0, normalWidth = 0, normalHeight = 0, normalSide = 0;
    bool alpha = false;
    if (DecodePng(str(broken.c_str()), &brokenPixels, &width, &height, &side, &alpha) &&
        DecodePng(str(normal.c_str()), &normalPixels, &normalWidth, &normalHeight, &normalSide, &alpha)) {
      const int w = std::max(0, std::min<int>(source.right, static_cast<int>(width)) - std::max(0, source.left));
      const int h = std::max(0, std::min<int>(source.bottom, static_cast<int>(height)) - std::max(0, source.top));
      const int x0 = std::max(0, source.left) - source.left, y0 = std::max(0, source.top) - source.top;
      // Which pixels of the frame differ from everything near them in the normal look.
      std::vector<char> differs(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
      const auto at = [&](std::vector<char>& mask, int x, int y) -> char& {
        return mask[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
      };
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const int nx = x + x0, ny = y + y0;
          const uint32_t is = brokenPixels[static_cast<size_t>(ny + source.top) * side + static_cast<size_t>(nx + source.left)];
          bool matched = false;
          for (int dy = -2; dy <= 2 && !matched; ++dy)
            for (int dx = -2; dx <= 2 && !matched; ++dx) {
              const int wx = nx + dx, wy = ny + dy;
              const uint32_t was = wx >= 0 && wy >= 0 && wx < static_cast<int>(normalWidth) && wy < static_cast<int>(normalHeight)
                                       ? normalPixels[static_cast<size_t>(wy) * normalSide + static_cast<size_t>(wx)]
                                       : 0;
              bool apart = false;
              for (int shift : {0, 8, 16, 24})
                apart = apart || std::abs(static_cast<int>((is >> shift) & 0xFF) - static_cast<int>((was >> shift) & 0xFF)) > 32;
              matched = !apart;
            }
          at(differs, x, y) = !matched;
        }
      // Thinner than three pixels goes (a 3x3 erosion, then grown back by a pixel).
      const auto all3x3 = [&](std::vector<char>& mask, int x, int y, bool any) {
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int px = x + dx, py = y + dy;
            const bool set = px >= 0 && py >= 0 && px < w && py < h && at(mask, px, py);
            if (any && set) return true;
            if (!any && !set) return false;
          }
        return !any;
      };
      std::vector<char> core(differs.size(), 0), solid(differs.size(), 0);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) at(core, x, y) = all3x3(differs, x, y, /*any=*/false);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) at(solid, x, y) = all3x3(core, x, y, /*any=*/true);
      // Each patch of touching pixels, as its box in the frame.
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          if (!at(solid, x, y)) continue;
          TRect box{x + x0, y + y0, x + x0 + 1, y + y0 + 1};
          std::vector<std::pair<int, int>> open{{x, y}};
          at(solid, x, y) = 0;
          while (!open.empty()) {
            const auto [px, py] = open.back();
            open.pop_back();
            box = TRect(std::min(box.left, px + x0), std::min(box.top, py + y0), std::max(box.right, px + x0 + 1),
                        std::max(box.bottom, py + y0 + 1));
            for (int dy = -1; dy <= 1; ++dy)
              for (int dx = -1; dx <= 1; ++dx) {
                const int qx = px + dx, qy = py + dy;
                if (qx < 0 || qy < 0 || qx >= w || qy >= h || !at(solid, qx, qy)) continue;
                at(solid, qx, qy) = 0;
                open.push_back({qx, qy});
              }
          }
          marks.push_back(box);
        }
    }
    if (brokenPixels) ReleasePngPixels(brokenPixels);
    if (normalPixels) ReleasePngPixels(normalPixels);
    known = measured.find(key);
  }
  const TRect placed = machine.GetBounds(0);
  std::vector<TRect> shown;
  for (const TRect& mark : known->second)
    shown.push_back(TRect(placed.left + mark.left, placed.top + mark.top, placed.left + mark.right, placed.top + mark.bottom));
  return shown;
}

// Where a rectangle given in `sprite`'s own parent's space lies on the screen: the level's
// objects stand in screen coordinates, their parts relative to them, so each ancestor below
// the level's root moves it by its own place.
TRect OnScreen(const TSprite& sprite, TRect rect) {
  for (const TSprite* up = sprite.GetParent(); up && up->GetParent(); up = up->GetParent()) {
    const int dx = static_cast<int>(up->GetSpec().transform.At(2, 0));
    const int dy = static_cast<int>(up->GetSpec().transform.At(2, 1));
    rect = TRect(rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy);
  }
  return rect;
}

// Where a part of an object (a tick, a dirt spot) is drawn on the screen when it shows, its
// see-through margins left out.
std::optional<TRect> DrawnPartOf(TBrellumStateAnim& part) {
  TAnimatedTexture* animation = part.GetAnimation();
  if (!animation) return std::nullopt;
  const int frame = std::clamp(part.GetFrame(), 0, std::max(0, animation->GetNumFrames() - 1));
  const TRect source = animation->GetFrameSourceRect(frame);
  const TAnimationRecord& record = animation->GetRecord();
  const std::optional<TRect> drawn = DrawnPart(record.folder + record.imageName, source);
  if (!drawn) return std::nullopt;
  const TRect placed = OnScreen(part, part.GetBounds(0));
  const int left = placed.left - source.left, top = placed.top - source.top;
  return TRect(left + drawn->left, top + drawn->top, left + drawn->right, top + drawn->bottom);
}

// Where a part of an object (hearts, a tick, a dirt spot) shows on the screen, its
// see-through margins left out; nothing when it is hidden, or so is an object it hangs from.
std::optional<TRect> ShownPart(TBrellumStateAnim& part) {
  for (const TSprite* up = &part; up; up = up->GetParent())
    if (!up->IsVisible()) return std::nullopt;
  return DrawnPartOf(part);
}

// A piece of what the gym shows a player at a glance, where it shows now.
struct ShownInformation {
  std::string what;
  TRect at;
  const TSprite* object;  // the gym object it belongs to
};

// What each customer shows of herself: her hearts and her goal bars (hearts first). The
// customer in the player's hand is left out: the player moves her over anything.
std::vector<ShownInformation> CustomersMarks(TGame& game, bool heartsOnly) {
  std::vector<ShownInformation> shown;
  const auto carried = game.Model().GetSelectedCustomer();
  for (const auto& customer : game.Model().GetCustomers()) {
    if (!customer->IsVisible() || customer == carried) continue;
    const std::string who = customer->GetTypeName().c_str() + std::string(" at ") +
                            std::to_string(customer->GetPosition().x) + "," + std::to_string(customer->GetPosition().y);
    const auto add = [&](const std::string& what, TBrellumStateAnim* part) {
      if (!part || part->GetParent() != customer.get()) return;
      if (const std::optional<TRect> at = ShownPart(*part)) shown.push_back({what + " of " + who, *at, customer.get()});
    };
    add("the hearts", customer->GetEnergyBar());
    if (heartsOnly) continue;
    for (int goal = 0; goal < kGoalSlots; ++goal) add("a goal bar", customer->GetNeedsBar(goal));
    add("the job tick", customer->GetTaskBadge());
  }
  return shown;
}

// What the machines and showers show of themselves: a machine's count ("x2"), job tick and
// dirt, and the marks of its breakdown; a shower's count, job tick and alarm.
std::vector<ShownInformation> PlacesMarks(TGame& game) {
  std::vector<ShownInformation> shown;
  for (const auto& machine : game.Model().GetMachines()) {
    if (!machine->IsVisible() || machine->IsPlaceholder()) continue;
    const std::string which = "the machine at column " + std::to_string(machine->GetGridPosition().x) + " row " +
                              std::to_string(machine->GetGridPosition().y);
    if (machine->GetMatchText() && machine->GetMatchText()->IsVisible())
      shown.push_back({"the count of " + which, machine->GetMatchCountPlace(), machine.get()});
    if (const std::optional<TRect> tick = ShownPart(*machine->GetTaskBadge()))
      shown.push_back({"the job tick of " + which, *tick, machine.get()});
    if (machine->IsDirty())
      for (int i = 0; i < 3; ++i)
        if (TBrellumStateAnim* spot = machine->GetDirtSpot(i))
          if (const std::optional<TRect> dirt = ShownPart(*spot))
            shown.push_back({"a dirt spot of " + which, *dirt, machine.get()});
    if (machine->IsBroken())
      for (const TRect& mark : BreakdownMarks(*machine)) shown.push_back({"the breakdown of " + which, mark, machine.get()});
  }
  const auto& showers = game.Model().GetShowers();
  for (size_t i = 0; i < showers.size(); ++i) {
    TShower& shower = *showers[i];
    if (!shower.IsVisible()) continue;
    const std::string which = "shower " + std::to_string(i);
    if (shower.GetMatchText() && shower.GetMatchText()->IsVisible())
      shown.push_back({"the count of " + which, shower.GetMatchCountPlace(), &shower});
    if (const std::optional<TRect> tick = ShownPart(*shower.GetTaskBadge()))
      shown.push_back({"the job tick of " + which, *tick, &shower});
    if (const std::optional<TRect> alarm = ShownPart(*shower.GetAlertIcon()))
      shown.push_back({"the alarm of " + which, *alarm, &shower});
  }
  return shown;
}

// Each machine, station and shower of the level, named for a failure's message.
struct GymObject {
  std::string what;
  TBrellumStateAnim* object;
  bool machine;
};
std::vector<GymObject> GymObjectsOf(TGame& game) {
  std::vector<GymObject> objects;
  for (const auto& machine : game.Model().GetMachines())
    objects.push_back({"machine " + std::to_string(machine->GetKindNumber()) + " at column " +
                           std::to_string(machine->GetGridPosition().x) + " row " +
                           std::to_string(machine->GetGridPosition().y),
                       machine.get(), true});
  for (const auto& station : game.Model().GetStations())
    objects.push_back({"station " + std::to_string(station->GetKind()), station.get(), false});
  for (size_t i = 0; i < game.Model().GetShowers().size(); ++i)
    objects.push_back({"shower " + std::to_string(i), game.Model().GetShowers()[i].get(), false});
  return objects;
}

// A job tick shown now with its number: where the two show on the screen together, and the
// number it reads.
struct ShownTick {
  std::string what;
  TRect at;
  std::string number;
};

// The tick `badge` shows, with its number; nothing while it is hidden.
std::optional<ShownTick> TickWithNumber(const std::string& what, TBrellumStateAnim* badge) {
  if (!badge) return std::nullopt;
  // The level's root sprite aside, hidden while a card stands over the level.
  for (const TSprite* up = badge; up && up->GetParent(); up = up->GetParent())
    if (!up->IsVisible()) return std::nullopt;
  const std::optional<TRect> tick = DrawnPartOf(*badge);
  if (!tick) return std::nullopt;
  ShownTick shown{what, *tick, ""};
  const TGamePoint at = badge->GetPosition();
  const TRect origin = OnScreen(*badge, TRect(at.x, at.y, at.x, at.y));
  for (const auto& child : badge->GetChildren()) {
    const auto* number = dynamic_cast<const TMovingParticle*>(child.get());
    if (!number || !number->IsVisible() || !number->GetText()) continue;
    const TDrawSpec place(TVec2{static_cast<float>(origin.left), static_cast<float>(origin.top)}, 1.0f, 1.0f, 0);
    const TRect lines = number->GetText()->GetDrawnLinesBounds(TDrawSpec::Combine(number->GetSpec(), place));
    if (lines.right <= lines.left) continue;
    shown.at = TRect(std::min(shown.at.left, lines.left), std::min(shown.at.top, lines.top),
                     std::max(shown.at.right, lines.right), std::max(shown.at.bottom, lines.bottom));
    shown.number = number->GetText()->GetString().c_str();
  }
  return shown;
}

// Every job tick of the gym, shown or not, named for a failure's message: the machines', the
// showers', the stations' two, and those of items on the floor or offered by a station.
void ForEachJobTick(TGame& game, const std::function<void(const std::string&, TBrellumStateAnim*)>& visit) {
  for (const auto& machine : game.Model().GetMachines())
    visit("the tick of the machine at column " + std::to_string(machine->GetGridPosition().x) + " row " +
              std::to_string(machine->GetGridPosition().y),
          machine->GetTaskBadge());
  for (size_t i = 0; i < game.Model().GetShowers().size(); ++i)
    visit("the tick of shower " + std::to_string(i), game.Model().GetShowers()[i]->GetTaskBadge());
  for (const auto& station : game.Model().GetStations()) {
    for (int badge = 0; badge < 2; ++badge)
      visit("tick " + std::to_string(badge) + " of station " + std::to_string(station->GetKind()),
            station->GetTaskBadge(badge));
    for (const auto& item : station->GetItems())
      visit("the tick of an item on station " + std::to_string(station->GetKind()), item->GetTaskBadge());
  }
  for (const auto& item : game.Model().GetFloorItems())
    visit("the tick of an item on the floor at " + std::to_string(item->GetPosition().x) + "," +
              std::to_string(item->GetPosition().y),
          item->GetTaskBadge());
}

// Every job tick the gym shows now, with its number.
std::vector<ShownTick> TicksShown(TGame& game) {
  std::vector<ShownTick> ticks;
  ForEachJobTick(game, [&](const std::string& what, TBrellumStateAnim* badge) {
    if (std::optional<ShownTick> tick = TickWithNumber(what, badge)) ticks.push_back(std::move(*tick));
  });
  return ticks;
}

class ScreenLayoutTest : public BotBench {};

// Every story day and the endless gym at their start: each machine, station and shower
// shows whole inside the screen, none reaches under the HUD panel, and no machine's picture
// lies over another machine or a station.
TEST_F(ScreenLayoutTest, EveryObjectOfEveryDayShowsWholeAndNoMachineCoversAnother) {
  const TRect screen(0, 0, 800, 600);
  const TRect hud = TScoreBoard::CoveredFloor();
  for (int level = 0; level <= StoryDays(); ++level) {
    const std::string day = level == 0 ? "endless" : "day 1." + std::to_string(level);
    TGame* game = Load(level);
    ASSERT_NE(game, nullptr) << day;
    struct Drawn {
      std::string what;
      TRect rect;
      bool machine;
    };
    std::vector<Drawn> objects;
    for (const GymObject& gym : GymObjectsOf(*game)) {
      const std::optional<TRect> rect = DrawnBounds(*gym.object);
      ASSERT_TRUE(rect.has_value()) << day << ": the picture of " << gym.what << " could not be read";
      objects.push_back({gym.what, *rect, gym.machine});
    }
    ASSERT_FALSE(objects.empty()) << day;

    for (const Drawn& object : objects) {
      EXPECT_TRUE(Inside(object.rect, screen)) << day << ": " << object.what << " at " << Describe(object.rect);
      EXPECT_FALSE(Overlap(object.rect, hud)) << day << ": " << object.what << " at " << Describe(object.rect)
                                              << " reaches under the HUD";
    }
    for (size_t a = 0; a < objects.size(); ++a)
      for (size_t b = a + 1; b < objects.size(); ++b) {
        if (!objects[a].machine && !objects[b].machine) continue;
        EXPECT_FALSE(Overlap(objects[a].rect, objects[b].rect))
            << day << ": " << objects[a].what << " at " << Describe(objects[a].rect) << " and " << objects[b].what
            << " at " << Describe(objects[b].rect);
      }

    // What is left to tidy is shown by an arrow beside a machine or a station (a dirty machine,
    // the shelf a held item goes back to) or over an item on the floor, wherever it stands:
    // the arrow shows whole on the screen and across none of the words of the call to tidy up.
    if (KRTutorialManager* arrows = game->GetTutorialManager()) {
      TSpecialEffectMap& effects = game->Model().GetSpecialEffects();
      effects.PlayScript("fx/fx_cleanup_time.lua", nullptr);
      const std::vector<TRect> call = effects.TextAreas();
      EXPECT_FALSE(call.empty()) << day << ": the call to tidy up shows no words";
      std::vector<std::pair<std::string, std::shared_ptr<TBrellumStateAnim>>> targets;
      for (const auto& machine : game->Model().GetMachines())
        if (machine->IsVisible() && !machine->IsPlaceholder())
          targets.emplace_back("machine at " + std::to_string(machine->GetGridPosition().x) + "," +
                                   std::to_string(machine->GetGridPosition().y), machine);
      for (const auto& station : game->Model().GetStations())
        if (station->IsVisible()) targets.emplace_back("station " + std::to_string(station->GetKind()), station);
      // And by an arrow over a used bottle, left beside its machine's top right corner as a
      // customer leaves it.
      const size_t besideMachines = targets.size();
      for (const auto& machine : game->Model().GetMachines()) {
        if (!machine->IsVisible() || machine->IsPlaceholder()) continue;
        auto bottle = TRequestItem::Create(ItemKindInfo(kItemWater)->art, kItemWater, TGame::kObjectLayer);
        bottle->SetGame(&game->Model());
        bottle->SetFrame(TRequestItem::kFrameWaiting);
        const TRect beside = machine->GetBounds(0);
        bottle->SetPosition(static_cast<float>(beside.right + 25), static_cast<float>(beside.top), 0);
        bottle->SetVisible(true);
        targets.emplace_back("a bottle beside the machine at " + std::to_string(machine->GetGridPosition().x) + "," +
                                 std::to_string(machine->GetGridPosition().y),
                             bottle);
      }
      arrows->SetArrowsEnabled(true);
      const auto kesh = game->Model().GetKesh();
      for (size_t i = 0; i < targets.size(); ++i) {
        const auto& [what, target] = targets[i];
        // Kesh already sent there: its tick shows, numbered 1, where the arrow must leave it.
        kesh->ResetTasks();
        kesh->AddTask(target.get());
        ForEachJobTick(*game, [](const std::string&, TBrellumStateAnim* badge) {
          if (badge && badge->IsVisible() && badge->GetAnimation())
            badge->SetFrame(badge->GetAnimation()->GetNumFrames() - 1);  // its pop-in over
        });
        if (i < besideMachines)
          arrows->PlaceArrows(target, nullptr);
        else
          arrows->PlaceArrows(nullptr, target);
        TBrellumStateAnim* arrow = arrows->GetLeftArrow()->IsVisible() ? arrows->GetLeftArrow() : arrows->GetDownArrow();
        ASSERT_TRUE(arrow->IsVisible()) << day << ": no arrow shows " << what;
        const std::optional<TRect> box = DrawnBounds(*arrow);
        ASSERT_TRUE(box.has_value()) << day << ": the arrow's picture could not be read";
        EXPECT_TRUE(Inside(*box, screen)) << day << ": the arrow showing " << what << " at " << Describe(*box)
                                          << " is not whole on the screen";
        EXPECT_FALSE(Overlap(*box, hud)) << day << ": the arrow showing " << what << " at " << Describe(*box)
                                         << " reaches under the HUD";
        for (const TRect& words : call)
          EXPECT_FALSE(Overlap(*box, words)) << day << ": the arrow showing " << what << " at " << Describe(*box)
                                             << " lies across the call to tidy up at " << Describe(words);
        for (const ShownTick& tick : TicksShown(*game))
          EXPECT_FALSE(Overlap(*box, tick.at)) << day << ": the arrow showing " << what << " at " << Describe(*box)
                                               << " lies across " << tick.what << " at " << Describe(tick.at);
      }
      kesh->ResetTasks();
      arrows->HideArrows();
      arrows->SetArrowsEnabled(false);
      effects.Clear();
    }
    Close();
  }
}

// Every story day and the endless gym: the green tick a machine shows for a job of Kesh's
// shows whole above the HUD panel, the bottom row's as the top row's.
TEST_F(ScreenLayoutTest, EveryMachinesJobTickShowsAboveTheHud) {
  const TRect hud = TScoreBoard::CoveredFloor();
  int checked = 0;
  for (int level = 0; level <= StoryDays(); ++level) {
    const std::string day = level == 0 ? "endless" : "day 1." + std::to_string(level);
    TGame* game = Load(level);
    ASSERT_NE(game, nullptr) << day;
    for (const auto& machine : game->Model().GetMachines()) {
      TBrellumStateAnim* tick = machine->GetTaskBadge();
      if (!tick || !machine->IsVisible() || machine->IsPlaceholder()) continue;
      tick->SetVisible(true);
      tick->Play(0, 1);
      TAnimatedTexture* animation = tick->GetAnimation();
      ASSERT_NE(animation, nullptr) << day;
      // Every frame of its pop-in, as the screen places it.
      TRect shown{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
      for (int frame = 0; frame < animation->GetNumFrames(); ++frame) {
        tick->SetFrame(frame);
        const TRect source = animation->GetFrameSourceRect(frame);
        const TAnimationRecord& record = animation->GetRecord();
        const std::optional<TRect> drawn = DrawnPart(record.folder + record.imageName, source);
        if (!drawn) continue;
        const TRect placed = tick->GetScreenBounds(0);
        shown.left = std::min(shown.left, placed.left + drawn->left - source.left);
        shown.top = std::min(shown.top, placed.top + drawn->top - source.top);
        shown.right = std::max(shown.right, placed.left + drawn->right - source.left);
        shown.bottom = std::max(shown.bottom, placed.top + drawn->bottom - source.top);
      }
      ASSERT_LT(shown.left, shown.right) << day << ": the tick's picture could not be read";
      const std::string what = day + ": the tick of the machine at column " +
                               std::to_string(machine->GetGridPosition().x) + " row " +
                               std::to_string(machine->GetGridPosition().y);
      EXPECT_FALSE(Overlap(shown, hud)) << what << " at " << Describe(shown) << " reaches under the HUD";
      ++checked;
    }
    Close();
  }
  EXPECT_GT(checked, 0);
}

// Every story day and the endless gym with every machine and shower counting a colour match
// and numbered for a job: no count stands level with a job tick and its number nearer than
// twice the space two floating words keep side by side. At that space alone (where the counts
// stood, a pixel short of it), a machine's "x2" and its tick's "2" read as one mark, "x2 2".
TEST_F(ScreenLayoutTest, AColourMatchCountStandsApartFromEveryJobTick) {
  // The floating words' side gap between two texts' lines, outlines included, twice over.
  constexpr int kSideGap = 2 * 12;
  int checked = 0;
  for (int level = 0; level <= StoryDays(); ++level) {
    const std::string day = level == 0 ? "endless" : "day 1." + std::to_string(level);
    TGame* game = Load(level);
    ASSERT_NE(game, nullptr) << day;
    std::vector<std::pair<std::string, TRect>> counts;
    const auto number = [](TBrellumStateAnim& badge) {
      AttachBadgeNumber(badge, 12);
      if (badge.GetAnimation()) badge.SetFrame(badge.GetAnimation()->GetNumFrames() - 1);  // its pop-in over
    };
    for (const auto& machine : game->Model().GetMachines()) {
      if (!machine->IsVisible() || machine->IsPlaceholder()) continue;
      machine->SetPendingTasks(1);
      number(*machine->GetTaskBadge());
      machine->AddColorMatch();
      counts.emplace_back("the count of the machine at column " + std::to_string(machine->GetGridPosition().x) +
                              " row " + std::to_string(machine->GetGridPosition().y),
                          machine->GetMatchCountPlace());
    }
    const auto& showers = game->Model().GetShowers();
    for (size_t i = 0; i < showers.size(); ++i) {
      if (!showers[i]->IsVisible() || showers[i]->IsPlaceholder()) continue;
      showers[i]->SetPendingTasks(1);
      number(*showers[i]->GetTaskBadge());
      showers[i]->AddColorMatch();
      counts.emplace_back("the count of shower " + std::to_string(i), showers[i]->GetMatchCountPlace());
    }
    const std::vector<ShownTick> ticks = TicksShown(*game);
    ASSERT_FALSE(ticks.empty()) << day;
    for (const auto& [what, count] : counts)
      for (const ShownTick& tick : ticks) {
        ++checked;
        const bool level = count.top < tick.at.bottom && tick.at.top < count.bottom;
        const int between = std::max(tick.at.left - count.right, count.left - tick.at.right);
        EXPECT_FALSE(level && between < kSideGap) << day << ": " << what << " at " << Describe(count) << " stands "
                                                  << between << " px from " << tick.what << " at "
                                                  << Describe(tick.at);
      }
    Close();
  }
  EXPECT_GT(checked, 0);
}

// Day 1.6, two full rows of machines: a customer on a machine of the bottom row hangs its
// request bubble lower than beside its head, just clear of the job tick and the "x2" of the
// machine right above it; moved up onto that machine, with nothing of another machine under
// its bubble, it hangs it beside the head again, as it does before it is seated.
TEST_F(ScreenLayoutTest, ARequestBubbleHangsLowerOnlyUnderTheMarksOfTheRowAbove) {
  TGame* game = Load(6);
  ASSERT_NE(game, nullptr);
  std::shared_ptr<TMachines> above, below;
  for (const auto& machine : game->Model().GetMachines()) {
    if (machine->GetGridPosition() == TGamePoint{1, 1}) above = machine;
    if (machine->GetGridPosition() == TGamePoint{1, 2}) below = machine;
  }
  ASSERT_NE(above, nullptr);
  ASSERT_NE(below, nullptr);
  TCustomerEntry entry;
  entry.typeName = "HungryManS";
  const auto customer = TBrellumCustomer::CreateFromEntry(entry);
  customer->SetGame(&game->Model());
  game->Model().AddCustomer(customer);
  customer->SetVisible(true);
  TReqBubble& bubble = *customer->GetBubble();
  customer->Update(TGame::kUpdatePeriodMs);
  const TGamePoint besideHead = bubble.GetPosition();
  const auto seatOn = [&](TMachines& machine) {
    const TGamePoint at = machine.GetPosition();
    ASSERT_TRUE(machine.OnMouseUpCarrying(TGamePoint{at.x + 40, at.y + 60}, customer));
    ASSERT_EQ(machine.GetCustomer(), customer);
    customer->Update(TGame::kUpdatePeriodMs);
  };

  seatOn(*below);
  const TRect frame = bubble.GetScreenBounds(0);
  int lowest = INT_MIN;
  for (const TRect& mark : {above->GetTickPlace(), above->GetMatchCountPlace()}) {
    EXPECT_FALSE(Overlap(frame, mark)) << "the bubble at " << Describe(frame) << " over " << Describe(mark);
    lowest = std::max(lowest, mark.bottom);
  }
  EXPECT_EQ(bubble.GetPosition().x, besideHead.x);
  EXPECT_GT(bubble.GetPosition().y, besideHead.y);
  EXPECT_EQ(frame.top, lowest + TBrellumCustomer::kBubbleClearance) << "as little lower as it takes";

  seatOn(*above);
  EXPECT_EQ(bubble.GetPosition(), besideHead);
  Close();
}

// Every spot Kesh is sent to, on every day and in the endless gym, for every object in every
// state in which she serves it: each machine as it stands, dirty, and broken while she holds
// the toolbox; each station and each item a station offers her (the snack cart's power-ups);
// each shower; and a used item put down at each of its places beside each machine. At each
// spot her whole picture shows on the screen, clear of the HUD, and the spot lies on her
// walking grid: her way from home ends on the spot itself, not at the nearest cell she can
// reach.
TEST_F(ScreenLayoutTest, EverySpotSheIsSentToShowsHerWholeAndLiesWithinHerReach) {
  const TRect screen(0, 0, 800, 600);
  const TRect hud = TScoreBoard::CoveredFloor();
  for (int level = 0; level <= StoryDays(); ++level) {
    const std::string day = level == 0 ? "endless" : "day 1." + std::to_string(level);
    TGame* game = Load(level);
    ASSERT_NE(game, nullptr) << day;
    const auto kesh = game->Model().GetKesh();
    ASSERT_NE(kesh, nullptr) << day;
    // Her picture's box around her point.
    const TRect box = kesh->GetBounds(-1);
    const TGamePoint at = kesh->GetPosition();
    const auto sendTo = [&](const std::string& what, TBrellumStateAnim* target) {
      kesh->Place(TBrellumKesh::kHomeX, TBrellumKesh::kHomeY);
      kesh->ResetTasks();
      kesh->AddTask(target);
      const TPathPoint spot = kesh->GetTargetPoint();
      const TRect picture(box.left - at.x + spot.x, box.top - at.y + spot.y, box.right - at.x + spot.x,
                          box.bottom - at.y + spot.y);
      EXPECT_TRUE(Inside(picture, screen)) << day << ": at " << what << " she stands at " << Describe(picture);
      EXPECT_FALSE(Overlap(picture, hud)) << day << ": at " << what << " she stands under the HUD at "
                                          << Describe(picture);
      const TPointPath& path = kesh->GetPath();
      const bool reached = !path.empty() && !kesh->GetPathfinding().IsSearching() && path.back() == spot;
      EXPECT_TRUE(reached) << day << ": she cannot walk to " << what << " (spot " << spot.x << "," << spot.y
                           << "; her way ends at "
                           << (path.empty() ? "her home" : std::to_string(path.back().x) + "," +
                                                               std::to_string(path.back().y))
                           << ")";
    };

    // Where customers put down what they used: beside their machine, one of three rows.
    std::vector<TGamePoint> dropPlaces;
    for (const auto& machine : game->Model().GetMachines()) {
      const TRect bounds = machine->GetBounds(0);
      for (int row : {-25, 0, 25}) dropPlaces.push_back({bounds.right + 25, bounds.top + row});
    }
    const auto toolbox = TRequestItem::Create(ItemKindInfo(kItemToolbox)->art, kItemToolbox, 504);
    for (const auto& [what, target, machine] : GymObjectsOf(*game)) {
      sendTo(what, target);
      if (!machine) continue;
      auto& gear = static_cast<TMachines&>(*target);
      gear.SetDirty(true);
      sendTo(what + ", dirty", target);
      gear.SetDirty(false);
      gear.SetBroken(true);
      kesh->PutInHand(TKeshHands::kFirst, toolbox);
      sendTo(what + ", broken, with the toolbox in her hand", target);
      kesh->EmptyHand(TKeshHands::kFirst);
      gear.SetDirty(false);
    }
    int offered = 0;
    for (const auto& station : game->Model().GetStations())
      for (const auto& item : station->GetItems())
        if (item->GetFrame() == TRequestItem::kFrameWaiting || item->MendsMachines()) {
          ++offered;
          sendTo("an item offered by station " + std::to_string(station->GetKind()), item.get());
        }
    // A day with the snack cart (from day 1.8 on, and the endless gym) offers power-ups.
    if (HasStation(*game, kStationSnack)) EXPECT_GT(offered, 0) << day;
    for (const TGamePoint& place : dropPlaces) {
      const auto item = TRequestItem::Create(ItemKindInfo(kItemWater)->art, kItemWater, 504);
      item->SetGame(&game->Model());
      item->SetFrame(TRequestItem::kFrameWaiting);
      item->SetPosition(static_cast<float>(place.x), static_cast<float>(place.y), 0);
      game->Model().AddToRoot(item);
      game->Model().AddFloorItem(item);
      sendTo("an item put down at " + std::to_string(place.x) + "," + std::to_string(place.y), item.get());
      kesh->ResetTasks();
      game->Model().RemoveFloorItem(item);
      game->Model().RemoveFromRoot(item);
    }
    Close();
  }
}

// A word Kesh says where she stands ("Hands full!", "+10 Sparkling") rises from her face to just
// over her head and no farther: risen as far as a word said over a place, it stood on the rope
// or the rack behind her and read as said there. Wherever she stands on the open floor.
TEST_F(ScreenLayoutTest, KeshsOwnWordEndsJustOverHerHead) {
  TGame* game = StartPlaying(4);
  ASSERT_NE(game, nullptr);
  TLevelModel& model = game->Model();
  for (const auto& customer : TGame::CustomerList(model.GetCustomers())) model.RemoveCustomer(customer);
  const auto kesh = model.GetKesh();
  ASSERT_NE(kesh, nullptr);
  const char* const words[] = {"<outline color=\"000000\" size=\"2\">Hands full!</outline>",
                               "<outline color=\"000000\" size=\"2\">+10<br>Sparkling</outline>"};
  for (const TGamePoint spot : {TGamePoint{300, 420}, TGamePoint{450, 360}, TGamePoint{200, 520}})
    for (const char* word : words) {
      SCOPED_TRACE(std::string(word) + " at " + std::to_string(spot.x) + "," + std::to_string(spot.y));
      kesh->Place(spot.x, spot.y);
      const TRect her = kesh->GetBounds(0);
      const TGamePoint at = kesh->GetPosition();
      model.ShowFloatingText(word, at.x, at.y - 80, TLevelModel::TWordPlace::kNearItsPoint, {}, kesh.get());
      TMovingParticle& text = *model.GetFloatingTexts().back();
      const auto LinesOf = [](TMovingParticle& said) {
        const TDrawSpec overlay(TVec2{0, 0}, 1.0f, 1.0f, 0);
        return said.GetText()->GetDrawnLinesBounds(TDrawSpec::Combine(said.GetSpec(), overlay));
      };
      int highest = LinesOf(text).top;
      const int start = highest;
      while (text.Step(TGame::kUpdatePeriodMs)) highest = std::min(highest, LinesOf(text).top);
      EXPECT_LT(start, her.bottom) << "not said over her";
      // Three lines of text over her head at most: past that it stands on what is behind her.
      EXPECT_GE(highest, her.top - 3 * (TLevelModel::kFloatingTextSize + 5))
          << "rose to " << highest << " from " << start << ", her picture " << her.top << ".." << her.bottom << " at " << at.y;
      while (!model.GetFloatingTexts().empty()) model.UpdateFloatingTexts(TLevelModel::kLongestFloatingTextMs);
    }
  Close();
}

// The call to tidy up stands across the gym for seconds, drawn over it, while Kesh walks to her
// first job: it never covers her, where she stands as it comes up nor where she walks under it
// after it has made way.
TEST_F(ScreenLayoutTest, TheCallToTidyUpLeavesKeshInSight) {
  TGame* game = StartPlaying(4);
  ASSERT_NE(game, nullptr);
  TLevelModel& model = game->Model();
  for (const auto& customer : TGame::CustomerList(model.GetCustomers())) model.RemoveCustomer(customer);
  model.AddCleanupCount(1);
  const auto kesh = model.GetKesh();
  const TRect box = kesh->GetBounds(-1);
  const TGamePoint at = kesh->GetPosition();
  // Stands her with the middle of her picture on `middle`.
  const auto standAt = [&](int x, int y) {
    kesh->Place(x - (box.left + box.right) / 2 + at.x, y - (box.top + box.bottom) / 2 + at.y);
  };
  const std::string call = str(TPlatform::GetInstance()->GetStringTable()->GetString("fx.cleanuptime")).c_str();
  const auto callArea = [&]() -> std::optional<TRect> {
    for (const auto& [id, piece] : model.GetSpecialEffects().GetEffects())
      if (const auto* text = dynamic_cast<const TTextSpecialEffect*>(piece.get()); text && text->text_.c_str() == call)
        return text->ScreenBounds(text->LargestScale());
    return std::nullopt;
  };
  standAt(400, 200);  // where the call comes up
  for (int walk = 0; walk < 4; ++walk) {
    Step();
    Step();
    const std::optional<TRect> shown = callArea();
    ASSERT_TRUE(shown) << "the call to tidy up is not shown";
    const TRect her = kesh->GetBounds(-1);
    EXPECT_FALSE(Overlap(*shown, her)) << "the call " << Describe(*shown) << " covers Kesh at " << Describe(her)
                                       << (walk == 0 ? " as it comes up" : " after she walked under it");
    standAt((shown->left + shown->right) / 2, (shown->top + shown->bottom) / 2);
  }
  Close();
}

// The waiting line's runner lies along the wall and ends at a rope post (its foot reaches
// (513, 195) in the gym's art). On every day and in the endless gym, Kesh walks from each
// machine, station and shower she is sent to to each other one without setting foot on the
// runner or the post, also on the diagonal steps that cut a corner, and still arrives.
TEST_F(ScreenLayoutTest, SheWalksRoundTheWaitingLinesRope) {
  const TRect roped(0, 0, 514, 196);
  const auto onRope = [&](int x, int y) { return roped.left <= x && x < roped.right && roped.top <= y && y < roped.bottom; };
  for (int level = 0; level <= StoryDays(); ++level) {
    const std::string day = level == 0 ? "endless" : "day 1." + std::to_string(level);
    TGame* game = Load(level);
    ASSERT_NE(game, nullptr) << day;
    const auto kesh = game->Model().GetKesh();
    ASSERT_NE(kesh, nullptr) << day;
    struct Spot {
      std::string what;
      TPathPoint at;
    };
    std::vector<Spot> spots;
    for (const auto& [what, target, machine] : GymObjectsOf(*game)) {
      kesh->Place(TBrellumKesh::kHomeX, TBrellumKesh::kHomeY);
      kesh->ResetTasks();
      kesh->AddTask(target);
      spots.push_back({what, kesh->GetTargetPoint()});
    }
    kesh->ResetTasks();
    int crossings = 0;
    for (const Spot& from : spots)
      for (const Spot& to : spots) {
        if (&from == &to) continue;
        kesh->Place(from.at.x, from.at.y);
        kesh->GoTo(to.at.x, to.at.y);
        const TPointPath& path = kesh->GetPath();
        const bool arrives = !path.empty() && !kesh->GetPathfinding().IsSearching() && path.back() == to.at;
        EXPECT_TRUE(arrives) << day << ": from " << from.what << " she cannot walk to " << to.what;
        TPathPoint last = from.at;
        bool crossed = false;
        for (const TPathPoint& next : path) {
          const int steps = std::max(std::abs(next.x - last.x), std::abs(next.y - last.y));
          for (int i = 0; i <= steps && !crossed; ++i)
            crossed = onRope(last.x + (next.x - last.x) * i / std::max(steps, 1),
                             last.y + (next.y - last.y) * i / std::max(steps, 1));
          last = next;
        }
        if (crossed && ++crossings <= 3)
          ADD_FAILURE() << day << ": from " << from.what << " to " << to.what << " she walks over the rope";
      }
    EXPECT_EQ(crossings, 0) << day;
    Close();
  }
}

// A broken shower's wrench carries the number of Kesh's repair job beside it. Beside a shower's
// count ("x4": what the next colour match there pays) the two read as one ("1 x4"). The broken
// shower's own count, of no use while it is taped off, hides until it is mended, and the
// number keeps clear of every count shown. On each day with showers, every shower showing a
// count, each broken in turn.
TEST_F(ScreenLayoutTest, ARepairsJobNumberNeverReadsAsOneWithAShowersCount) {
  constexpr int kApart = 20;  // wider than a space of the count's font: they read as two
  int broken = 0;
  for (int level = 0; level <= StoryDays(); ++level) {
    const std::string day = level == 0 ? "endless" : "day 1." + std::to_string(level);
    TGame* game = Load(level);
    ASSERT_NE(game, nullptr) << day;
    const auto kesh = game->Model().GetKesh();
    ASSERT_NE(kesh, nullptr) << day;
    std::vector<std::shared_ptr<TShower>> showers;
    for (const auto& shower : game->Model().GetShowers())
      if (shower->IsVisible() && !shower->IsPlaceholder()) showers.push_back(shower);
    for (const auto& shower : showers) {
      shower->ResetColorMatch();
      for (int i = 0; i < 3; ++i) shower->AddColorMatch();
    }
    for (size_t b = 0; b < showers.size(); ++b) {
      TShower& taped = *showers[b];
      const std::string which = day + ", shower " + std::to_string(b) + " broken";
      taped.PlayState(TShower::kStateDisaster);
      taped.GetAlertIcon()->SetVisible(true);
      kesh->AddTask(&taped);
      ++broken;
      const std::optional<ShownTick> wrench = TickWithNumber("the wrench", taped.GetAlertIcon());
      ASSERT_TRUE(wrench.has_value()) << which;
      EXPECT_EQ(wrench->number, "1") << which;
      EXPECT_FALSE(taped.GetMatchText()->IsVisible()) << which << ": its own count hides while it is taped off";
      for (size_t s = 0; s < showers.size(); ++s) {
        if (!showers[s]->GetMatchText()->IsVisible()) continue;
        TRect count = showers[s]->GetMatchCountPlace();
        count = TRect(count.left - kApart, count.top, count.right + kApart, count.bottom);
        EXPECT_FALSE(Overlap(wrench->at, count))
            << which << ": the wrench and its number at " << Describe(wrench->at) << " stand by the count of shower "
            << s << " at " << Describe(showers[s]->GetMatchCountPlace());
      }
      kesh->ResetTasks();
      taped.AvertDisaster();
      EXPECT_TRUE(taped.GetMatchText()->IsVisible()) << which << ": its count shows again once it is mended";
    }
    Close();
  }
  EXPECT_GT(broken, 0) << "no day has a shower";
}

// The juice bar stands on a counter table from day 1.5, but the snack cart only comes to it
// later: a click on the empty table says so where the player clicked (and sends Kesh
// nowhere); once the cart stands there, the table says nothing of the kind.
TEST_F(ScreenLayoutTest, TheJuiceBarsEmptyCounterSaysWhyAClickDoesNothing) {
  ASSERT_TRUE(platform_->GetStringTable()->Load("assets/strings.xml"));
  const std::string word = platform_->GetStringTable()->GetString("emptyCounter").c_str();
  ASSERT_FALSE(word.empty());
  struct Case {
    int level;  // 0: the endless gym
    bool cart;
  } const cases[] = {{5, false}, {6, false}, {7, false}, {8, true}, {10, true}, {0, true}};
  const auto words = [](TGame& game) {
    std::string all;
    for (const auto& text : game.Model().GetFloatingTexts())
      if (text && text->GetText()) all += std::string(text->GetText()->GetString().c_str()) + "|";
    return all;
  };
  for (const Case& c : cases) {
    const std::string day = c.level == 0 ? "endless" : "day 1." + std::to_string(c.level);
    TGame* game = Load(c.level);
    ASSERT_NE(game, nullptr) << day;
    SendButton("lets_workout");
    Step();
    std::shared_ptr<TStations> bar;
    for (const auto& station : game->Model().GetStations())
      if (station->GetCounterTable()) bar = station;
    ASSERT_NE(bar, nullptr) << day;
    TBrellumSprite& table = *bar->GetCounterTable();
    const TGamePoint at{bar->GetPosition().x + table.GetPosition().x + table.GetWidth() / 2,
                        bar->GetPosition().y + table.GetPosition().y + table.GetHeight() / 2};
    EXPECT_EQ(bar->IsOnEmptyCounter(at), !c.cart) << day;
    Send(kEventLeftDown, at.x, at.y);
    Send(kEventLeftUp, at.x, at.y);
    Step();
    EXPECT_EQ(words(*game).find(word) != std::string::npos, !c.cart) << day << ": " << words(*game);
    EXPECT_TRUE(game->Model().GetKesh()->GetQueue().empty()) << day;
    // The bar itself still takes its clicks and says nothing of the table.
    const TGamePoint onBar{bar->GetPosition().x + 40, bar->GetPosition().y + 60};
    ASSERT_TRUE(bar->IsOnStation(onBar)) << day;
    EXPECT_FALSE(bar->IsOnEmptyCounter(onBar)) << day;
    Close();
  }
}

// What Kesh carries hangs in her hands as her pictures draw her: one or two bottles, walking
// every way or standing, lie on her picture below her head, never above it.
TEST_F(ScreenLayoutTest, WhatSheCarriesHangsInHerHands) {
  TGame* game = Load(1);
  ASSERT_NE(game, nullptr);
  const auto kesh = game->Model().GetKesh();
  ASSERT_NE(kesh, nullptr);
  ASSERT_FALSE(game->Model().GetStations().empty());
  TStations& water = *game->Model().GetStations().front();
  std::vector<std::shared_ptr<TRequestItem>> bottles;
  for (int i = 0; i < 2; ++i) {
    bottles.push_back(water.TakeItem());
    ASSERT_NE(bottles.back(), nullptr);
  }
  struct Case {
    const char* way;
    TPathPoint to;  // from (400, 300); her own point stays for standing
  };
  const Case cases[] = {{"east", {500, 300}}, {"west", {300, 300}}, {"south", {400, 400}},
                        {"north", {400, 200}}, {"standing", {400, 300}}};
  for (int count = 1; count <= 2; ++count) {
    kesh->PutInHand(TKeshHands::kFirst, bottles[0]);
    if (count == 2) kesh->PutInHand(TKeshHands::kSecond, bottles[1]);
    for (const Case& c : cases) {
      kesh->Place(400, 300);
      kesh->GoTo(c.to.x, c.to.y);
      kesh->Update(20);
      const TRect her = kesh->GetBounds(-1);
      for (int i = 0; i < count; ++i) {
        const TRect item = bottles[static_cast<size_t>(i)]->GetScreenBounds(0);
        const int x = (item.left + item.right) / 2, y = (item.top + item.bottom) / 2;
        EXPECT_TRUE(her.left <= x && x < her.right && her.top + her.Height() / 3 <= y && y < her.bottom)
            << c.way << " with " << count << ": item " << i << " at " << Describe(item) << ", she at "
            << Describe(her);
      }
    }
  }
  Close();
}

// While the bot plays every day and the endless gym, which sends Kesh to every corner of the
// floor (from day 1.8 the snack cart stands in the bottom right corner, and from day 1.4
// machines stand right above the HUD): her picture, as drawn, never reaches under the HUD panel
// nor past the screen's edges, walking, standing or at work. A check of the played days
// (played_days.h): the bot plays the days once for all such checks.
class KeshNeverStandsBehindTheHudOrOffTheScreen : public PlayedDayCheck {
 public:
  void StartDay(int level) override {
    day_ = PlayedDayName(level);
    looked_ = 0;
    failed_ = false;
  }
  void Watch(TGame& game) override {
    const auto kesh = game.Model().GetKesh();
    if (failed_ || !kesh || !kesh->IsVisible()) return;
    const std::optional<TRect> drawn = DrawnBounds(*kesh);
    if (!drawn) return;
    ++looked_;
    // The first place she is seen wrong is enough to tell; the day plays on for the other checks.
    if (Overlap(*drawn, hud_)) {
      ADD_FAILURE() << day_ << ": Kesh at " << Describe(*drawn) << " reaches under the HUD";
      failed_ = true;
    }
    if (!Inside(*drawn, screen_)) {
      ADD_FAILURE() << day_ << ": Kesh at " << Describe(*drawn) << " leaves the screen";
      failed_ = true;
    }
  }
  void EndDay(int /*level*/, const LevelResult& /*result*/) override { EXPECT_GT(looked_, 0) << day_; }

 private:
  const TRect screen_{0, 0, 800, 600};
  const TRect hud_ = TScoreBoard::CoveredFloor();
  std::string day_;
  int looked_ = 0;
  bool failed_ = false;
};
[[maybe_unused]] const bool kKeshNeverStandsBehindTheHud = RegisterPlayedDayCheck(
    "Kesh never stands behind the HUD or off the screen",
    [] { return std::make_unique<KeshNeverStandsBehindTheHudOrOffTheScreen>(); });

// A word rising over the gym (an amount, "Bye!", a refusal, "Bottle back"), where it is drawn
// now with its outline.
struct FloatingWord {
  const void* particle;  // the same word from one moment to the next
  std::string text;
  TRect at;
};

// The floating words shown now, in the states that draw them.
std::vector<FloatingWord> FloatingWordsShown(TGame& game) {
  std::vector<FloatingWord> words;
  const int state = game.Model().GetState();
  if (state != kLevelPlay && state != kLevelInterlude && state != kLevelTutorialPlay && state != kLevelUpgradeScreen)
    return words;
  const TDrawSpec overlay(TVec2{0, 0}, 1.0f, 1.0f, 0);
  for (const auto& text : game.Model().GetFloatingTexts()) {
    if (!text->IsVisible() || !text->GetText()) continue;
    TRect lines = text->GetText()->GetDrawnLinesBounds(TDrawSpec::Combine(text->GetSpec(), overlay));
    if (lines.right <= lines.left || lines.bottom <= lines.top) continue;
    constexpr int kOutline = 2;
    lines = TRect(lines.left - kOutline, lines.top - kOutline, lines.right + kOutline, lines.bottom + kOutline);
    words.push_back({text.get(), text->GetText()->GetString().c_str(), lines});
  }
  return words;
}

// A played-day check that tells, for each day, how often two kinds of things lay over each
// other: the first few times in full, then the count.
class NothingCoversCheck : public PlayedDayCheck {
 public:
  void StartDay(int level) override {
    day_ = PlayedDayName(level);
    covered_ = 0;
  }
  void EndDay(int /*level*/, const LevelResult& /*result*/) override {
    EXPECT_EQ(covered_, 0) << day_ << ": " << covered_ << " moments in all";
  }

 protected:
  void Covers(const std::string& above, const TRect& at, const ShownInformation& below) {
    if (++covered_ <= 3)
      ADD_FAILURE() << day_ << ": " << above << " at " << Describe(at) << " lies over " << below.what << " at "
                    << Describe(below.at);
  }

 private:
  std::string day_;
  int covered_ = 0;
};

// While the bot plays every day and the endless gym, a word rising over the gym never lies
// over what a customer shows a player at a glance as the word comes up: her hearts, goal bars
// and tick, including what shows in the word's first moments as the outcome of what it tells
// (her hearts as she is seated). A customer the player drops under a word later is not its
// fault: it cannot see her coming.
class FloatingWordsLeaveTheGymsMarksInSight : public NothingCoversCheck {
 public:
  void StartDay(int level) override {
    NothingCoversCheck::StartDay(level);
    marksAsItCameUp_.clear();
  }
  void Watch(TGame& game) override {
    const std::vector<FloatingWord> words = FloatingWordsShown(game);
    std::map<const void*, Moment> stillShown;
    if (words.empty()) {
      marksAsItCameUp_.clear();
      return;
    }
    // A machine's or a shower's mark (a count, a tick, dirt) a word may rather cover, drawn
    // on top with its outline, than stand far from its point, where it no longer reads as said
    // there: the customers' are what it keeps off.
    const std::vector<ShownInformation> marks = CustomersMarks(game, /*heartsOnly=*/false);
    for (const FloatingWord& word : words) {
      Moment& seen = stillShown[word.particle] = marksAsItCameUp_[word.particle];
      if (seen.updates++ < kFirstMoments)
        for (const ShownInformation& mark : marks) seen.marks.insert(Key(mark));
      for (const ShownInformation& mark : marks)
        if (seen.marks.count(Key(mark)) && Overlap(word.at, mark.at))
          Covers("the word \"" + word.text + "\"", word.at, mark);
    }
    marksAsItCameUp_ = std::move(stillShown);
  }

 private:
  // The updates (of 20 ms) in which what shows counts as shown with the word.
  static constexpr int kFirstMoments = 5;
  struct Moment {
    int updates = 0;
    std::set<std::string> marks;
  };
  static std::string Key(const ShownInformation& mark) { return mark.what + " at " + Describe(mark.at); }
  std::map<const void*, Moment> marksAsItCameUp_;
};
[[maybe_unused]] const bool kFloatingWordsLeaveTheGymsMarksInSight = RegisterPlayedDayCheck(
    "floating words leave the gym's marks in sight",
    [] { return std::make_unique<FloatingWordsLeaveTheGymsMarksInSight>(); });

// While the bot plays every day and the endless gym, a floating word reads as said by its owner:
// it starts within a short step of the one who said it (the customer, with her hearts and bars,
// Kesh, or the place it is said over). The owner is who says it, where known and shown and
// said by her; else what stands nearest the point the word was said at.
class FloatingWordsStartByTheirOwner : public PlayedDayCheck {
 public:
  void StartDay(int level) override {
    day_ = PlayedDayName(level);
    starts_.clear();
  }
  void Watch(TGame& game) override {
    std::map<const void*, Start> stillShown;
    for (const FloatingWord& word : FloatingWordsShown(game)) {
      const auto known = starts_.find(word.particle);
      // A word placed again (as it is said, or as the hint box comes) starts anew.
      const bool moved = known != starts_.end() &&
                         (word.at.left != known->second.now.left || word.at.top > known->second.now.top ||
                          known->second.now.top - word.at.top > kMostRisePerUpdate);
      Start start = known != starts_.end() && !moved ? known->second : Look(game, word);
      start.now = word.at;
      stillShown[word.particle] = start;
    }
    starts_ = std::move(stillShown);
  }
  void EndDay(int /*level*/, const LevelResult& /*result*/) override {}
  void Finish() override {
    EXPECT_GT(looked_, 0);
    std::sort(worst_.begin(), worst_.end(), [](const Met& a, const Met& b) { return a.apart > b.apart; });
    for (size_t i = 0; i < worst_.size() && i < 3; ++i)
      if (worst_[i].apart > kNear) ADD_FAILURE() << worst_[i].what;
    // Told, not held against it: a word said at the top of the screen (a customer walking out of
    // the queue) or at one on her way out has at times nowhere else to start.
    if (!overFace_.empty())
      std::cout << "  " << overFace_.size() << " words started over their owner's face, the first: " << overFace_.front()
                << "\n";
  }

 private:
  // A word rises 2 px an update at most.
  static constexpr int kMostRisePerUpdate = 3;
  // How far from its owner a word may start: beside her hearts, or over the next machine's
  // corner when both her sides above are taken.
  static constexpr int kNear = 75;
  // Farther from its speaker than this, a word is said of the place where it is said.
  static constexpr int kSaidByOwner = 100;
  struct Start {
    TRect now;
  };
  struct Met {
    int apart;
    std::string what;
  };
  struct Owner {
    std::string who;
    TRect at;
    std::optional<TRect> face;
    const void* object = nullptr;
  };
  static int PointApart(const TGamePoint& p, const TRect& r) {
    return std::max({r.left - p.x, p.x - r.right, r.top - p.y, p.y - r.bottom, 0});
  }
  static int Apart(const TRect& a, const TRect& b) {
    return std::max({b.left - a.right, a.left - b.right, b.top - a.bottom, a.top - b.bottom, 0});
  }
  static TRect Union(const TRect& a, const TRect& b) {
    return TRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                 std::max(a.bottom, b.bottom));
  }
  Start Look(TGame& game, const FloatingWord& word) {
    Start start;
    const auto places = game.Model().PlacesOfWord(*static_cast<const TMovingParticle*>(word.particle));
    if (!places) return start;
    ++looked_;
    std::vector<Owner> owners;
    const auto carried = game.Model().GetSelectedCustomer();
    for (const auto& customer : game.Model().GetCustomers()) {
      if (!customer->IsVisible() || customer == carried) continue;
      const std::optional<TRect> body = DrawnBounds(*customer);
      if (!body) continue;
      Owner owner{std::string(customer->GetTypeName().c_str()) + " at " + Describe(*body), *body,
                  TRect(body->left, body->top, body->right, body->top + body->Height() / 3), customer.get()};
      for (const ShownInformation& mark : CustomersMarks(game, /*heartsOnly=*/false))
        if (mark.object == customer.get()) owner.at = Union(owner.at, mark.at);
      owners.push_back(owner);
    }
    if (const auto kesh = game.Model().GetKesh(); kesh && kesh->IsVisible())
      if (const std::optional<TRect> body = DrawnBounds(*kesh))
        owners.push_back({"Kesh at " + Describe(*body), *body, {}, kesh.get()});
    for (const auto& station : game.Model().GetStations())
      if (station->IsVisible()) owners.push_back({"a station at " + Describe(station->GetBounds(0)), station->GetBounds(0), {}});
    for (const auto& shower : game.Model().GetShowers())
      if (shower->IsVisible()) owners.push_back({"a shower at " + Describe(shower->GetBounds(0)), shower->GetBounds(0), {}});
    const TGamePoint said = places->said;
    if (owners.empty()) return start;
    // A customer who has gone as she says it (paid after her shower) reads as where she was
    // last seen, the point it is said at, or as the place that stands nearest it (the shower at
    // the top wall, when the word has to start lower).
    std::optional<Owner> gone;
    for (const auto& customer : game.Model().GetCustomers())
      if (customer.get() == places->speaker && !customer->IsVisible())
        gone = Owner{"where the gone " + std::string(customer->GetTypeName().c_str()) + " stood",
                     TRect(said.x, said.y, said.x + 1, said.y + 1), {}, customer.get()};
    // Who says it, where known and shown and said by her; else what stands nearest its point (a
    // customer's word said where she was dropped speaks of that place).
    const auto speaker = std::find_if(owners.begin(), owners.end(), [&](const Owner& o) {
      return places->speaker && o.object == places->speaker && PointApart(said, o.at) <= kSaidByOwner;
    });
    const Owner* nearest = speaker != owners.end() ? &*speaker : &owners.front();
    if (speaker == owners.end())
      for (const Owner& o : owners) {
        const int a = PointApart(said, o.at), b = PointApart(said, nearest->at);
        if (a < b || (a == b && o.at.Width() * o.at.Height() < nearest->at.Width() * nearest->at.Height()))
          nearest = &o;
      }
    if (gone && Apart(word.at, gone->at) < Apart(word.at, nearest->at)) nearest = &*gone;
    const int apart = Apart(word.at, nearest->at);
    const std::string what = day_ + ": \"" + word.text + "\" said at (" + std::to_string(said.x) + "," +
                             std::to_string(said.y) + ") starts at " + Describe(word.at) + ", " +
                             std::to_string(apart) + " px from " + nearest->who + " (with marks " +
                             Describe(nearest->at) + ")";
    worst_.push_back({apart, what});
    if (nearest->face && Overlap(word.at, *nearest->face))
      overFace_.push_back(what + ": over the face " + Describe(*nearest->face));
    return start;
  }

  std::string day_;
  std::map<const void*, Start> starts_;
  std::vector<Met> worst_;
  std::vector<std::string> overFace_;
  int looked_ = 0;
};
[[maybe_unused]] const bool kFloatingWordsStartByTheirOwner = RegisterPlayedDayCheck(
    "floating words start by their owner", [] { return std::make_unique<FloatingWordsStartByTheirOwner>(); });

// While the bot plays every day and the endless gym, how far a word said by a customer or by
// Kesh strays from its speaker over its whole rise: how far a customer's starts off her and
// rises above her top (past a word's reach of 60 it stands over the row above), how often it
// passes over another customer or starts over Kesh; how far Kesh's starts off her and how
// often it lies over a customer; how often a word starts over a machine's or a shower's
// mark, or a customer's request bubble. Each measure's worst and its count past the bound are
// printed. The words of a busy gym still stray past most bounds: where a measure has a
// ceiling, more words past its bound than today fail the check, so that it only gets better.
class FloatingWordsReadAsTheirSpeakersOverTheirRise : public PlayedDayCheck {
 public:
  void StartDay(int level) override {
    day_ = PlayedDayName(level);
    seen_.clear();
  }
  void Watch(TGame& game) override {
    std::map<const void*, Seen> still;
    const auto kesh = game.Model().GetKesh();
    const std::optional<TRect> keshAt =
        kesh && kesh->IsVisible() ? std::optional<TRect>(kesh->GetBounds(0)) : std::nullopt;
    const auto carried = game.Model().GetSelectedCustomer();
    std::vector<ShownInformation> marks;
    bool marksRead = false;
    std::vector<ShownInformation> placesMarks;
    bool placesMarksRead = false;
    for (const FloatingWord& word : FloatingWordsShown(game)) {
      const auto places = game.Model().PlacesOfWord(*static_cast<const TMovingParticle*>(word.particle));
      if (!places || !places->speaker) continue;
      Seen seen = seen_.count(word.particle) ? seen_[word.particle] : Seen{};
      const bool first = seen.updates++ == 0;
      const bool hers = kesh && places->speaker == kesh.get();
      const std::string what = day_ + ": \"" + word.text + "\" at " + Describe(word.at);
      if (first)
        for (const auto& customer : game.Model().GetCustomers()) {
          const TReqBubble* bubble = customer->GetBubble();
          if (!customer->IsVisible() || customer == carried || !bubble || !bubble->IsVisible()) continue;
          if (!Overlap(word.at, OnScreen(*customer->GetBubble(), customer->GetBubble()->GetBounds(0)))) continue;
          const bool own = customer.get() == places->speaker;
          Note(own ? startsOverOwnBubble_ : startsOverOthersBubble_, 1,
               what + " starts over the bubble of " + customer->GetTypeName().c_str());
        }
      if (first) {
        if (!placesMarksRead) placesMarks = PlacesMarks(game), placesMarksRead = true;
        for (const ShownInformation& mark : placesMarks)
          if (Overlap(word.at, mark.at)) {
            Note(startsOverPlacesMark_, 1, what + " starts over " + mark.what + " at " + Describe(mark.at));
            break;
          }
      }
      if (hers) {
        if (first && keshAt) Note(keshStartApart_, Apart(word.at, *keshAt), what + " starts off Kesh at " + Describe(*keshAt));
      } else {
        if (!marksRead) marks = CustomersMarks(game, /*heartsOnly=*/false), marksRead = true;
        std::optional<TRect> own;
        for (const auto& customer : game.Model().GetCustomers())
          if (customer.get() == places->speaker && customer->IsVisible() && customer != carried) {
            own = customer->GetBounds(0);
            for (const ShownInformation& mark : marks)
              if (mark.object == customer.get()) own->SetUnion(*own, mark.at);
          }
        // Measured from where she stood as it started: she may walk off as it rises.
        if (own && first) {
          Note(customerStartApart_, Apart(word.at, *own), what + " starts off its speaker at " + Describe(*own));
          seen.ownTop = own->top;
        }
        if (seen.ownTop && *seen.ownTop - word.at.top > seen.above)
          seen.above = *seen.ownTop - word.at.top, seen.aboveWhat = what + " rises above its speaker's top " +
                                                                    std::to_string(*seen.ownTop);
        if (first && keshAt && Overlap(word.at, *keshAt))
          Note(customerOverKesh_, 1, what + " starts over Kesh at " + Describe(*keshAt));
        // Beside her head it reads as said by the nearest face: hers, not the feet of the one
        // in the row behind.
        const auto faceOf = [](const TRect& body) {
          return TRect(body.left, body.top, body.right, body.top + body.Height() / 3);
        };
        std::optional<TRect> ownFace;
        for (const auto& customer : game.Model().GetCustomers())
          if (customer.get() == places->speaker && customer->IsVisible() && customer != carried)
            ownFace = faceOf(customer->GetBounds(0));
        if (first && ownFace)
          for (const auto& customer : game.Model().GetCustomers()) {
            if (customer.get() == places->speaker || !customer->IsVisible() || customer == carried) continue;
            const TRect face = faceOf(customer->GetBounds(0));
            if (Apart(word.at, face) < Apart(word.at, *ownFace)) {
              Note(customerNearerOther_, 1, what + " starts nearer the face of " + customer->GetTypeName().c_str() +
                                                " at " + Describe(face) + " than its speaker's at " + Describe(*ownFace));
              break;
            }
          }
      }
      for (const auto& customer : game.Model().GetCustomers()) {
        if (customer.get() == places->speaker || !customer->IsVisible() || customer == carried) continue;
        if (first && seen.overOthers.empty()) seen.firstOthers.insert(customer.get());
        const TRect body = customer->GetBounds(0);
        // One who walks or is dropped under a word later is not the word's doing.
        if (!seen.firstOthers.count(customer.get()) || !Overlap(word.at, body)) continue;
        if (seen.overOthers.insert(customer.get()).second)
          Note(hers ? keshOverCustomer_ : customerOverOther_, 1,
               what + " lies over " + customer->GetTypeName().c_str() + " at " + Describe(body));
      }
      still[word.particle] = seen;
    }
    for (const auto& [particle, gone] : seen_)
      if (!still.count(particle)) NoteRise(gone);
    seen_ = std::move(still);
  }
  void EndDay(int /*level*/, const LevelResult& /*result*/) override {
    for (const auto& [particle, left] : seen_) NoteRise(left);
    seen_.clear();
  }
  void Finish() override {
    for (const Measure* m : {&customerStartApart_, &customerNearerOther_, &customerAboveOwn_, &customerOverOther_,
                             &customerOverKesh_, &keshStartApart_, &keshOverCustomer_, &startsOverPlacesMark_, &startsOverOwnBubble_,
                             &startsOverOthersBubble_})
    {
      std::cout << "  " << m->name << ": worst " << m->worst << ", " << m->count << " words past " << m->bound
                << (m->count ? ", e.g. " + m->example : std::string()) << "\n";
      if (m->ceiling >= 0) EXPECT_LE(m->count, m->ceiling) << m->name << ", e.g. " << m->example;
    }
  }

 private:
  struct Measure {
    Measure(const char* n, int b, int c = -1) : name(n), bound(b), ceiling(c) {}
    const char* name;
    int bound;
    int ceiling;  // the most words past the bound the check lets by; -1: not held yet
    int worst = INT_MIN;
    int count = 0;
    std::string example;
  };
  struct Seen {
    int updates = 0;
    std::optional<int> ownTop;
    int above = INT_MIN;
    std::string aboveWhat;
    std::set<const void*> firstOthers;
    std::set<const void*> overOthers;
  };
  static int Apart(const TRect& a, const TRect& b) {
    return std::max({b.left - a.right, a.left - b.right, b.top - a.bottom, a.top - b.bottom, 0});
  }
  void NoteRise(const Seen& seen) {
    if (seen.ownTop) Note(customerAboveOwn_, seen.above, seen.aboveWhat);
  }
  static void Note(Measure& m, int value, const std::string& what) {
    if (value > m.worst) m.worst = value, m.example = what + " (" + std::to_string(value) + ")";
    if (value > m.bound) ++m.count;
  }

  std::string day_;
  std::map<const void*, Seen> seen_;
  // Ceilings from the bot's play today: a word starts at most 100 px off a customer and 30 px
  // off Kesh; 2 of a customer's words start nearer another's face than hers (23 before words
  // kept off the faces of the row behind), 16 cross another, 15 start over Kesh, 10 of Kesh's
  // cross a customer, 8 start over a machine's dirt as it shows (7 before words kept out from
  // under the pointer's hand, which hid their amounts; over a count a word reads as one with it:
  // "+30 Colour match! x2" on a shower's "x3" reads "x2x3"), 1 over its speaker's
  // request bubble and none over another's (2 before words kept off them); how far a customer's
  // word rises above her is not held yet (520 past 60: a word of two lines starting over her
  // hearts and bars rises past that by itself). The counts grew with the bot's endless run
  // (39 customers served in 6:08 before, 43 in 6:45 once a second click on a machine Kesh was
  // cleaning no longer queued a fruitless visit that dropped her list): a longer run, more
  // crowded at its end, says more words in a crowd.
  Measure customerStartApart_{"customer's word starts off her", 100, 0};
  Measure customerNearerOther_{"customer's word starts nearer another's face than hers", 0, 2};
  Measure customerAboveOwn_{"customer's word's top above her top", 60};
  Measure customerOverOther_{"customer's word over another customer", 0, 16};
  Measure customerOverKesh_{"customer's word starts over Kesh", 0, 15};
  Measure keshStartApart_{"Kesh's word starts off her", 30, 0};
  Measure keshOverCustomer_{"Kesh's word over a customer", 0, 10};
  Measure startsOverPlacesMark_{"word starts over a machine's or shower's mark", 0, 8};
  Measure startsOverOwnBubble_{"word starts over its speaker's request bubble", 0, 1};
  Measure startsOverOthersBubble_{"word starts over another customer's request bubble", 0, 0};
};
[[maybe_unused]] const bool kFloatingWordsReadAsTheirSpeakers = RegisterPlayedDayCheck(
    "floating words read as their speakers' over their rise",
    [] { return std::make_unique<FloatingWordsReadAsTheirSpeakersOverTheirRise>(); });

// While the bot plays every day and the endless gym, a customer's hearts and goal bars never
// lie over what a machine or a shower shows of itself: the count, the job tick, the dirt left
// on a machine, the warning light and smoke of a broken one (her own machine breaking under
// her included), a shower's alarm. Both are drawn above the gym's objects, so one would hide
// the other.
class ACustomersHeartsLeaveThePlacesMarksInSight : public NothingCoversCheck {
 public:
  void Watch(TGame& game) override {
    const std::vector<ShownInformation> places = PlacesMarks(game);
    if (places.empty()) return;
    for (const ShownInformation& own : CustomersMarks(game, /*heartsOnly=*/false)) {
      if (own.what.rfind("the job tick", 0) == 0) continue;
      for (const ShownInformation& mark : places)
        if (Overlap(own.at, mark.at)) Covers(own.what, own.at, mark);
    }
  }
};
[[maybe_unused]] const bool kACustomersHeartsLeaveThePlacesMarksInSight = RegisterPlayedDayCheck(
    "a customer's hearts leave the places' marks in sight",
    [] { return std::make_unique<ACustomersHeartsLeaveThePlacesMarksInSight>(); });

// While the bot plays every day and the endless gym, the job ticks of Kesh's list stand apart,
// each with its number, and no two read one number: each names a place in her list.
class JobTicksStandApartNumberedOnce : public NothingCoversCheck {
 public:
  void StartDay(int level) override {
    NothingCoversCheck::StartDay(level);
    day_ = PlayedDayName(level);
    twice_ = 0;
  }
  void Watch(TGame& game) override {
    const std::vector<ShownTick> ticks = TicksShown(game);
    for (size_t a = 0; a < ticks.size(); ++a)
      for (size_t b = a + 1; b < ticks.size(); ++b) {
        if (Overlap(ticks[a].at, ticks[b].at)) Covers(ticks[a].what, ticks[a].at, {ticks[b].what, ticks[b].at, nullptr});
        if (!ticks[a].number.empty() && ticks[a].number == ticks[b].number && ++twice_ <= 3)
          ADD_FAILURE() << day_ << ": " << ticks[a].what << " and " << ticks[b].what << " both read "
                        << ticks[a].number;
      }
  }
  void EndDay(int level, const LevelResult& result) override {
    NothingCoversCheck::EndDay(level, result);
    EXPECT_EQ(twice_, 0) << day_ << ": " << twice_ << " moments of two ticks with one number";
  }

 private:
  std::string day_;
  int twice_ = 0;
};
[[maybe_unused]] const bool kJobTicksStandApartNumberedOnce = RegisterPlayedDayCheck(
    "job ticks stand apart, numbered once", [] { return std::make_unique<JobTicksStandApartNumberedOnce>(); });

// While the bot plays every day and the endless gym, a customer's request bubble reads as
// hers: it never lies over another customer's face or card of hearts, nor stands nearer
// another's figure than her own face, where it would read as that one's (a customer in the
// player's hand is left out, as is one under it: the player moves her over anything). How often
// it lies over another's figure at all is told per day.
class RequestBubblesReadAsTheirOwners : public PlayedDayCheck {
 public:
  void StartDay(int level) override {
    day_ = PlayedDayName(level);
    moments_ = overFigure_ = overFaceOrCard_ = nearerAnother_ = 0;
  }
  void Watch(TGame& game) override {
    const auto carried = game.Model().GetSelectedCustomer();
    std::vector<std::pair<TBrellumCustomer*, TRect>> figures;
    for (const auto& customer : game.Model().GetCustomers())
      if (customer->IsVisible() && customer != carried && !customer->IsCarried())
        if (const std::optional<TRect> figure = DrawnBounds(*customer)) figures.push_back({customer.get(), *figure});
    for (const auto& seen : figures) {
      TBrellumCustomer* owner = seen.first;
      TReqBubble* bubble = owner->GetBubble();
      if (!bubble || !ShownPart(*bubble)) continue;
      ++moments_;
      bool anyFigure = false, anyFaceOrCard = false;
      const TRect said = bubble->GetScreenBounds(0);
      const TRect ownFigure = seen.second;
      const TRect ownFace(ownFigure.left, ownFigure.top, ownFigure.right, ownFigure.top + ownFigure.Height() / 3);
      for (const auto& [other, figure] : figures) {
        if (other == owner) continue;
        if (Apart(said, figure) < Apart(said, ownFace) && ++nearerAnother_ && ++told_ <= 3)
          ADD_FAILURE() << day_ << ": the bubble at " << Describe(said) << " of " << owner->GetTypeName().c_str()
                        << " at " << Describe(ownFigure) << " stands nearer " << other->GetTypeName().c_str()
                        << " at " << Describe(figure);
        const TRect face(figure.left, figure.top, figure.right, figure.top + figure.Height() / 3);
        std::optional<TRect> card = ShownPart(*other->GetEnergyBar());
        if (other->GetEnergyBar()->GetParent() != other) card.reset();
        anyFigure = anyFigure || Overlap(said, figure);
        const bool faceOrCard = Overlap(said, face) || (card && Overlap(said, *card));
        if (faceOrCard && !anyFaceOrCard && ++told_ <= 3)
          ADD_FAILURE() << day_ << ": the bubble at " << Describe(said) << " of " << owner->GetTypeName().c_str()
                        << " lies over the face or card of " << other->GetTypeName().c_str() << " at "
                        << Describe(figure);
        anyFaceOrCard = anyFaceOrCard || faceOrCard;
      }
      overFigure_ += anyFigure ? 1 : 0;
      overFaceOrCard_ += anyFaceOrCard ? 1 : 0;
    }
  }
  void EndDay(int /*level*/, const LevelResult& /*result*/) override {
    std::printf("%-10s bubble moments %6d, over another's figure %5d, over a face or card %5d\n", day_.c_str(),
                moments_, overFigure_, overFaceOrCard_);
    EXPECT_EQ(overFaceOrCard_, 0) << day_ << ": moments a bubble lay over another customer's face or card";
    EXPECT_EQ(nearerAnother_, 0) << day_ << ": moments a bubble stood nearer another customer than its owner";
  }

 private:
  std::string day_;
  int moments_ = 0;
  int overFigure_ = 0;
  int overFaceOrCard_ = 0;
  int nearerAnother_ = 0;
  int told_ = 0;
};
[[maybe_unused]] const bool kRequestBubblesReadAsTheirOwners = RegisterPlayedDayCheck(
    "request bubbles read as their owners'", [] { return std::make_unique<RequestBubblesReadAsTheirOwners>(); });

// Where the tail of a request bubble ends on the screen: the lowest point of its picture,
// on the side its tail is drawn.
std::optional<TGamePoint> TailTip(TReqBubble& bubble) {
  static const std::optional<TGamePoint> tip = []() -> std::optional<TGamePoint> {
    uint32_t* pixels = nullptr;
    uint32_t width = 0, height = 0, side = 0;
    bool alpha = false;
    if (!DecodePng("assets/images/characters/icons/bubble.png", &pixels, &width, &height, &side, &alpha))
      return std::nullopt;
    std::optional<TGamePoint> lowest;
    for (uint32_t y = 0; y < height; ++y)
      for (uint32_t x = 0; x < width; ++x)
        if ((pixels[static_cast<size_t>(y) * side + x] >> 24) > 128)
          lowest = TGamePoint{static_cast<int>(x), static_cast<int>(y)};
    ReleasePngPixels(pixels);
    return lowest;
  }();
  if (!tip) return std::nullopt;
  const TRect frame = bubble.GetScreenBounds(0);
  const int x = bubble.PointsRight() ? frame.Width() - 1 - tip->x : tip->x;
  return TGamePoint{frame.left + x, frame.top + tip->y};
}

// Every story day and the endless gym with a customer asking for water on every machine:
// Kesh standing where she serves each of them, every request bubble that makes way for her
// still points its tail at its own customer, never across her (on her far side, its tail on
// her shoulder, it read as her request), and stays whole on the screen a margin off its
// sides (on the left column, mirrored against the screen's edge, it read as cut off).
TEST_F(ScreenLayoutTest, ARequestBubbleThatMakesWayForKeshPointsAtItsCustomer) {
  int movedAside = 0;
  const auto bubblesPointAtTheirCustomers = [&](BusyDay& busy) {
    const std::string& day = busy.day;
    TLevelModel& model = busy.Model();
    const auto& seated = busy.seated;
    const auto kesh = model.GetKesh();
    for (const auto& served : seated) {
      for (const auto& customer : seated) customer->GetBubble()->ShowRequest(kItemWater);
      kesh->ResetTasks();
      kesh->AddTask(served->GetMachine().get());
      const TPathPoint spot = kesh->GetTargetPoint();
      kesh->ResetTasks();
      kesh->Place(spot.x, spot.y);
      ASSERT_FALSE(kesh->IsWalking()) << day;
      std::vector<TRect> besideHead;
      for (const auto& customer : seated) {
        kesh->SetVisible(false);
        customer->Update(0);
        besideHead.push_back(customer->GetBubble()->GetScreenBounds(0));
      }
      kesh->SetVisible(true);
      const std::optional<TRect> her = DrawnBounds(*kesh);
      ASSERT_TRUE(her) << day;
      const TRect upperBody(her->left, her->top, her->right, her->top + her->Height() / 2);
      for (size_t i = 0; i < seated.size(); ++i) {
        TBrellumCustomer& customer = *seated[i];
        customer.Update(0);
        TReqBubble& bubble = *customer.GetBubble();
        if (bubble.GetScreenBounds(0) == besideHead[i]) continue;
        ++movedAside;
        const std::optional<TGamePoint> tip = TailTip(bubble);
        const std::optional<TRect> body = DrawnBounds(customer);
        ASSERT_TRUE(tip && body) << day;
        const TGamePoint head{(body->left + body->right) / 2, body->top + 15};
        const TRect shown = bubble.GetScreenBounds(0);
        EXPECT_TRUE(shown.left >= TBrellumCustomer::kBubbleScreenMargin &&
                    shown.right <= 800 - TBrellumCustomer::kBubbleScreenMargin && shown.top >= 0)
            << day << ": the bubble of " << customer.GetTypeName().c_str() << " on the machine at column "
            << customer.GetMachine()->GetGridPosition().x << " at " << Describe(shown)
            << " reaches the screen's side";
        const bool towardHim = (head.x < tip->x) == !bubble.PointsRight();
        EXPECT_TRUE(towardHim) << day << ": the bubble of " << customer.GetTypeName().c_str() << " at "
                               << Describe(bubble.GetScreenBounds(0)) << " points away from him at " << head.x;
        bool across = false;
        for (int step = 0; step <= 40 && !across; ++step) {
          const int x = tip->x + (head.x - tip->x) * step / 40, y = tip->y + (head.y - tip->y) * step / 40;
          across = upperBody.left <= x && x < upperBody.right && upperBody.top <= y && y < upperBody.bottom;
        }
        EXPECT_FALSE(across) << day << ": the bubble of " << customer.GetTypeName().c_str() << " at "
                             << Describe(bubble.GetScreenBounds(0)) << " points across Kesh at "
                             << Describe(upperBody) << " serving at " << spot.x << "," << spot.y;
      }
    }
    kesh->ResetTasks();
  };
  ForEachDayWithEveryMachineBusy(Seating::kDropped, {{"the check of the bubbles", bubblesPointAtTheirCustomers}});
  EXPECT_GT(movedAside, 0) << "no bubble made way for Kesh";
}

// Bubbles hang right of their owners' heads: one that makes way for Kesh onto its owner's left
// and stands right of the neighbour's head there, at its height and no further off than a
// bubble and a half, reads as the neighbour's (a player took a water bubble for his). Days 1.2
// and 1.5, the customer on the second machine of the top row asking, the one on the first
// asking nothing, Kesh where she serves the asking one: the bubble moves off her place beside
// the head and stays hers, clear of the neighbour, whole on the screen and off Kesh's face,
// its tail toward its customer.
TEST_F(ScreenLayoutTest, ABubbleThatMakesWayForKeshStandsBesideNoNeighboursHead) {
  for (const int level : {2, 5}) {
    const std::string day = DayName(level);
    SCOPED_TRACE(day);
    BusyDay busy;
    busy.game = StartPlaying(level);
    ASSERT_NE(busy.game, nullptr);
    SeatOnEveryMachine(busy, Seating::kSettled);
    TLevelModel& model = busy.Model();
    // The top row's customer on the machine of the column.
    const auto seatedAt = [&](int column) {
      std::shared_ptr<TBrellumCustomer> top;
      for (const auto& customer : busy.seated)
        if (customer->GetMachine()->GetGridPosition().x == column &&
            (!top || customer->GetPosition().y < top->GetPosition().y))
          top = customer;
      return top;
    };
    const std::shared_ptr<TBrellumCustomer> served = seatedAt(1), neighbour = seatedAt(0);
    ASSERT_TRUE(served && neighbour && served->GetPosition().y == neighbour->GetPosition().y)
        << "no customers side by side on the first two machines of the top row";
    for (const auto& customer : busy.seated) customer->GetBubble()->ShowRequest(TBrellumCustomer::kRequestNone);
    served->GetBubble()->ShowRequest(kItemWater);
    TReqBubble& bubble = *served->GetBubble();
    served->Update(0);
    const TRect besideHead = bubble.GetScreenBounds(0);  // Kesh is hidden

    const auto kesh = model.GetKesh();
    kesh->SetVisible(true);
    kesh->AddTask(served->GetMachine().get());
    const TPathPoint spot = kesh->GetTargetPoint();
    kesh->ResetTasks();
    kesh->Place(spot.x, spot.y);
    for (int settle = 0; settle < 2; ++settle)
      for (const auto& customer : busy.seated) customer->Update(0);
    const TRect said = bubble.GetScreenBounds(0);
    const std::optional<TRect> own = DrawnBounds(*served), other = DrawnBounds(*neighbour), her = DrawnBounds(*kesh);
    const std::optional<TGamePoint> tip = TailTip(bubble);
    ASSERT_TRUE(own && other && her && tip);
    const std::string whose = "the bubble at " + Describe(said) + " of the one at " + Describe(*own);
    ASSERT_NE(said, besideHead) << whose << " does not make way for Kesh at " << Describe(*her);

    const TRect face(other->left, other->top, other->right, other->top + other->Height() / 3);
    const bool atItsHeight = said.top < face.bottom && face.top < said.bottom;
    EXPECT_FALSE(atItsHeight && face.right <= said.left && said.left - face.right < said.Width() * 3 / 2)
        << whose << " stands beside the neighbour's head at " << Describe(face);
    EXPECT_FALSE(Overlap(said, *other)) << whose << " lies over the neighbour at " << Describe(*other);
    const TRect keshFace(her->left, her->top, her->right, her->top + her->Height() / 3);
    EXPECT_FALSE(Overlap(said, keshFace)) << whose << " hides Kesh's face at " << Describe(keshFace);
    EXPECT_TRUE(said.left >= TBrellumCustomer::kBubbleScreenMargin &&
                said.right <= 800 - TBrellumCustomer::kBubbleScreenMargin && said.top >= 0)
        << whose << " leaves the screen";
    const int head = (own->left + own->right) / 2;
    EXPECT_EQ(head < tip->x, !bubble.PointsRight()) << whose << ": its tail points away from her";
    Close();
  }
}

// Day 1.5 as a player met it: a jogger on the treadmill of the left column and Hank on the
// bench below her, both asking for juice, Kesh where she serves Hank. His bubble makes way for
// her, but not up-left beside the jogger, where two juice bubbles stood by her and his read as
// hers: wherever it goes it stands nearer his head than any other customer, off every other's
// figure, its tail toward him.
TEST_F(ScreenLayoutTest, ABubbleThatMakesWayForKeshStandsNearerItsOwnerThanAnyOther) {
  BusyDay busy;
  busy.game = StartPlaying(5);
  ASSERT_NE(busy.game, nullptr);
  SeatOnEveryMachine(busy, Seating::kSettled);
  TLevelModel& model = busy.Model();
  const auto seatedAt = [&](int column, int row) -> std::shared_ptr<TBrellumCustomer> {
    for (const auto& customer : busy.seated)
      if (customer->GetMachine()->GetGridPosition() == TGamePoint{column, row}) return customer;
    return nullptr;
  };
  const std::shared_ptr<TBrellumCustomer> upper = seatedAt(0, 1), served = seatedAt(0, 2);
  ASSERT_TRUE(upper && served) << "nobody on the left column's machines";
  for (const auto& customer : busy.seated) customer->GetBubble()->ShowRequest(TBrellumCustomer::kRequestNone);
  upper->GetBubble()->ShowRequest(kItemJuice);
  served->GetBubble()->ShowRequest(kItemJuice);
  const auto kesh = model.GetKesh();
  kesh->SetVisible(true);
  kesh->AddTask(served->GetMachine().get());
  const TPathPoint spot = kesh->GetTargetPoint();
  kesh->ResetTasks();
  kesh->Place(spot.x, spot.y);
  for (int settle = 0; settle < 2; ++settle)
    for (const auto& customer : busy.seated) customer->Update(0);

  TReqBubble& bubble = *served->GetBubble();
  const TRect said = bubble.GetScreenBounds(0);
  const std::optional<TRect> own = DrawnBounds(*served), her = DrawnBounds(*kesh);
  const std::optional<TGamePoint> tip = TailTip(bubble);
  ASSERT_TRUE(own && her && tip);
  const TRect face(own->left, own->top, own->right, own->top + own->Height() / 3);
  const std::string whose = "the bubble at " + Describe(said) + " of the one at " + Describe(*own);
  for (const auto& other : model.GetCustomers()) {
    if (other == served || !other->IsVisible()) continue;
    const std::optional<TRect> figure = DrawnBounds(*other);
    if (!figure) continue;
    EXPECT_LT(Apart(said, face), Apart(said, *figure)) << whose << " stands nearer the one at " << Describe(*figure);
    EXPECT_FALSE(Overlap(said, *figure)) << whose << " lies over the one at " << Describe(*figure);
  }
  const TRect keshFace(her->left, her->top, her->right, her->top + her->Height() / 3);
  EXPECT_FALSE(Overlap(said, keshFace)) << whose << " hides Kesh's face at " << Describe(keshFace);
  EXPECT_TRUE(said.left >= TBrellumCustomer::kBubbleScreenMargin &&
              said.right <= 800 - TBrellumCustomer::kBubbleScreenMargin && said.top >= 0)
      << whose << " leaves the screen";
  const int head = (own->left + own->right) / 2;
  EXPECT_EQ(head < tip->x, !bubble.PointsRight()) << whose << ": its tail points away from him";
  Close();
}

// Day 1.4's floor with customers standing side by side, each asking for something: a bubble
// beside one's face that lay over her neighbour (his figure, his face, his card of hearts)
// read as his. Each bubble keeps off every neighbour, whole on the screen, its tail pointing
// at its own customer: the right one against the screen's edge, the middle one of three with
// both sides taken.
TEST_F(ScreenLayoutTest, SideBySideEachRequestBubbleReadsAsItsOwners) {
  struct Row {
    const char* what;
    std::vector<int> rights;  // where each one's frame ends
  };
  const Row rows[] = {
      {"two, the right one at the screen's edge", {720, 795}},
      {"three in the middle of the floor", {330, 402, 474}},
  };
  TGame* game = Load(4);
  ASSERT_NE(game, nullptr);
  TLevelModel& model = game->Model();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    for (const auto& customer : TGame::CustomerList(model.GetCustomers())) model.RemoveCustomer(customer);
    std::vector<std::shared_ptr<TBrellumCustomer>> standing;
    for (const int right : row.rights) {
      TCustomerEntry entry;
      entry.typeName = "Jogger";
      const auto customer = TBrellumCustomer::CreateFromEntry(entry);
      customer->SetGame(&model);
      model.AddCustomer(customer);
      customer->SetVisible(true);
      customer->SetPosition(0, 300);
      const TRect frame = customer->GetBounds(0);
      customer->SetPosition(static_cast<float>(right - frame.right), 300);
      customer->GetBubble()->ShowRequest(kItemTowel);
      standing.push_back(customer);
    }
    for (int settle = 0; settle < 2; ++settle)
      for (const auto& customer : standing) customer->Update(0);
    for (const auto& customer : standing) {
      TReqBubble& bubble = *customer->GetBubble();
      const TRect said = bubble.GetScreenBounds(0);
      const std::string whose = "the bubble at " + Describe(said) + " of the one at " +
                                std::to_string(customer->GetPosition().x);
      EXPECT_TRUE(said.left >= TBrellumCustomer::kBubbleScreenMargin &&
                  said.right <= 800 - TBrellumCustomer::kBubbleScreenMargin && said.top >= 0)
          << whose << " leaves the screen";
      const std::optional<TRect> body = DrawnBounds(*customer);
      const std::optional<TGamePoint> tip = TailTip(bubble);
      ASSERT_TRUE(body && tip);
      const TGamePoint head{(body->left + body->right) / 2, body->top + 15};
      EXPECT_EQ(head.x < tip->x, !bubble.PointsRight()) << whose << ": its tail points away from her";
      for (const auto& other : standing) {
        if (other == customer) continue;
        const std::optional<TRect> figure = DrawnBounds(*other);
        ASSERT_TRUE(figure);
        const TRect face(figure->left, figure->top, figure->right, figure->top + figure->Height() / 3);
        const int otherHead = (figure->left + figure->right) / 2;
        EXPECT_FALSE(Overlap(said, *figure)) << whose << " lies over the one at " << Describe(*figure);
        EXPECT_FALSE(Overlap(said, face)) << whose << " lies over the face at " << Describe(face);
        for (TBrellumStateAnim* mark : {static_cast<TBrellumStateAnim*>(other->GetMarksPlate()),
                                        static_cast<TBrellumStateAnim*>(other->GetEnergyBar())})
          if (const std::optional<TRect> card = ShownPart(*mark))
            EXPECT_FALSE(Overlap(said, *card)) << whose << " lies over a card at " << Describe(*card);
        EXPECT_LT(std::abs(tip->x - head.x), std::abs(tip->x - otherHead)) << whose << ": its tail is nearer another";
        EXPECT_FALSE(Overlap(said, other->GetBubble()->GetScreenBounds(0))) << whose << " lies over another bubble";
      }
    }
  }
  Close();
}

// Every story day and the endless gym with a customer on every machine, each day started once
// for both checks (the first leaves the gym as it found it):
// - a used bottle or towel lies beside the machine its customer left, often next to the
//   customer on the machine beyond: its tick, shown as Kesh is sent to pick it up, stands by
//   the item and clear of every customer's figure and hearts, so that it never reads as her
//   job. Every place a customer puts an item down; and again with every customer asking for
//   something, clear of their request bubbles too (but one hung over the item itself);
// - with a job queued at every machine: Kesh standing where she serves each machine, no
//   machine's tick or its number lies over her (at her feet by the machine she serves, at her
//   head by the machine above it), and each still shows whole on the screen beside its
//   machine, clear of her and of its machine's count.
TEST_F(ScreenLayoutTest, JobTicksKeepClearOfTheCustomersAndOfKesh) {
  const TRect screen(0, 0, 800, 600);
  int placed = 0;
  int stood = 0, madeWay = 0;
  // A used item of the kind put down at (x, y) as a customer leaves one, Kesh sent for it.
  const auto putDownForKesh = [](TLevelModel& model, int kind, int x, int y) {
    const auto item = TRequestItem::Create(ItemKindInfo(kind)->art, kind, 504);
    item->SetGame(&model);
    item->SetFrame(TRequestItem::kFrameWaiting);
    item->SetPosition(static_cast<float>(x), static_cast<float>(y), 0);
    item->SetVisible(true);
    model.AddToRoot(item);
    model.AddFloorItem(item);
    item->SetPendingTasks(1);
    return item;
  };
  const auto floorItemsTicks = [&](BusyDay& busy, bool asking) {
    const std::string& day = busy.day;
    TLevelModel& model = busy.Model();
    // Asking for something, a customer hangs her bubble beside her head, where an item put
    // down beside her machine often lies.
    for (const auto& customer : model.GetCustomers())
      if (asking && customer->IsVisible() && customer->GetBubble()) {
        customer->GetBubble()->ShowRequest(kItemWater);
        customer->PlaceBubbleAgain();
      }
    std::vector<ShownInformation> avoid = CustomersMarks(*busy.game, /*heartsOnly=*/false);
    for (const auto& customer : model.GetCustomers()) {
      if (const std::optional<TRect> figure = DrawnBounds(*customer))
        avoid.push_back({"the figure of " + std::string(customer->GetTypeName().c_str()), *figure, customer.get()});
      if (customer->IsVisible() && customer->GetBubble() && customer->GetBubble()->IsVisible())
        avoid.push_back({"the request bubble of " + std::string(customer->GetTypeName().c_str()),
                         customer->GetBubble()->GetScreenBounds(0), customer.get()});
    }
    for (const auto& machine : model.GetMachines()) {
      if (!machine->IsVisible() || machine->IsPlaceholder()) continue;
      const TRect bounds = machine->GetBounds(0);
      for (const int kind : {kItemWater, kItemTowel})
        for (const int row : {-25, 0, 25}) {
          const auto item = putDownForKesh(model, kind, bounds.right + 25, bounds.top + row);
          const std::string what = day + ": the tick of an item put down at " + std::to_string(bounds.right + 25) +
                                   "," + std::to_string(bounds.top + row);
          const std::optional<ShownTick> tick = TickWithNumber(what, item->GetTaskBadge());
          const std::optional<TRect> drawn = DrawnBounds(*item);
          ASSERT_TRUE(tick && drawn) << what << " does not show";
          ++placed;
          EXPECT_TRUE(Inside(tick->at, screen)) << what << " lies at " << Describe(tick->at);
          // Touching the item or a few pixels off it.
          const TRect near(drawn->left - 6, drawn->top - 6, drawn->right + 6, drawn->bottom + 6);
          EXPECT_TRUE(Overlap(tick->at, near))
              << what << " at " << Describe(tick->at) << " stands off the item at " << Describe(*drawn);
          for (const ShownInformation& mark : avoid) {
            if (mark.what.rfind("the job tick", 0) == 0) continue;
            // A bubble hung over the item itself: a tick touching the item cannot keep off it.
            if (mark.what.rfind("the request bubble", 0) == 0 && Overlap(mark.at, *drawn)) continue;
            EXPECT_FALSE(Overlap(tick->at, mark.at))
                << what << " at " << Describe(tick->at) << " lies over " << mark.what << " at " << Describe(mark.at);
          }
          item->SetPendingTasks(0);
          model.RemoveFloorItem(item);
          model.RemoveFromRoot(item);
        }
    }
  };
  const auto ticksBesideKesh = [&](BusyDay& busy) {
    const std::string& day = busy.day;
    TLevelModel& model = busy.Model();
    std::vector<std::shared_ptr<TMachines>> machines;
    for (const auto& machine : model.GetMachines())
      if (machine->IsVisible() && !machine->IsPlaceholder()) machines.push_back(machine);
    const auto kesh = model.GetKesh();
    for (const auto& served : machines) {
      kesh->ResetTasks();
      kesh->AddTask(served.get());
      const TPathPoint spot = kesh->GetTargetPoint();
      kesh->ResetTasks();
      kesh->Place(spot.x, spot.y);
      ASSERT_FALSE(kesh->IsWalking()) << day;
      int number = 0;
      std::map<const TMachines*, TRect> home;
      for (const auto& machine : machines) {
        machine->SetPendingTasks(1);
        AttachBadgeNumber(*machine->GetTaskBadge(), ++number);
        machine->AddColorMatch();
        kesh->SetVisible(false);
        machine->Update(0);
        if (const std::optional<ShownTick> tick = TickWithNumber("", machine->GetTaskBadge())) home[machine.get()] = tick->at;
      }
      kesh->SetVisible(true);
      const std::optional<TRect> her = DrawnBounds(*kesh);
      ASSERT_TRUE(her) << day;
      ++stood;
      for (const auto& machine : machines) {
        machine->Update(0);
        const std::string what = "the tick of the machine at column " + std::to_string(machine->GetGridPosition().x) +
                                 " row " + std::to_string(machine->GetGridPosition().y);
        const std::optional<ShownTick> tick = TickWithNumber(what, machine->GetTaskBadge());
        ASSERT_TRUE(tick && home.count(machine.get())) << day << ": " << what << " does not show";
        EXPECT_FALSE(Overlap(tick->at, *her)) << day << ": " << what << " at " << Describe(tick->at)
                                              << " lies over Kesh at " << Describe(*her) << " serving at " << spot.x
                                              << "," << spot.y;
        if (tick->at == home[machine.get()]) continue;
        ++madeWay;
        const TRect was = home[machine.get()];
        EXPECT_TRUE(Inside(tick->at, TRect(0, 0, 800, 600))) << day << ": " << what << " at " << Describe(tick->at);
        EXPECT_FALSE(Overlap(tick->at, TScoreBoard::CoveredFloor())) << day << ": " << what << " at " << Describe(tick->at);
        EXPECT_FALSE(Overlap(tick->at, machine->GetMatchCountPlace()))
            << day << ": " << what << " at " << Describe(tick->at) << " lies over its count";
        EXPECT_LE(std::abs(tick->at.left - was.left) + std::abs(tick->at.top - was.top), 80)
            << day << ": " << what << " at " << Describe(tick->at) << " strays from " << Describe(was);
      }
      for (const auto& machine : machines) {
        machine->SetPendingTasks(0);
        machine->ResetColorMatch();
      }
    }
    kesh->ResetTasks();
  };
  ForEachDayWithEveryMachineBusy(
      Seating::kDropped, {{"the check of the floor items' ticks", [&](BusyDay& busy) { floorItemsTicks(busy, false); }},
                          {"the check of the ticks by Kesh", ticksBesideKesh}});
  // Again with every customer asking for something (it leaves their bubbles up).
  ForEachDayWithEveryMachineBusy(Seating::kDropped, {{"the check of the floor items' ticks by customers asking",
                                                      [&](BusyDay& busy) { floorItemsTicks(busy, true); }}});
  // And with the customers asking only once the ticks show, as Kesh walks to the items: the
  // ticks make way for the bubbles as they come up.
  int madeWayForBubbles = 0;
  const auto ticksThenAsking = [&](BusyDay& busy) {
    TLevelModel& model = busy.Model();
    struct Laid {
      std::shared_ptr<TRequestItem> item;
      std::string what;
      TRect tick;
    };
    std::vector<Laid> laid;
    for (const auto& machine : model.GetMachines()) {
      if (!machine->IsVisible() || machine->IsPlaceholder()) continue;
      const TRect bounds = machine->GetBounds(0);
      for (const int row : {-25, 0, 25}) {
        const auto item = putDownForKesh(model, kItemWater, bounds.right + 25, bounds.top + row);
        const std::string what = busy.day + ": the tick of an item put down at " + std::to_string(bounds.right + 25) +
                                 "," + std::to_string(bounds.top + row);
        const std::optional<ShownTick> tick = TickWithNumber(what, item->GetTaskBadge());
        ASSERT_TRUE(tick) << what << " does not show";
        laid.push_back({item, what, tick->at});
      }
    }
    for (const auto& customer : busy.seated)
      if (customer->IsVisible() && customer->GetBubble()) {
        customer->GetBubble()->ShowRequest(kItemWater);
        customer->PlaceBubbleAgain();
      }
    Step();
    for (const Laid& l : laid) {
      const std::optional<ShownTick> tick = TickWithNumber(l.what, l.item->GetTaskBadge());
      const std::optional<TRect> drawn = DrawnBounds(*l.item);
      ASSERT_TRUE(tick && drawn) << l.what << " does not show once the customers ask";
      if (!(tick->at == l.tick)) ++madeWayForBubbles;
      for (const auto& customer : busy.seated) {
        if (!customer->IsVisible() || !customer->GetBubble() || !customer->GetBubble()->IsVisible()) continue;
        const TRect bubble = customer->GetBubble()->GetScreenBounds(0);
        if (Overlap(bubble, *drawn)) continue;  // hung over the item itself
        EXPECT_FALSE(Overlap(tick->at, bubble)) << l.what << " at " << Describe(tick->at) << " lies under the bubble of "
                                                << customer->GetTypeName().c_str() << " at " << Describe(bubble)
                                                << " that came up after it";
      }
    }
  };
  ForEachDayWithEveryMachineBusy(Seating::kDropped,
                                 {{"the check of the floor items' ticks as customers start asking", ticksThenAsking}});
  EXPECT_GT(madeWayForBubbles, 0) << "no tick made way for a bubble";
  EXPECT_GT(placed, 0);
  EXPECT_GT(stood, 0);
  EXPECT_GT(madeWay, 0) << "no tick made way for Kesh";
}

// The bot's days seldom leave a machine dirty or broken beside a customer at work: every
// machine of every day is given a customer, then all are made dirty (or all break, each under
// its own customer too). Her hearts and goal bars leave the dirt (the breakdown's warning light
// and smoke) in sight, around her and on the machines beside her.
class StagedMachinesTest : public ScreenLayoutTest {
 protected:
  static BusyDayCheck HeartsLeaveMachineMarksInSight(const std::string& how, const std::string& markKind,
                                                     const std::function<void(TMachines&)>& stage);
  static BusyDayCheck ParkedCustomersStandOnTheMat(int& parked);
};

// Every machine staged by `stage` (named by `how`) shows a `markKind`, and no customer's
// hearts or goal bars lie over what the machines and showers show.
ScreenLayoutTest::BusyDayCheck StagedMachinesTest::HeartsLeaveMachineMarksInSight(
    const std::string& how, const std::string& markKind, const std::function<void(TMachines&)>& stage) {
  return {"the check with " + how, [how, markKind, stage](BusyDay& busy) {
            const std::string day = busy.day + ", " + how;
            TGame* game = busy.game;
            for (const auto& machine : game->Model().GetMachines()) stage(*machine);
            const std::vector<ShownInformation> places = PlacesMarks(*game);
            EXPECT_TRUE(std::any_of(places.begin(), places.end(),
                                    [&](const ShownInformation& mark) { return mark.what.rfind(markKind, 0) == 0; }))
                << day << ": no " << markKind << " shows";
            for (const ShownInformation& own : CustomersMarks(*game, /*heartsOnly=*/false)) {
              if (own.what.rfind("the job tick", 0) == 0) continue;
              for (const ShownInformation& mark : places)
                EXPECT_FALSE(Overlap(own.at, mark.at))
                    << day << ": " << own.what << " at " << Describe(own.at) << " lies over " << mark.what << " at "
                    << Describe(mark.at);
            }
          }};
}

// The stretching mat lies in the middle row (from day 1.7), right above the machine below it:
// a customer parked on it stands on it, her feet on it and no part of her off its sides, and
// the customer below keeps her hearts and goal bars off her (drawn across her body, they read
// as a second row of hearts of hers). Each customer on a mat is counted in `parked`; the check
// leaves the gym as it found it.
ScreenLayoutTest::BusyDayCheck StagedMachinesTest::ParkedCustomersStandOnTheMat(int& parked) {
  return {"the check of the mat", [&parked](BusyDay& busy) {
            const std::string& day = busy.day;
            const auto isMat = [](const std::shared_ptr<TMachines>& machine) {
              return machine->IsVisible() && !machine->IsPlaceholder() &&
                     machine->GetWorkOutType() == TMachines::kWorkOutMat;
            };
            const auto& machines = busy.Model().GetMachines();
            const std::vector<ShownInformation> marks = CustomersMarks(*busy.game, /*heartsOnly=*/false);
            for (const auto& mat : machines) {
              const auto customer = mat->GetCustomer();
              if (!isMat(mat) || !customer) continue;
              ++parked;
              const std::optional<TRect> ground = DrawnBounds(*mat);
              const std::optional<TRect> her = DrawnBounds(*customer);
              ASSERT_TRUE(ground && her) << day << ": the pictures could not be read";
              EXPECT_TRUE(ground->top < her->bottom && her->bottom <= ground->bottom)
                  << day << ": her feet at " << her->bottom << " are off the mat at " << Describe(*ground);
              EXPECT_TRUE(ground->left <= her->left && her->right <= ground->right)
                  << day << ": she at " << Describe(*her) << " stands off the sides of the mat at "
                  << Describe(*ground);
              for (const ShownInformation& mark : marks)
                EXPECT_FALSE(mark.object != customer.get() && Overlap(mark.at, *her))
                    << day << ": " << mark.what << " at " << Describe(mark.at)
                    << " lies across the customer on the mat at " << Describe(*her);
            }
          }};
}

TEST_F(StagedMachinesTest, ACustomersHeartsLeaveTheBreakdownsOfTheMachinesInSight) {
  ForEachDayWithEveryMachineBusy(Seating::kDropped,
                                 {HeartsLeaveMachineMarksInSight("every machine broken", "the breakdown",
                                                                 [](TMachines& machine) { machine.SetBroken(true); })});
}

// Each day started once for both checks: a customer parked on the mat stands on it, clear of
// her neighbour's marks (a check that leaves the gym as it found it); then every machine is
// made dirty.
TEST_F(StagedMachinesTest, AParkedCustomerStandsOnTheMatAndHeartsLeaveTheDirtInSight) {
  int parked = 0;
  ForEachDayWithEveryMachineBusy(Seating::kDropped,
                                 {ParkedCustomersStandOnTheMat(parked),
                                  HeartsLeaveMachineMarksInSight("every machine dirty", "a dirt spot",
                                                                 [](TMachines& machine) { machine.SetDirty(true); })});
  EXPECT_GT(parked, 0) << "no day has a mat";
}

// The first two days' tutorials followed as a newcomer follows them: whenever the down arrow
// points at a customer, it stands over that customer without covering its hearts or goal
// bars, which the hints of those moments speak of; and no arrow of the lesson covers a
// customer's request bubble, which tells what to fetch.
TEST_F(ScreenLayoutTest, TheArrowOverACustomerLeavesItsHeartsAndBarsInSight) {
  for (int level : {1, 2}) {
    int checked = 0, bubbles = 0;
    watch_ = [&](TGame& game) {
      KRTutorialManager* tutorial = game.GetTutorialManager();
      if (game.Model().GetTutorialOutcome() != -1) return false;  // the tutorial is over
      if (!tutorial) return true;                         // the level is still loading
      for (TBrellumStateAnim* shown : {tutorial->GetLeftArrow(), tutorial->GetDownArrow()}) {
        if (!shown->IsVisible()) continue;
        const TRect pointer = shown->GetBounds(0);
        for (const auto& asking : game.Model().GetCustomers()) {
          TReqBubble* bubble = asking->GetBubble();
          if (!asking->IsVisible() || !bubble || !bubble->IsVisible() || asking->IsCarried()) continue;
          const TRect said = bubble->GetScreenBounds(0);
          if (said.right <= said.left || said.bottom <= said.top) continue;
          ++bubbles;
          EXPECT_FALSE(Overlap(pointer, said)) << "day 1." << level << ": the arrow " << Describe(pointer)
                                               << " covers the request bubble " << Describe(said) << " of "
                                               << asking->GetTypeName().c_str();
        }
      }
      if (HasFailure()) return false;
      TBrellumStateAnim* arrow = tutorial->GetDownArrow();
      auto customer = std::dynamic_pointer_cast<TBrellumCustomer>(tutorial->GetDownArrowTarget());
      if (!arrow->IsVisible() || !customer || !customer->IsVisible()) return true;
      ++checked;
      const TRect pointer = arrow->GetBounds(0);
      const TRect body = customer->TBrellumStateAnim::GetBounds(0);
      const int middle = (pointer.left + pointer.right) / 2;
      EXPECT_TRUE(body.left <= middle && middle < body.right)
          << "day 1." << level << ": the arrow " << Describe(pointer) << " is not over " << Describe(body);
      EXPECT_LE(pointer.bottom, body.top + body.Height() / 2) << "day 1." << level << ": the arrow points from above";
      std::vector<TBrellumStateAnim*> status = {customer->GetEnergyBar()};
      for (int i = 0; i < kGoalSlots; ++i) status.push_back(customer->GetNeedsBar(i));
      for (TBrellumStateAnim* part : status) {
        if (!part || !part->IsVisible()) continue;
        const TRect shown = part->GetScreenBounds(0);
        EXPECT_FALSE(Overlap(pointer, shown))
            << "day 1." << level << ": the arrow " << Describe(pointer) << " covers " << part->GetClassName() << " "
            << Describe(shown);
      }
      return !HasFailure();
    };
    const LevelResult result = Play(level, /*idle=*/false, LevelBot::Tutorial::kFollow);
    watch_ = nullptr;
    EXPECT_GT(result.tutorialSteps, 0) << "day 1." << level;
    EXPECT_GT(checked, 0) << "day 1." << level << ": the arrow never pointed at a customer";
    EXPECT_GT(bubbles, 0) << "day 1." << level << ": no arrow showed beside a request bubble";
    Close();
  }
}

// The rows of the card's panel picture its title band takes: from the top, the rows whose
// middle is lighter than the panel's body (the rim above them is darker, the body below
// is the body). Empty when the picture cannot be read.
std::pair<int, int> TitleBandRows(const str& file) {
  uint32_t* pixels = nullptr;
  uint32_t width = 0, height = 0, side = 0;
  bool alpha = false;
  if (!DecodePng(file, &pixels, &width, &height, &side, &alpha)) return {0, 0};
  const auto at = [&](uint32_t y) { return pixels[static_cast<size_t>(y) * side + width / 2]; };
  const auto lightness = [](uint32_t pixel) { return ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF); };
  const uint32_t body = lightness(at(height / 2));
  uint32_t top = 0;
  while (top < height / 2 && !((at(top) >> 24) > 8 && lightness(at(top)) > body)) ++top;
  uint32_t bottom = top;
  while (bottom < height / 2 && lightness(at(bottom)) > body) ++bottom;
  ReleasePngPixels(pixels);
  return {static_cast<int>(top), static_cast<int>(bottom)};
}

// The pause card, the card that says the story is done, the quit question and the yes-or-no
// question card stand on the panel whose title band runs along its top: each card's title
// sits in that band, not under an empty band.
TEST_F(ScreenLayoutTest, ACardsTitleSitsInItsTitleBand) {
  const std::pair<int, int> band = TitleBandRows("assets/images/ui/common/popup_intro.png");
  ASSERT_GT(band.second - band.first, 20) << "the title band of the panel could not be found";
  struct Card {
    const char* what;
    const char* panel;
    const char* title;
  };
  const auto check = [&](const Card& card) {
    TModalWindow* top = manager_->GetTopModal();
    ASSERT_NE(top, nullptr) << card.what;
    TWindow* panel = top->FindChild(str(card.panel), -1);
    TWindow* title = top->FindChild(str(card.title), -1);
    ASSERT_TRUE(panel && title) << card.what;
    const TRect at = panel->GetScreenRect();
    const TRect shown = title->GetScreenRect();
    EXPECT_GE(shown.top, at.top + band.first) << card.what << ": the title at " << Describe(shown);
    EXPECT_LE(shown.bottom, at.top + band.second) << card.what << ": the title at " << Describe(shown);
  };
  TGame* game = Load(1);
  ASSERT_NE(game, nullptr);
  game->SendGameMessage(str("ui.game.pause"));
  check({"the pause", "pausepanel", "pausetitle"});
  Close();
  ASSERT_NE(manager_->PushDialog(str("scripts/notice.lua"), str("storydone_text"), str("storydone_title"), str("")),
            nullptr);
  Step();
  check({"the story is done", "noticepanel", "noticetitle"});
  Close();
  ASSERT_NE(manager_->PushDialog(str("scripts/question.lua"), str(""), str(""), str("")), nullptr);
  Step();
  check({"the question card", "questionpanel", "question"});
  Close();
  ASSERT_TRUE(script_->RunScript("scripts/quitverify.lua"));
  Step();
  check({"the quit question", "quitpanel", "quittitle"});
  Close();
  ASSERT_TRUE(script_->RunScript("scripts/skiptutorial.lua"));
  Step();
  check({"the skip question", "skippanel", "skiptitle"});
  Close();
}

// The loading box the level shows while it loads: its progress bar and its "Loading" line
// lie on its drawn panel, not below its edge.
TEST_F(ScreenLayoutTest, TheLoadingLineSitsInsideItsBox) {
  TGameProfile* profile = GetGameProfile();
  profile->SetCurrentGameMode(0);
  profile->SetPlayerInt("currentMap", 1);
  profile->SetPlayerInt("currentLevel", 1);
  ASSERT_TRUE(script_->RunScript("scripts/widgets.lua"));
  ASSERT_TRUE(script_->RunScript("scripts/data.lua"));
  manager_->PushDialog(str("assets/scripts/definitions/levels/level1.1.lua"), "", "", "");
  TGame* game = Game();
  ASSERT_NE(game, nullptr);
  TLoadingBox* box = game->GetLoadingBox();
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(game->Model().GetState(), kLevelLoading);

  // All in the box's own space: the panel is the background picture's drawn part.
  TBrellumSprite* background = box->GetBackground();
  const std::optional<TRect> drawn = DrawnPart(str(TLoadingBox::kBackgroundPicture) + ".png",
                                               TRect(0, 0, background->GetWidth(), background->GetHeight()));
  ASSERT_TRUE(drawn.has_value());
  const TRect placed = background->GetBounds(0);
  const TRect panel(placed.left + drawn->left, placed.top + drawn->top, placed.left + drawn->right,
                    placed.top + drawn->bottom);
  const TRect bar = box->GetProgressSprite()->GetBounds(0);
  const TRect line = box->GetText()->GetTextRect();
  ASSERT_GT(line.Height(), 0);
  EXPECT_TRUE(Inside(bar, panel)) << Describe(bar) << " on " << Describe(panel);
  EXPECT_TRUE(Inside(line, panel)) << Describe(line) << " on " << Describe(panel);
  EXPECT_LT(bar.bottom, line.top) << "the line stays under the bar";
  Close();
}

}  // namespace
}  // namespace game_bot
