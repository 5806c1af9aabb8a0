// A particle system run by scripts over stepped time: loading, emission with its carried
// fractions, the init and anim streams on the pool's blocks, expiry and recycling, the
// shared generator, drawing, and the guards that keep a script inside its particles.
#include "core/particle/lua_particle_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/base/random.h"
#include "core/io/file_names.h"
#include "core/particle/particle_2d_renderer.h"
#include "core/particle/particle_block_program.h"
#include "core/render/animated_texture.h"
#include "core/render/animated_texture_xml.h"
#include "core/render/renderer.h"
#include "core/render/texture.h"
#include "tests/core/particle/particle_system_fixture.h"
#include "tests/core/render/animation_files.h"
#include "tests/core/render/recording_back_end.h"
#include "tests/support/image_files.h"
#include "tests/support/temp_folder.h"

namespace particle_test {
namespace {

TEST_F(ParticleSystemTest, RendererMembersComeFirst) {
  EXPECT_EQ(10, system_->GetFloatsPerParticle());
  EXPECT_EQ((std::vector<uint8_t>{2, 2, 1, 4, 1}), system_->GetMemberWidths());
  Run("pAge = Allocate(1)");
  EXPECT_EQ(11, system_->GetFloatsPerParticle());
}

TEST_F(ParticleSystemTest, CreationCarriesFractionsAndWaitsForFreeBlocks) {
  struct Case {
    const char* name;
    int blocks;  // 0: no SetNumParticles
    std::vector<float> requests;
    std::vector<int> live;  // after each request
    float owed;             // the accumulator at the end
  };
  const Case cases[] = {
      {"a fraction is rounded up and the excess owed", 10, {2.5f, 0.5f, 0.5f}, {3, 3, 4}, -0.5f},
      {"requests beyond the free blocks wait", 3, {5}, {3}, 1.0f},
      {"no pool creates nothing and keeps nothing", 0, {4}, {0}, 0.0f},
      {"a negative request is owed", 10, {-1.5f, 2}, {0, 1}, -0.5f},
      {"a request that is not a number is ignored", 10, {NAN, 1}, {0, 1}, 0.0f},
  };
  for (const Case& c : cases) {
    system_ = std::make_unique<TLuaParticleSystem>(&renderer_);
    if (c.blocks > 0) Run("SetNumParticles(" + std::to_string(c.blocks) + ")");
    for (size_t i = 0; i < c.requests.size(); ++i) {
      system_->CreateParticles(c.requests[i]);
      EXPECT_EQ(c.live[i], Live()) << c.name << ", request " << i;
    }
    EXPECT_FLOAT_EQ(c.owed, system_->GetCreationAccumulator()) << c.name;
  }
}

TEST_F(ParticleSystemTest, LoadRunsTextOrFiles) {
  // "::" names a disk path.
  test_support::TempFolder folder;
  const std::string burst = "::" + folder.WriteFile("fx/burst.lua", "SetNumParticles(4); loaded = 'burst'; Done()");
  const std::string broken = "::" + folder.WriteFile("fx/broken.lua", "SetNumParticles(");
  const std::string failing = "::" + folder.WriteFile("fx/failing.lua", "error('inside the effect')");

  // Script text: runs, answers true, and the done flag is clear afterwards.
  EXPECT_TRUE(system_->Load("SetNumParticles(10); Done()"));
  EXPECT_EQ(10, system_->GetCollection().GetCapacity());
  EXPECT_FALSE(system_->IsDone());

  EXPECT_TRUE(system_->Load(burst.c_str()));
  EXPECT_EQ("burst", Text("loaded"));
  EXPECT_EQ(4, system_->GetCollection().GetCapacity());
  EXPECT_FALSE(system_->IsDone());

  EXPECT_FALSE(system_->Load(("::" + folder.Path() + "/fx/missing.lua").c_str()));
  EXPECT_FALSE(system_->Load(broken.c_str()));
  EXPECT_TRUE(log_.Contains("broken.lua")) << log_.Text();
  // An error while running is the script's to report; the load itself succeeded.
  EXPECT_TRUE(system_->Load(failing.c_str()));
  EXPECT_TRUE(log_.Contains("inside the effect"));

  // The script may set Done during an update.
  Run("function Update(s) Done() end");
  system_->Update(10);
  EXPECT_TRUE(system_->IsDone());
}

TEST_F(ParticleSystemTest, UpdatePassesSecondsToTheScript) {
  Run("calls = 0; function Update(seconds) got = seconds; calls = calls + 1 end");
  system_->Update(40);
  EXPECT_EQ(0.04, Number("got"));  // exactly what "Update(0.040000);" passes
  system_->Update(1234);
  EXPECT_EQ(1.234, Number("got"));
  EXPECT_EQ(2, Number("calls"));
}

TEST_F(ParticleSystemTest, ParticlesStartAndMoveOverSteppedTime) {
  Run("pVelocity = Allocate(2); pAge = Allocate(1)\n"
      "SetNumParticles(4)\n"
      "pPosition:Init(Vec2(10, 20))\n"
      "pVelocity:Init(Vec2(100, -50))\n"
      "pPosition:Anim(pPosition + fTimeScale(pVelocity))\n"
      "pAge:Anim(pAge + fAge())\n"
      "pScale:Anim(fFade(pAge, 1, 1000, 3))\n"
      "function Create() created = (created or 0) + 1 end\n"
      "function Update(seconds) if not started then started = true; Spawn(1) end end");
  system_->Update(0);
  ASSERT_EQ(1, Live());
  EXPECT_EQ(1, Number("created"));
  // The renderer's defaults, then the init statements; other members start at 0.
  EXPECT_EQ((std::vector<float>{10, 20, 0, -1, 1, 1, 1, 1, 1, 0, 100, -50, 0}), Front(13));

  system_->Update(500);
  EXPECT_EQ((std::vector<float>{60, -5, 0, -1, 2, 1, 1, 1, 1, 0, 100, -50, 500}), Front(13));
  system_->Update(250);
  const std::vector<float> later = Front(13);
  EXPECT_FLOAT_EQ(85, later[0]);
  EXPECT_FLOAT_EQ(-17.5f, later[1]);
  EXPECT_FLOAT_EQ(2.5f, later[4]);
  EXPECT_FLOAT_EQ(750, later[12]);
}

TEST_F(ParticleSystemTest, ExpiredParticlesLeaveAndTheirBlocksAreReusedFirst) {
  Run("pAge = Allocate(1); SetNumParticles(3)\n"
      "pAge:Anim(pAge + fAge())\n"
      "Anim(fExpire(fLessEqual(100, pAge)))");
  const float* pool = system_->GetCollection().GetPool();
  const int stride = system_->GetFloatsPerParticle();
  // The free list runs from the last block down.
  system_->CreateParticles(1);
  EXPECT_EQ(pool + 2 * stride, system_->GetCollection().GetLiveList().front());
  system_->Update(60);
  system_->CreateParticles(1);
  EXPECT_EQ(2, Live());
  // The first particle reaches 100 ms and goes; the second is at 40.
  system_->Update(40);
  ASSERT_EQ(1, Live());
  EXPECT_EQ(pool + 1 * stride, system_->GetCollection().GetLiveList().front());
  EXPECT_EQ(pool + 2 * stride, system_->GetCollection().GetFreeList().front());
  // The next particle takes the block just freed, starting from its defaults again.
  system_->CreateParticles(1);
  EXPECT_EQ(pool + 2 * stride, system_->GetCollection().GetLiveList().front());
  EXPECT_EQ(0, Front(11)[10]);
  system_->Update(60);
  EXPECT_EQ(1, Live());
  system_->Update(100);
  EXPECT_EQ(0, Live());
}

// Most update streams run a block of particles at a time; one with an operation the blocks
// do not take runs particle by particle. Two systems that differ only by such a statement
// (one that changes nothing) must keep the same particles in the same blocks, through
// expiry, reuse of the freed blocks and a statement added between updates.
TEST_F(ParticleSystemTest, BlockAndOneByOneUpdatesLeaveTheSameParticles) {
  const std::string effect =
      "pVelocity = Allocate(2); pAge = Allocate(1); SetNumParticles(200)\n"
      "pPosition:Init(fRange(Vec2(0, 0), Vec2(800, 600)))\n"
      "pVelocity:Init(f2dRadius(fRange(10, 40)))\n"
      "pAge:Init(fRange(0, 900))\n"
      "pPosition:Anim(pPosition + fTimeScale(pVelocity))\n"
      "pAge:Anim(pAge + fAge())\n"
      "pColor:Anim(fFade(pAge, Color(1, 0.9, 0.3, 1), 1000, Color(1, 0.2, 0.1, 0)))\n"
      "Anim(fExpire(fLess(1000, pAge)))\n";
  RecordingParticleRenderer otherRenderer;
  TLuaParticleSystem oneByOne(&otherRenderer);
  Run(effect);
  ASSERT_TRUE(oneByOne.Load((effect + "pFrame:Anim(fVec(pFrame))").c_str()));
  ASSERT_EQ(system_->GetFloatsPerParticle(), oneByOne.GetFloatsPerParticle());
  const int floats = system_->GetFloatsPerParticle();
  TParticleBlockProgram program;
  EXPECT_TRUE(program.Build(system_->GetAnimStream(), floats));
  EXPECT_FALSE(program.Build(oneByOne.GetAnimStream(), floats));

  auto expectSame = [&](const char* when) {
    const auto& blocks = system_->GetCollection().GetLiveList();
    const auto& reference = oneByOne.GetCollection().GetLiveList();
    ASSERT_EQ(reference.size(), blocks.size()) << when;
    auto other = reference.begin();
    for (const float* p : blocks) {
      const float* q = *other++;
      ASSERT_EQ(q - oneByOne.GetCollection().GetPool(), p - system_->GetCollection().GetPool()) << when;
      for (int i = 0; i < floats; ++i) ASSERT_EQ(q[i], p[i]) << when << ", float " << i;
    }
  };
  auto create = [&](float count) {
    for (TLuaParticleSystem* s : {system_.get(), &oneByOne}) {
      TLuaParticleSystem::GetSharedRandom()->Seed(99);
      s->CreateParticles(count);
    }
  };
  create(150);
  int expired = 0;
  for (int frame = 0; frame < 40; ++frame) {
    const int before = Live();
    system_->Update(33);
    oneByOne.Update(33);
    expired += before - Live();
    expectSame("after an update");
    create(3);
    if (frame == 20) {
      Run("pScale:Anim(pScale + fTimeScale(0.5))");
      ASSERT_TRUE(oneByOne.Load("pScale:Anim(pScale + fTimeScale(0.5))"));
    }
  }
  EXPECT_GT(expired, 100);
  // The statement added late runs on the particles that were there.
  EXPECT_GT(system_->GetCollection().GetLiveList().back()[4], 1.0f);
}

TEST_F(ParticleSystemTest, InitStreamRunsOnAZeroedStackAndIgnoresExpiry) {
  // fAlpha reads the float after its colour: on a fresh stack that is 0. The second
  // statement leaves 7 there, which a later particle of the same request finds; every
  // request starts from a zeroed stack again.
  Run("SetNumParticles(4)\n"
      "pColor:Init(fAlpha(Vec3(0.5, 0.25, 1)))\n"
      "Init(fDebug(Color(1, 2, 3, 7)))\n"
      "Init(fExpire(1))");
  auto alphas = [&] {
    std::vector<float> values;
    for (const float* p : system_->GetCollection().GetLiveList()) values.push_back(p[8]);
    return values;
  };
  system_->CreateParticles(2);
  ASSERT_EQ(2, Live());
  const std::vector<float> front = Front(9);
  EXPECT_EQ((std::vector<float>{0.5f, 0.25f, 1, 7}), std::vector<float>(front.begin() + 5, front.end()));
  EXPECT_EQ((std::vector<float>{7, 0}), alphas());
  system_->CreateParticles(1);
  EXPECT_EQ((std::vector<float>{0, 7, 0}), alphas());
}

TEST_F(ParticleSystemTest, ScriptRandomNumbersComeFromTheSharedGenerator) {
  const uint32_t key[4] = {7, 8, 9, 10};
  TLuaParticleSystem::GetSharedRandom()->SeedArray(key, 4);
  TRandom expected;
  expected.SeedArray(key, 4);
  // Each call draws from the generator in turn, so one wrong call puts every later case
  // out of step as well.
  struct Case {
    const char* arguments;
    int lo, hi;  // as the generator receives them
  };
  const Case cases[] = {
      {"3, 5", 3, 5},
      {"-4, -4", -4, -4},
      {"2.9, 7.9", 2, 7},     // truncated
      {"-2.5, 2.5", -2, 2},   // towards zero
      {"9, 1", 9, 1},         // reversed: still a draw, between 2 and 9
      {"16777217, 16777217", 16777217, 16777217},  // beyond a float's whole numbers
  };
  for (const Case& c : cases) {
    Run(std::string("r = RandomRange(") + c.arguments + ")");
    EXPECT_EQ(expected.RandomRange(c.lo, c.hi), Number("r")) << c.arguments;
    Run("f = RandomFloat()");
    EXPECT_EQ(expected.RandomFloat(), Number("f")) << "after " << c.arguments;
  }
}

TEST_F(ParticleSystemTest, GeneratorIsSharedAndSeededFromAGuid) {
  TRandom* shared = TLuaParticleSystem::GetSharedRandom();
  ASSERT_NE(nullptr, shared);
  // Seeded by array with the GUID's four words.
  TRandom expected;
  const uint32_t words[4] = {0x04030201, 0x08070605, 0x0c0b0a09, 0x100f0e0d};
  expected.SeedArray(words, 4);
  EXPECT_EQ(expected.NextUInt32(), shared->NextUInt32());

  {
    TLuaParticleSystem second(&renderer_);
    EXPECT_EQ(shared, TLuaParticleSystem::GetSharedRandom());
    Run("r = RandomRange(3, 5); f = RandomFloat(); e = RandomRange(5, 4)");
    EXPECT_GE(Number("r"), 3);
    EXPECT_LE(Number("r"), 5);
    EXPECT_GE(Number("f"), 0);
    EXPECT_LT(Number("f"), 1);
    EXPECT_EQ(5, Number("e"));  // an empty range answers its start
  }
  EXPECT_EQ(shared, TLuaParticleSystem::GetSharedRandom());
  system_.reset();
  EXPECT_EQ(nullptr, TLuaParticleSystem::GetSharedRandom());

  // A new system seeds a new generator from a new GUID.
  const std::array<uint8_t, 16> other = {9, 9, 9, 9, 8, 8, 8, 8, 7, 7, 7, 7, 6, 6, 6, 6};
  test_support::TestOs().QueueGuid(other);
  system_ = std::make_unique<TLuaParticleSystem>(&renderer_);
  const uint32_t otherWords[4] = {0x09090909, 0x08080808, 0x07070707, 0x06060606};
  expected.SeedArray(otherWords, 4);
  EXPECT_EQ(expected.NextUInt32(), TLuaParticleSystem::GetSharedRandom()->NextUInt32());
}

TEST_F(ParticleSystemTest, AlphaIsClamped) {
  const std::pair<float, float> cases[] = {{0.5f, 0.5f}, {1.5f, 1.0f}, {-1.0f, 0.0f}, {NAN, 0.0f}};
  for (const auto& [given, stored] : cases) {
    system_->SetAlpha(given);
    EXPECT_EQ(stored, system_->GetAlpha()) << given;
  }
}

TEST_F(ParticleSystemTest, DrawsLiveParticlesOnly) {
  system_->Draw(TVec3(1, 2, 3));
  Run("SetNumParticles(5)");
  system_->Draw(TVec3(1, 2, 3));
  EXPECT_TRUE(renderer_.draws.empty());
  system_->CreateParticles(2);
  system_->SetAlpha(0.25f);
  system_->Draw(TVec3(1, 2, 3));
  ASSERT_EQ(1u, renderer_.draws.size());
  EXPECT_EQ(2, renderer_.draws[0].live);
  EXPECT_EQ(5, renderer_.draws[0].capacity);
  EXPECT_EQ(0.25f, renderer_.draws[0].alpha);
  EXPECT_EQ(2, renderer_.draws[0].position.y);
}

TEST_F(ParticleSystemTest, WithoutARendererASystemDrawsThroughItsOwn2dRenderer) {
  TLuaParticleSystem own;
  auto* renderer = dynamic_cast<T2dParticleRenderer*>(&own.GetRenderer());
  ASSERT_NE(nullptr, renderer);
  EXPECT_EQ(10, own.GetFloatsPerParticle());
  own.Load("SetBlendMode(kBlendSubtractive)");
  EXPECT_EQ(3, renderer->GetBlendMode());
}

TEST_F(ParticleSystemTest, RendererOptionsAndTextures) {
  Run("SetRendererOption4('glow', 1, 2, 3, 4)");
  ASSERT_EQ(1u, renderer_.options.size());
  EXPECT_EQ("glow=1.000000", renderer_.options[0]);
  // A texture that cannot be loaded leaves the renderer without one.
  Run("SetTexture('missing.png')");
  EXPECT_EQ(1, renderer_.textureCalls);
  EXPECT_EQ(nullptr, renderer_.texture);
}

// Texture names are looked up in the folder of the effect file last loaded: a picture, or
// an animation when the name ends in ".xml".
TEST_F(ParticleSystemTest, TexturesAreFoundBesideTheEffect) {
  class TextureBackEnd : public test_support::RecordingBackEnd {
    std::unique_ptr<TTextureData> CreateTextureData() override {
      return std::make_unique<test_support::SizedSurfaceData>();
    }
  };
  const TDisplayBackEndFactory previous =
      SetDisplayBackEndFactory([] { return std::make_unique<TextureBackEnd>(); });
  test_support::MemoryFiles files;
  files.Add("fx/spark.png", test_support::EncodeFlatPng(8, 4, 0xFFFFFFFFu));
  files.Add("fx/walk.xml", WriteAnimationXml(test_support::SampleRecord()).c_str());
  files.Add("fx/walk.png", test_support::EncodeFlatPng(64, 32, 0x80808080u));
  files.Add("fx/walk_mask.png", test_support::EncodeFlatPng(64, 32, 0x80808080u));
  files.Add("fx/sparks.lua", "SetTexture('spark.png')");
  files.Add("fx/walker.lua", "SetTexture('walk.xml')");

  ASSERT_TRUE(system_->Load("fx/sparks.lua"));
  ASSERT_NE(nullptr, renderer_.texture);
  EXPECT_EQ(nullptr, dynamic_cast<TAnimatedTexture*>(renderer_.texture.get()));
  EXPECT_EQ(8, renderer_.texture->GetWidth());

  ASSERT_TRUE(system_->Load("fx/walker.lua"));
  const auto* animation = dynamic_cast<TAnimatedTexture*>(renderer_.texture.get());
  ASSERT_NE(nullptr, animation);
  EXPECT_EQ(3, animation->GetNumFrames());

  // Script text keeps the folder of the last file; a name only the working folder has is
  // not found there.
  Run("SetTexture('spark.png')");
  EXPECT_NE(nullptr, renderer_.texture);
  files.Add("spark2.png", test_support::EncodeFlatPng(2, 2, 0xFFFFFFFFu));
  Run("SetTexture('spark2.png')");
  EXPECT_EQ(nullptr, renderer_.texture);

  renderer_.texture.reset();
  TRenderer::Destroy();
  SetDisplayBackEndFactory(previous);
}

TEST_F(ParticleSystemTest, LoadsAddToTheSameScriptState) {
  Run("pAge = Allocate(1); pAge:Init(5)");
  Run("pScale:Init(pAge); SetNumParticles(2)");
  EXPECT_EQ(11, system_->GetFloatsPerParticle());
  system_->CreateParticles(1);
  EXPECT_EQ(5, Front(11)[4]);
  EXPECT_EQ(5, Front(11)[10]);
}

TEST_F(ParticleSystemTest, SettingTheCountAgainDropsEveryParticle) {
  Run("SetNumParticles(4)");
  system_->CreateParticles(3);
  ASSERT_EQ(3, Live());
  Run("SetNumParticles(2)");
  EXPECT_EQ(0, Live());
  EXPECT_EQ(2, system_->GetCollection().GetCapacity());
  EXPECT_EQ(2u, system_->GetCollection().GetFreeList().size());
  system_->CreateParticles(1);
  EXPECT_EQ(system_->GetCollection().GetPool() + system_->GetFloatsPerParticle(),
            system_->GetCollection().GetLiveList().front());
}

TEST_F(ParticleSystemTest, MembersCannotGrowParticlesOnceThePoolExists) {
  Run("SetNumParticles(2); late = Allocate(1)");
  EXPECT_EQ("nil", Text("late"));
  EXPECT_EQ(10, system_->GetFloatsPerParticle());
  EXPECT_TRUE(log_.Contains("after SetNumParticles"));
  // Without a pool again, members may be added.
  Run("SetNumParticles(0); late = Allocate(1)");
  EXPECT_EQ(11, system_->GetFloatsPerParticle());
}

TEST_F(ParticleSystemTest, AParticleHoldsAtMost255Floats) {
  Run("big = Allocate(200); tooBig = Allocate(46); last = Allocate(45)");
  EXPECT_NE("nil", Text("big"));
  EXPECT_EQ("nil", Text("tooBig"));
  EXPECT_EQ(255, system_->GetFloatsPerParticle());
  Run("zero = Allocate(0)");
  EXPECT_EQ(255, system_->GetFloatsPerParticle());
  // A width is a byte: 257 is 1.
  system_ = std::make_unique<TLuaParticleSystem>(&renderer_);
  Run("wrapped = Allocate(257); o, w = GetParticleMemberParts(wrapped)");
  EXPECT_EQ(1, Number("w"));
}

TEST_F(ParticleSystemTest, StatementsNeverWritePastTheirParticle) {
  // Two neighbouring particles of 11 floats; the statements aim at float 10 and beyond.
  Run("pLast = Allocate(1); SetNumParticles(2)\n"
      "Init(CreateValue('assign', {Color(7, 7, 7, 7), 9, 4}))\n"   // 2 of 4 floats fit
      "Init(CreateValue('newindex', {10, 2, 9}))\n"                 // float 11: outside
      "Init(CreateValue('assign', {Vec2(5, 5), 40, 2}))");          // wholly outside
  system_->CreateParticles(1);
  ASSERT_EQ(1, Live());
  const float* first = system_->GetCollection().GetLiveList().front();
  const float* pool = system_->GetCollection().GetPool();
  ASSERT_EQ(pool + 11, first);  // the last block: its neighbour lies before it
  EXPECT_EQ(7, first[9]);
  EXPECT_EQ(7, first[10]);
  system_->CreateParticles(1);
  const float* second = system_->GetCollection().GetLiveList().front();
  ASSERT_EQ(pool, second);
  // The second particle's writes stop at its own end, so the first keeps its floats.
  EXPECT_EQ(0.0f, first[0]);
  EXPECT_EQ(1.0f, first[4]);
  EXPECT_TRUE(log_.Contains("Out of range parameter index [2]"));
}

// A script can still run while the system takes its state down: the state's __gc handlers
// call the natives then, and they must find the system whole.
TEST_F(ParticleSystemTest, NativesCalledWhileTheStateClosesFindTheSystemWhole) {
  Run("pAge = Allocate(1); SetNumParticles(4)\n"
      "ParticleMemberMT.__gc = function(handle)\n"
      "  CompileParam({cmd = 'fGone', params = {}})\n"
      "  CompileParam(pAge + 1); AccumulateAnimStream()\n"
      "  CreateParticles(1); SetTexture('missing.png'); RandomRange(1, 2)\n"
      "end");
  system_.reset();
  EXPECT_TRUE(log_.Contains("Type not found: fGone")) << log_.Text();
}

TEST_F(ParticleSystemTest, ATooLargePoolIsRefused) {
  // A renderer that reads no members leaves particles of no floats; their list entries
  // still take memory, so their count is bounded all the same.
  class MemberlessRenderer : public RecordingParticleRenderer {
    str GetInitScript() const override { return ""; }
    int GetDefaultCount() const override { return 0; }
  } memberless;
  TParticleRenderer* const renderers[] = {&renderer_, &memberless};
  for (TParticleRenderer* renderer : renderers) {
    system_ = std::make_unique<TLuaParticleSystem>(renderer);
    Run("SetNumParticles(100000000)");
    EXPECT_EQ(0, system_->GetCollection().GetCapacity());
    EXPECT_TRUE(log_.Contains("too large"));
    system_->CreateParticles(5);
    EXPECT_EQ(0, Live());
    // A count within bounds still makes a pool.
    Run("SetNumParticles(3)");
    EXPECT_EQ(3, system_->GetCollection().GetCapacity());
  }
  EXPECT_EQ(0, system_->GetFloatsPerParticle());
}

}  // namespace
}  // namespace particle_test
