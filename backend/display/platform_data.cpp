#include "backend/display/platform_data.h"

#include "core/app/texture.h"

TPlatformData::TPlatformData() : context(std::make_unique<TDXContext>()) {}
