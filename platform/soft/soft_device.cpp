#include "platform/soft/soft_device.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "platform/soft/pixel_convert.h"

namespace platform::soft {

namespace {

constexpr float kMinW = 1e-5f;

Matrix4 Multiply(const Matrix4& a, const Matrix4& b) {
  Matrix4 r{};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a.m[i][k] * b.m[k][j];
      r.m[i][j] = s;
    }
  }
  return r;
}

// Clip-space x, y, z and w of a position under matrix m (row vector times matrix).
inline void ClipPosition(const Matrix4& m, float x, float y, float z, float* out) {
  out[0] = x * m.m[0][0] + y * m.m[1][0] + z * m.m[2][0] + m.m[3][0];
  out[1] = x * m.m[0][1] + y * m.m[1][1] + z * m.m[2][1] + m.m[3][1];
  out[2] = x * m.m[0][2] + y * m.m[1][2] + z * m.m[2][2] + m.m[3][2];
  out[3] = x * m.m[0][3] + y * m.m[1][3] + z * m.m[2][3] + m.m[3][3];
}

// The viewport as the divide by w and the screen mapping use it, its numbers converted once
// for all the vertices of a draw.
struct ScreenMapping {
  float left, top, width, height, minZ, depthRange;
  explicit ScreenMapping(const Viewport& v)
      : left(static_cast<float>(v.x)), top(static_cast<float>(v.y)), width(static_cast<float>(v.width)),
        height(static_cast<float>(v.height)), minZ(v.minZ), depthRange(v.maxZ - v.minZ) {}
  float X(float x, float inv) const { return left + (1.0f + x * inv) * 0.5f * width; }
  float Y(float y, float inv) const { return top + (1.0f - y * inv) * 0.5f * height; }
  // False behind the eye.
  bool Map(float x, float y, float z, float w, RasterVertex* out) const {
    if (!(w > 0.0f)) return false;
    const float inv = 1.0f / w;
    out->x = X(x, inv);
    out->y = Y(y, inv);
    out->z = minZ + z * inv * depthRange;
    out->rhw = inv;
    return true;
  }
};

void Unpack(uint32_t argb, float* channels) {
  for (int k = 0; k < 4; ++k) channels[k] = static_cast<float>((argb >> (8 * k)) & 0xFF);
}

// The channels of the last colour unpacked: the corners of a quad share their colours.
struct UnpackedColour {
  uint32_t packed = 0;
  float channels[4] = {0, 0, 0, 0};
  void Into(uint32_t argb, float* out) {
    if (argb != packed) {
      packed = argb;
      Unpack(argb, channels);
    }
    std::copy(channels, channels + 4, out);
  }
};

size_t VertexSize(uint32_t format) {
  switch (format) {
    case kVertexFormatUnlit: return sizeof(UnlitVertex);
    case kVertexFormatLit: return sizeof(LitVertex);
    case kVertexFormatTransformed: return sizeof(TransformedVertex);
    default: return 0;
  }
}

// Whether x in clip space follows from x alone and y from y alone, and z and w from z
// alone: then the corners of an upright rectangle stay the corners of one.
bool KeepsRectanglesUpright(const Matrix4& m) {
  return m.m[1][0] == 0 && m.m[0][1] == 0 && m.m[0][2] == 0 && m.m[1][2] == 0 && m.m[0][3] == 0 && m.m[1][3] == 0;
}

// Vertices a primitive type needs at least, and whether `count` of them make any primitive.
bool KnownPrimitive(PrimitiveType type) { return type >= kPrimitivePointList && type <= kPrimitiveTriangleFan; }

}  // namespace

