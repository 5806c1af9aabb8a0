#include "backend/display/texture_surface.h"

#include "core/render/texture.h"

TTextureSurface* TextureSurfaceOf(const TTexture* texture) {
  if (!texture) return nullptr;
  if (auto* own = dynamic_cast<const TTextureSurface*>(texture)) return const_cast<TTextureSurface*>(own);
  return dynamic_cast<TTextureSurface*>(texture->GetData());
}
