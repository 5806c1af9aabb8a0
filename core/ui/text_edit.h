#pragma once
// TTextEdit: the single-line text entry window. It keeps an edit string and a cursor (a
// byte index) and shows them through its text block, with a blinking cursor bar while it
// has the focus. It knows a maximum length, a password mode, characters to ignore and a
// UTF-8 mode, moves the cursor, deletes, pastes from the clipboard, and passes the focus
// on with Tab to the next text edit of its modal window (its focus chain). Each accepted
// typed character posts a text-changed message. Scripts make it as the window type
// "TextEdit"; game edits override AllowEdit and AllowChar to refuse or react.
//
// Typed text is shown as text: markup characters in it are escaped, so a name typed as a
// tag shows as typed and cannot become a link or hide the cursor.

#include <memory>
#include <vector>

#include "core/base/clock.h"
#include "core/ui/text_window.h"

class TTextEdit : public TText {
 public:
  // What an edit asks permission for.
  enum EditKind {
    kEditInsert = 0,
    kEditDeleteOrMove = 1,
    kEditEnter = 2,
    kEditTab = 3,
    kEditPaste = 4,
    kEditRefused = 5,  // a notice that an edit was refused
  };
  static constexpr int kDefaultMaxLength = 10;
  // Scripts may ask for any length; beyond this the edit clamps it.
  static constexpr int kLongestMaxLength = 4096;
  static constexpr int kBlinkPeriod = 800;  // ms; the cursor shows in the second half
  static constexpr int kAnimationPeriod = 200;

  // The creator of the type "TextEdit".
  static std::unique_ptr<TWindow> ClassId();

  TTextEdit();
  ~TTextEdit() override;

  const char* GetClassName() const override { return "TTextEdit"; }
  bool IsKindOf(const void* classId) const override {
    return classId == ClassIdOf(&TTextEdit::ClassId) || TText::IsKindOf(classId);
  }

  bool OnAdded() override;
  // Joins the focus chain, reads "password", "length", "ignore" and "utf8", then the text
  // window's keys with label lookup off (an edit's label is its text).
  void Init(TWindowStyle& style) override;
  void Draw() override;
  bool OnAnimate() override;
  bool OnChar(char ch) override;
  bool OnText(const str& utf8) override;
  bool OnKeyDown(char key, int modifiers) override;
  // The edit text; the cursor goes to its end.
  void SetText(const str& text) override;
  str GetText() const override { return editText_; }

  virtual bool AllowEdit(int kind, uint32_t character);
  virtual bool AllowChar(int kind, uint32_t codePoint);

  void SetPassword(bool on);
  void SetUtf8(bool on) { utf8_ = on; }
  bool IsUtf8() const { return utf8_; }
  void SetIgnore(const str& characters) { ignore_ = characters; }
  void SetMaxLength(int length);
  int GetMaxLength() const { return maxLength_; }
  // Whether the text is as long as the edit lets it grow: a further character would be
  // refused (characters in UTF-8 mode, bytes otherwise).
  bool IsFull() const;
  void SetEnabled(bool on);
  int GetCursor() const { return cursor_; }
  // The text the block shows (cursor bar and password stars included).
  str GetShownText() const { return TText::GetText(); }
  // Rebuilds the shown text from the edit text, the cursor and the blink phase.
  void Refresh();
  // Joins the focus chain of the edit's modal window (once, and only inside one).
  void JoinFocusChain();
  // The edits of the chain in the order they joined; empty before joining.
  std::vector<TTextEdit*> GetFocusChain() const;

 private:
  using FocusChain = std::vector<TTextEdit*>;

  bool HasFocus() const;
  bool Accept();
  void FocusNextInChain();
  bool Paste();
  bool IsIgnored(const str& character) const;

  int maxLength_ = kDefaultMaxLength;
  std::shared_ptr<FocusChain> chain_;
  str editText_;
  int cursor_ = 0;
  bool enabled_ = true;
  bool utf8_ = false;
  bool password_ = false;
  bool cursorShown_ = false;
  str ignore_;
  TClock blink_;
};

// The number of characters of the UTF-8 text; a sequence cut short by the end counts once.
int Utf8Length(const str& text);
// The byte length of the character that ends just before `index` (0 at the start).
int Utf8PrevLength(int index, const str& text);
