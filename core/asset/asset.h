#pragma once
// TAsset: a loadable resource (texture, animation, sound, compiled script, model) shared
// by reference-counted pointers. It carries no name: containers hold it under keys.
//
// Class ids: the id of an asset class is the address of its static ClassId function.
// IsKindOf answers true for the class's own id and, through its base, for every base's
// id, so AssetCast can check a kind without RTTI and without knowing the whole family.

#include <memory>

using TClassId = const void*;

class TAsset : public std::enable_shared_from_this<TAsset> {
 public:
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TAsset::ClassId); }

  virtual const char* GetClassName() const { return "TAsset"; }
  virtual bool IsKindOf(TClassId id) const { return id == ClassId(); }
  virtual ~TAsset() = default;
  // Drops what lives on the display device (before the device goes away) ...
  virtual void ReleaseResources() {}
  // ... and rebuilds it on the new device.
  virtual void RestoreResources() {}
};

// Declares the class-id members of an asset class derived from `Base`.
#define ASSET_CLASS(Class, Base)                                                                   \
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&Class::ClassId); }               \
  const char* GetClassName() const override { return #Class; }                                    \
  bool IsKindOf(TClassId id) const override { return id == Class::ClassId() || Base::IsKindOf(id); }

// The asset as a T when it is one (by IsKindOf), else empty. The strong pointer comes
// from the asset's own weak reference, so an asset not held by a shared pointer gives empty.
template <class T>
std::shared_ptr<T> AssetCast(TAsset* asset) {
  if (!asset || !asset->IsKindOf(T::ClassId())) return nullptr;
  std::shared_ptr<TAsset> self = asset->weak_from_this().lock();
  if (!self) return nullptr;
  return std::static_pointer_cast<T>(self);
}

template <class T>
std::shared_ptr<T> AssetCast(const std::shared_ptr<TAsset>& asset) {
  return AssetCast<T>(asset.get());
}
