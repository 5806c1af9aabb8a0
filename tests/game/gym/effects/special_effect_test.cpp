// Special effects played from effect scripts: group ids, the pieces each entry makes, the
// values a launch record supplies for "fromgame", lifetimes, fades and their guards.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "core/render/glyph_rasterizer.h"
#include "core/sound/sound.h"
#include "game/gym/effects/effect_launch_spec.h"
#include "game/gym/effects/particle_special_effect.h"
#include "game/gym/effects/sound_special_effect.h"
#include "game/gym/effects/special_effect_map.h"
#include "game/gym/effects/sprite_special_effect.h"
#include "game/gym/effects/text_special_effect.h"
#include "tests/game/sprite/game_sprite_fixture.h"

namespace {

class SpecialEffectTest : public game_sprite_test::GameSpriteTest {
 protected:
  void SetUp() override {
    GameSpriteTest::SetUp();
    TSpecialEffectMap::SetIdCounter(0);
  }
  // Writes an effect script under the scripts folder, where the game keeps them.
  std::string Script(const std::string& name, const std::string& text) {
    files_.Add("scripts/fx/" + name, text);
    return "fx/" + name;
  }
  template <class Piece>
  Piece* PieceAt(int32_t id) {
    return dynamic_cast<Piece*>(effects_.Find(id));
  }
  // Steps the map in small steps, as the level does every 20 ms.
  void Run(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += 0.02f) effects_.UpdateAll(0.02f);
  }

  TSpecialEffectMap effects_;
};

TEST_F(SpecialEffectTest, GroupsTakeTheNextHundredAndPiecesCountOn) {
  const std::string two = Script("two.lua", "sfx_list = { {type='sprite', duration=1}, {type='text', duration=1} }");
  EXPECT_EQ(effects_.PlayScript(two.c_str(), nullptr), 100);
  EXPECT_NE(effects_.Find(100), nullptr);
  EXPECT_NE(effects_.Find(101), nullptr);
  EXPECT_EQ(effects_.PlayScript(two.c_str(), nullptr), 200);
  EXPECT_NE(PieceAt<TSpriteSpecialEffect>(200), nullptr);
  EXPECT_NE(PieceAt<TTextSpecialEffect>(201), nullptr);
  EXPECT_EQ(effects_.GetCount(), 4u);

  // Failures still take their group id and make nothing.
  const std::string noList = Script("nolist.lua", "other = {}");
  const std::string broken = Script("broken.lua", "sfx_list = {{type='sprite'");
  EXPECT_EQ(effects_.PlayScript(noList.c_str(), nullptr), 300);
  EXPECT_EQ(effects_.PlayScript(broken.c_str(), nullptr), 400);
  EXPECT_EQ(effects_.PlayScript("fx/missing.lua", nullptr), 500);
  EXPECT_EQ(effects_.GetCount(), 4u);
}

TEST_F(SpecialEffectTest, EntriesThatAreNoPiecesAreSkipped) {
  const std::string mixed =
      Script("mixed.lua", "sfx_list = { 'text', {type='hologram'}, {duration=2}, {type='sprite', duration=1} }");
  EXPECT_EQ(effects_.PlayScript(mixed.c_str(), nullptr), 100);
  EXPECT_EQ(effects_.GetCount(), 1u);
  EXPECT_NE(PieceAt<TSpriteSpecialEffect>(100), nullptr);
}

TEST_F(SpecialEffectTest, FadingAGroupRemovesOnlyItsPieces) {
  const std::string forever = Script("forever.lua", "sfx_list = { {type='sprite'}, {type='sprite'} }");
  effects_.PlayScript(forever.c_str(), nullptr);
  effects_.PlayScript(forever.c_str(), nullptr);
  effects_.FadeOutGroup(200, 0.5f);
  Run(0.26f);
  EXPECT_NEAR(effects_.Find(200)->CurrentAlpha(), 0.48f, 0.03f);
  EXPECT_FLOAT_EQ(effects_.Find(100)->CurrentAlpha(), 1.0f);
  Run(0.3f);
  EXPECT_EQ(effects_.Find(200), nullptr);
  EXPECT_EQ(effects_.Find(201), nullptr);
  EXPECT_EQ(effects_.GetCount(), 2u) << "pieces without a duration live on until faded";

  effects_.FadeOutGroup(TSpecialEffectMap::kLastGroupId, 0.1f);
  effects_.FadeOutGroup(100, 0.0f);  // a zero fade ends them on the next update, drawing nothing meanwhile
  EXPECT_FLOAT_EQ(effects_.Find(100)->CurrentAlpha(), 0.0f);
  effects_.UpdateAll(0.02f);
  EXPECT_EQ(effects_.GetCount(), 0u);
}

