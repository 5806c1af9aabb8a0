#pragma once
// TLevelMember: the link from an object of the gym to the level that shows it. The level
// sets it after creating the object (not owned); an object without a level (on a test
// bench, or before loading ends) has none and must do without.
//
// Objects of the gym take it as a further base beside their sprite: the sprites themselves
// know nothing of the level.

class TGame;

class TLevelMember {
 public:
  void SetGame(TGame* game) { game_ = game; }
  TGame* GetGame() const { return game_; }

 protected:
  ~TLevelMember() = default;

  TGame* game_ = nullptr;
};
