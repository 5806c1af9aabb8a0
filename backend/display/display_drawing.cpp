// TDisplayHandler: render states, the five blend modes and the texture stage that goes
// with each, the 2-D and 3-D projections, viewports and clipping, batches and fills.
#include "backend/display/display_handler.h"

#include <algorithm>
#include <cmath>

#include "backend/display/display_host.h"
#include "backend/display/dx_report.h"
#include "backend/display/texture_surface.h"
#include "core/render/renderer.h"
#include "core/render/texture.h"
#include "core/render/vertex_set.h"
#include "core/base/log.h"

using namespace platform;

namespace {
constexpr const char* kSource = "dxdisplayhandler";

Matrix4 ToDevice(const TMat4& m) {
  Matrix4 out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out.m[r][c] = m.At(r, c);
  return out;
}

TRect Intersect(const TRect& a, const TRect& b) {
  TRect r;
  r.SetIntersection(a, b);
  return r;
}

// Left-handed orthographic projection of the box (l..r, b..t, zn..zf) onto the unit cube.
TMat4 OrthoOffCenter(float l, float r, float b, float t, float zn, float zf) {
  TMat4 m;
  m.Set(0, 0, 2.0f / (r - l));
  m.Set(1, 1, 2.0f / (t - b));
  m.Set(2, 2, 1.0f / (zf - zn));
  m.Set(3, 0, (l + r) / (l - r));
  m.Set(3, 1, (t + b) / (b - t));
  m.Set(3, 2, zn / (zn - zf));
  m.Set(3, 3, 1.0f);
  return m;
}

bool IsOn(const str& value) { return value.ToInt() > 0; }
}  // namespace

void TDisplayHandler::SetState(RenderState state, uint32_t value) {
  if (data_->device) DxCheck(data_->device->SetRenderState(state, value), kSource, "the drawing setting is not changed; the next shapes may look different");
}

void TDisplayHandler::SetStage(TextureStageState state, uint32_t value) {
  if (data_->device) DxCheck(data_->device->SetTextureStageState(0, state, value), kSource, "the texture setting is not changed; the next shapes may look different");
}

void TDisplayHandler::SetInitialDeviceState() {
  SetState(RenderState::Ambient, 0xFFFFFFFF);
  SetZTest(true);
  SetZWrite(true);
  SetState(RenderState::ColorVertex, 1);
  SetState(RenderState::Lighting, 1);
  SetState(RenderState::NormalizeNormals, 1);
  SetState(RenderState::DiffuseMaterialSource, kMaterialFromMaterial);
  SetState(RenderState::AmbientMaterialSource, kMaterialFromMaterial);
  SetState(RenderState::SpecularMaterialSource, kMaterialFromMaterial);
  SetState(RenderState::EmissiveMaterialSource, kMaterialFromMaterial);
  SetState(RenderState::SrcBlend, kBlendSrcAlpha);
  SetState(RenderState::DestBlend, kBlendInvSrcAlpha);
  SetState(RenderState::AlphaBlendEnable, 1);
  SetState(RenderState::Wrap0, 0);
  SetStage(TextureStageState::MagFilter, kTextureFilterLinear);
  SetStage(TextureStageState::MinFilter, kTextureFilterLinear);
  SetStage(TextureStageState::MipFilter, kTextureFilterLinear);
  SetStage(TextureStageState::ColorArg1, kTextureArgTexture);
  SetStage(TextureStageState::ColorArg2, kTextureArgCurrent);
  SetStage(TextureStageState::ColorOp, kTextureOpModulate);
  SetStage(TextureStageState::AlphaArg1, kTextureArgTexture);
  SetStage(TextureStageState::AlphaArg2, kTextureArgCurrent);
  SetStage(TextureStageState::AlphaOp, kTextureOpModulate);
  // Fully transparent texels are never drawn.
  SetState(RenderState::AlphaTestEnable, 1);
  SetState(RenderState::AlphaRef, 1);
  SetState(RenderState::AlphaFunc, kCompareGreaterEqual);
  SetShadeMode(2);
}

void TDisplayHandler::SetDefaultLightAndMaterial() {
  SetAmbient(TColor(1, 1, 1, 1));
  Material material;
  material.diffuse = ColorValue{1, 1, 1, 1};
  material.ambient = ColorValue{0.5f, 0.5f, 0.5f, 1};
  material.specular = ColorValue{1, 1, 1, 1};
  material.emissive = ColorValue{0, 0, 0, 1};
  material.power = 1;
  SetMaterial(material);
}

