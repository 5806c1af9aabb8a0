#include "core/ui/text_edit.h"

#include <algorithm>
#include <string>

#include "core/app/event.h"
#include "core/app/platform.h"
#include "core/base/log.h"
#include "core/render/vector_font.h"
#include "core/ui/message.h"
#include "core/ui/modal_root.h"
#include "core/ui/text_font_cache.h"
#include "core/ui/text_markup.h"
#include "core/ui/window_services.h"
#include "core/ui/window_style.h"

namespace {

constexpr char kBackspace = 8;
constexpr char kTab = 9;
constexpr char kEnter = 13;
// Keys arrive as the low byte of their key code.
constexpr char kKeyLeftByte = static_cast<char>(kKeyLeft & 0xFF);
constexpr char kKeyRightByte = static_cast<char>(kKeyRight & 0xFF);
constexpr char kKeyInsertByte = static_cast<char>(kKeyInsert & 0xFF);
constexpr char kKeyDeleteByte = static_cast<char>(kKeyDelete & 0xFF);
constexpr const char* kFallbackFont = "fonts/default.mvec";

// The byte length of the character at `index`, never past the end.
int CharLengthAt(const std::string& text, int index) {
  const int left = static_cast<int>(text.size()) - index;
  if (left <= 0) return 0;
  return std::min(Utf8CharLength(text.c_str() + index), left);
}

bool FontHasGlyph(const str& fontName, uint32_t code) {
  TVecFont* font = GetFont(fontName);
  return font && font->FindGlyph(code) >= 0;
}

// Text without UTF-8 may not carry lead bytes of multi-byte characters.
bool HasMultiByteLead(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char ch) { return static_cast<unsigned char>(ch) >= 0xC0; });
}

// Depth first, newest child first: the first other text edit that has joined a chain. A
// modal window stacked inside keeps its own chain, so the search does not enter it.
TTextEdit* FindChainedEdit(TWindow& window, const TTextEdit* self) {
  for (TWindow* child : window.GetChildren()) {
    if (child->GetFlags() & kWindowModalRoot) continue;
    if (child->IsKindOf(ClassIdOf(&TTextEdit::ClassId)) && child != self) {
      auto* edit = static_cast<TTextEdit*>(child);
      if (!edit->GetFocusChain().empty()) return edit;
    }
    if (TTextEdit* found = FindChainedEdit(*child, self)) return found;
  }
  return nullptr;
}

}  // namespace

int Utf8Length(const str& text) {
  const std::string bytes(text.c_str(), static_cast<size_t>(text.length()));
  int count = 0;
  for (int i = 0; i < static_cast<int>(bytes.size()); i += std::max(CharLengthAt(bytes, i), 1)) ++count;
  return count;
}

int Utf8PrevLength(int index, const str& text) {
  const char* bytes = text.c_str();
  index = std::clamp(index, 0, text.length());
  if (index == 0) return 0;
  int start = index - 1;
  while (start > 0 && index - start < 4 && (static_cast<unsigned char>(bytes[start]) & 0xC0) == 0x80) --start;
  // A lead byte whose sequence does not reach the index owns only itself.
  if (start + Utf8CharLength(bytes + start) != index) return 1;
  return index - start;
}

std::unique_ptr<TWindow> TTextEdit::ClassId() { return std::make_unique<TTextEdit>(); }

TTextEdit::TTextEdit() {
  SetFlagBits(kWindowFocusRoot, true);
  blink_.Start();
}

TTextEdit::~TTextEdit() {
  if (chain_) chain_->erase(std::remove(chain_->begin(), chain_->end(), this), chain_->end());
}

bool TTextEdit::OnAdded() {
  JoinFocusChain();
  return true;
}

void TTextEdit::Init(TWindowStyle& style) {
  JoinFocusChain();
  const bool password = style.GetBool("password", false);
  const double length = style.GetNumber("length", kDefaultMaxLength);
  const str ignore = style.GetString("ignore", str(""));
  const bool utf8 = style.GetBool("utf8", false);
  password_ = password;
  utf8_ = utf8;
  const bool lookup = SetLabelLookup(false);
  TText::Init(style);
  SetLabelLookup(lookup);
  SetMaxLength(length >= kLongestMaxLength ? kLongestMaxLength : length > 0 ? static_cast<int>(length) : 0);
  ignore_ = ignore;
}

void TTextEdit::SetMaxLength(int length) {
  if (length < 0 || length > kLongestMaxLength) {
    DebugLog("ERROR: Text edit '%s' asks for length %d; clamped", GetName().c_str(), length);
    length = std::clamp(length, 0, kLongestMaxLength);
  }
  maxLength_ = length;
}

