/*
 * Changes the career's gold and experience in the save store, then redraws the header from what
 * the store or the experience rules answer. AddCurrency is the one place here that writes the
 * gold, and EnoughGold charges through it. AddXP works out the level afresh from the store, while
 * RankedUp is told the level and only reports and announces it. Bind must come first, since
 * everything is reached through the links. Elements are looked up by name at each use, and the
 * header and the rank-up notice share one set of badge pictures.
 */
#include "career/career_header.h"

#include <algorithm>
#include <climits>
#include <string>

#include "career/experience.h"
#include "career/ranks.h"
#include "career/score_reports.h"
#include "career/statistics.h"
#include "career/ticker_names.h"
#include "engine/node.h"
#include "engine/text.h"
#include "engine/ui.h"
#include "menus/element_names.h"
#include "menus/loc.h"
#include "menus/menus.h"
#include "menus/utf8.h"
#include "storage/saver.h"

namespace kv {

namespace {

// Lets the experience rules read and write the saver through the IntStore interface. SetInt only
// sets the value; it does not call Save.
class StoreInts final : public IntStore {
 public:
  explicit StoreInts(Saver& saver) : saver_(saver) {}
  int GetInt(std::string_view key) const override { return saver_.GetInt(key); }
  void SetInt(std::string_view key, int value) override { saver_.Set(key, value); }

 private:
  Saver& saver_;
};

}  // namespace

// The links hold references and so cannot be assigned; emplace builds them in place, and a later
// Bind replaces the earlier links.
void CareerHeader::Bind(CareerHeaderLinks links) { links_.emplace(std::move(links)); }

// May return null after reporting the missing name. Callers must check, so that one absent element
// does not stop the others from being updated.
Node* CareerHeader::Element(std::string_view name) const {
  Node* n = Menus::FindActiveOrInactive(links_->menus.NewUi(), name);
  if (!n) links_->menus.ReportMissingElement(name, "CareerHeader");
  return n;
}

void CareerHeader::SetText(std::string_view name, std::string text) const {
  Node* n = Element(name);
  if (auto* t = n ? n->Get<ui::Text>() : nullptr) t->SetContent(std::move(text));
}

void CareerHeader::AddCurrency(int amount) {
  if (!links_) return log_.Info("AddCurrency: the header is not there yet");
  Saver& saver = links_->saver;
  // Kept in range: a balance that wrapped round would turn a fortune into
  // a debt.
  long long balance = static_cast<long long>(saver.GetInt(kCurrencyKey)) + amount;
  // With 2147483600 held, adding 100 stops at 2147483647.
  int held = static_cast<int>(std::clamp<long long>(balance, INT_MIN, INT_MAX));
  saver.Set(kCurrencyKey, held);
  SetText(ticker::kTickerCurrencyText, FormatInt(held));
  saver.Save();
}

int CareerHeader::GetCurrency() {
  if (!links_) return 0;
  return links_->saver.GetInt(kCurrencyKey);
}

bool CareerHeader::EnoughGold(int requirement) {
  if (!links_) {
    log_.Info("EnoughGold: the header is not there yet");
    return false;
  }
  // Holding exactly the price is enough: 50 held against 50 leaves 0.
  if (GetCurrency() < requirement) {
    Loc& loc = links_->loc;
    // Copied into the answer, so the popup's callback does not depend on this object or its links
    // when the player replies.
    std::function<void()> showStore = links_->showStore;
    links_->menus.Popup(loc.L("NotEnoughGold"), loc.L("GetMoreNow"), Menus::PopupAnswer([showStore](bool yes) {
                          if (yes && showStore) showStore();
                        }));
    return false;
  }
  AddCurrency(-requirement);
  return true;
}

void CareerHeader::AddXP(int amount) {
  if (!links_) return log_.Info("AddXP: the header is not there yet");
  StoreInts ints(links_->saver);
  ExperienceLevels experience(ints, &links_->menus.GetNode());
  experience.AddExperience(amount);
  // Read after AddExperience, so a level gained by this very amount shows at once.
  int level = experience.Level();
  SetText(ticker::kTickerRankValue, "(" + FormatInt(level) + ")");
  if (Node* n = Element(ticker::kTickerBadge)) {
    if (auto* image = n->Get<ui::Image>()) image->SetTexture(badges_.Get(level));
  }
  if (Node* fill = Element(ticker::kTickerRankFill)) {
    // Only x follows the progress: 0.25 scales the bar to a quarter, and its height stays as it
    // was.
    Vec3 s = fill->LocalScale();
    fill->SetLocalScale({experience.Progress(), s.y, s.z});
  }
}

void CareerHeader::TickerName(std::string_view name) {
  if (!links_) return log_.Info("TickerName: the header is not there yet");
  SetText(ticker::kTickerName, std::string(name));
}

void CareerHeader::RankedUp(int level) {
  if (!links_) return log_.Info("RankedUp: the header is not there yet");
  ScoreReports& reports = links_->reports;
  // The level board keeps the higher value; the mirrors hear a new one.
  ScoreMirror mirror;
  mirror.post = [&reports](std::string_view board, int number, int value) {
    reports.PostScore(board, number, value);
    reports.ReportGameServicesScore(board, value);
  };
  ReportScore(links_->saver, "level", level, true, mirror);
  // Percentages towards levels 10 and 30, capped at 100: level 3 reports 30 here and 10 below.
  reports.Achievement("level1", std::min(static_cast<float>(level) / 10 * 100, 100.0f));
  reports.Achievement("level2", std::min(static_cast<float>(level) / 30 * 100, 100.0f));
  Menus& menus = links_->menus;
  menus.Sho(ticker::kRankedUpMenu);
  // Over whatever screen shows (the game-over screen's files are built
  // after the notice's), under the popups and the loading overlay.
  if (Node* notice = Element(ticker::kRankedUpMenu); notice && notice->Parent()) {
    if (Node* popup = notice->Parent()->FindChild(names::kPopup)) {
      const std::size_t at = popup->SiblingIndex();
      // Moving the notice takes it out of the list first. From 2 with the popup at 5, the popup
      // slips to 4, so 4 is the place just under it; from 7, the notice takes 5 and pushes the
      // popup up.
      notice->SetSiblingIndex(notice->SiblingIndex() < at ? at - 1 : at);
    }
  }
  // The close button is the notice's own; it is heard from the first
  // notice on.
  Node* close = Element(ticker::kRankedUpClose);
  // Remembering the hooked node keeps each further notice from adding another listener to the same
  // button, while a different node is hooked afresh.
  if (close && close != closeHooked_.Get()) {
    if (auto* button = close->Get<ui::Button>()) {
      // The listener keeps a bare pointer, so the menus must outlive the button.
      Menus* m = &menus;
      button->Clicked().AddListener([m] { m->Hid(ticker::kRankedUpMenu); });
      closeHooked_ = close;
    }
  }
  if (Node* n = Element(ticker::kRankedUpBadge)) {
    if (auto* image = n->Get<ui::Image>()) image->SetTexture(badges_.Get(level));
  }
  SetText(ticker::kRankedUpName, ToUpper(menus.PlayerName()));
  SetText(ticker::kRankedUpRank, GetRankName(level) + " (" + FormatInt(level) + ")");
}

}  // namespace kv