SoftDevice::SoftDevice(std::shared_ptr<FaultInjector> faults, DeviceCaps caps,
                       std::vector<PixelFormat> textureFormats, std::shared_ptr<SoftSurface> target)
    : faults_(std::move(faults)), caps_(caps), textureFormats_(std::move(textureFormats)) {
  auto rs = [this](RenderState s, uint32_t v) { renderStates_[static_cast<size_t>(s)] = v; };
  rs(RenderState::ZEnable, target && target->DepthBuffer() ? 1 : 0);
  rs(RenderState::ZWriteEnable, 1);
  rs(RenderState::ZFunc, kCompareLessEqual);
  rs(RenderState::ShadeMode, kShadeGouraud);
  rs(RenderState::AlphaTestEnable, 0);
  rs(RenderState::AlphaRef, 0);
  rs(RenderState::AlphaFunc, kCompareAlways);
  rs(RenderState::AlphaBlendEnable, 0);
  rs(RenderState::SrcBlend, kBlendOne);
  rs(RenderState::DestBlend, kBlendZero);
  rs(RenderState::CullMode, kCullCounterClockwise);
  rs(RenderState::SpecularEnable, 0);
  rs(RenderState::TextureFactor, 0xFFFFFFFF);
  rs(RenderState::Wrap0, 0);
  rs(RenderState::Clipping, 1);
  rs(RenderState::Lighting, 1);
  rs(RenderState::Ambient, 0);
  rs(RenderState::ColorVertex, 1);
  rs(RenderState::NormalizeNormals, 0);
  rs(RenderState::DiffuseMaterialSource, kMaterialFromDiffuse);
  rs(RenderState::SpecularMaterialSource, kMaterialFromSpecular);
  rs(RenderState::AmbientMaterialSource, kMaterialFromMaterial);
  rs(RenderState::EmissiveMaterialSource, kMaterialFromMaterial);
  rs(RenderState::Antialias, kAntialiasNone);
  auto ts = [this](TextureStageState s, uint32_t v) { stageStates_[static_cast<size_t>(s)] = v; };
  ts(TextureStageState::ColorOp, kTextureOpModulate);
  ts(TextureStageState::ColorArg1, kTextureArgTexture);
  ts(TextureStageState::ColorArg2, kTextureArgCurrent);
  ts(TextureStageState::AlphaOp, kTextureOpSelectArg1);
  ts(TextureStageState::AlphaArg1, kTextureArgTexture);
  ts(TextureStageState::AlphaArg2, kTextureArgCurrent);
  ts(TextureStageState::AddressU, kTextureAddressWrap);
  ts(TextureStageState::AddressV, kTextureAddressWrap);
  ts(TextureStageState::MagFilter, kTextureFilterPoint);
  ts(TextureStageState::MinFilter, kTextureFilterPoint);
  ts(TextureStageState::MipFilter, kTextureFilterNone);
  target_ = std::move(target);
  if (target_) {
    viewport_ = Viewport{0, 0, static_cast<uint32_t>(target_->Width()), static_cast<uint32_t>(target_->Height()), 0, 1};
  }
}

DisplayResult SoftDevice::BeginScene() {
  if (DisplayResult fault = faults_->Take(FaultSite::BeginScene); fault != kDisplayOk) return fault;
  if (inScene_) return kDisplaySceneInScene;
  if (!target_) return kDisplayNullPointer;
  if (target_->IsLost()) return kDisplaySurfaceLost;
  inScene_ = true;
  return kDisplayOk;
}

DisplayResult SoftDevice::EndScene() {
  if (!inScene_) return kDisplaySceneNotInScene;
  inScene_ = false;
  if (DisplayResult fault = faults_->Take(FaultSite::EndScene); fault != kDisplayOk) return fault;
  return kDisplayOk;
}

DisplayResult SoftDevice::Clear(uint32_t clearFlags, uint32_t color, float depth) {
  if (!target_) return kDisplayNullPointer;
  SurfaceRect area{static_cast<int32_t>(viewport_.x), static_cast<int32_t>(viewport_.y),
                   static_cast<int32_t>(viewport_.x + viewport_.width),
                   static_cast<int32_t>(viewport_.y + viewport_.height)};
  if (clearFlags & kClearTarget) {
    if (DisplayResult r = target_->Fill(&area, PackArgb(target_->Layout(), color), kBlitWait); r != kDisplayOk) {
      return r;
    }
  }
  if (clearFlags & kClearDepth) {
    SoftSurface* z = target_->DepthBuffer();
    if (!z) return kDisplayNotFound;
    double scale = z->GetDesc().format.depthMask;
    uint32_t value = static_cast<uint32_t>(std::clamp(static_cast<double>(depth), 0.0, 1.0) * scale + 0.5);
    if (DisplayResult r = z->Fill(&area, value, kBlitWait); r != kDisplayOk) return r;
  }
  return kDisplayOk;
}

DisplayResult SoftDevice::SetViewport(const Viewport& vp) {
  if (DisplayResult fault = faults_->Take(FaultSite::SetViewport); fault != kDisplayOk) return fault;
  if (!target_) return kDisplayNullPointer;
  const uint64_t right = static_cast<uint64_t>(vp.x) + vp.width, bottom = static_cast<uint64_t>(vp.y) + vp.height;
  if (right > static_cast<uint64_t>(target_->Width()) || bottom > static_cast<uint64_t>(target_->Height()) ||
      !std::isfinite(vp.minZ) || !std::isfinite(vp.maxZ)) {
    return kDisplayInvalidViewport;
  }
  viewport_ = vp;
  return kDisplayOk;
}

