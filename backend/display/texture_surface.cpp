#include "backend/display/texture_surface.h"

#include "core/app/texture.h"

TTextureSurface* TextureSurfaceOf(const TTexture* texture) {
  return const_cast<TTextureSurface*>(dynamic_cast<const TTextureSurface*>(texture));
}
