// Named messages: who hears them, in what order, with what argument.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/engine.h"

namespace kv {
namespace {

struct Listener : Behaviour {
  std::string tag;
  std::vector<std::string>* heard = nullptr;
  void Listen(const std::string& name) {
    On(name, [this, name](const Message& m) {
      heard->push_back(tag + ":" + name + ":" + (m.IsText() ? m.Text() : std::to_string(m.Int())));
    });
  }
};

struct FadeRequest {
  float target;
  float speed;
};

TEST(MessageTest, ReachesEveryHandlerAtOnceInTheOrderTheyWereAdded) {
  Engine engine;
  Node& camera = engine.GetScene().CreateNode("Camera");
  std::vector<std::string> heard;
  auto& menus = camera.Add<Listener>();
  auto& game = camera.Add<Listener>();
  menus.tag = "menus";
  game.tag = "game";
  menus.heard = game.heard = &heard;
  game.Listen("ButtonWasPressed");
  menus.Listen("ButtonWasPressed");
  menus.Listen("ButtonWasPressed");  // a second handler on one behaviour
  game.Listen("SetupGame");

  camera.Send("ButtonWasPressed", "MainPlay");
  EXPECT_EQ(heard, (std::vector<std::string>{"menus:ButtonWasPressed:MainPlay",
                                             "menus:ButtonWasPressed:MainPlay",
                                             "game:ButtonWasPressed:MainPlay"}));
  heard.clear();
  camera.Send("NobodyListens", 3);
  EXPECT_TRUE(heard.empty());
  // Delivered whatever the behaviour's flags say, and not to another node.
  game.SetEnabled(false);
  engine.GetScene().CreateNode("Other").Send("SetupGame", 1);
  camera.Send("SetupGame", 7);
  EXPECT_EQ(heard, (std::vector<std::string>{"game:SetupGame:7"}));
}

TEST(MessageTest, ArgumentsKeepTheirKind) {
  EXPECT_TRUE(Message().IsNone());
  EXPECT_EQ(Message(4).Int(), 4);
  EXPECT_EQ(Message(4).Float(-1), -1);  // no silent conversion between kinds
  EXPECT_FLOAT_EQ(Message(2.5f).Float(), 2.5f);
  EXPECT_TRUE(Message(true).Bool());
  EXPECT_EQ(Message("1").Text(), "1");
  EXPECT_TRUE(Message("1").IsText());  // a C string is text, never a bool
  EXPECT_EQ(Message(std::vector<std::string>{"a", "b"}).Texts().size(), 2u);
  Message fade = Message::Record(FadeRequest{0.5f, 2});
  ASSERT_NE(fade.Record<FadeRequest>(), nullptr);
  EXPECT_FLOAT_EQ(fade.Record<FadeRequest>()->speed, 2);
  EXPECT_EQ(fade.Record<int>(), nullptr);
  EXPECT_EQ(Message(3).Record<FadeRequest>(), nullptr);
}

}  // namespace
}  // namespace kv