// Blocks ---------------------------------------------------------------------------------

bool TDisplayHandler::Begin2d() {
  SetState(RenderState::SpecularEnable, 0);
  SetState(RenderState::Clipping, 0);
  SetTextureAddress(3, 3);
  SetBlendMode(kBlendAlpha);
  SetFilteringMode(1);
  SetZTest(false);
  SetZWrite(false);
  SetCullMode(1);
  SetWorld(TMat4());
  SetView(TMat4());
  data_->projectionDirty = true;
  in2d_ = true;
  return true;
}

void TDisplayHandler::End2d() {
  if (TRenderer::Exists())
    TRenderer::GetInstance()->SetTexture(nullptr);
  else
    SetTexture(nullptr);
  SetWorld(TMat4());
  SetView(TMat4());
  in2d_ = false;
}

bool TDisplayHandler::Begin3d() {
  SetState(RenderState::SpecularEnable, data_->limits.noSpecularGouraud ? 0 : 1);
  SetState(RenderState::Clipping, 1);
  SetZTest(true);
  SetZWrite(true);
  SetBlendMode(kBlendAlpha);
  SetFilteringMode(1);
  SetTextureAddress(1, 1);
  SetCullMode(3);
  in2d_ = false;
  return true;
}

// States ---------------------------------------------------------------------------------

bool TDisplayHandler::IsAlphaTarget() const {
  return data_->renderTargetTexture != nullptr && data_->renderTargetMode == kTargetAlpha;
}

void TDisplayHandler::SetBlendMode(int mode) {
  data_->blendMode = mode;
  const bool alphaTarget = IsAlphaTarget();
  auto factors = [this](uint32_t source, uint32_t destination) {
    SetState(RenderState::AlphaBlendEnable, 1);
    SetState(RenderState::SrcBlend, source);
    SetState(RenderState::DestBlend, destination);
  };
  switch (mode) {
    case kBlendAlpha: factors(kBlendSrcAlpha, alphaTarget ? kBlendOne : kBlendInvSrcAlpha); break;
    case kBlendOpaque: SetState(RenderState::AlphaBlendEnable, 0); break;
    case kBlendAdditive: factors(kBlendSrcAlpha, kBlendOne); break;
    case kBlendSubtractive:
      if (!alphaTarget)
        factors(kBlendZero, kBlendInvSrcColor);
      else if (data_->options.newSubtractive)
        factors(kBlendOne, kBlendOne);
      else
        factors(kBlendSrcAlpha, kBlendInvSrcAlpha);
      break;
    case kBlendMultiply: factors(kBlendZero, kBlendSrcColor); break;
    default: break;
  }
  SetTextureStages();
}

// Into an alpha target the stage writes coverage into the colour channels and opaque
// alpha; elsewhere texture times vertex colour.
void TDisplayHandler::SetTextureStages() {
  const int mode = data_->blendMode;
  const bool newBlend = data_->options.newRenderBlend;
  SetState(RenderState::TextureFactor, 0xFFFFFFFF);
  if (IsAlphaTarget()) {
    if (mode == kBlendSubtractive && data_->options.newSubtractive) {
      SetStage(TextureStageState::ColorArg1, kTextureArgFactor);
    } else if (boundTexture_) {
      SetStage(TextureStageState::ColorArg1, kTextureArgTexture | kTextureArgAlphaReplicate);
      if (newBlend) {
        SetStage(TextureStageState::ColorArg2, kTextureArgDiffuse | kTextureArgAlphaReplicate);
        SetStage(TextureStageState::ColorOp, kTextureOpModulate);
      }
    } else {
      SetStage(TextureStageState::ColorArg1, kTextureArgDiffuse | kTextureArgAlphaReplicate);
      if (newBlend) SetStage(TextureStageState::ColorOp, kTextureOpSelectArg1);
    }
    if (!newBlend) SetStage(TextureStageState::ColorOp, kTextureOpSelectArg1);
    SetStage(TextureStageState::AlphaArg1, kTextureArgFactor);
    SetStage(TextureStageState::AlphaOp, kTextureOpSelectArg1);
    return;
  }
  SetStage(TextureStageState::ColorArg1, kTextureArgTexture);
  if (newBlend) SetStage(TextureStageState::ColorArg2, kTextureArgCurrent);
  SetStage(TextureStageState::ColorOp, kTextureOpModulate);
  if (mode == kBlendOpaque || (mode == kBlendSubtractive && data_->options.newSubtractive)) {
    // Alpha forced opaque, so the alpha test lets every texel through.
    SetStage(TextureStageState::AlphaArg1, kTextureArgFactor);
    SetStage(TextureStageState::AlphaOp, kTextureOpSelectArg1);
  } else {
    SetStage(TextureStageState::AlphaArg1, kTextureArgTexture);
    SetStage(TextureStageState::AlphaOp, kTextureOpModulate);
  }
}

