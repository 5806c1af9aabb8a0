#pragma once
// TXSellWindow ("XSellWindow"): the window that shows other games. A screen script lays it
// out, then calls SetupXSell(), which fills it from the cross-sell file: the description
// windows "descrip1".."descrip7" (each with a link that presses "xsellbutton<n>"), the site
// link, the two middle lines "centertext1" and "centertext2"; it hides the descriptions and
// buttons the file has no game for and centres the buttons and logos on where the layout
// put them. LaunchGameLink(n) opens game n's link (0: the site's) through the platform's link
// opener. Missing child windows are passed over.

#include <array>
#include <memory>

#include "core/base/str.h"
#include "core/script/script_binding.h"
#include "core/ui/window.h"

class TXSellWindow : public TWindow {
 public:
  static constexpr const char* kFileName = "xsell/xsell.xml";
  static constexpr int kGameLinks = 7;
  // The layout may hold one description and button more than there are game links.
  static constexpr int kLayoutSlots = 8;

  static std::unique_ptr<TWindow> ClassId();
  static TWindowCreator GetFactory() { return &TXSellWindow::ClassId; }

  // Registers "SetupXSell" and "LaunchGameLink" in the window script, bound to this window.
  TXSellWindow();
  // Removes the two functions when they are still this window's; a call through one a
  // script kept is a script error, never a reach into a window that is gone.
  ~TXSellWindow() override;

  const char* GetClassName() const override { return "TXSellWindow"; }
  bool IsKindOf(const void* classId) const override {
    return classId == ClassIdOf(&TXSellWindow::ClassId) || TWindow::IsKindOf(classId);
  }

  // Script functions.
  void Setup();
  void LaunchGameLink(int which);

  const str& GetGameLink(int n) const { return gameLinks_[n - 1]; }
  const str& GetSiteLink() const { return siteLink_; }

 private:
  std::array<str, kGameLinks> gameLinks_;
  str siteLink_;
  // The layout's places are centred once, however often the script sets the window up.
  bool centred_ = false;
  TScriptBinding<TXSellWindow> scriptFunctions_;
};
