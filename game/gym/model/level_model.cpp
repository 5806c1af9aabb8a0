#include "game/gym/model/level_model.h"

TLevelModel::TLevelModel(TLevelWindow& window) : window_(window) {}

TLevelModel::~TLevelModel() = default;

int TLevelModel::GetCustomerTally(int index) const {
  return index == 0 || index == 1 ? customerTally_[index] : 0;
}
