// Fuzzes the check-in's reading of the server's answer (Remotes's
// HandleUnlocks and the tunes read from it): no answer may crash it; what
// it keeps stays in its ranges (popularity 0 to 100, no delivery below 0).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "menus/script_caller.h"
#include "online/remotes.h"
#include "online/tunes.h"
#include "platform/headless/headless_backend.h"
#include "storage/saver.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

// Every request fails at once: a grant's further check-in ends there.
class FailingWeb : public kv::Web {
 public:
  std::shared_ptr<const kv::WebRequest> Get(std::string, kv::WebRequestOptions) override { return Failed(); }
  std::shared_ptr<const kv::WebRequest> PostForm(std::string, const kv::WebForm&, kv::WebRequestOptions) override {
    return Failed();
  }
  void Poll() override {}
  int InFlight() const override { return 0; }

 private:
  static std::shared_ptr<const kv::WebRequest> Failed() {
    auto r = std::make_shared<kv::WebRequest>();
    r->done = true;
    r->error = "offline";
    return r;
  }
};

struct World {
  kv::Engine engine;
  kv::Saver saver{engine};
  FailingWeb web;
  kv::ServerAddress address{"https://fuzz.test"};
  kv::HeadlessBackend device;
  kv::TuneTable table{engine.GetLog()};
  kv::TuneStore tunes{engine.GetLog(), saver, table};
  kv::Remotes remotes{engine.GetLog(), saver, web, address, device};
  World() {
    engine.GetLog().SetQuiet(true);
    saver.Open();
    remotes.Bind({engine.GetClock(), kv::NodeRef(), [] { return std::string("fuzz.device"); }, &tunes, nullptr,
                  false});
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World* world = new World();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  world->tunes.InitializeTunes([](kv::TuneStore& s) {
    s.TuneAdd("TuneWind", 0.7f);
    s.TuneAdd("Words", std::string("text"));
  });
  world->remotes.HandleUnlocks(kv::SplitAt(text, ':'));
  world->remotes.Update(0);
  kv::Saver& saver = world->saver;
  const int popularity = saver.GetInt("Popularity");
  Check(popularity >= 0 && popularity <= 100);
  for (int slot = 0; slot < kv::Remotes::kDeliverySlots; ++slot) {
    Check(saver.GetInt("PDelivery" + std::to_string(slot)) >= 0);
  }
  Check(world->remotes.TuneOffset() >= 0);
  (void)world->remotes.ServerTime();
  return 0;
}