TEST_F(SpecialEffectTest, LifetimeFadeStartsAtTheFadeOutPoint) {
  const std::string fade = Script("fade.lua", "sfx_list = { {type='sprite', duration=2, fadeout_point=0.5} }");
  effects_.PlayScript(fade.c_str(), nullptr);
  TSpecialEffect* piece = effects_.Find(100);
  struct Step {
    float seconds;
    float alpha;
  };
  for (const Step& step : {Step{0.5f, 1.0f}, Step{0.5f, 1.0f}, Step{0.5f, 0.5f}, Step{0.4f, 0.1f}}) {
    Run(step.seconds);
    ASSERT_NE(effects_.Find(100), nullptr);
    EXPECT_NEAR(piece->CurrentAlpha(), step.alpha, 0.03f);
  }
  Run(0.12f);
  EXPECT_EQ(effects_.Find(100), nullptr);
}

TEST_F(SpecialEffectTest, FadeOutPointAtTheEndDividesByNothing) {
  const std::string edge = Script("edge.lua", "sfx_list = { {type='sprite', duration=1, fadeout_point=1} }");
  effects_.PlayScript(edge.c_str(), nullptr);
  Run(0.5f);
  EXPECT_FLOAT_EQ(effects_.Find(100)->CurrentAlpha(), 1.0f);
}

TEST_F(SpecialEffectTest, VelocityTowardTheRecordsTargetSetsTheLifetime) {
  const std::string moving = Script("moving.lua", "sfx_list = { {type='sprite', velocity=100} }");
  EffectLaunchSpec launch;
  launch.position = TVec2(0, 0);
  launch.target = TVec2(300, 0);
  // The script's own position is (0, 0), the target 300 pixels away.
  effects_.PlayScript(moving.c_str(), &launch);
  TSpecialEffect* piece = effects_.Find(100);
  EXPECT_FLOAT_EQ(piece->duration_, 3.0f);
  EXPECT_FLOAT_EQ(piece->velocity_.x, 100.0f);
  Run(1.0f);
  EXPECT_NEAR(piece->position_.x, 100.0f, 0.5f);

  launch.duration = 1.5f;
  effects_.PlayScript(moving.c_str(), &launch);
  EXPECT_FLOAT_EQ(effects_.Find(200)->duration_, 1.5f);

  // A target on the position gives a zero lifetime: no limit, and no division by it.
  launch.duration = -1;
  launch.target = TVec2(0, 0);
  effects_.PlayScript(moving.c_str(), &launch);
  TSpecialEffect* still = effects_.Find(300);
  EXPECT_FALSE(still->HasDuration());
  Run(1.0f);
  EXPECT_NE(effects_.Find(300), nullptr);
  EXPECT_FALSE(std::isnan(still->CurrentAlpha()));
  EXPECT_FALSE(std::isnan(still->LinearScale(1.0f)));
}

// A launch record's lifetime is for the pictures and particles it places; a text keeps the
// lifetime its entry gives, or none.
TEST_F(SpecialEffectTest, TheRecordsDurationReplacesThatOfSpritesAndParticlesOnly) {
  const std::string script = Script("lives.lua",
                                    "sfx_list = { {type='sprite', duration=4}, {type='text', duration=4},"
                                    " {type='particles'}, {type='text'} }");
  EffectLaunchSpec launch;
  launch.duration = 1.5f;
  ASSERT_EQ(effects_.PlayScript(script.c_str(), &launch), 100);
  struct Case {
    int32_t id;
    const char* what;
    bool hasDuration;
    float duration;
  } const cases[] = {
      {100, "sprite", true, 1.5f},
      {101, "text with its own duration", true, 4.0f},
      {102, "particles", true, 1.5f},
      {103, "text without a duration", false, -1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TSpecialEffect* piece = effects_.Find(c.id);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->HasDuration(), c.hasDuration);
    if (c.hasDuration) {
      EXPECT_FLOAT_EQ(piece->duration_, c.duration);
    }
  }
}