void TDisplayHandler::SetTexture(const std::shared_ptr<TTexture>& texture) {
  boundTexture_ = texture;
  if (!IsReady()) return;
  TTextureSurface* surface = TextureSurfaceOf(texture);
  DxCheck(data_->device->SetTexture(0, surface ? surface->GetSurface() : nullptr), kSource, "the next shapes are drawn without their picture");
  SetTextureStages();
}

void TDisplayHandler::SetFilteringMode(int mode) {
  uint32_t filter;
  if (mode == 0)
    filter = kTextureFilterPoint;
  else if (mode == 1)
    filter = kTextureFilterLinear;
  else
    return;
  SetStage(TextureStageState::MinFilter, filter);
  SetStage(TextureStageState::MagFilter, filter);
  SetStage(TextureStageState::MipFilter, filter);
}

void TDisplayHandler::SetCullMode(int mode) {
  SetState(RenderState::CullMode, mode == 2 ? kCullClockwise : mode == 3 ? kCullCounterClockwise : kCullNone);
}

void TDisplayHandler::SetTextureAddress(int uMode, int vMode) {
  auto address = [](int m) -> uint32_t {
    return m == 1 ? kTextureAddressWrap : m == 2 ? kTextureAddressMirror : kTextureAddressClamp;
  };
  SetStage(TextureStageState::AddressU, address(uMode));
  SetStage(TextureStageState::AddressV, address(vMode));
}

void TDisplayHandler::SetZTest(bool on) {
  data_->zTest = on;
  SetState(RenderState::ZEnable, on ? 1 : 0);
}

void TDisplayHandler::SetZWrite(bool on) {
  data_->zWrite = on;
  SetState(RenderState::ZWriteEnable, on ? 1 : 0);
}

void TDisplayHandler::SetShadeMode(int mode) { SetState(RenderState::ShadeMode, mode == 2 ? kShadeGouraud : kShadeFlat); }

void TDisplayHandler::SetAmbient(const TColor& color) { SetState(RenderState::Ambient, TColor32::FromColor(color).Get()); }

void TDisplayHandler::SetMaterial(const Material& material) {
  if (data_->device) DxCheck(data_->device->SetMaterial(material), kSource, "the material is not changed; the next shapes may look different");
}

void TDisplayHandler::SetWorld(const TMat4& matrix) {
  if (data_->device) DxCheck(data_->device->SetTransform(TransformKind::World, ToDevice(matrix)), kSource, "the placement is not changed; the next shapes may be drawn in the wrong place");
}

void TDisplayHandler::SetView(const TMat4& matrix) {
  if (data_->device) DxCheck(data_->device->SetTransform(TransformKind::View, ToDevice(matrix)), kSource, "the view is not changed; the next shapes may be drawn in the wrong place");
}

void TDisplayHandler::SetProjection(const TMat4& matrix) {
  if (data_->device) DxCheck(data_->device->SetTransform(TransformKind::Projection, ToDevice(matrix)), kSource, "the projection is not changed; the next shapes may be drawn in the wrong place");
  data_->projection = matrix;
  data_->projectionDirty = true;
}

// Projections ----------------------------------------------------------------------------

// 2-D coordinates are pixels from the viewport's top-left corner, mapped onto the part of
// the viewport the clip rectangle leaves; the texel offset moves them by a fraction of a
// pixel so that texels land on pixel centres.
void TDisplayHandler::Rebuild2dProjection() {
  const TPlatformData& d = *data_;
  const float dx = d.clipRect.left > d.viewport.left ? static_cast<float>(d.clipRect.left - d.viewport.left) : 0.0f;
  const float dy = d.clipRect.top > d.viewport.top ? static_cast<float>(d.clipRect.top - d.viewport.top) : 0.0f;
  const TRect r = Intersect(Intersect(d.viewport, d.targetRect), d.clipRect);
  const float w = static_cast<float>(r.Width());
  const float h = static_cast<float>(r.Height());
  const float o = d.texelOffset;
  TMat4 m = OrthoOffCenter(dx - o, dx + w - o, dy + h - o, dy - o, d.nearPlane, d.farPlane);
  m.Set(2, 2, 1.0f);
  m.Set(2, 3, 0.0f);
  m.Set(3, 2, 0.0f);
  m.Set(3, 3, 1.0f);
  SetProjection(m);
}

