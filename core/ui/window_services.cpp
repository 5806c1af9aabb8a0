#include "core/ui/window_services.h"

#include "core/ui/message.h"

namespace {
TWindowServices* gServices = nullptr;
}

TWindowServices* GetWindowServices() { return gServices; }

TWindowServices* SetWindowServices(TWindowServices* services) {
  TWindowServices* previous = gServices;
  gServices = services;
  return previous;
}

void RequestRedraw() {
  if (gServices) gServices->Invalidate();
}

void PostWindowMessage(std::unique_ptr<TMessage> message) {
  if (gServices) gServices->PostMessage(std::move(message));
}
