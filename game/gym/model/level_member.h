#pragma once
// TLevelMember: the link from an object of the gym to the level that shows it, the level's
// model. The level sets it after creating the object (not owned); an object without a level
// (on a test bench, or before loading ends) has none and must do without.
//
// Objects of the gym take it as a further base beside their sprite: the sprites themselves
// know nothing of the level.

class TLevelModel;

class TLevelMember {
 public:
  void SetGame(TLevelModel* level) { level_ = level; }
  TLevelModel* GetGame() const { return level_; }

 protected:
  ~TLevelMember() = default;

  TLevelModel* level_ = nullptr;
};

// The level that placed a gym object; null before one did.
inline TLevelModel* LevelOf(const TLevelMember& member) { return member.GetGame(); }