void TDisplayHandler::SetPerspective(float nearPlane, float farPlane, float fieldOfView, float aspect) {
  TPlatformData& d = *data_;
  d.nearPlane = nearPlane;
  d.farPlane = farPlane;
  const TRect r = Intersect(Intersect(d.viewport, d.targetRect), d.clipRect);
  if (r.Width() <= 0 || r.Height() <= 0 || d.viewport.Width() <= 0 || d.viewport.Height() <= 0) return;
  if (aspect == 0.0f) aspect = static_cast<float>(r.Height()) / static_cast<float>(r.Width());
  const float e = static_cast<float>(r.Height()) / static_cast<float>(d.viewport.Height());
  if (e != 1.0f) fieldOfView = 2.0f * std::atan(std::tan(fieldOfView / 2.0f) * e);
  const TVec2 offset(
      static_cast<float>((r.right - d.viewport.right) + (r.left - d.viewport.left)) / d.viewport.Width(),
      static_cast<float>((r.bottom - d.viewport.bottom) + (r.top - d.viewport.top)) / d.viewport.Height());
  d.projection.SetPerspective(nearPlane, farPlane, fieldOfView, aspect, offset);
  if (d.device) DxCheck(d.device->SetTransform(TransformKind::Projection, ToDevice(d.projection)), kSource, "the projection is not changed; the next shapes may be drawn in the wrong place");
}

// Viewports and clipping -----------------------------------------------------------------

DisplayResult TDisplayHandler::ApplyDeviceViewport(const TRect& rect) {
  const TPlatformData& d = *data_;
  if (!d.device) return kDisplayNullPointer;
  const int targetWidth = d.targetRect.Width();
  const int targetHeight = d.targetRect.Height();
  int l = std::max(rect.left, 0);
  int t = std::max(rect.top, 0);
  const int r = std::max(rect.right, l);
  const int b = std::max(rect.bottom, t);
  l = std::min(l, targetWidth - 1);
  t = std::min(t, targetHeight - 1);
  int x = l, y = t;
  int width = std::min(targetWidth, r) - l;
  int height = std::min(targetHeight, b) - t;

  TDisplayHost& host = GetDisplayHost();
  if (host.HostParent() != 0 && host.IsEmbedded()) {
    const float scale = host.ViewScale();
    x = static_cast<int>(x * scale + 0.5f);
    y = static_cast<int>(y * scale + 0.5f);
    width = static_cast<int>(width * scale + 0.5f);
    height = static_cast<int>(height * scale + 0.5f);
    if (scale != 0.0f && targetWidth < (x + width) / scale) width = static_cast<int>(targetWidth * scale + 0.5f) - x;
    if (scale != 0.0f && targetHeight < (y + height) / scale)
      height = static_cast<int>(targetHeight * scale + 0.5f) - y;
  }
  Viewport viewport;
  viewport.x = static_cast<uint32_t>(std::max(x, 0));
  viewport.y = static_cast<uint32_t>(std::max(y, 0));
  viewport.width = static_cast<uint32_t>(std::max(width, 0));
  viewport.height = static_cast<uint32_t>(std::max(height, 0));
  return d.device->SetViewport(viewport);
}

void TDisplayHandler::SetViewport(const TRect& rect) {
  TPlatformData& d = *data_;
  if (!d.device) return;
  d.projectionDirty = true;
  const TRect old = d.viewport;
  d.viewport = rect;
  const DisplayResult result = ApplyDeviceViewport(Intersect(d.viewport, d.clipRect));
  if (DisplayFailed(result)) {
    DebugLog("Bad viewport: %d, %d, %d, %d", rect.left, rect.top, rect.right, rect.bottom);
    d.viewport = old;
  }
}

void TDisplayHandler::PushViewport(const TRect& rect) {
  data_->viewportStack.push_front(data_->viewport);
  SetViewport(rect);
}