TEST_F(SpecialEffectTest, FromGameValuesComeFromTheRecordAndFollowItsPoint) {
  const std::string script = Script("game.lua",
                                    "sfx_list = { {type='sprite', position='fromgame', start_scale='fromgame', "
                                    "rotation='fromgame', rotation_speed='fromgame', end_scale=3} }");
  TVec2 customer(40, 50);
  EffectLaunchSpec launch;
  launch.followedPosition = &customer;
  launch.startScale = 2;
  launch.rotation = 45;
  launch.rotationSpeed = 90;
  effects_.PlayScript(script.c_str(), &launch);
  TSpecialEffect* piece = effects_.Find(100);
  EXPECT_FLOAT_EQ(piece->position_.x, 40);
  EXPECT_FLOAT_EQ(piece->startScale_, 2);
  EXPECT_FLOAT_EQ(piece->endScale_, 3);
  EXPECT_FLOAT_EQ(piece->rotation_, 45);
  customer = TVec2(70, 80);
  effects_.UpdateAll(0.5f);
  EXPECT_FLOAT_EQ(piece->position_.x, 70);
  EXPECT_FLOAT_EQ(piece->position_.y, 80);
  EXPECT_FLOAT_EQ(piece->rotation_, 90);

  // Without a record "fromgame" keeps the defaults.
  effects_.PlayScript(script.c_str(), nullptr);
  TSpecialEffect* plain = effects_.Find(200);
  EXPECT_FLOAT_EQ(plain->startScale_, 1);
  EXPECT_FLOAT_EQ(plain->rotationSpeed_, 0);
  EXPECT_EQ(plain->followedPosition_, nullptr);
}

TEST_F(SpecialEffectTest, RandomRotationSpeedStaysInRangeAndSmallSpeedsAreKept) {
  const std::string script = Script("spin.lua",
                                    "sfx_list = { {type='sprite', rotation_speed=0.5, randomize_rotation_speed=true},"
                                    " {type='sprite', rotation_speed=10, randomize_rotation_speed=true} }");
  for (int round = 0; round < 20; ++round) {
    const int32_t group = effects_.PlayScript(script.c_str(), nullptr);
    EXPECT_FLOAT_EQ(effects_.Find(group)->rotationSpeed_, 0.5f);
    const float v = effects_.Find(group + 1)->rotationSpeed_;
    EXPECT_GT(v, -10.5f);
    EXPECT_LT(v, 10.0f);
  }
}

TEST_F(SpecialEffectTest, TextPiecesBuildTheirMarkup) {
  const std::string script = Script("text.lua",
                                    "sfx_list = { {type='text', outline=2}, {type='text', outline=3, "
                                    "outlineColor={r=1, g=0.5}}, {type='text', outline='fromgame'}, {type='text'} }");
  EffectLaunchSpec launch;
  launch.text = "it's \"quoted\" ]] end";
  launch.outlineSize = 1;
  launch.outlineColor = TColor(0, 0, 1, 1);
  effects_.PlayScript(script.c_str(), &launch);
  EXPECT_EQ(PieceAt<TTextSpecialEffect>(100)->BuildMarkup(),
            str("<outline color='000000' size='2'>it's \"quoted\" ]] end</outline>"));
  EXPECT_EQ(PieceAt<TTextSpecialEffect>(101)->BuildMarkup(),
            str("<outline color='ff7fff' size='3'>it's \"quoted\" ]] end</outline>"));
  EXPECT_EQ(PieceAt<TTextSpecialEffect>(102)->BuildMarkup(),
            str("<outline color='0000ff' size='1'>it's \"quoted\" ]] end</outline>"));
  EXPECT_EQ(PieceAt<TTextSpecialEffect>(103)->BuildMarkup(), str("it's \"quoted\" ]] end"));
  EXPECT_EQ(PieceAt<TTextSpecialEffect>(103)->fontSize_, 30);
  EXPECT_FLOAT_EQ(PieceAt<TTextSpecialEffect>(103)->color_.g, 1.0f);
}

