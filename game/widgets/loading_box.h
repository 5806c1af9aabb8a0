#pragma once
// TLoadingBox: the popup a level shows while it loads: a background picture centred in the
// level's area, a progress animation whose frame follows the load step, and the word for
// "loading" under it. A sprite, not a window: the level draws it.

#include <memory>

#include "core/base/rect.h"
#include "game/sprite/brellum_sprite.h"

class TBrellumAnimSprite;
class KRTTextSprite;

class TLoadingBox : public TBrellumSprite {
 public:
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TLoadingBox::ClassId); }

  static constexpr const char* kBackgroundPicture = "images/ui/common/popup03";
  static constexpr const char* kProgressAnimation = "images/ui/loading/load.xml";
  static constexpr const char* kLoadingLabel = "loading";
  static constexpr const char* kFont = "fonts/rounded_sans.mvec";

  TLoadingBox();
  ~TLoadingBox() override;
  static std::shared_ptr<TLoadingBox> Create();

  const char* GetClassName() const override { return "TLoadingBox"; }
  bool IsKindOf(TClassId id) const override { return id == ClassId() || TBrellumSprite::IsKindOf(id); }

  // Lays the popup out for the area: the background centred on it, the progress animation
  // and the text below the box's origin.
  void Build(const TRect& area);
  // Makes `sprite` the progress animation, a child placed at (x, y) by its default anchor.
  void SetProgressSprite(const std::shared_ptr<TBrellumAnimSprite>& sprite, int x, int y);
  // Shows the frame, clamped to the last; nothing before Build.
  void SetProgress(int frame);
  // The frame shown for load step `step` of ten: step x 13 / 10.
  static int FrameForLoadStep(int step) { return step * 13 / 10; }

  TBrellumAnimSprite* GetProgressSprite() const { return progress_.get(); }
  TBrellumSprite* GetBackground() const { return background_.get(); }
  KRTTextSprite* GetText() const { return text_.get(); }

 private:
  std::shared_ptr<TBrellumAnimSprite> progress_;
  std::shared_ptr<TBrellumSprite> background_;
  std::shared_ptr<KRTTextSprite> text_;
};
