#pragma once
// The window types that can be created by name: a map from type name to creator. The
// window script keeps one and fills it with the engine's types and those the game
// registers.

#include <cstddef>
#include <map>

#include "core/base/str.h"
#include "core/ui/window.h"

class TWindowTypeRegistry {
 public:
  // A second registration of a name replaces the first.
  void Register(const str& name, TWindowCreator creator);
  // The creator, or null for an unknown name.
  TWindowCreator Find(const str& name) const;
  // A new window of the type, or null for an unknown name.
  std::unique_ptr<TWindow> Create(const str& name) const;
  size_t Size() const { return creators_.size(); }

 private:
  std::map<str, TWindowCreator> creators_;
};
