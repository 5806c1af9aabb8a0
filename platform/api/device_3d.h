// The 3-D device: draws triangles, lines and points into a render-target surface.
//
// Conventions (the drawing code above relies on each):
// - Vertices arrive in one of three memory layouts (kVertexFormat*), every field 32 bits.
//   Untransformed vertices go through world x view x projection (row vectors: v' = v M),
//   then the viewport maps x/w, y/w from [-1, 1] to [X, X + W] and [Y + H, Y] (y down) and
//   z/w from [0, 1] to [minZ, maxZ].
// - Pixel centres lie at integer screen coordinates. A pixel is drawn when its centre is
//   inside the triangle; a centre exactly on an edge is drawn for left and top edges only.
//   So a quad from (-0.5, -0.5) to (w - 0.5, h - 0.5) covers exactly w x h pixels and,
//   with u, v from 0 to 1, samples every texel at its centre.
// - Lines light pixel x when x0 <= x < x1 on row floor(y + 0.5) (x-major; y-major lines
//   likewise with the axes swapped); points light the pixel nearest their position.
// - Every primitive is clipped to the viewport, whatever the clipping state says.
// - Texture coordinates: u, v of 0..1 span the whole surface; the picture's texel (i, j)
//   has its centre at ((i + 0.5) / width, (j + 0.5) / height).
// - Colours are packed 0xAARRGGBB. Stage 0 computes colour and alpha from its arguments;
//   a texture argument with no texture bound reads opaque white. Then the alpha test,
//   the depth test, and blending: result = source x source factor + target x target factor
//   per channel, saturated at 255. A target without alpha keeps its unused byte at 0xFF.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/api/display_result.h"
#include "platform/api/surface.h"

