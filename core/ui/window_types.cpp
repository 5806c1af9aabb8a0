#include "core/ui/window_types.h"

void TWindowTypeRegistry::Register(const str& name, TWindowCreator creator) {
  if (creator)
    creators_[name] = creator;
  else
    creators_.erase(name);
}

TWindowCreator TWindowTypeRegistry::Find(const str& name) const {
  auto it = creators_.find(name);
  return it == creators_.end() ? nullptr : it->second;
}

std::unique_ptr<TWindow> TWindowTypeRegistry::Create(const str& name) const {
  TWindowCreator creator = Find(name);
  return creator ? creator() : nullptr;
}