DisplayResult SoftDevice::SetTransform(TransformKind kind, const Matrix4& matrix) {
  switch (kind) {
    case TransformKind::World: world_ = matrix; return kDisplayOk;
    case TransformKind::View: view_ = matrix; return kDisplayOk;
    case TransformKind::Projection: projection_ = matrix; return kDisplayOk;
  }
  return kDisplayInvalidArgument;
}

Matrix4 SoftDevice::GetTransform(TransformKind kind) const {
  switch (kind) {
    case TransformKind::World: return world_;
    case TransformKind::View: return view_;
    case TransformKind::Projection: return projection_;
  }
  return Matrix4::Identity();
}

DisplayResult SoftDevice::SetMaterial(const Material& material) {
  material_ = material;
  return kDisplayOk;
}

DisplayResult SoftDevice::SetRenderState(RenderState state, uint32_t value) {
  if (state >= RenderState::Count) return kDisplayInvalidArgument;
  renderStates_[static_cast<size_t>(state)] = value;
  return kDisplayOk;
}

uint32_t SoftDevice::GetRenderState(RenderState state) const {
  return state < RenderState::Count ? renderStates_[static_cast<size_t>(state)] : 0;
}

DisplayResult SoftDevice::SetTextureStageState(uint32_t stage, TextureStageState state, uint32_t value) {
  if (stage != 0 || state >= TextureStageState::Count) return kDisplayInvalidArgument;
  stageStates_[static_cast<size_t>(state)] = value;
  return kDisplayOk;
}

uint32_t SoftDevice::GetTextureStageState(uint32_t stage, TextureStageState state) const {
  if (stage != 0 || state >= TextureStageState::Count) return 0;
  return stageStates_[static_cast<size_t>(state)];
}

DisplayResult SoftDevice::SetTexture(uint32_t stage, const SurfacePtr& texture) {
  if (stage != 0) return kDisplayInvalidArgument;
  if (!texture) {
    texture_.reset();
    return kDisplayOk;
  }
  auto soft = std::dynamic_pointer_cast<SoftSurface>(texture);
  if (!soft || (soft->GetDesc().caps & kSurfaceDepthBuffer) != 0) return kDisplayInvalidArgument;
  texture_ = std::move(soft);
  return kDisplayOk;
}

DisplayResult SoftDevice::SetRenderTarget(const SurfacePtr& target) {
  if (DisplayResult fault = faults_->Take(FaultSite::SetRenderTarget); fault != kDisplayOk) return fault;
  auto soft = std::dynamic_pointer_cast<SoftSurface>(target);
  if (!soft || (soft->GetDesc().caps & kSurface3DDevice) == 0 || soft->Layout() == PixelLayout::Depth16 ||
      soft->Layout() == PixelLayout::Depth32) {
    return kDisplayInvalidArgument;
  }
  target_ = std::move(soft);
  viewport_ = Viewport{0, 0, static_cast<uint32_t>(target_->Width()), static_cast<uint32_t>(target_->Height()), 0, 1};
  return kDisplayOk;
}

DisplayResult SoftDevice::CheckDrawable() {
  if (DisplayResult fault = faults_->Take(FaultSite::DrawPrimitive); fault != kDisplayOk) return fault;
  if (!inScene_) return kDisplaySceneNotInScene;
  if (!target_) return kDisplayNullPointer;
  if (target_->IsLost() || (texture_ && texture_->IsLost())) return kDisplaySurfaceLost;
  SoftSurface* depth = target_->DepthBuffer();
  if (target_->IsLocked() || (texture_ && texture_->IsLocked()) || (depth && depth->IsLocked())) {
    return kDisplaySurfaceBusy;
  }
  return kDisplayOk;
}

DisplayResult SoftDevice::DrawPrimitive(PrimitiveType type, uint32_t vertexFormat, const void* vertices,
                                        uint32_t vertexCount, uint32_t) {
  return Draw(type, vertexFormat, vertices, vertexCount, nullptr, vertexCount);
}

DisplayResult SoftDevice::DrawIndexedPrimitive(PrimitiveType type, uint32_t vertexFormat, const void* vertices,
                                               uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount,
                                               uint32_t) {
  if (!indices && indexCount > 0) return kDisplayInvalidArgument;
  for (uint32_t i = 0; i < indexCount; ++i) {
    if (indices[i] >= vertexCount) return kDisplayInvalidArgument;
  }
  return Draw(type, vertexFormat, vertices, vertexCount, indices, indexCount);
}

