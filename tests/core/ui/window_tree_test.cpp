// The window tree: ownership, finding, hit testing, covering, class ids and creation by name.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/ui/modal_root.h"
#include "core/ui/window.h"
#include "core/ui/window_spider.h"
#include "core/ui/window_types.h"
#include "tests/core/ui/window_harness.h"
#include "tests/support/log_capture.h"

namespace {

using ui_test::Own;
using ui_test::FakeModal;
using ui_test::FakeServices;
using ui_test::Place;
using ui_test::RecordingWindow;
using Log = std::vector<std::string>;

TEST(WindowTreeTest, ANewWindowIsVisibleEmptyAndHasAFreshSerial) {
  TWindow first;
  TWindow second;
  EXPECT_EQ(first.GetFlags(), 0x100u);
  EXPECT_EQ(first.GetRect(), TRect());
  EXPECT_EQ(first.GetName(), str(""));
  EXPECT_EQ(first.GetParent(), nullptr);
  EXPECT_EQ(second.GetSerial(), first.GetSerial() + 1);
  EXPECT_EQ(first.GetIdString().length(), 8);
  EXPECT_EQ(first.GetIdString(), str::Format("%8x", static_cast<unsigned>(first.GetSerial())));
}

// A script can give any int: the window stops far off any screen instead of wrapping its edges.
TEST(WindowTreeTest, AbsurdPositionsAndSizesStopFarOffTheScreen) {
  const int32_t kMax = INT32_MAX, kMin = INT32_MIN;
  struct Case {
    int32_t left, top, width, height;
  };
  for (const Case& c : {Case{5, 10, kMax, kMax}, Case{kMin, kMin, kMax, kMax}, Case{kMax, kMax, kMin, kMin},
                        Case{-5, 0, kMax, 1}}) {
    TWindow window;
    window.SetPosition(c.left, c.top);
    window.SetSize(c.width, c.height);
    window.SetPosition(c.left, c.top);
    const TRect rect = window.GetRect();
    EXPECT_EQ(rect.Width() > 0, c.width > 0) << c.left << "," << c.width;
    EXPECT_LT(std::abs(int64_t{rect.left}), int64_t{1} << 30);
    EXPECT_LT(std::abs(int64_t{rect.right}), int64_t{1} << 30);
  }
}

TEST(WindowTreeTest, AddChildPutsTheNewestInFrontAndAsksOnlyWhenNotifying) {
  Log log;
  TWindow parent;
  RecordingWindow* a = AddChildWindow(parent, std::make_unique<RecordingWindow>(&log, "a"), false);
  RecordingWindow* b = AddChildWindow(parent, std::make_unique<RecordingWindow>(&log, "b"), true);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(parent.GetChildren(), (std::vector<TWindow*>{b, a}));
  EXPECT_EQ(a->GetParent(), &parent);
  EXPECT_EQ(log, (Log{"b.OnAdded()"})) << "only a notified addition asks the child";
}

TEST(WindowTreeTest, ARefusedAdditionDeletesTheChild) {
  FakeServices services;
  TWindow parent;
  bool gone = false;
  auto child = std::make_unique<RecordingWindow>(nullptr, "c");
  child->refuseAdd = true;
  child->deleted = &gone;
  const int redraws = services.redraws;
  EXPECT_FALSE(parent.AddChild(std::move(child), true));
  EXPECT_TRUE(gone) << "no one else could ever reach it";
  EXPECT_FALSE(parent.HasChildren());
  EXPECT_GT(services.redraws, redraws);
}

TEST(WindowTreeTest, DeletingAWindowDeletesItsSubtreeAndForgetsEachWindow) {
  FakeServices services;
  bool childGone = false, grandchildGone = false;
  auto parent = std::make_unique<TWindow>();
  auto* child = new RecordingWindow(nullptr, "child");
  auto* grandchild = new RecordingWindow(nullptr, "grandchild");
  child->deleted = &childGone;
  grandchild->deleted = &grandchildGone;
  parent->AddChild(Own(child), false);
  child->AddChild(Own(grandchild), false);
  services.focus = grandchild;
  TWindow* parentAddress = parent.get();
  parent.reset();
  EXPECT_TRUE(childGone);
  EXPECT_TRUE(grandchildGone);
  EXPECT_EQ(services.focus, nullptr);
  EXPECT_EQ(services.forgotten, (std::vector<TWindow*>{grandchild, child, parentAddress}));
}

TEST(WindowTreeTest, RemoveChildHandsTheChildBackAndItMayBeAddedAgain) {
  TWindow first, second;
  bool gone = false;
  auto* child = new RecordingWindow(nullptr, "child");
  child->deleted = &gone;
  first.AddChild(Own(child), false);

  std::unique_ptr<TWindow> removed = first.RemoveChild(child);
  EXPECT_EQ(removed.get(), child);
  EXPECT_FALSE(gone);
  EXPECT_EQ(child->GetParent(), nullptr);
  EXPECT_FALSE(first.HasChildren());
  EXPECT_EQ(first.RemoveChild(child), nullptr) << "no longer a child";

  EXPECT_TRUE(second.AddChild(std::move(removed), false));
  EXPECT_EQ(second.GetChildren().front(), child);
  EXPECT_EQ(child->GetParent(), &second);

  (void)second.RemoveChild(child);  // dropped: deleted at once
  EXPECT_TRUE(gone);
}

TEST(WindowTreeTest, AWindowThatBelongsToATreeIsRefusedAndLeftAlone) {
  test_support::LogCapture log;
  bool rootGone = false, childGone = false;
  auto root = std::make_unique<RecordingWindow>(nullptr, "root");
  root->deleted = &rootGone;
  RecordingWindow* child = AddChildWindow(*root, std::make_unique<RecordingWindow>(nullptr, "child"));
  child->deleted = &childGone;
  TWindow other;

  // Handed over a second time by mistake: its parent keeps it.
  EXPECT_FALSE(other.AddChild(Own(child), false));
  EXPECT_EQ(child->GetParent(), root.get());
  EXPECT_FALSE(childGone);
  EXPECT_TRUE(log.Contains("already has a parent")) << log.Text();

  // The root of this very tree: deleting it would delete the window adding it.
  RecordingWindow* rootAddress = root.get();
  EXPECT_FALSE(child->AddChild(std::move(root), false));
  EXPECT_FALSE(rootGone);
  EXPECT_EQ(rootAddress->GetParent(), nullptr);
  EXPECT_FALSE(child->HasChildren());
  EXPECT_TRUE(log.Contains("cannot become a child of its own subtree")) << log.Text();
  delete rootAddress;  // the refusal left it with this test
  EXPECT_TRUE(childGone);
}

TEST(WindowTreeTest, FindChildSearchesDownToTheGivenDepth) {
  TWindow root;
  root.SetName(str("root"));
  auto* child = new TWindow;
  child->SetName(str("child"));
  auto* grandchild = new TWindow;
  grandchild->SetName(str("grandchild"));
  root.AddChild(Own(child), false);
  child->AddChild(Own(grandchild), false);
  struct Case {
    const char* name;
    int depth;
    TWindow* expected;
  } cases[] = {
      {"root", 0, &root},         {"child", 0, nullptr},       {"child", 1, child},
      {"grandchild", 1, nullptr}, {"grandchild", 2, grandchild}, {"grandchild", -1, grandchild},
      {"Child", -1, nullptr},     {"absent", -1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " depth " + std::to_string(c.depth));
    EXPECT_EQ(root.FindChild(str(c.name), c.depth), c.expected);
  }
}

TEST(WindowTreeTest, FindChildPrefersTheNewestChild) {
  TWindow root;
  auto* older = new TWindow;
  auto* newer = new TWindow;
  older->SetName(str("twin"));
  newer->SetName(str("twin"));
  root.AddChild(Own(older), false);
  root.AddChild(Own(newer), false);
  EXPECT_EQ(root.FindChild(str("twin"), 1), newer);
}

TEST(WindowTreeTest, HitTestFindsTheNewestVisibleWindowUnderThePoint) {
  TWindow root;
  Place(root, 0, 0, 800, 600);
  auto* older = new TWindow;
  auto* newer = new TWindow;
  auto* hidden = new TWindow;
  auto* inner = new TWindow;
  Place(*older, 100, 100, 200, 200);   // 100..300
  Place(*newer, 150, 150, 100, 100);   // 150..250, over older
  Place(*hidden, 0, 0, 800, 600);      // on top of everything but hidden
  Place(*inner, 10, 10, 20, 20);       // inside older at 110..130
  root.AddChild(Own(older), false);
  root.AddChild(Own(newer), false);
  root.AddChild(Own(hidden), false);
  older->AddChild(Own(inner), false);
  hidden->SetFlags(0);
  struct Case {
    const char* name;
    int x, y;
    TWindow* expected;
  } cases[] = {
      {"overlap goes to the newer", 200, 200, newer},
      {"older alone", 280, 120, older},
      {"into the older's child", 115, 115, inner},
      {"right edge is outside", 300, 120, &root},
      {"left edge is inside", 100, 120, older},
      {"empty space", 700, 500, &root},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(root.HitTest({c.x, c.y}, -1), c.expected);
  }
  EXPECT_EQ(root.HitTest({115, 115}, 0), nullptr);
  EXPECT_EQ(root.HitTest({700, 500}, 1), &root);
  EXPECT_EQ(root.HitTest({115, 115}, 2), nullptr) << "the limit runs out above the deepest window";
  EXPECT_EQ(root.HitTest({115, 115}, 3), inner);
}

TEST(WindowTreeTest, AWindowUnderAHiddenAncestorIsNotHitButAModalRootEndsTheTest) {
  TWindow root;
  Place(root, 0, 0, 800, 600);
  auto* hiddenParent = new TWindow;
  auto* modal = new FakeModal;
  Place(*hiddenParent, 0, 0, 100, 100);
  Place(*modal, 0, 0, 100, 100);
  auto* child = new TWindow;
  Place(*child, 0, 0, 50, 50);
  hiddenParent->AddChild(Own(child), false);
  hiddenParent->SetFlags(0);
  root.AddChild(Own(hiddenParent), false);
  EXPECT_EQ(hiddenParent->ChildAt({10, 10}), hiddenParent) << "a hidden ancestor hides the child";
  EXPECT_EQ(root.HitTest({10, 10}, -1), &root);

  auto* modalChild = new TWindow;
  Place(*modalChild, 0, 0, 50, 50);
  modal->AddChild(Own(modalChild), false);
  TWindow hiddenHolder;
  hiddenHolder.AddChild(Own(modal), false);
  hiddenHolder.SetFlags(0);
  EXPECT_EQ(modal->ChildAt({10, 10}), modalChild) << "visibility is tested up to the modal root only";
}

TEST(WindowTreeTest, ScreenRectsAndPointConversionsAddEveryAncestor) {
  TWindow root;
  Place(root, 5, 5, 800, 600);
  auto* child = new TWindow;
  Place(*child, 10, 20, 100, 100);
  auto* grandchild = new TWindow;
  Place(*grandchild, 1, 2, 30, 40);
  root.AddChild(Own(child), false);
  child->AddChild(Own(grandchild), false);
  EXPECT_EQ(grandchild->GetScreenRect(), TRect(16, 27, 46, 67));
  const TWindowPoint screen = grandchild->ToScreen({3, 4});
  EXPECT_EQ(screen.x, 19);
  EXPECT_EQ(screen.y, 31);
  const TWindowPoint back = grandchild->FromScreen(screen);
  EXPECT_EQ(back.x, 3);
  EXPECT_EQ(back.y, 4);
  EXPECT_EQ(grandchild->ToParent({0, 0}).x, 1);
  EXPECT_EQ(grandchild->FromParent({0, 0}).y, -2);
}

TEST(WindowTreeTest, SetPositionKeepsTheSizeAndSetFlagsKeepsTheLowBits) {
  FakeServices services;
  RecordingWindow window(nullptr, "w");
  Place(window, 10, 10, 30, 40);
  window.SetPosition(100, 200);
  EXPECT_EQ(window.GetRect(), TRect(100, 200, 130, 240));
  window.SetFlagBits(kWindowFocusRoot, true);
  const int redraws = services.redraws;
  window.SetFlags(0x800);
  EXPECT_EQ(window.GetFlags(), 0x802u) << "bits 0 to 7 stay; bit 8 is replaced";
  EXPECT_GT(services.redraws, redraws) << "visibility changed";
  const int before = services.redraws;
  window.SetFlags(0x800);
  EXPECT_EQ(services.redraws, before) << "no visibility change, no redraw";
}

TEST(WindowTreeTest, AnOpaqueWindowAsLargeAsItsModalWindowCoversIt) {
  FakeServices services;
  FakeModal modal;
  Place(modal, 0, 0, 400, 300);
  TWindow screen;
  Place(screen, 0, 0, 800, 600);
  services.screen = &screen;

  auto* panel = new TWindow;
  modal.AddChild(Own(panel), false);
  auto* cover = new TWindow;
  panel->AddChild(Own(cover), false);
  Place(*cover, 0, 0, 400, 300);
  EXPECT_TRUE(modal.covering.empty()) << "not opaque";
  cover->SetFlags(kWindowVisible | kWindowOpaque);
  EXPECT_EQ(modal.covering.count(cover), 1u) << "SetFlags compares with the modal window's size";
  EXPECT_TRUE(modal.GetFlags() & kWindowOpaque);

  cover->SetSize(400, 300);
  EXPECT_TRUE(modal.covering.empty()) << "SetSize compares with the screen's size";
  cover->SetSize(800, 600);
  EXPECT_EQ(modal.covering.count(cover), 1u);

  std::unique_ptr<TWindow> removedCover = panel->RemoveChild(cover);
  EXPECT_TRUE(modal.covering.empty());
  panel->AddChild(std::move(removedCover), false);
  cover->SetFlags(kWindowVisible | kWindowOpaque | 0);
  cover->SetSize(800, 600);
  ASSERT_EQ(modal.covering.count(cover), 1u);
  std::unique_ptr<TWindow> removedPanel = modal.RemoveChild(panel);
  EXPECT_TRUE(modal.covering.empty()) << "a removed subtree takes its covering windows along";
  removedPanel.reset();

  auto* second = new TWindow;
  modal.AddChild(Own(second), false);
  second->SetFlags(kWindowVisible | kWindowOpaque);
  second->SetSize(800, 600);
  ASSERT_EQ(modal.covering.count(second), 1u);
  (void)modal.RemoveChild(second);  // dropped: deleted at once
  EXPECT_TRUE(modal.covering.empty()) << "a deleted window no longer covers";
  EXPECT_FALSE(modal.GetFlags() & kWindowOpaque);
}

TEST(WindowTreeTest, SetSizeWithoutAScreenCoversNothing) {
  FakeModal modal;
  auto* cover = new TWindow;
  modal.AddChild(Own(cover), false);
  cover->SetFlags(kWindowVisible | kWindowOpaque);
  cover->SetSize(800, 600);
  EXPECT_TRUE(modal.covering.empty());
}

TEST(WindowTreeTest, GetModalAncestorSkipsTheWindowItselfAndStopsAtTheFirstModalRoot) {
  FakeModal outer(nullptr, "outer");
  auto* inner = new FakeModal(nullptr, "inner");
  auto* plainRoot = new RecordingWindow(nullptr, "plain");
  plainRoot->SetFlagBits(kWindowModalRoot, true);  // a modal root that is no modal window
  auto* leaf = new TWindow;
  auto* leaf2 = new TWindow;
  outer.AddChild(Own(inner), false);
  inner->AddChild(Own(leaf), false);
  outer.AddChild(Own(plainRoot), false);
  plainRoot->AddChild(Own(leaf2), false);
  EXPECT_EQ(leaf->GetModalAncestor(), inner);
  EXPECT_EQ(inner->GetModalAncestor(), &outer);
  EXPECT_EQ(outer.GetModalAncestor(), nullptr);
  EXPECT_EQ(leaf2->GetModalAncestor(), nullptr);
}

TEST(WindowTreeTest, ClassIdsAndCasts) {
  FakeModal modal;
  TWindow window;
  const void* windowId = ClassIdOf(&TWindow::ClassId);
  EXPECT_TRUE(window.IsKindOf(windowId));
  EXPECT_FALSE(window.IsKindOf(TModalRoot::ClassId()));
  EXPECT_TRUE(modal.IsKindOf(windowId));
  EXPECT_TRUE(modal.IsKindOf(TModalRoot::ClassId()));
  EXPECT_STREQ(window.GetClassName(), "TWindow");
  EXPECT_EQ(CastToModalRoot(&modal), &modal);
  EXPECT_EQ(CastToModalRoot(&window), nullptr);
  EXPECT_EQ(CastToModalRoot(nullptr), nullptr);
}

// A creatable window type: its creator is its class id.
class Gadget : public TWindow {
 public:
  static std::unique_ptr<TWindow> ClassId() { return std::make_unique<Gadget>(); }
  const char* GetClassName() const override { return "Gadget"; }
  bool IsKindOf(const void* id) const override { return id == ClassIdOf(&Gadget::ClassId) || TWindow::IsKindOf(id); }
};
Gadget* CastToGadget(TWindow* window) {
  return window && window->IsKindOf(ClassIdOf(&Gadget::ClassId)) ? static_cast<Gadget*>(window) : nullptr;
}

TEST(WindowTreeTest, TypesAreCreatedByNameAndTheLastRegistrationWins) {
  TWindowTypeRegistry registry;
  registry.Register(str("Window"), &TWindow::ClassId);
  registry.Register(str("Gadget"), &TWindow::ClassId);
  registry.Register(str("Gadget"), &Gadget::ClassId);
  EXPECT_EQ(registry.Size(), 2u);
  EXPECT_EQ(registry.Find(str("Gadget")), &Gadget::ClassId);
  EXPECT_EQ(registry.Create(str("Absent")), nullptr);
  EXPECT_EQ(registry.Create(str("gadget")), nullptr) << "names are case-sensitive";

  std::unique_ptr<TWindow> gadget(registry.Create(str("Gadget")));
  std::unique_ptr<TWindow> plain(registry.Create(str("Window")));
  ASSERT_NE(gadget, nullptr);
  EXPECT_STREQ(gadget->GetClassName(), "Gadget");
  EXPECT_EQ(CastToGadget(gadget.get()), gadget.get());
  EXPECT_EQ(CastToGadget(plain.get()), nullptr);
  EXPECT_TRUE(gadget->IsKindOf(ClassIdOf(registry.Find(str("Window")))));
}

TEST(WindowTreeTest, VisitorsWalkTheChildrenInEitherOrderAndStopWhenAsked) {
  TWindow root;
  std::vector<TWindow*> made;
  for (int i = 0; i < 3; ++i) {
    made.push_back(AddChildWindow(root, std::make_unique<TWindow>()));
  }
  struct Collect : TWindowSpider {
    std::vector<TWindow*> seen;
    size_t stopAfter = 99;
    bool Visit(TWindow* child) override {
      seen.push_back(child);
      return seen.size() < stopAfter;
    }
  };
  Collect newestFirst;
  root.ForEachChild(newestFirst, false);
  EXPECT_EQ(newestFirst.seen, (std::vector<TWindow*>{made[2], made[1], made[0]}));
  Collect oldestFirst;
  oldestFirst.stopAfter = 2;
  root.ForEachChild(oldestFirst, true);
  EXPECT_EQ(oldestFirst.seen, (std::vector<TWindow*>{made[0], made[1]}));
}

TEST(WindowTreeTest, FittingGrowsToTheChildrenButNeverShrinks) {
  TWindow root;
  Place(root, 0, 0, 50, 500);
  auto* a = new TWindow;
  auto* b = new TWindow;
  Place(*a, 100, 0, 20, 20);
  Place(*b, 0, 300, 10, 10);
  root.AddChild(Own(a), false);
  root.AddChild(Own(b), false);
  root.FitToChildren();
  EXPECT_EQ(root.GetWidth(), 120);
  EXPECT_EQ(root.GetHeight(), 500);
}

TEST(WindowTreeTest, ChildrenDeleteHandsEachChildToTheWindowManager) {
  FakeServices services;
  TWindow root;
  auto* a = new TWindow;
  auto* b = new TWindow;
  root.AddChild(Own(a), false);
  root.AddChild(Own(b), false);
  ChildrenDelete spider;
  root.ForEachChild(spider, false);
  EXPECT_FALSE(root.HasChildren());
  ASSERT_EQ(services.pendingDelete.size(), 2u);
  EXPECT_EQ(services.pendingDelete[0].get(), b);
  EXPECT_EQ(services.pendingDelete[1].get(), a);
  EXPECT_EQ(a->GetParent(), nullptr);
}

TEST(WindowTreeTest, ModalPoppedReachesChildrenBeforeTheirParent) {
  Log log;
  struct Popped : RecordingWindow {
    using RecordingWindow::RecordingWindow;
    Log* popLog = nullptr;
    void OnModalPopped() override { popLog->push_back(GetName().c_str()); }
  };
  TWindow root;
  auto* parent = new Popped(nullptr, "parent");
  auto* child = new Popped(nullptr, "child");
  parent->popLog = child->popLog = &log;
  root.AddChild(Own(parent), false);
  parent->AddChild(Own(child), false);
  TModalPoppedSpider spider;
  root.ForEachChild(spider, false);
  EXPECT_EQ(log, (Log{"child", "parent"}));
}

TEST(WindowTreeTest, ClearFlagsMasksTheChildrenAndOptionallyTheirSubtrees) {
  TWindow root;
  auto* child = new TWindow;
  auto* grandchild = new TWindow;
  root.AddChild(Own(child), false);
  child->AddChild(Own(grandchild), false);
  TWindowClearFlags shallow(~static_cast<uint32_t>(kWindowVisible), false);
  root.ForEachChild(shallow, false);
  EXPECT_FALSE(child->IsVisible());
  EXPECT_TRUE(grandchild->IsVisible());
  TWindowClearFlags deep(~static_cast<uint32_t>(kWindowVisible), true);
  root.ForEachChild(deep, false);
  EXPECT_FALSE(grandchild->IsVisible());
}

}  // namespace
