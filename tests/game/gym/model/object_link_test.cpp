#include "game/gym/model/object_link.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <memory>

namespace {

struct Base {
  virtual ~Base() = default;
};
// A second base first, so that a derived object's Base part sits at another address than
// the object itself: comparisons must go through the right pointer adjustment.
struct Other {
  virtual ~Other() = default;
  int padding = 0;
};
struct Derived : Other, Base {};

// A link never keeps its object alive: once the owner lets go it is empty, unequal to what
// it pointed at and equal to null.
TEST(ObjectLinkTest, ALinkEmptiesWhenItsOwnerLetsGo) {
  auto owner = std::make_shared<Derived>();
  const Base* raw = owner.get();
  TObjectLink<Base> link = owner;
  ASSERT_FALSE(link.expired());
  ASSERT_TRUE(link);
  EXPECT_TRUE(link == owner);
  EXPECT_TRUE(link == raw);
  EXPECT_FALSE(link == nullptr);

  owner.reset();
  EXPECT_TRUE(link.expired());
  EXPECT_FALSE(link);
  EXPECT_EQ(link.lock(), nullptr);
  EXPECT_TRUE(link == nullptr);
  EXPECT_FALSE(link == raw) << "a gone object's address may be reused by a new one";
}

// Links of a derived kind convert to links of its base, pointing at the same object; links
// compare with links, shared pointers and raw pointers of either kind.
TEST(ObjectLinkTest, LinksConvertToTheirBaseAndCompareAcrossKinds) {
  auto derived = std::make_shared<Derived>();
  auto another = std::make_shared<Derived>();
  const TObjectLink<Derived> exact = derived;
  const TObjectLink<Base> base = exact;
  const std::shared_ptr<Base> asBase = derived;

  EXPECT_EQ(base.lock(), asBase);
  EXPECT_NE(static_cast<const void*>(base.lock().get()), static_cast<const void*>(derived.get()))
      << "the fixture must make the base sit at another address";
  struct Case {
    const char* what;
    bool equal;
    bool expected;
  };
  const Case cases[] = {
      {"base link, derived pointer", base == derived, true},
      {"base link, base pointer", base == asBase, true},
      {"base link, derived link", base == exact, true},
      {"derived link, base link", exact == base, true},
      {"base link, raw derived", base == derived.get(), true},
      {"shared pointer on the left", derived == base, true},
      {"base link, another object", base == another, false},
      {"base link, link to another", base == TObjectLink<Derived>(another), false},
      {"two empty links", TObjectLink<Base>() == TObjectLink<Derived>(), true},
      {"empty link, object", TObjectLink<Base>() == asBase, false},
      {"empty link, null pointer", TObjectLink<Base>() == std::shared_ptr<Base>(), true},
  };
  for (const Case& c : cases) EXPECT_EQ(c.equal, c.expected) << c.what;
  EXPECT_TRUE(base != another);
}

// A list of links is searched and pruned the way a list of pointers was.
TEST(ObjectLinkTest, AListOfLinksCanBeSearchedForAnObject) {
  auto first = std::make_shared<Derived>();
  auto second = std::make_shared<Derived>();
  std::list<TObjectLink<Base>> links{first, second, first};

  EXPECT_NE(std::find(links.begin(), links.end(), second), links.end());
  EXPECT_EQ(std::count(links.begin(), links.end(), first), 2);
  std::erase(links, first);
  ASSERT_EQ(links.size(), 1u);
  EXPECT_TRUE(links.front() == second);

  second.reset();
  EXPECT_EQ(std::count(links.begin(), links.end(), nullptr), 1) << "a gone object's link reads as null";
}

}  // namespace
