// A list of listeners a UI element calls when something happens to it (a
// click, a changed value). Listeners may add or remove listeners while they
// are being called: an invocation calls the listeners that were there when
// it began, and skips those removed meanwhile.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace kv::ui {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns an id for RemoveListener.
  int AddListener(Listener listener) {
    auto entry = std::make_shared<Entry>(Entry{nextId_++, std::move(listener), true});
    entries_.push_back(entry);
    return entry->id;
  }
  void RemoveListener(int id) {
    for (auto& e : entries_) {
      if (e->id == id) e->live = false;
    }
    std::erase_if(entries_, [id](const auto& e) { return e->id == id; });
  }
  void RemoveAllListeners() {
    for (auto& e : entries_) e->live = false;
    entries_.clear();
  }
  std::size_t ListenerCount() const { return entries_.size(); }

  void Invoke(Args... args) const {
    auto snapshot = entries_;
    for (const auto& e : snapshot) {
      if (e->live && e->listener) e->listener(args...);
    }
  }

 private:
  struct Entry {
    int id;
    Listener listener;
    bool live;
  };
  std::vector<std::shared_ptr<Entry>> entries_;
  int nextId_ = 1;
};

}  // namespace kv::ui
