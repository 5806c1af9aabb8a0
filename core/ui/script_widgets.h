#pragma once
// What the window script's functions need of the widget classes. Each widget implements
// the faces that apply to it beside TWindow (a button is labelled and pressable, an image
// shows a texture); the script's functions find them with dynamic_cast, so a widget class
// only has to derive from its faces and register its type name with the window script.

#include <memory>

#include "core/base/str.h"

class TLuaFunction;

// A window showing a label: text windows and buttons.
class TScriptLabelled {
 public:
  virtual ~TScriptLabelled() = default;
  virtual str GetScriptLabel() = 0;
  virtual void SetScriptLabel(const str& text) = 0;
};

// A button as scripts see it: its toggle state, the script function it runs when pressed,
// and the notice that it was hidden under the pointer.
class TScriptButton {
 public:
  virtual ~TScriptButton() = default;
  virtual bool GetToggleState() = 0;
  virtual void SetToggleState(bool checked) = 0;
  // Takes the handle: the button calls it when pressed.
  virtual void SetScriptAction(std::unique_ptr<TLuaFunction> action) = 0;
  // The button was hidden: it drops its hover and pressed looks.
  virtual void OnHidden() = 0;
};

// A window showing one picture.
class TScriptImage {
 public:
  virtual ~TScriptImage() = default;
  virtual bool HasTexture() = 0;
  virtual void SetScriptImage(const str& imageName, float scale) = 0;
};

// A window that shows one of several layers.
class TScriptLayered {
 public:
  virtual ~TScriptLayered() = default;
  virtual void SetLayer(int layer) = 0;
};