void TTextEdit::Draw() {
  JoinFocusChain();
  TText::Draw();
}

bool TTextEdit::OnAnimate() {
  Refresh();
  return true;
}

void TTextEdit::JoinFocusChain() {
  if (chain_) return;
  TModalRoot* modal = GetModalAncestor();
  if (!modal) return;
  StartAnimTimer(kAnimationPeriod, true, true, false);
  if (TTextEdit* other = FindChainedEdit(*modal, this)) {
    chain_ = other->chain_;
  } else {
    chain_ = std::make_shared<FocusChain>();
  }
  chain_->push_back(this);
}

std::vector<TTextEdit*> TTextEdit::GetFocusChain() const { return chain_ ? *chain_ : FocusChain(); }

bool TTextEdit::HasFocus() const {
  TWindowServices* services = GetWindowServices();
  return services && services->GetFocusWindow() == this;
}

void TTextEdit::Refresh() {
  const std::string text(editText_.c_str(), static_cast<size_t>(editText_.length()));
  const auto show = [this](const std::string& part) {
    return password_ ? std::string(part.size(), '*') : std::string(PlainText(str(part.c_str())).c_str());
  };
  bool cursorShown = false;
  std::string shown;
  if (HasFocus() && enabled_) cursorShown = blink_.GetTime() % kBlinkPeriod > kBlinkPeriod / 2;
  const size_t cursor = static_cast<size_t>(std::clamp(cursor_, 0, static_cast<int>(text.size())));
  if (cursorShown)
    shown = show(text.substr(0, cursor)) + "<cursor>" + show(text.substr(cursor));
  else
    shown = show(text);
  if (cursorShown != cursorShown_) {
    cursorShown_ = cursorShown;
    RequestRedraw();
  }
  // The text window asks for a redraw only when its old text was not empty; an edit shows
  // every change, the first typed character included.
  if (GetShownText() != str(shown.c_str())) RequestRedraw();
  ShowText(str(shown.c_str()));
}

void TTextEdit::SetText(const str& text) {
  editText_ = text;
  cursor_ = editText_.length();
  Refresh();
}

void TTextEdit::SetPassword(bool on) {
  password_ = on;
  Refresh();
}

void TTextEdit::SetEnabled(bool on) {
  enabled_ = on;
  Refresh();
}

bool TTextEdit::IsFull() const {
  return utf8_ ? Utf8Length(editText_) >= maxLength_ : editText_.length() + 1 >= maxLength_;
}

bool TTextEdit::AllowEdit(int kind, uint32_t character) {
  switch (kind) {
    case kEditInsert:
      // In UTF-8 mode AllowChar counts the characters.
      if (utf8_ || !IsFull()) return true;
      AllowEdit(kEditRefused, character);
      return false;
    case kEditDeleteOrMove:
    case kEditPaste:
      return true;
    default:
      return false;
  }
}

bool TTextEdit::AllowChar(int kind, uint32_t codePoint) {
  if (kind == kEditInsert) {
    const bool full = utf8_ && IsFull();
    const str font = GetBlock() ? GetBlock()->GetFontName() : str("__DEFAULT");
    if (full || (!FontHasGlyph(font, codePoint) && !FontHasGlyph(str(kFallbackFont), codePoint))) {
      if (codePoint > 127)
        AllowChar(kEditRefused, codePoint);
      else
        AllowEdit(kEditRefused, codePoint);
      return false;
    }
  }
  return AllowEdit(kind, codePoint < 128 ? codePoint : ' ');
}

bool TTextEdit::Accept() {
  PostWindowMessage(std::make_unique<TMessage>(kTextEditChanged, GetName(), nullptr));
  return true;
}

bool TTextEdit::IsIgnored(const str& character) const {
  return character.length() > 0 && std::string(ignore_.c_str()).find(character.c_str()) != std::string::npos;
}

void TTextEdit::FocusNextInChain() {
  TWindowServices* services = GetWindowServices();
  if (!chain_ || chain_->empty() || !services) return;
  auto self = std::find(chain_->begin(), chain_->end(), this);
  if (self == chain_->end()) return;
  ++self;
  services->SetFocusWindow(self == chain_->end() ? chain_->front() : *self);
}

bool TTextEdit::OnChar(char ch) {
  const char text[2] = {ch, '\0'};
  return OnText(str(text));
}

