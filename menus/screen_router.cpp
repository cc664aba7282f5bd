/*
 * Routes a button name to the screen that owns its group. The first table entry the name passes
 * gives the group, whose value indexes the array of owners that Add fills. Dispatch keeps the
 * matched entry for LastGroup.
 */
#include "menus/screen_router.h"

#include <utility>

#include "menus/text_helpers.h"

namespace kv {

namespace {

constexpr bool TableIsInGroupOrder() {
  for (std::size_t i = 0; i < kDispatchOrder.size(); ++i) {
    if (static_cast<std::size_t>(kDispatchOrder[i].group) != i) return false;
  }
  return true;
}
// Each group's entry is found by its value.
static_assert(TableIsInGroupOrder());

}  // namespace

bool GroupTest::Matches(std::string_view name) const {
  return kind == Kind::Exact ? name == text : Begins(text, name);
}

const GroupTest* GroupOf(std::string_view name) {
  for (const GroupTest& test : kDispatchOrder) {
    if (test.Matches(name)) return &test;
  }
  return nullptr;
}

// Indexing by the group's value works only while the table follows the enum's order, which the
// static_assert enforces.
std::string_view GroupText(ScreenGroup group) { return kDispatchOrder[static_cast<std::size_t>(group)].text; }

bool ScreenRouter::Add(std::unique_ptr<Screen> screen, std::initializer_list<ScreenGroup> groups) {
  if (!screen || groups.size() == 0) return false;
  // All groups are checked before one is assigned, so a refusal leaves the router unchanged.
  for (ScreenGroup g : groups) {
    if (owners_[static_cast<std::size_t>(g)]) return false;
  }
  for (ScreenGroup g : groups) owners_[static_cast<std::size_t>(g)] = screen.get();
  screens_.push_back(std::move(screen));
  return true;
}

void ScreenRouter::Dispatch(std::string_view name) {
  last_ = GroupOf(name);
  if (!last_) return;
  if (Screen* screen = owners_[static_cast<std::size_t>(last_->group)]) screen->Pressed(last_->group, name);
}

Screen* ScreenRouter::ScreenOf(ScreenGroup group) const { return owners_[static_cast<std::size_t>(group)]; }

}  // namespace kv
