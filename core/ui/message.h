#pragma once
// TMessage: the small record in which windows talk to each other and to the window script:
// a code, a name saying what it is about and an optional window at which delivery starts.

#include <cstdint>

#include "core/base/str.h"

class TWindow;

// Message codes. The window script defines the same numbers as globals, in this order.
enum TMessageCode : int32_t {
  kGeneric = 0,
  kCloseWindow = 1,       // name: the name or id string of the modal window to close
  kDefaultAction = 2,     // Enter or Escape that no default or cancel button took
  kButtonPress = 3,       // name: the button's
  kPressAnyKey = 4,       // "mouse:up", or "raw:" and the key's character
  kQuitNow = 5,
  kModalClosed = 6,       // name: the closed modal window's id string
  kTextEditChanged = 7,
  kCommandOnly = 8,       // stands in for a missing message beside a command
  kSliderValChanged = 9,
  kSliderMouseUp = 10,
  kSliderPageUp = 11,
  kSliderPageDown = 12,
  kGameButtonMessage = 55,  // reserved for the game's own buttons, which scripts may test for
  kUserMessageBase = 1000,  // first code free for scripts and game code
};

class TMessage {
 public:
  using ClassIdFn = const void* (*)();
  // Messages cannot be made by name: the id is the address of this function.
  static const void* ClassId();

  TMessage(int32_t type, const str& name, TWindow* target);
  virtual ~TMessage();
  TMessage(const TMessage&) = delete;
  TMessage& operator=(const TMessage&) = delete;

  virtual const char* GetClassName() const { return "TMessage"; }
  virtual bool IsKindOf(const void* classId) const { return classId == ClassId(); }

  int32_t GetType() const { return type_; }
  void SetType(int32_t type) { type_ = type; }
  const str& GetName() const { return name_; }
  void SetName(const str& name) { name_ = name; }
  // Null: delivery starts at the focus window.
  TWindow* GetTarget() const { return target_; }
  void SetTarget(TWindow* target);

  // The message windows and the script see: this one, or for a wrapper of a script
  // message the message inside it.
  virtual TMessage* GetMessage() { return this; }

  // Clears the target of every live message aimed at the window. A deleted window calls
  // it, so neither a queued message nor one a script keeps can lead to a freed window.
  static void ForgetTarget(const TWindow* window);

 private:
  int32_t type_;
  str name_;
  TWindow* target_ = nullptr;
};
