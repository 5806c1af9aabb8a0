#include "game/gym/customers/needs_bar.h"

std::shared_ptr<TNeedsBar> TNeedsBar::Create(int layer) { return std::make_shared<TNeedsBar>(layer); }

void TNeedsBar::SetValue(int value) { ShowFrame(0, value); }