void TDisplayHandler::PopViewport() {
  TPlatformData& d = *data_;
  if (d.viewportStack.empty()) {
    DebugLog("PopViewport called without a matching PushViewport");
    return;
  }
  d.viewport = d.viewportStack.front();
  d.viewportStack.pop_front();
  ApplyDeviceViewport(d.viewport);
  d.projectionDirty = true;
}

void TDisplayHandler::SetClipRect(const TRect& rect) {
  TPlatformData& d = *data_;
  d.clipRect = rect;
  d.projectionDirty = true;
  ApplyDeviceViewport(Intersect(d.viewport, d.clipRect));
}

// Drawing --------------------------------------------------------------------------------

void TDisplayHandler::PrepareVertexKind(int kind, uint32_t* format) {
  const bool preLit = kind == 1 || kind == 2 || kind == 3;
  SetState(RenderState::Lighting, preLit ? 0 : 1);
  if (kind == 3) {
    *format = kVertexFormatTransformed;
    return;
  }
  *format = preLit ? kVertexFormatLit : kVertexFormatUnlit;
  if (data_->projectionDirty && in2d_) Rebuild2dProjection();
}

void TDisplayHandler::DrawVertices(int primitive, const TVertexSet& vertices) {
  if (data_->IsBroken() || !data_->device) return;
  uint32_t format = 0;
  PrepareVertexKind(vertices.kind, &format);
  const DisplayResult result = data_->device->DrawPrimitive(static_cast<PrimitiveType>(primitive), format,
                                                            vertices.vertices, static_cast<uint32_t>(vertices.count));
  if (result == kDisplayOutOfVideoMemory) {
    DebugLog("DrawVertices out of video memory");
    OnOutOfVideoMemory();
  } else if (DisplayFailed(result)) {
    ReportDxError(result, kSource, "these shapes are not drawn");
    MarkBroken();
  }
}

void TDisplayHandler::DrawIndexedVertices(int primitive, const TVertexSet& vertices, const uint16_t* indices,
                                          int indexCount) {
  if (data_->IsBroken() || !data_->device) return;
  uint32_t format = 0;
  PrepareVertexKind(vertices.kind, &format);
  DxCheck(data_->device->DrawIndexedPrimitive(static_cast<PrimitiveType>(primitive), format, vertices.vertices,
                                               static_cast<uint32_t>(vertices.count), indices,
                                               static_cast<uint32_t>(std::max(indexCount, 0))),
           kSource, "these shapes are not drawn");
}

void TDisplayHandler::DrawSprites(const TSpriteQuad* sprites, int count) {
  if (data_->IsBroken() || !data_->device || count <= 0) return;
  uint32_t format = 0;
  PrepareVertexKind(TVertexSet::kLit, &format);
  // The device's own record of a sprite, a batch at a time.
  constexpr int kChunk = 256;
  SpriteQuad chunk[kChunk];
  for (int first = 0; first < count; first += kChunk) {
    const int n = std::min(kChunk, count - first);
    for (int i = 0; i < n; ++i) {
      const TSpriteQuad& s = sprites[first + i];
      chunk[i] = SpriteQuad{s.x0, s.y0, s.x1, s.y1, s.z, s.diffuse, s.specular, s.u0, s.v0, s.u1, s.v1};
    }
    if (DisplayFailed(DxCheck(data_->device->DrawSprites(chunk, static_cast<uint32_t>(n)), kSource, "the rest of these sprites are not drawn"))) return;
  }
}

void TDisplayHandler::FillRect(const TRect& rect, const TColor& color, const std::shared_ptr<TTexture>& texture) {
  const bool drawing = TRenderer::Exists() ? TRenderer::GetInstance()->IsDrawing() : data_->frame.inScene;
  if (texture || !drawing)
    SurfaceFill(rect, color, texture);
  else
    QuadFill(rect, color);
}

