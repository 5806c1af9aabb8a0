#include "core/ui/window_services.h"

#include "core/ui/message.h"

void RequestRedraw() {
  if (TWindowServices* services = GetWindowServices()) services->Invalidate();
}

void PostWindowMessage(TMessage* message) {
  if (TWindowServices* services = GetWindowServices())
    services->PostMessage(message);
  else
    delete message;
}