// Sizes an effect script gives its text past any sense (1e10, infinity, NaN) are refused
// with a line naming the script: the piece keeps its default size or draws no outline.
// The same for a rotation speed no int holds and outline colours outside 0 to 1.
TEST_F(SpecialEffectTest, TextSizesPastTheirRangeAreRefusedWithALineNamingTheScript) {
  struct Case {
    const char* entry;
    int fontSize;
    int outline;
    bool refused;
  } const cases[] = {
      {"font_size=48, outline=3", 48, 3, false}, {"font_size=12.7, outline=1.9", 12, 1, false},
      {"font_size=1e10", 30, 0, true},           {"font_size=-1e10", 30, 0, true},
      {"font_size=0/0", 30, 0, true},            {"font_size=1/0", 30, 0, true},
      {"outline=1e10", 30, 0, true},             {"outline=-1/0", 30, 0, true},
      {"outline=0/0", 30, 0, true},
  };
  int index = 0;
  for (const Case& c : cases) {
    const std::string name = "sizes" + std::to_string(index++) + ".lua";
    const std::string script = Script(name, std::string("sfx_list = { {type='text', ") + c.entry + "} }");
    const int32_t group = effects_.PlayScript(script.c_str(), nullptr);
    auto* piece = PieceAt<TTextSpecialEffect>(group);
    ASSERT_NE(piece, nullptr) << c.entry;
    EXPECT_EQ(piece->fontSize_, c.fontSize) << c.entry;
    EXPECT_EQ(piece->outlineSize_, c.outline) << c.entry;
    EXPECT_EQ(LogLinesWith("\"fx/" + name + "\""), c.refused ? 1 : 0) << c.entry;
  }

  const std::string spin = Script("spin.lua", "sfx_list = { {type='text', rotation_speed=1e10, "
                                              "randomize_rotation_speed=true} }");
  const int32_t spun = effects_.PlayScript(spin.c_str(), nullptr);
  EXPECT_FLOAT_EQ(effects_.Find(spun)->rotationSpeed_, 0.0f);
  EXPECT_EQ(LogLinesWith("\"fx/spin.lua\""), 1);

  const std::string colour = Script("colour.lua", "sfx_list = { {type='text', outline=2, "
                                                  "outlineColor={r=1e10, g=0/0, b=-5}} }");
  const int32_t coloured = effects_.PlayScript(colour.c_str(), nullptr);
  EXPECT_EQ(std::string(PieceAt<TTextSpecialEffect>(coloured)->BuildMarkup().c_str()),
            "<outline color='ff0000' size='2'></outline>");
}

// A text piece scaled to infinity, NaN or 1e30 by its script, or placed at NaN or far past
// int, draws nothing; the sanitizer build checks the way there.
TEST_F(SpecialEffectTest, TextPiecesAtBrokenScalesOrPlacesDrawNothing) {
  TQzMiniVecDraw rasterizer;
  platform_->AttachGlyphRasterizer(&rasterizer);
  const std::string broken =
      Script("broken_text.lua",
             "sfx_list = { {type='text', text='a', start_scale=1/0}, {type='text', text='a', start_scale=0/0},"
             " {type='text', text='a', start_scale=1e30}, {type='text', text='a', position={x=0/0, y=5}},"
             " {type='text', text='a', position={x=1e30, y=5}}, {type='text', text='a', position={x=5, y=-1e20}} }");
  effects_.PlayScript(broken.c_str(), nullptr);
  effects_.DrawAll(1.0f, nullptr);
  EXPECT_EQ(rasterizer.GetScanConversionCount(), 0);
  effects_.Clear();
  const std::string plain = Script("plain_text.lua", "sfx_list = { {type='text', text='a', position={x=400, y=300}} }");
  effects_.PlayScript(plain.c_str(), nullptr);
  effects_.DrawAll(1.0f, nullptr);
  EXPECT_GT(rasterizer.GetScanConversionCount(), 0) << "a plain text piece draws";
  platform_->AttachGlyphRasterizer(nullptr);
}