DisplayResult SoftDevice::DrawSprites(const SpriteQuad* sprites, uint32_t count) {
  if (!sprites && count > 0) return kDisplayInvalidArgument;
  if (count == 0) return kDisplayOk;  // as the indexed draws of none
  const Matrix4 transform = Multiply(Multiply(world_, view_), projection_);
  if (!KeepsRectanglesUpright(transform)) return Device3D::DrawSprites(sprites, count);
  if (DisplayResult r = CheckDrawable(); r != kDisplayOk) return r;
  if (viewport_.width == 0 || viewport_.height == 0) return kDisplayOk;

  transform_ = transform;
  PreparePipeline();
  if (count * 6 >= kPaddedTextureMinTriangles * 3) PadTextureEdges();
  const Matrix4& m = transform_;
  const ScreenMapping screen(viewport_);
  const bool clipFar = GetRenderState(RenderState::Clipping) != 0;
  SpriteRaster raster(context_);
  // What follows from a sprite's depth alone, kept for the next sprite at the same depth
  // (a particle system draws all of its particles at one).
  uint32_t lastDepth = 0;
  float z = 0, w = 0, inv = 0;
  bool inFront = false, known = false;
  for (uint32_t i = 0; i < count; ++i) {
    const SpriteQuad& s = sprites[i];
    // Transform's arithmetic for the four corners, each coordinate worked out once: with
    // finite corners the terms the matrix zeroes add nothing (at most the sign of a zero,
    // which the mapping's 1 + x / w drops).
    const bool finite = std::isfinite(s.x0) && std::isfinite(s.y0) && std::isfinite(s.x1) && std::isfinite(s.y1) &&
                        std::isfinite(s.z);
    if (finite && (!known || std::bit_cast<uint32_t>(s.z) != lastDepth)) {
      known = true;
      lastDepth = std::bit_cast<uint32_t>(s.z);
      z = s.z * m.m[2][2] + m.m[3][2];
      w = s.z * m.m[2][3] + m.m[3][3];
      inFront = w - kMinW >= 0 && z >= 0 && (!clipFar || w - z >= 0) && w > 0.0f;
      inv = inFront ? 1.0f / w : 0.0f;
    }
    if (!finite || !inFront) {
      DrawSpriteAsTriangles(s);
      continue;
    }
    const float x0 = screen.X(s.x0 * m.m[0][0] + s.z * m.m[2][0] + m.m[3][0], inv);
    const float x1 = screen.X(s.x1 * m.m[0][0] + s.z * m.m[2][0] + m.m[3][0], inv);
    const float y0 = screen.Y(s.y0 * m.m[1][1] + s.z * m.m[2][1] + m.m[3][1], inv);
    const float y1 = screen.Y(s.y1 * m.m[1][1] + s.z * m.m[2][1] + m.m[3][1], inv);
    // The device's colours are whole numbers of 0..255 a channel: packed, they are the
    // diffuse colour itself.
    if (raster.Draw(ScreenSprite{x0, y0, x1, y1, s.u0, s.v0, s.u1, s.v1, s.diffuse})) continue;
    RasterVertex corners[4];
    const float xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
    const float us[4] = {s.u0, s.u1, s.u0, s.u1}, vs[4] = {s.v0, s.v0, s.v1, s.v1};
    for (int k = 0; k < 4; ++k) {
      RasterVertex& c = corners[k];
      c.x = xs[k], c.y = ys[k], c.z = screen.minZ + z * inv * screen.depthRange, c.rhw = inv;
      Unpack(s.diffuse, c.color);
      Unpack(s.specular, c.specular);
      c.u = us[k], c.v = vs[k];
    }
    if (!RasterQuad(context_, corners[0], corners[1], corners[2], corners[3])) {
      RasterTrianglePair(context_, corners[0], corners[1], corners[2], corners[1], corners[3], corners[2]);
    }
  }
  target_->MarkChanged();
  if (SoftSurface* depth = target_->DepthBuffer()) depth->MarkChanged();
  return kDisplayOk;
}

void SoftDevice::DrawSpriteAsTriangles(const SpriteQuad& sprite) {
  LitVertex vertices[4];
  uint16_t indices[6];
  SpriteVertices(&sprite, 1, vertices, indices);
  Transform(kVertexFormatLit, vertices, 4);
  DrawTrianglePair(0, 1, 2, 1, 3, 2);
}

