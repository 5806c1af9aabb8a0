#include "core/ui/window_services.h"

#include "core/ui/message.h"

void RequestRedraw() {
  if (TWindowServices* services = GetWindowServices()) services->Invalidate();
}

void PostWindowMessage(std::unique_ptr<TMessage> message) {
  if (TWindowServices* services = GetWindowServices()) services->PostMessage(std::move(message));
}
