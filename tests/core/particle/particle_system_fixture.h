// A particle system on a renderer that only records what it is handed, with the shared
// generator seeded from a known GUID and the log captured; and a readable form of compiled
// streams, so tests can compare them as text.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/particle/lua_particle_system.h"
#include "core/particle/particle_operations.h"
#include "core/particle/particle_renderer.h"
#include "core/script/lua_stack.h"
#include "tests/support/headless_env.h"
#include "tests/support/log_capture.h"

namespace particle_test {

// The 2-D renderer's members and defaults, without drawing.
class RecordingParticleRenderer : public TParticleRenderer {
 public:
  struct DrawCall {
    TVec3 position;
    float alpha;
    int live;
    int capacity;
  };
  std::vector<DrawCall> draws;
  std::vector<std::string> options;
  int textureCalls = 0;
  std::shared_ptr<TTexture> texture;

  void Draw(const TVec3& position, float alpha, const TParticleCollection::BlockList& live, int capacity) override {
    draws.push_back({position, alpha, static_cast<int>(live.size()), capacity});
  }
  void SetTexture(const std::shared_ptr<TTexture>& t) override {
    ++textureCalls;
    texture = t;
  }
  void SetOption(const str& name, const float* values) override {
    options.push_back(std::string(name.c_str()) + "=" + std::to_string(values[0]));
  }
  const float* GetDefaults() const override { return defaults_; }
  int GetDefaultCount() const override { return 10; }
  str GetInitScript() const override {
    return "pPosition = Allocate(2);\npUp = Allocate(2);\npScale = Allocate(1);\npColor = Allocate(4);\n"
           "pFrame = Allocate(1);\n";
  }

 private:
  float defaults_[10] = {0, 0, 0, -1, 1, 1, 1, 1, 1, 0};
};

// One item as text: "push(1,2)" for a literal, "member(10,2)" for a member, else the
// operation's class with its argument count ("FAdd/2").
inline std::string DescribeItem(const TParticleStreamItem& item) {
  auto number = [](float v) {
    std::string text = std::to_string(v);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
  };
  auto floats = [&](const float* v, int n) {
    std::string text = "push(";
    for (int i = 0; i < n; ++i) text += (i ? "," : "") + number(v[i]);
    return text + ")";
  };
  const TParticleFunction* op = item.operation.get();
  if (auto* p = dynamic_cast<const FPush<float>*>(op)) return floats(&p->GetValue(), 1);
  if (auto* p = dynamic_cast<const FPush<TVec2>*>(op)) return floats(&p->GetValue().x, 2);
  if (auto* p = dynamic_cast<const FPush<TVec3>*>(op)) return floats(&p->GetValue().x, 3);
  if (auto* p = dynamic_cast<const FPush<TVec4>*>(op)) return floats(&p->GetValue().x, 4);
  if (auto* m = dynamic_cast<const FGetParticleParam*>(op))
    return "member(" + std::to_string(m->GetOffset()) + "," + std::to_string(m->GetWidth()) + ")";
  return std::string(op ? op->GetClassName() : "null") + "/" + std::to_string(item.argc);
}

inline std::string DescribeStream(const TParticleStream& stream) {
  std::string text;
  for (const TParticleStreamItem& item : stream) text += (text.empty() ? "" : " ") + DescribeItem(item);
  return text;
}

class ParticleSystemTest : public testing::Test {
 protected:
  static constexpr std::array<uint8_t, 16> kSeedGuid = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

  void SetUp() override {
    test_support::TestOs().QueueGuid(kSeedGuid);
    system_ = std::make_unique<TLuaParticleSystem>(&renderer_);
  }
  void TearDown() override { system_.reset(); }

  // Runs script text in the system's state.
  void Run(const std::string& text) { ASSERT_TRUE(system_->Load(text.c_str())) << text; }
  double Number(const char* global) {
    lua_State* L = system_->GetState();
    lua_getglobal(L, global);
    const double value = lua_tonumber(L, -1);
    lua_pop(L, 1);
    return value;
  }
  std::string Text(const char* global) {
    lua_State* L = system_->GetState();
    lua_getglobal(L, global);
    const std::string value = lua_isnil(L, -1)       ? "nil"
                              : lua_isboolean(L, -1) ? (lua_toboolean(L, -1) ? "true" : "false")
                                                     : GetLuaString(L, -1).c_str();
    lua_pop(L, 1);
    return value;
  }
  int Live() { return system_->GetCollection().GetLiveCount(); }
  // The floats of the particle at the front of the live list.
  std::vector<float> Front(int count) {
    const float* p = system_->GetCollection().GetLiveList().front();
    return std::vector<float>(p, p + count);
  }

  test_support::LogCapture log_;
  RecordingParticleRenderer renderer_;
  std::unique_ptr<TLuaParticleSystem> system_;
};

}  // namespace particle_test