bool TTextEdit::OnText(const str& utf8) {
  if (!enabled_ || utf8.length() == 0) return false;
  const std::string character(utf8.c_str(), static_cast<size_t>(utf8.length()));
  const auto first = static_cast<unsigned char>(character[0]);
  std::string text(editText_.c_str(), static_cast<size_t>(editText_.length()));

  if (first == kBackspace) {
    if (cursor_ == 0) return AllowChar(kEditRefused, kBackspace);
    if (!AllowEdit(kEditDeleteOrMove, kBackspace)) return false;
    const int length = Utf8PrevLength(cursor_, editText_);
    text.erase(static_cast<size_t>(cursor_ - length), static_cast<size_t>(length));
    cursor_ -= length;
    editText_ = str(text.c_str());
    Refresh();
    return Accept();
  }
  if (first == kTab) {
    if (AllowChar(kEditTab, kTab)) return Accept();
    FocusNextInChain();
    return false;
  }
  if (first == kEnter) return AllowChar(kEditEnter, kEnter) && Accept();
  if (first < 32) return false;
  if (first >= 128 && !password_ && !utf8_) return false;
  // One character only: whatever follows it in the string is not typed.
  const std::string typed = character.substr(0, static_cast<size_t>(CharLengthAt(character, 0)));
  if (IsIgnored(str(typed.c_str()))) return Accept();
  int index = 0;
  const uint32_t code = Utf8DecodeAt(typed.c_str(), static_cast<int>(typed.size()), index);
  // Without UTF-8 the limit counts bytes, and the permission asked for one: a character of
  // several bytes (password mode takes them) must fit whole.
  if (!utf8_ && typed.size() > 1 && editText_.length() + static_cast<int>(typed.size()) >= maxLength_) {
    AllowEdit(kEditRefused, code);
    return false;
  }
  if (!AllowChar(kEditInsert, code)) return false;
  text.insert(static_cast<size_t>(cursor_), typed);
  cursor_ += static_cast<int>(typed.size());
  editText_ = str(text.c_str());
  Refresh();
  return Accept();
}

bool TTextEdit::OnKeyDown(char key, int modifiers) {
  JoinFocusChain();
  const std::string text(editText_.c_str(), static_cast<size_t>(editText_.length()));
  const int end = static_cast<int>(text.size());
  const auto code = static_cast<uint32_t>(static_cast<unsigned char>(key));
  if (key == kKeyLeftByte) {
    if (cursor_ == 0) {
      AllowEdit(kEditRefused, code);
    } else if (AllowEdit(kEditDeleteOrMove, code)) {
      cursor_ -= Utf8PrevLength(cursor_, editText_);
      Refresh();
    }
    return true;
  }
  if (key == kKeyRightByte) {
    if (cursor_ >= end) {
      AllowEdit(kEditRefused, code);
    } else if (AllowEdit(kEditDeleteOrMove, code)) {
      cursor_ += CharLengthAt(text, cursor_);
      Refresh();
    }
    return true;
  }
  if (key == kKeyDeleteByte) {
    if (cursor_ >= end) {
      AllowEdit(kEditRefused, code);
    } else {
      std::string rest = text;
      rest.erase(static_cast<size_t>(cursor_), static_cast<size_t>(CharLengthAt(text, cursor_)));
      editText_ = str(rest.c_str());
      Refresh();
    }
    return true;
  }
  if (static_cast<signed char>(key) > 'Z') return false;
  const bool pasteKey = (key == 'V' && (modifiers & kModCtrl)) || key == kKeyInsertByte;
  if (pasteKey && AllowChar(kEditPaste, 0) && Paste()) return true;
  return (modifiers & (kModCtrl | kModAlt | kModExtended)) == 0;
}

bool TTextEdit::Paste() {
  TPlatform* platform = TPlatform::GetInstance();
  if (!platform) return false;
  const str clip = platform->GetClipboardText();
  const std::string text(clip.c_str(), static_cast<size_t>(clip.length()));
  if (text.empty()) return false;
  if (!utf8_ && HasMultiByteLead(text)) return false;
  std::string pasted;
  int characters = 0;
  for (int i = 0; i < static_cast<int>(text.size()) && characters < maxLength_; ++characters) {
    const int length = std::max(CharLengthAt(text, i), 1);
    pasted += text.substr(static_cast<size_t>(i), static_cast<size_t>(length));
    i += length;
  }
  std::string kept;
  for (int i = 0; i < static_cast<int>(pasted.size());) {
    const int length = std::max(CharLengthAt(pasted, i), 1);
    const std::string character = pasted.substr(static_cast<size_t>(i), static_cast<size_t>(length));
    i += length;
    if (IsIgnored(str(character.c_str()))) continue;
    for (char ch : character)
      if (static_cast<unsigned char>(ch) >= 32) kept += ch;
  }
  SetText(str(""));
  if (!kept.empty()) {
    (void)AllowChar(kEditInsert, ' ');  // the notice only: a pasted text replaces the whole edit
    SetText(str(kept.c_str()));
  }
  return true;
}