TEST_F(SpecialEffectTest, SoundPiecesLiveFiveSecondsAndOnlyWithASound) {
  const std::string script = Script("sound.lua", "sfx_list = { {type='sound'}, {type='sound', duration=1} }");
  EffectLaunchSpec launch;
  launch.sound = std::make_shared<TSound>();
  effects_.PlayScript(script.c_str(), &launch);
  EXPECT_TRUE(PieceAt<TSoundSpecialEffect>(100)->sound_);
  Run(1.1f);
  EXPECT_EQ(effects_.Find(101), nullptr);
  ASSERT_NE(PieceAt<TSoundSpecialEffect>(100), nullptr);
  EXPECT_TRUE(PieceAt<TSoundSpecialEffect>(100)->played_);
  Run(3.8f);
  EXPECT_NE(effects_.Find(100), nullptr);
  Run(0.2f);
  EXPECT_EQ(effects_.Find(100), nullptr);

  effects_.PlayScript(script.c_str(), nullptr);
  EXPECT_EQ(effects_.GetCount(), 2u);
  effects_.UpdateAll(0.02f);
  EXPECT_EQ(effects_.GetCount(), 0u) << "a sound piece without a sound ends at once";
}

TEST_F(SpecialEffectTest, ParticlePiecesEndWithTheirSystem) {
  const std::string script = Script("sparks.lua", "sfx_list = { {type='particles', position={x=10, y=20}} }");
  effects_.PlayScript(script.c_str(), nullptr);
  auto* piece = PieceAt<TParticleSpecialEffect>(100);
  ASSERT_NE(piece, nullptr);
  EXPECT_FLOAT_EQ(piece->position_.y, 20);
  EXPECT_EQ(piece->system_, nullptr);
  effects_.UpdateAll(0.02f);
  EXPECT_EQ(effects_.GetCount(), 0u) << "no particle script, nothing to show";
}

TEST_F(SpecialEffectTest, PiecesDrawWithoutTexturesOrFonts) {
  const std::string script = Script("draw.lua",
                                    "sfx_list = { {type='sprite', texture_name='pics/none.png', duration=1, "
                                    "pulse_interval=0.1}, {type='text', text='label', rotation=30, duration=1} }");
  effects_.PlayScript(script.c_str(), nullptr);
  effects_.UpdateAll(0.1f);
  effects_.DrawAll(1.0f, nullptr);
  const TVec2 at(5, 5);
  effects_.DrawAll(1.0f, &at);
  EXPECT_EQ(effects_.GetCount(), 2u);
}

TEST_F(SpecialEffectTest, SpritePiecesLoadTheirPictures) {
  const std::string picture = AddPicture("star", 16, 16);
  const std::string script = Script("star.lua", "sfx_list = { {type='sprite', texture_name='" + picture + "'} }");
  effects_.PlayScript(script.c_str(), nullptr);
  EXPECT_TRUE(PieceAt<TSpriteSpecialEffect>(100)->texture_);
  effects_.DrawAll(1.0f, nullptr);
}

}  // namespace

