#include "core/ui/message.h"

#include <unordered_set>

namespace {

// Every live message that has a target. Messages are few and short-lived; the set lets a
// dying window clear the targets aimed at it.
std::unordered_set<TMessage*>& AimedMessages() {
  static std::unordered_set<TMessage*> messages;
  return messages;
}

}  // namespace

const void* TMessage::ClassId() { return reinterpret_cast<const void*>(&TMessage::ClassId); }

TMessage::TMessage(int32_t type, const str& name, TWindow* target) : type_(type), name_(name) { SetTarget(target); }

TMessage::~TMessage() { SetTarget(nullptr); }

void TMessage::SetTarget(TWindow* target) {
  if (target && !target_) AimedMessages().insert(this);
  if (!target && target_) AimedMessages().erase(this);
  target_ = target;
}

void TMessage::ForgetTarget(const TWindow* window) {
  auto& messages = AimedMessages();
  for (auto it = messages.begin(); it != messages.end();) {
    if ((*it)->target_ == window) {
      (*it)->target_ = nullptr;
      it = messages.erase(it);
    } else {
      ++it;
    }
  }
}