DisplayResult SoftDevice::Draw(PrimitiveType type, uint32_t vertexFormat, const void* vertices, uint32_t vertexCount,
                               const uint16_t* indices, uint32_t count) {
  if (DisplayResult r = CheckDrawable(); r != kDisplayOk) return r;
  if (!KnownPrimitive(type)) return kDisplayInvalidPrimitive;
  if (VertexSize(vertexFormat) == 0) return kDisplayInvalidVertexFormat;
  if (!vertices && vertexCount > 0) return kDisplayInvalidArgument;
  if (count == 0 || viewport_.width == 0 || viewport_.height == 0) return kDisplayOk;

  Transform(vertexFormat, vertices, vertexCount);
  PreparePipeline();
  if (type == kPrimitiveTriangleList && count >= kPaddedTextureMinTriangles * 3) PadTextureEdges();
  auto at = [&](uint32_t i) { return indices ? static_cast<uint32_t>(indices[i]) : i; };
  switch (type) {
    case kPrimitivePointList:
      for (uint32_t i = 0; i < count; ++i) DrawPoint(at(i));
      break;
    case kPrimitiveLineList:
      for (uint32_t i = 0; i + 1 < count; i += 2) DrawLine(at(i), at(i + 1));
      break;
    case kPrimitiveLineStrip:
      for (uint32_t i = 0; i + 1 < count; ++i) DrawLine(at(i), at(i + 1));
      break;
    case kPrimitiveTriangleList: {
      uint32_t i = 0;
      for (; i + 5 < count; i += 6) DrawTrianglePair(at(i), at(i + 1), at(i + 2), at(i + 3), at(i + 4), at(i + 5));
      for (; i + 2 < count; i += 3) DrawTriangle(at(i), at(i + 1), at(i + 2));
      break;
    }
    case kPrimitiveTriangleStrip:
      // Every other triangle is turned around so that all keep the strip's winding.
      for (uint32_t i = 0; i + 2 < count; ++i) {
        if (i % 2 == 0) DrawTriangle(at(i), at(i + 1), at(i + 2));
        else DrawTriangle(at(i + 1), at(i), at(i + 2));
      }
      break;
    case kPrimitiveTriangleFan:
      // The common 2-D quad goes row by row in one piece.
      if (count == 4 && pretransformed_ &&
          RasterRectangle(context_, screenVertices_[at(0)], screenVertices_[at(1)], screenVertices_[at(2)],
                          screenVertices_[at(3)])) {
        break;
      }
      for (uint32_t i = 1; i + 1 < count; ++i) DrawTriangle(at(0), at(i), at(i + 1));
      break;
  }
  target_->MarkChanged();
  if (SoftSurface* depth = target_->DepthBuffer()) depth->MarkChanged();
  return kDisplayOk;
}