namespace {

// Words that come together are never drawn over each other. A new text that would cover an
// older one still to be read starts below it; one that would cover a text on its way out, or
// would find no room below, waits with its whole group (clock held, nothing drawn) until the
// text it covers has gone, then shows at its own place. Each case runs until every text is
// gone, checking every step that no two drawn texts overlap.
TEST_F(SpecialEffectTest, TextsThatComeTogetherAreStackedOrShownOneAfterTheOther) {
  enum class Older { kToBeRead, kFadedByItsOwner, kInItsLifetimeFade, kToBeReadNoRoomBelow };
  struct Case {
    const char* what;
    Older older;
    bool newWaits;  // else it is stacked below the older one
  };
  const Case cases[] = {
      {"an older text still to be read", Older::kToBeRead, false},
      {"an older text its owner fades out", Older::kFadedByItsOwner, true},
      {"an older text at the end of its lifetime", Older::kInItsLifetimeFade, true},
      {"an older text with no room below it", Older::kToBeReadNoRoomBelow, true},
  };
  const std::string older = Script("older.lua", "sfx_list = { {type='text', text='Time to tidy up', font_size=30, "
                                                "position={x=400, y=300}, duration=4, fadeout_point=0.75} }");
  // The new group: a text over the older one and a picture that comes with it.
  const std::string newer = Script("newer.lua", "sfx_list = { {type='text', text='Well done', font_size=30, "
                                                "position={x=400, y=300}, duration=2}, {type='sprite', duration=2} }");
  const auto overlap = [](const TRect& a, const TRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    effects_.Clear();
    effects_.SetTextFloor(c.older == Older::kToBeReadNoRoomBelow ? 330 : INT_MAX);
    const int32_t first = effects_.PlayScript(older.c_str(), nullptr);
    if (c.older == Older::kFadedByItsOwner) effects_.FadeOutGroup(first, 0.5f);
    if (c.older == Older::kInItsLifetimeFade) Run(3.2f);
    const int32_t second = effects_.PlayScript(newer.c_str(), nullptr);
    auto* text = PieceAt<TTextSpecialEffect>(second);
    TSpecialEffect* picture = effects_.Find(second + 1);
    ASSERT_NE(text, nullptr);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(effects_.IsWaiting(second), c.newWaits);
    EXPECT_EQ(text->position_.y == 300.0f, c.newWaits) << "a waiting text keeps its own place";

    bool waited = false;
    for (int step = 0; step < 400 && effects_.GetCount() > 0; ++step) {
      if (effects_.IsWaiting(second)) {
        waited = true;
        EXPECT_FLOAT_EQ(text->timeLeft_, 2.0f) << "its clock waits with it";
        EXPECT_FLOAT_EQ(picture->timeLeft_, 2.0f) << "its group waits with it";
        EXPECT_NE(effects_.Find(first), nullptr) << "it waits only while the older text is here";
      } else if (effects_.Find(first) && effects_.Find(second)) {
        auto* shown = PieceAt<TTextSpecialEffect>(first);
        ASSERT_FALSE(overlap(shown->ScreenBounds(shown->LinearScale(1)), text->ScreenBounds(text->LinearScale(1))))
            << "after " << step << " steps";
      }
      effects_.UpdateAll(0.02f);
    }
    EXPECT_EQ(waited, c.newWaits);
    EXPECT_EQ(effects_.GetCount(), 0u) << "every text shows its whole time and goes";
  }
}

// A text that comes while another waits goes below the waiting one, which will show; a
// waiting group that is faded out has said nothing and is dropped at once.
TEST_F(SpecialEffectTest, AWaitingTextIsStackedAgainstAndDroppedWhenFaded) {
  const std::string text = Script("word.lua", "sfx_list = { {type='text', text='Expert', font_size=30, "
                                              "position={x=400, y=300}, duration=2} }");
  const int32_t leaving = effects_.PlayScript(text.c_str(), nullptr);
  effects_.FadeOutAll(0.3f);
  const int32_t waiting = effects_.PlayScript(text.c_str(), nullptr);
  const int32_t below = effects_.PlayScript(text.c_str(), nullptr);
  ASSERT_TRUE(effects_.IsWaiting(waiting));
  EXPECT_GT(effects_.Find(below)->position_.y, 300.0f) << "it goes below the text that waits";
  EXPECT_FALSE(effects_.IsWaiting(below)) << "where it covers nothing";
  Run(0.4f);
  EXPECT_EQ(effects_.Find(leaving), nullptr);
  EXPECT_FALSE(effects_.IsWaiting(waiting));

  for (bool all : {false, true}) {
    effects_.Clear();
    effects_.PlayScript(text.c_str(), nullptr);
    effects_.FadeOutAll(0.3f);
    const int32_t dropped = effects_.PlayScript(text.c_str(), nullptr);
    ASSERT_TRUE(effects_.IsWaiting(dropped));
    if (all)
      effects_.FadeOutAll(1.0f);
    else
      effects_.FadeOutGroup(dropped, 1.0f);
    EXPECT_EQ(effects_.Find(dropped), nullptr);
    EXPECT_FALSE(effects_.IsWaiting(dropped));
  }

  // A text that never goes by itself is not waited for, or the wait would never end.
  effects_.Clear();
  effects_.SetTextFloor(310);
  const std::string forever = Script("forever_word.lua", "sfx_list = { {type='text', text='Open', font_size=30, "
                                                         "position={x=400, y=300}} }");
  effects_.PlayScript(forever.c_str(), nullptr);
  EXPECT_FALSE(effects_.IsWaiting(effects_.PlayScript(text.c_str(), nullptr)));
}

// The level's other words (its floating texts) are waited for like a text on its way out: a
// group whose text would cover one waits, clock held, until it has gone; a group clear of them
// shows at once. The texts the map holds, shown or waiting, are what those words keep clear of.
TEST_F(SpecialEffectTest, AGroupWaitsForTheLevelsOtherWordsItWouldCover) {
  const std::string word = Script("banner.lua", "sfx_list = { {type='text', text='Expert goal', font_size=30, "
                                                "position={x=400, y=240}, duration=3} }");
  struct Case {
    const char* what;
    TRect otherWord;
    bool waits;
  };
  const Case cases[] = {
      {"a word right under it", TRect(380, 230, 440, 330), true},
      {"a word rising into it from below", TRect(300, 150, 360, 250), true},
      {"a word beside it", TRect(700, 200, 780, 280), false},
      {"a word above it", TRect(380, 100, 440, 200), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    effects_.Clear();
    bool wordShown = true;
    effects_.SetOtherWords([&] { return wordShown ? std::vector<TRect>{c.otherWord} : std::vector<TRect>{}; });
    const int32_t group = effects_.PlayScript(word.c_str(), nullptr);
    EXPECT_EQ(effects_.IsWaiting(group), c.waits);
    ASSERT_EQ(effects_.TextAreas().size(), 1u) << "a waiting text is one to keep clear of as well";
    Run(0.5f);
    EXPECT_EQ(effects_.IsWaiting(group), c.waits) << "it waits while the word is there";
    EXPECT_NEAR(PieceAt<TTextSpecialEffect>(group)->timeLeft_, c.waits ? 3.0f : 2.5f, 0.01f);
    wordShown = false;
    Run(0.02f);
    EXPECT_FALSE(effects_.IsWaiting(group)) << "it shows once the word has gone";
  }
  effects_.SetOtherWords(nullptr);
  effects_.Clear();
  EXPECT_TRUE(effects_.TextAreas().empty());
}

// A text that a later text is stacked against (or that is stacked itself) may have been given
// an absurd scale or place by its script: stacking must measure it without undefined casts.
TEST_F(SpecialEffectTest, AbsurdTextsAreStackedAgainstWithoutUndefinedCasts) {
  const char* entries[] = {
      "start_scale=1e30", "start_scale=1/0", "start_scale=0/0", "end_scale=1e30",
      "position={x=1e30, y=300}", "position={x=400, y=-1e20}", "position={x=0/0, y=300}",
  };
  int index = 0;
  for (const char* entry : entries) {
    for (bool absurdFirst : {false, true}) {
      const std::string plain = Script("stack_plain" + std::to_string(index) + ".lua",
                                       "sfx_list = { {type='text', text='a', position={x=400, y=300}} }");
      const std::string odd = Script("stack_odd" + std::to_string(index++) + ".lua",
                                     std::string("sfx_list = { {type='text', text='a', ") + entry + "} }");
      effects_.PlayScript((absurdFirst ? odd : plain).c_str(), nullptr);
      effects_.PlayScript((absurdFirst ? plain : odd).c_str(), nullptr);
      effects_.DrawAll(1.0f, nullptr);
      effects_.Clear();
    }
  }
  SUCCEED();
}

}  // namespace
