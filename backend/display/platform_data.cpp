#include "backend/display/platform_data.h"

#include "core/render/texture.h"

TPlatformData::TPlatformData() : context(std::make_unique<TDXContext>()) {}