namespace platform {

// Render states and their values ----------------------------------------------------------
// Values are plain uint32_t constants, grouped under the name of their set (the comments
// of the states name the set each takes), so that they combine and compare without casts.
enum class RenderState : uint32_t {
  ZEnable,             // bool: depth test
  ZWriteEnable,        // bool
  ZFunc,               // CompareFunc (default LessEqual)
  ShadeMode,           // ShadeMode
  AlphaTestEnable,     // bool
  AlphaRef,            // 0..255
  AlphaFunc,           // CompareFunc
  AlphaBlendEnable,    // bool
  SrcBlend,            // BlendFactor
  DestBlend,           // BlendFactor
  CullMode,            // CullMode
  SpecularEnable,      // bool: add the vertex specular colour after stage 0
  TextureFactor,       // 0xAARRGGBB, the kTextureArgFactor argument
  Wrap0,               // texture-coordinate wrapping flags of set 0 (kept, not used)
  Clipping,            // bool (primitives are clipped to the viewport either way)
  Lighting,            // bool: light vertices that carry a normal
  Ambient,             // 0xAARRGGBB ambient light
  ColorVertex,         // bool: vertex colours feed the material sources
  NormalizeNormals,    // bool
  DiffuseMaterialSource,   // MaterialSource
  SpecularMaterialSource,  // MaterialSource
  AmbientMaterialSource,   // MaterialSource
  EmissiveMaterialSource,  // MaterialSource
  Antialias,           // AntialiasMode (accepted; the software device does not antialias)
  Count
};

// BlendFactor
constexpr uint32_t kBlendZero = 1;
constexpr uint32_t kBlendOne = 2;
constexpr uint32_t kBlendSrcColor = 3;
constexpr uint32_t kBlendInvSrcColor = 4;
constexpr uint32_t kBlendSrcAlpha = 5;
constexpr uint32_t kBlendInvSrcAlpha = 6;
constexpr uint32_t kBlendDestAlpha = 7;
constexpr uint32_t kBlendInvDestAlpha = 8;
constexpr uint32_t kBlendDestColor = 9;
constexpr uint32_t kBlendInvDestColor = 10;

// CompareFunc
constexpr uint32_t kCompareNever = 1;
constexpr uint32_t kCompareLess = 2;
constexpr uint32_t kCompareEqual = 3;
constexpr uint32_t kCompareLessEqual = 4;
constexpr uint32_t kCompareGreater = 5;
constexpr uint32_t kCompareNotEqual = 6;
constexpr uint32_t kCompareGreaterEqual = 7;
constexpr uint32_t kCompareAlways = 8;

// CullMode
constexpr uint32_t kCullNone = 1;
constexpr uint32_t kCullClockwise = 2;
constexpr uint32_t kCullCounterClockwise = 3;
// ShadeMode
constexpr uint32_t kShadeFlat = 1;
constexpr uint32_t kShadeGouraud = 2;
// MaterialSource
constexpr uint32_t kMaterialFromMaterial = 0;
constexpr uint32_t kMaterialFromDiffuse = 1;
constexpr uint32_t kMaterialFromSpecular = 2;
// AntialiasMode
constexpr uint32_t kAntialiasNone = 0;
constexpr uint32_t kAntialiasSortDependent = 1;
constexpr uint32_t kAntialiasSortIndependent = 2;

// Texture stage states (stage 0) ----------------------------------------------------------
enum class TextureStageState : uint32_t {
  ColorOp,    // TextureOp
  ColorArg1,  // TextureArg, optionally | modifiers
  ColorArg2,
  AlphaOp,
  AlphaArg1,
  AlphaArg2,
  AddressU,   // TextureAddress
  AddressV,
  MagFilter,  // TextureFilter
  MinFilter,
  MipFilter,  // TextureFilter or kTextureFilterNone (level 0 is always sampled)
  Count
};

// TextureOp
constexpr uint32_t kTextureOpDisable = 1;  // stage off: the diffuse colour passes through
constexpr uint32_t kTextureOpSelectArg1 = 2;
constexpr uint32_t kTextureOpSelectArg2 = 3;
constexpr uint32_t kTextureOpModulate = 4;
constexpr uint32_t kTextureOpModulate2x = 5;
constexpr uint32_t kTextureOpAdd = 6;

// TextureArg
constexpr uint32_t kTextureArgDiffuse = 0;
constexpr uint32_t kTextureArgCurrent = 1;  // stage 0: the diffuse colour
constexpr uint32_t kTextureArgTexture = 2;
constexpr uint32_t kTextureArgFactor = 3;  // RenderState::TextureFactor
constexpr uint32_t kTextureArgSpecular = 4;
constexpr uint32_t kTextureArgSelectMask = 0xF;
constexpr uint32_t kTextureArgComplement = 0x10;  // modifier: 1 - value
constexpr uint32_t kTextureArgAlphaReplicate = 0x20;  // modifier: the alpha copied into every channel

// TextureAddress
constexpr uint32_t kTextureAddressWrap = 1;
constexpr uint32_t kTextureAddressMirror = 2;
constexpr uint32_t kTextureAddressClamp = 3;
// TextureFilter
constexpr uint32_t kTextureFilterNone = 0;
constexpr uint32_t kTextureFilterPoint = 1;
constexpr uint32_t kTextureFilterLinear = 2;

// Geometry --------------------------------------------------------------------------------
enum PrimitiveType : uint32_t {
  kPrimitivePointList = 1,
  kPrimitiveLineList,
  kPrimitiveLineStrip,
  kPrimitiveTriangleList,
  kPrimitiveTriangleStrip,
  kPrimitiveTriangleFan,
};

// The three vertex layouts. Colours are 0xAARRGGBB.
constexpr uint32_t kVertexFormatUnlit = 0x112;        // x y z, normal x y z, u v
constexpr uint32_t kVertexFormatLit = 0x1E2;          // x y z, reserved, diffuse, specular, u v
constexpr uint32_t kVertexFormatTransformed = 0x1C4;  // screen x y, z, 1/w, diffuse, specular, u v

struct UnlitVertex {
  float x, y, z;
  float nx, ny, nz;
  float u, v;
};
struct LitVertex {
  float x, y, z;
  uint32_t reserved;
  uint32_t diffuse, specular;
  float u, v;
};
struct TransformedVertex {
  float x, y, z, rhw;
  uint32_t diffuse, specular;
  float u, v;
};

// An upright textured rectangle in lit-vertex coordinates, one colour: drawn as the lit
// vertices a = (x0, y0, u0, v0), b = (x1, y0, u1, v0), c = (x0, y1, u0, v1) and
// d = (x1, y1, u1, v1), all at z with these colours, indexed a-b-c, b-d-c.
struct SpriteQuad {
  float x0, y0, x1, y1, z;
  uint32_t diffuse, specular;
  float u0, v0, u1, v1;
};

// Row-major 4x4 matrix for row vectors: m[row][column].
struct Matrix4 {
  float m[4][4];
  static Matrix4 Identity() {
    return Matrix4{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
  }
};

enum class TransformKind : uint32_t { World, View, Projection };

struct Viewport {
  uint32_t x = 0;
  uint32_t y = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  float minZ = 0.0f;
  float maxZ = 1.0f;
};

struct ColorValue {
  float r = 0, g = 0, b = 0, a = 0;
};

struct Material {
  ColorValue diffuse, ambient, specular, emissive;
  float power = 0;
};

// ClearFlags
constexpr uint32_t kClearTarget = 0x1;
constexpr uint32_t kClearDepth = 0x2;

// Capabilities ------------------------------------------------------------------------------
// DeviceCapsFlags
constexpr uint32_t kDeviceHardwareRasterization = 0x1;  // counts as a hardware device
constexpr uint32_t kDeviceSeparateTextureMemories = 0x2;  // textures live in a memory of their own
// ShadeCapsFlags
constexpr uint32_t kShadeCapsColorGouraudRgb = 0x1;
constexpr uint32_t kShadeCapsSpecularGouraudRgb = 0x2;
// TextureCapsFlags
constexpr uint32_t kTextureCapsPow2 = 0x1;  // sizes must be powers of two
constexpr uint32_t kTextureCapsSquareOnly = 0x2;  // width must equal height
constexpr uint32_t kTextureCapsAlpha = 0x4;
// RenderDepthFlags
constexpr uint32_t kRenderDepth8 = 0x1;
constexpr uint32_t kRenderDepth16 = 0x2;
constexpr uint32_t kRenderDepth24 = 0x4;
constexpr uint32_t kRenderDepth32 = 0x8;

struct DeviceCaps {
  uint32_t deviceCaps = 0;        // DeviceCapsFlags
  uint32_t triangleShadeCaps = 0; // ShadeCapsFlags
  uint32_t textureCaps = 0;       // TextureCapsFlags
  uint32_t renderBitDepths = 0;   // RenderDepthFlags
  uint32_t depthBufferBitDepths = 0;
  uint32_t maxTextureWidth = 0;
  uint32_t maxTextureHeight = 0;
  uint32_t maxTextureAspectRatio = 0;  // 0 means no limit
};

// The 3-D device -----------------------------------------------------------------------------
class Device3D {
 public:
  virtual ~Device3D() = default;