void SoftDevice::Transform(uint32_t format, const void* vertices, uint32_t count) {
  const auto* bytes = static_cast<const uint8_t*>(vertices);
  pretransformed_ = format == kVertexFormatTransformed;
  if (pretransformed_) {
    screenVertices_.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
      TransformedVertex in;
      std::memcpy(&in, bytes + i * sizeof(TransformedVertex), sizeof in);
      RasterVertex& out = screenVertices_[i];
      out.x = in.x;
      out.y = in.y;
      out.z = in.z;
      out.rhw = in.rhw;
      Unpack(in.diffuse, out.color);
      Unpack(in.specular, out.specular);
      out.u = in.u;
      out.v = in.v;
    }
    return;
  }

  transform_ = Multiply(Multiply(world_, view_), projection_);
  sourceVertices_ = bytes;
  sourceFormat_ = format;
  const bool lit = format == kVertexFormatUnlit && GetRenderState(RenderState::Lighting) != 0;
  if (lit) {
    // No lights exist here: the colour is the emissive part plus the ambient light.
    uint32_t ambient = GetRenderState(RenderState::Ambient);
    const float ambientLight[3] = {static_cast<float>(ambient & 0xFF) / 255.0f,
                                   static_cast<float>((ambient >> 8) & 0xFF) / 255.0f,
                                   static_cast<float>((ambient >> 16) & 0xFF) / 255.0f};
    const float matAmbient[3] = {material_.ambient.b, material_.ambient.g, material_.ambient.r};
    const float emissive[3] = {material_.emissive.b, material_.emissive.g, material_.emissive.r};
    for (int k = 0; k < 3; ++k) {
      unlitColor_[k] = std::clamp(emissive[k] + ambientLight[k] * matAmbient[k], 0.0f, 1.0f) * 255.0f;
    }
    unlitColor_[3] = std::clamp(material_.diffuse.a, 0.0f, 1.0f) * 255.0f;
  } else {
    std::fill(unlitColor_, unlitColor_ + 4, 255.0f);
  }

  // Only the screen form is kept: the clip-space form of the few vertices that need
  // clipping is worked out again when they are drawn (ClipVertexAt), which saves writing
  // and reading it back for every vertex of a large batch.
  screenVertices_.resize(count);
  unclipped_.resize(count);
  const bool clipFar = GetRenderState(RenderState::Clipping) != 0;
  const bool litFormat = format == kVertexFormatLit;
  UnpackedColour diffuse, specular;
  // Copies the loop can keep in registers: the vertices written cannot change them.
  const Matrix4 transform = transform_;
  const ScreenMapping screen(viewport_);
  for (uint32_t i = 0; i < count; ++i) {
    // ClipVertexAt and ToScreen, with each colour unpacked once for a run of vertices.
    float x, y, z, u, v;
    uint32_t diffuseArgb = 0, specularArgb = 0;
    if (litFormat) {
      LitVertex in;
      std::memcpy(&in, bytes + i * sizeof(LitVertex), sizeof in);
      x = in.x, y = in.y, z = in.z, u = in.u, v = in.v;
      diffuseArgb = in.diffuse, specularArgb = in.specular;
    } else {
      UnlitVertex in;
      std::memcpy(&in, bytes + i * sizeof(UnlitVertex), sizeof in);
      x = in.x, y = in.y, z = in.z, u = in.u, v = in.v;
    }
    float position[4];  // x, y, z, w
    ClipPosition(transform, x, y, z, position);
    // The planes and the divide of ClipAndDrawTriangle, done once a vertex: most triangles
    // lie inside every plane and use these as they are.
    const bool inside = position[3] - kMinW >= 0 && position[2] >= 0 && (!clipFar || position[3] - position[2] >= 0);
    RasterVertex& out = screenVertices_[i];
    unclipped_[i] = inside && screen.Map(position[0], position[1], position[2], position[3], &out) ? 1 : 0;
    if (!unclipped_[i]) continue;
    if (litFormat) {
      diffuse.Into(diffuseArgb, out.color);
      specular.Into(specularArgb, out.specular);
    } else {
      std::copy(unlitColor_, unlitColor_ + 4, out.color);
      std::fill(out.specular, out.specular + 4, 0.0f);
    }
    out.u = u;
    out.v = v;
  }
}

void SoftDevice::ToClipSpace(float x, float y, float z, ClipVertex* out) const {
  float position[4];
  ClipPosition(transform_, x, y, z, position);
  out->x = position[0], out->y = position[1], out->z = position[2], out->w = position[3];
}

SoftDevice::ClipVertex SoftDevice::ClipVertexAt(uint32_t i) const {
  ClipVertex out;
  float x, y, z;
  if (sourceFormat_ == kVertexFormatLit) {
    LitVertex in;
    std::memcpy(&in, sourceVertices_ + i * sizeof(LitVertex), sizeof in);
    x = in.x, y = in.y, z = in.z;
    Unpack(in.diffuse, out.color);
    Unpack(in.specular, out.specular);
    out.u = in.u;
    out.v = in.v;
  } else {
    UnlitVertex in;
    std::memcpy(&in, sourceVertices_ + i * sizeof(UnlitVertex), sizeof in);
    x = in.x, y = in.y, z = in.z;
    std::copy(unlitColor_, unlitColor_ + 4, out.color);
    std::fill(out.specular, out.specular + 4, 0.0f);
    out.u = in.u;
    out.v = in.v;
  }
  ToClipSpace(x, y, z, &out);
  return out;
}

bool SoftDevice::ScreenPosition(const ClipVertex& c, RasterVertex* out) const {
  return ScreenMapping(viewport_).Map(c.x, c.y, c.z, c.w, out);
}

bool SoftDevice::ToScreen(const ClipVertex& c, RasterVertex* out) const {
  if (!ScreenPosition(c, out)) return false;
  std::copy(c.color, c.color + 4, out->color);
  std::copy(c.specular, c.specular + 4, out->specular);
  out->u = c.u;
  out->v = c.v;
  return true;
}

