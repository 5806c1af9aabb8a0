#include "game/xsell/xsell_window.h"

#include <cstring>

#include "core/base/log.h"
#include "core/ui/text_window.h"
#include "core/ui/window_script.h"
#include "core/ui/window_script_host.h"
#include "game/screens/screen_helpers.h"
#include "game/xsell/cross_sell_file.h"
#include "game/xsell/xsell_script_bindings.h"

namespace {

constexpr const char* kCentred[] = {"sitelogo", "mossgravelogo", "gamesite"};

// Only web pages are opened: a link is handed to the system's opener, which would start
// whatever program another scheme names.
bool IsWebLink(const str& link) {
  const char* text = link.c_str();
  return std::strncmp(text, "https://", 8) == 0 || std::strncmp(text, "http://", 7) == 0;
}

}  // namespace

std::unique_ptr<TWindow> TXSellWindow::ClassId() { return std::make_unique<TXSellWindow>(); }

TXSellWindow::TXSellWindow() : scriptFunctions_(BindXSellScriptFunctions(GetGameScriptState(), *this)) {}

TXSellWindow::~TXSellWindow() { scriptFunctions_.Unbind(GetGameScriptState()); }

void TXSellWindow::Setup() {
  const TCrossSellFile file = LoadCrossSellFile(kFileName);

  for (size_t i = 0; i < file.entries.size(); ++i) {
    const TCrossSellEntry& entry = file.entries[i];
    const int n = static_cast<int>(i) + 1;
    if (TText* text = CastToText(FindChild(str::Format("descrip%d", n), -1))) {
      str shown = entry.description;
      // A link in the text presses the game's button, as a click on the button would.
      if (entry.linkText.length() > 0)
        shown += str::Format(" <u><font color=\"003cff\"><a id='xsellbutton%d'>", n) + entry.linkText +
                 "</a></font></u>";
      text->SetText(shown);
    }
    gameLinks_[i] = entry.link;
  }

  if (file.hasSiteLink) {
    siteLink_ = file.siteLink;
  } else {
    ShowWindow(FindChild("gamesite", -1), false);
  }

  if (file.hasCenterText) {
    if (TText* text = CastToText(FindChild("centertext1", -1))) text->SetText(file.centerText1);
    if (TText* text = CastToText(FindChild("centertext2", -1))) text->SetText(file.centerText2);
  }

  for (int k = static_cast<int>(file.entries.size()) + 1; k <= kLayoutSlots; ++k) {
    ShowWindow(FindChild(str::Format("descrip%d", k), -1), false);
    ShowWindow(FindChild(str::Format("xsellbutton%d", k), -1), false);
  }

  if (centred_) return;
  centred_ = true;
  std::vector<TWindow*> centred;
  for (int n = 1; n <= kGameLinks; ++n) centred.push_back(FindChild(str::Format("xsellbutton%d", n), -1));
  for (const char* name : kCentred) centred.push_back(FindChild(name, -1));
  for (TWindow* window : centred) {
    if (window == nullptr) continue;
    // The layout gave the centre; moving by half the size keeps the parent's offset.
    const TRect& rect = window->GetRect();
    window->SetPosition(rect.left - rect.Width() / 2, rect.top - rect.Height() / 2);
  }
}

void TXSellWindow::LaunchGameLink(int which) {
  if (which < 0 || which > kGameLinks) {
    DebugLog("Error: LaunchGameLink(%d): there is no such game; 0 is the site, 1 to %d the games", which,
             kGameLinks);
    return;
  }
  const str& link = which == 0 ? siteLink_ : gameLinks_[which - 1];
  if (!IsWebLink(link)) {
    DebugLog("Error: LaunchGameLink(%d): \"%s\" is not a web link; nothing is opened", which, link.c_str());
    return;
  }
  if (TWindowScript* script = GetGameScript()) script->GetHost().OpenBrowser(link);
}
