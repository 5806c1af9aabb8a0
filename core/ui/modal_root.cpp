#include "core/ui/modal_root.h"

const void* TModalRoot::ClassId() { return reinterpret_cast<const void*>(&TModalRoot::ClassId); }

TModalRoot* CastToModalRoot(TWindow* window) {
  return window && window->IsKindOf(TModalRoot::ClassId()) ? static_cast<TModalRoot*>(window) : nullptr;
}
