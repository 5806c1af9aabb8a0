// A display back end that draws nothing and writes down every call it receives, so tests
// can check what the renderer front end forwards, in order.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/render/display_back_end.h"
#include "core/render/texture.h"
#include "core/render/vertex_set.h"

namespace test_support {

inline std::string RectText(const TRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// Texture data whose surface is exactly as large as asked, so pictures load and textures draw.
class SizedSurfaceData : public TTextureData {
 public:
  bool CreateSurface(uint32_t w, uint32_t h, bool) override {
    surfaceWidth = w;
    surfaceHeight = h;
    return true;
  }
  bool Upload(uint32_t, uint32_t, const uint32_t*) override { return true; }
  bool HasSurface() const override { return true; }
};

class RecordingBackEnd : public TDisplayBackEnd {
 public:
  // What the next calls answer.
  bool beginDrawResult = true;
  bool beginRenderTargetResult = true;
  bool presentDone = true;
  TRect viewport{0, 0, 800, 600};
  // Every call, as "Name(arguments)".
  std::vector<std::string> calls;
  // Runs inside FlipToGdi (a display that breaks meanwhile).
  std::function<void()> onFlipToGdi;

  bool BeginDraw(bool wait) override { return Note("BeginDraw(" + Flag(wait) + ")"), beginDrawResult; }
  void EndDraw(bool present) override { Note("EndDraw(" + Flag(present) + ")"); }
  bool BeginRenderTarget(const std::shared_ptr<TTexture>& texture, int mode) override {
    Note("BeginRenderTarget(" + TextureText(texture) + "," + std::to_string(mode) + ")");
    return beginRenderTargetResult;
  }
  void EndRenderTarget() override { Note("EndRenderTarget()"); }
  bool Begin2d() override { return Note("Begin2d()"), true; }
  void End2d() override { Note("End2d()"); }
  bool Begin3d() override { return Note("Begin3d()"), true; }
  void End3d() override { Note("End3d()"); }
  void DrawVertices(int primitive, const TVertexSet& set) override {
    Note("DrawVertices(" + std::to_string(primitive) + "," + std::to_string(set.count) + ")");
  }
  void DrawIndexedVertices(int primitive, const TVertexSet& set, const uint16_t*, int indexCount) override {
    Note("DrawIndexedVertices(" + std::to_string(primitive) + "," + std::to_string(set.count) + "," +
         std::to_string(indexCount) + ")");
  }
  void FillRect(const TRect& rect, const TColor& color, const std::shared_ptr<TTexture>& texture) override {
    Note("FillRect(" + RectText(rect) + "," + std::to_string(color.a) + "," + TextureText(texture) + ")");
  }
  void SetTexture(const std::shared_ptr<TTexture>& texture) override { Note("SetTexture(" + TextureText(texture) + ")"); }
  void SetBlendMode(int mode) override { Note("SetBlendMode(" + std::to_string(mode) + ")"); }
  void SetCullMode(int mode) override { Note("SetCullMode(" + std::to_string(mode) + ")"); }
  void SetFilteringMode(int mode) override { Note("SetFilteringMode(" + std::to_string(mode) + ")"); }
  TRect GetViewport() override { return viewport; }
  void PushViewport(const TRect& rect) override { Note("PushViewport(" + RectText(rect) + ")"); }
  void PopViewport() override { Note("PopViewport()"); }
  void SetClipRect(const TRect& rect) override { Note("SetClipRect(" + RectText(rect) + ")"); }
  void SetRendererOption(const str& key, const str& value) override {
    Note("SetRendererOption(" + std::string(key.c_str()) + "," + value.c_str() + ")");
  }
  str GetRendererOption(const str& key) override { return Note("GetRendererOption(" + std::string(key.c_str()) + ")"), "1"; }
  bool IsSquareTexturesOnly() override { return true; }
  void ShowPointer(bool show) override { Note("ShowPointer(" + Flag(show) + ")"); }
  bool IsPresentDone() override { return presentDone; }
  void OnOutOfVideoMemory() override { Note("OnOutOfVideoMemory()"); }
  void FlipToGdi() override {
    Note("FlipToGdi()");
    if (onFlipToGdi) onFlipToGdi();
  }
  void ResetPointer() override { Note("ResetPointer()"); }

 private:
  static std::string Flag(bool value) { return value ? "1" : "0"; }
  static std::string TextureText(const std::shared_ptr<TTexture>& texture) {
    return texture ? (texture->IsSimple() ? "simple" : "texture") : "none";
  }
  void Note(const std::string& call) { calls.push_back(call); }
};

// Installs a factory that makes one recording back end and lets the test reach it; the
// previous factory comes back on destruction.
class ScopedRecordingBackEnd {
 public:
  ScopedRecordingBackEnd() {
    previous_ = SetDisplayBackEndFactory([this] {
      auto backEnd = std::make_unique<RecordingBackEnd>();
      made_ = backEnd.get();
      return backEnd;
    });
  }
  ~ScopedRecordingBackEnd() { SetDisplayBackEndFactory(previous_); }
  ScopedRecordingBackEnd(const ScopedRecordingBackEnd&) = delete;
  ScopedRecordingBackEnd& operator=(const ScopedRecordingBackEnd&) = delete;

  // The back end the renderer made last (null before it asked).
  RecordingBackEnd* operator->() const { return made_; }
  RecordingBackEnd* get() const { return made_; }

 private:
  TDisplayBackEndFactory previous_;
  RecordingBackEnd* made_ = nullptr;
};

}  // namespace test_support