void SoftDevice::PreparePipeline() {
  PixelPipeline& p = pipeline_;
  p = PixelPipeline{};
  auto rs = [this](RenderState s) { return GetRenderState(s); };
  auto ts = [this](TextureStageState s) { return stageStates_[static_cast<size_t>(s)]; };
  p.target = target_->Bits();
  p.targetPitch = target_->Pitch();
  p.targetLayout = target_->Layout();

  SoftSurface* depth = target_->DepthBuffer();
  if (depth && rs(RenderState::ZEnable) != 0 && !depth->IsLost()) {
    p.depth = depth->Bits();
    p.depthPitch = depth->Pitch();
    p.depthLayout = depth->Layout();
    p.depthScale = depth->GetDesc().format.depthMask;
    p.depthTest = true;
    p.depthFunc = rs(RenderState::ZFunc);
    p.depthWrite = rs(RenderState::ZWriteEnable) != 0;
  }

  p.textured = texture_ != nullptr;
  if (p.textured) p.texture = texture_->SamplingView();
  p.addressU = ts(TextureStageState::AddressU);
  p.addressV = ts(TextureStageState::AddressV);
  p.magLinear = ts(TextureStageState::MagFilter) == kTextureFilterLinear;
  p.minLinear = ts(TextureStageState::MinFilter) == kTextureFilterLinear;
  p.colorOp = ts(TextureStageState::ColorOp);
  p.colorArg1 = ts(TextureStageState::ColorArg1);
  p.colorArg2 = ts(TextureStageState::ColorArg2);
  p.alphaOp = ts(TextureStageState::AlphaOp);
  p.alphaArg1 = ts(TextureStageState::AlphaArg1);
  p.alphaArg2 = ts(TextureStageState::AlphaArg2);
  p.textureFactor = rs(RenderState::TextureFactor);
  p.specularAdd = rs(RenderState::SpecularEnable) != 0;
  p.alphaTest = rs(RenderState::AlphaTestEnable) != 0;
  p.alphaFunc = rs(RenderState::AlphaFunc);
  p.alphaRef = rs(RenderState::AlphaRef) & 0xFF;
  p.blend = rs(RenderState::AlphaBlendEnable) != 0;
  p.srcBlend = rs(RenderState::SrcBlend);
  p.destBlend = rs(RenderState::DestBlend);
  p.Prepare();

  context_.pipeline = &pipeline_;
  context_.clipLeft = static_cast<int>(viewport_.x);
  context_.clipTop = static_cast<int>(viewport_.y);
  context_.clipRight = static_cast<int>(std::min<uint32_t>(viewport_.x + viewport_.width, target_->Width()));
  context_.clipBottom = static_cast<int>(std::min<uint32_t>(viewport_.y + viewport_.height, target_->Height()));
  context_.cullMode = rs(RenderState::CullMode);
  context_.flatShading = rs(RenderState::ShadeMode) == kShadeFlat;
  context_.generalSpansOnly = generalSpansOnly_;
}

void SoftDevice::PadTextureEdges() {
  PixelPipeline& p = pipeline_;
  const TextureView& tv = p.texture;
  // A texture drawn into itself must be read as it changes, not from a copy.
  if (!p.textured || !p.fastEligible || texture_ == target_ || tv.width <= 0 || tv.width > kPaddedTextureMaxSide ||
      tv.height <= 0 || tv.height > kPaddedTextureMaxSide) {
    return;
  }
  // Every row goes on past its right edge far enough that a short run can read its texels
  // eight at a time from any column it starts at.
  const int pitch = tv.width + 2 + kPaddedTextureReach;
  paddedTexels_.resize(static_cast<size_t>(pitch) * tv.height);
  for (int y = 0; y < tv.height; ++y) {
    const uint32_t* in = tv.texels + static_cast<size_t>(y) * tv.pitch;
    uint32_t* out = &paddedTexels_[static_cast<size_t>(y) * pitch];
    out[0] = in[0];
    std::copy(in, in + tv.width, out + 1);
    std::fill(out + tv.width + 1, out + pitch, in[tv.width - 1]);
  }
  p.edgePadded = TextureView{paddedTexels_.data(), pitch, tv.height, pitch, tv.alphaOr};
}

void SoftDevice::DrawPoint(uint32_t i) {
  if (pretransformed_) {
    RasterPoint(context_, screenVertices_[i]);
    return;
  }
  const ClipVertex c = ClipVertexAt(i);
  RasterVertex v;
  if (c.z >= 0 && c.z <= c.w && ToScreen(c, &v)) RasterPoint(context_, v);
}

