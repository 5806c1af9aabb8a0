#include "game/gym/stations/req_bubble.h"

TReqBubble::TReqBubble(int layer) : TBrellumStateAnim(layer) {}
TReqBubble::~TReqBubble() = default;
std::shared_ptr<TReqBubble> TReqBubble::Create(int layer) { return std::make_shared<TReqBubble>(layer); }
void TReqBubble::ShowRequest(int icon) { (void)icon; }