// Outside a frame (or into a texture) a fill is a colour-fill blit.
void TDisplayHandler::SurfaceFill(const TRect& rect, const TColor& color, const std::shared_ptr<TTexture>& texture) {
  SurfacePtr surface;
  TRect bounds;
  if (texture) {
    TTextureSurface* textureSurface = TextureSurfaceOf(texture);
    if (!textureSurface) return;
    surface = textureSurface->GetSurface();
    bounds = TRect(0, 0, textureSurface->GetWidth(), textureSurface->GetHeight());
  } else {
    surface = data_->backBuffer;
    const TRect clip = TRenderer::Exists() ? TRenderer::GetInstance()->GetClipRect() : TRect(0, 0, 0, 0);
    bounds = Intersect(clip, data_->targetRect);
  }
  if (!surface) return;
  TRect area = Intersect(rect, bounds);
  if (area.Width() <= 0 || area.Height() <= 0) return;
  TDisplayHost& host = GetDisplayHost();
  if (!texture && host.HostParent() != 0 && host.IsEmbedded()) {
    const float scale = host.ViewScale();
    area = TRect(static_cast<int>(area.left * scale), static_cast<int>(area.top * scale),
                 static_cast<int>(area.right * scale), static_cast<int>(area.bottom * scale));
  }
  const PixelFormat format = surface->GetDesc().format;
  auto channel = [](float value, uint32_t mask) {
    return static_cast<uint32_t>(static_cast<double>(value) * mask) & mask;
  };
  const uint32_t raw = channel(color.r, format.redMask) + channel(color.g, format.greenMask) +
                       channel(color.b, format.blueMask) + channel(color.a, format.alphaMask);
  const SurfaceRect to{area.left, area.top, area.right, area.bottom};
  DxCheck(surface->Fill(&to, raw, 0), kSource, "the rectangle is not filled");
}

// Inside a frame a fill is an untextured, alpha-blended quad in a 2-D block: opaque,
// except into an alpha target, where the colour's own alpha is the coverage.
void TDisplayHandler::QuadFill(const TRect& rect, const TColor& color) {
  TRenderer* renderer = TRenderer::GetInstance();
  const bool was3d = renderer->IsIn3d();
  if (was3d) renderer->End3d();
  const bool began2d = !renderer->IsIn2d() && renderer->Begin2d();

  TColor fill = color;
  if (!IsAlphaTarget()) fill.a = 1.0f;
  const uint32_t diffuse = TColor32::FromColor(fill).Get();
  const float left = static_cast<float>(rect.left - data_->viewport.left);
  const float top = static_cast<float>(rect.top - data_->viewport.top);
  const float right = static_cast<float>(rect.right - data_->viewport.left);
  const float bottom = static_cast<float>(rect.bottom - data_->viewport.top);
  TLVertex quad[4];
  const float corners[4][4] = {{left, top, 0, 0}, {right, top, 1, 0}, {right, bottom, 1, 1}, {left, bottom, 0, 1}};
  for (int i = 0; i < 4; ++i) {
    quad[i].x = corners[i][0];
    quad[i].y = corners[i][1];
    quad[i].z = 0.0f;
    quad[i].reserved = 0.5f;
    quad[i].diffuse = diffuse;
    quad[i].specular = 0;
    quad[i].u = corners[i][2];
    quad[i].v = corners[i][3];
  }
  TVertexSet set;
  set.Init(quad, 4);

  const std::shared_ptr<TTexture> saved = renderer->GetTexture();
  renderer->SetTexture(nullptr);
  renderer->SetBlendMode(kBlendAlpha);
  DrawVertices(kTriangleFan, set);
  renderer->SetTexture(saved);

  if (began2d) renderer->End2d();
  if (was3d) renderer->Begin3d();
}

// Options --------------------------------------------------------------------------------

void TDisplayHandler::SetOption(const str& key, const str& value) {
  const bool on = IsOn(value);
  if (key == "antialias") {
    data_->options.antialias = on;
    SetState(RenderState::Antialias, on ? kAntialiasSortIndependent : kAntialiasNone);
  } else if (key == "hint_antialias") {
    data_->options.hintAntialias = on;
  } else if (key == "new_subtractive") {
    data_->options.newSubtractive = on;
  } else if (key == "new_render_blend") {
    data_->options.newRenderBlend = on;
  }
}

str TDisplayHandler::GetOption(const str& key) {
  if (key == "antialias") return data_->options.antialias ? "1" : "0";
  if (key == "hint_antialias") return data_->options.hintAntialias ? "1" : "0";
  if (key == "new_subtractive") return data_->options.newSubtractive ? "1" : "0";
  if (key == "16bitmode") {
    const int bits = data_->displayBitsPerPixel;
    return (data_->modeChoice.lowMemoryVideo || bits == 16 || bits == 15) ? "1" : "0";
  }
  return str();
}