void SoftDevice::DrawLine(uint32_t i0, uint32_t i1) {
  if (pretransformed_) {
    RasterLine(context_, screenVertices_[i0], screenVertices_[i1]);
    return;
  }
  // Lines are clipped against the near and w planes; the viewport does the rest.
  ClipVertex a = ClipVertexAt(i0), b = ClipVertexAt(i1);
  auto clip = [](ClipVertex& in, ClipVertex& out, float din, float dout) { out = Between(in, out, din / (din - dout)); };
  for (int plane = 0; plane < 2; ++plane) {
    auto dist = [plane](const ClipVertex& v) { return plane == 0 ? v.w - kMinW : v.z; };
    float da = dist(a), db = dist(b);
    if (da < 0 && db < 0) return;
    if (da < 0) clip(b, a, db, da);
    else if (db < 0) clip(a, b, da, db);
  }
  RasterVertex sa, sb;
  if (ToScreen(a, &sa) && ToScreen(b, &sb)) RasterLine(context_, sa, sb);
}

// The vertex a fraction `t` of the way from `p` to `q`, every attribute interpolated.
SoftDevice::ClipVertex SoftDevice::Between(const ClipVertex& p, const ClipVertex& q, float t) {
  auto lerp = [t](float a, float b) { return a + (b - a) * t; };
  ClipVertex r;
  r.x = lerp(p.x, q.x), r.y = lerp(p.y, q.y), r.z = lerp(p.z, q.z), r.w = lerp(p.w, q.w);
  for (int k = 0; k < 4; ++k) {
    r.color[k] = lerp(p.color[k], q.color[k]);
    r.specular[k] = lerp(p.specular[k], q.specular[k]);
  }
  r.u = lerp(p.u, q.u), r.v = lerp(p.v, q.v);
  return r;
}

void SoftDevice::DrawTriangle(uint32_t i0, uint32_t i1, uint32_t i2) {
  if (Unclipped(i0, i1, i2)) {
    RasterTriangle(context_, screenVertices_[i0], screenVertices_[i1], screenVertices_[i2]);
    return;
  }
  ClipAndDrawTriangle(ClipVertexAt(i0), ClipVertexAt(i1), ClipVertexAt(i2));
}

void SoftDevice::DrawTrianglePair(uint32_t i0, uint32_t i1, uint32_t i2, uint32_t i3, uint32_t i4, uint32_t i5) {
  if (!Unclipped(i0, i1, i2) || !Unclipped(i3, i4, i5)) {
    DrawTriangle(i0, i1, i2);
    DrawTriangle(i3, i4, i5);
    return;
  }
  const RasterVertex* v = screenVertices_.data();
  // The two halves of a quad as the particle renderer indexes them.
  if (i3 == i1 && i5 == i2 && RasterQuad(context_, v[i0], v[i1], v[i2], v[i4])) return;
  RasterTrianglePair(context_, v[i0], v[i1], v[i2], v[i3], v[i4], v[i5]);
}

void SoftDevice::ClipAndDrawTriangle(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c) {
  // Sutherland-Hodgman against w > 0 and the near plane, and the far plane when clipping
  // is on; a triangle yields a convex polygon of at most 6 vertices.
  ClipVertex buffers[2][8];
  int count = 3;
  buffers[0][0] = a, buffers[0][1] = b, buffers[0][2] = c;
  const bool clipFar = GetRenderState(RenderState::Clipping) != 0;
  int src = 0;
  for (int plane = 0; plane < 3 && count > 0; ++plane) {
    if (plane == 2 && !clipFar) break;
    auto dist = [plane](const ClipVertex& v) {
      return plane == 0 ? v.w - kMinW : (plane == 1 ? v.z : v.w - v.z);
    };
    bool allInside = true;
    for (int i = 0; i < count; ++i) allInside = allInside && dist(buffers[src][i]) >= 0;
    if (allInside) continue;
    int dst = 1 - src, out = 0;
    for (int i = 0; i < count; ++i) {
      const ClipVertex& p = buffers[src][i];
      const ClipVertex& q = buffers[src][(i + 1) % count];
      float dp = dist(p), dq = dist(q);
      if (dp >= 0) buffers[dst][out++] = p;
      if ((dp >= 0) != (dq >= 0) && out < 8) {
        buffers[dst][out++] = Between(p, q, dp / (dp - dq));
      }
    }
    count = out;
    src = dst;
  }
  if (count < 3) return;
  RasterVertex screen[8];
  for (int i = 0; i < count; ++i) {
    if (!ToScreen(buffers[src][i], &screen[i])) return;
  }
  for (int i = 1; i + 1 < count; ++i) RasterTriangle(context_, screen[0], screen[i], screen[i + 1]);
}

}  // namespace platform::soft