  virtual DeviceCaps GetCaps() const = 0;
  // Texture formats the device can sample.
  virtual std::vector<PixelFormat> EnumTextureFormats() const = 0;

  // Drawing happens between BeginScene and EndScene. BeginScene answers
  // kDisplaySurfaceLost while the render target is lost.
  virtual DisplayResult BeginScene() = 0;
  virtual DisplayResult EndScene() = 0;

  // Clears the viewport area of the render target (colour) and/or of the depth buffer.
  virtual DisplayResult Clear(uint32_t clearFlags, uint32_t color, float depth) = 0;

  // The viewport must lie inside the render target (kDisplayInvalidViewport otherwise);
  // width or height 0 is valid and draws nothing.
  virtual DisplayResult SetViewport(const Viewport& viewport) = 0;
  virtual Viewport GetViewport() const = 0;

  virtual DisplayResult SetTransform(TransformKind kind, const Matrix4& matrix) = 0;
  virtual Matrix4 GetTransform(TransformKind kind) const = 0;
  virtual DisplayResult SetMaterial(const Material& material) = 0;
  virtual Material GetMaterial() const = 0;

  virtual DisplayResult SetRenderState(RenderState state, uint32_t value) = 0;
  virtual uint32_t GetRenderState(RenderState state) const = 0;
  // Only stage 0 exists; other stages answer kDisplayInvalidArgument.
  virtual DisplayResult SetTextureStageState(uint32_t stage, TextureStageState state, uint32_t value) = 0;
  virtual uint32_t GetTextureStageState(uint32_t stage, TextureStageState state) const = 0;
  // A texture surface, or null for none.
  virtual DisplayResult SetTexture(uint32_t stage, const SurfacePtr& texture) = 0;
  virtual SurfacePtr GetTexture(uint32_t stage) const = 0;

  // The render target: a surface made with kSurface3DDevice. Its attached depth buffer,
  // if any, serves the depth test. The viewport is reset to the whole target.
  virtual DisplayResult SetRenderTarget(const SurfacePtr& target) = 0;
  virtual SurfacePtr GetRenderTarget() const = 0;

  // `vertices` points at `vertexCount` vertices of `vertexFormat`, read during the call.
  virtual DisplayResult DrawPrimitive(PrimitiveType type, uint32_t vertexFormat, const void* vertices,
                                      uint32_t vertexCount, uint32_t flags = 0) = 0;
  virtual DisplayResult DrawIndexedPrimitive(PrimitiveType type, uint32_t vertexFormat, const void* vertices,
                                             uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount,
                                             uint32_t flags = 0) = 0;
  // Draws the sprites in order as one indexed triangle-list draw of their lit vertices
  // (see SpriteQuad) would. The default does that draw, a few sprites at a time; a device
  // that knows a shorter way for rectangles overrides it, covering the same pixels but free
  // to step a sprite's texture coordinates over the whole rectangle, which can land them a
  // rounding away from where the two triangles put them.
  virtual DisplayResult DrawSprites(const SpriteQuad* sprites, uint32_t count);
};

// The lit vertices and the indices of `count` sprites, as Device3D::DrawSprites draws
// them: four vertices and six indices (from `firstVertex` on) each.
void SpriteVertices(const SpriteQuad* sprites, uint32_t count, LitVertex* vertices, uint16_t* indices,
                    uint16_t firstVertex = 0);

}  // namespace platform
