// The scene tree: lookup order, activation, destruction, hooks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/engine.h"

namespace kv {
namespace {

// Exercises the scene tree and the frame loop that drives its behaviours. Destruction has two
// stages that several tests lean on: Destroy hides a node or component from lookups and refs at
// once, and FlushDestroyed later removes it and frees its slot. The hook tests record calls into a
// shared trace and compare its whole order after a Tick, so an extra, missing or misplaced call
// fails them.
TEST(NodeTest, FindIsDepthFirstInChildOrderOverActiveAndInactiveNodes) {
  Engine engine;
  Scene& scene = engine.GetScene();
  Node& ui = scene.CreateNode("UI");
  Node& a = scene.CreateNode("A", &ui);
  // The inner CreateNode makes A1 under A first, so the tree is UI > A > A1 > Target, with a
  // second Target directly under UI. Depth-first order is A, A1, this Target, then the other one.
  Node& deep = scene.CreateNode("Target", &scene.CreateNode("A1", &a));
  Node& b = scene.CreateNode("Target", &ui);  // a later sibling, shallower
  a.SetActive(false);
  // The first child's subtree is searched before the second child is compared.
  EXPECT_EQ(ui.Find("Target"), &deep);
  // Looks at direct children only, so the deeper Target is passed over.
  EXPECT_EQ(ui.FindChild("Target"), &b);
  EXPECT_EQ(ui.Find("UI"), nullptr);  // descendants only
  EXPECT_EQ(scene.Find("UI"), &ui);
  EXPECT_EQ(scene.Find("A1")->Parent(), &a);
  scene.Destroy(deep);
  EXPECT_EQ(ui.Find("Target"), &b);  // destroyed nodes are skipped at once
}

TEST(NodeTest, ActiveInHierarchyNeedsEveryAncestor) {
  Engine engine;
  Scene& scene = engine.GetScene();
  Node& root = scene.CreateNode("Root");
  Node& child = scene.CreateNode("Child", &root);
  EXPECT_TRUE(child.ActiveInHierarchy());
  root.SetActive(false);
  // Switching off the root leaves the child's own flag alone; only the combined answer changes, so
  // reactivating the root can bring the child back as it was.
  EXPECT_TRUE(child.ActiveSelf());
  EXPECT_FALSE(child.ActiveInHierarchy());
}

TEST(NodeTest, ARefNeverResolvesToADestroyedNodeEvenWhenItsSlotIsReused) {
  Engine engine;
  Scene& scene = engine.GetScene();
  Node& ball = scene.CreateNode("Ball");
  NodeRef ref(&ball);
  EXPECT_EQ(ref.Get(), &ball);
  scene.Destroy(ball);
  // The ref is already empty before the flush, while the node's slot is still taken.
  EXPECT_FALSE(ref);
  scene.FlushDestroyed();
  Node& other = scene.CreateNode("Other");
  EXPECT_EQ(other.Id().index, 0u);  // the same slot
  // Index 0 is live again under another node, so the ref must compare more than the index to stay
  // empty.
  EXPECT_FALSE(ref);
  EXPECT_EQ(scene.RootCount(), 1u);
}

TEST(NodeTest, ComponentsAreFoundByTypeInTheOrderAdded) {
  struct Source : Component {
    int id = 0;
  };
  struct Other : Component {};
  Engine engine;
  Node& n = engine.GetScene().CreateNode("Kicker");
  n.Add<Source>().id = 1;
  n.Add<Other>();
  n.Add<Source>().id = 2;
  ASSERT_EQ(n.GetAll<Source>().size(), 2u);
  EXPECT_EQ(n.Get<Source>()->id, 1);
  EXPECT_EQ(n.GetAll<Source>()[1]->id, 2);
  engine.GetScene().Destroy(*n.Get<Source>());
  // The destroyed first Source is skipped straight away, making the second one the first match.
  // The count below is taken after the flush: Other and the remaining Source make 2.
  EXPECT_EQ(n.Get<Source>()->id, 2);
  engine.GetScene().FlushDestroyed();
  EXPECT_EQ(n.ComponentCount(), 2u);
}

// Appends a tagged line for each hook. The trace pointer must be set before the first Tick, since
// the hooks use it without a null check.
struct Recorder : Behaviour {
  std::vector<std::string>* trace = nullptr;
  std::string tag;
  void OnStart() override { trace->push_back(tag + " start"); }
  void OnUpdate() override { trace->push_back(tag + " update"); }
  void OnFixedUpdate() override { trace->push_back(tag + " fixed"); }
  void OnLateUpdate() override { trace->push_back(tag + " late"); }
  void OnFocus(bool focused) override { trace->push_back(tag + (focused ? " focus" : " blur")); }
};

TEST(NodeTest, TheFrameRunsItsHooksInOrder) {
  Engine engine;
  std::vector<std::string> trace;
  Node& n = engine.GetScene().CreateNode("Camera");
  auto& r = n.Add<Recorder>();
  r.trace = &trace;
  r.tag = "r";
  // The callback stands in for the physics engine. std::to_string gives "0.020000", and its first
  // four characters are the "0.02" expected in the trace.
  engine.SetPhysicsStep([&](float dt) { trace.push_back("physics " + std::to_string(dt).substr(0, 4)); });
  engine.GetInput().SetFocusChange(false);
  // A frame of 0.02 s is worth one physics step, so the fixed hook and the physics callback each
  // appear once, the hook first.
  engine.Tick(0.02f);
  EXPECT_EQ(trace, (std::vector<std::string>{"r blur", "r start", "r update", "r fixed", "physics 0.02",
                                             "r late"}));
}

TEST(NodeTest, HooksRunOnlyWhileEnabledAndActive) {
  Engine engine;
  std::vector<std::string> trace;
  Node& n = engine.GetScene().CreateNode("N");
  auto& r = n.Add<Recorder>();
  r.trace = &trace;
  r.tag = "r";
  n.SetActive(false);
  engine.Tick(0.02f);
  EXPECT_TRUE(trace.empty());
  n.SetActive(true);
  r.SetEnabled(false);
  engine.Tick(0.02f);
  EXPECT_TRUE(trace.empty());
  r.SetEnabled(true);
  engine.Tick(0.02f);
  // OnStart did not run in the two frames when the node was inactive or the behaviour disabled; it
  // waits for the first frame in which both are on, and still precedes the first update.
  EXPECT_EQ(trace, (std::vector<std::string>{"r start", "r update", "r fixed", "r late"}));
}

TEST(NodeTest, SetParentKeepsTheWorldTransform) {
  Engine engine;
  Scene& scene = engine.GetScene();
  Node& parent = scene.CreateNode("Parent");
  parent.SetLocalPosition({1, 2, 3});
  parent.SetLocalRotation(Quat::Euler(0, 90, 0));
  parent.SetLocalScale({2, 2, 2});
  Node& ball = scene.CreateNode("Ball");
  ball.SetPosition({5, 0, 0});
  ball.SetParent(&parent);
  Vec3 p = ball.Position();
  EXPECT_NEAR(p.x, 5, 1e-5);
  EXPECT_NEAR(p.y, 0, 1e-5);
  EXPECT_NEAR(p.z, 0, 1e-5);
  // The parent's scale is 2, so the ball's local scale has to become 0.5 for the world scale to
  // stay 1. Position is likewise converted through the parent's rotation and offset.
  EXPECT_NEAR(ball.LossyScale().x, 1, 1e-5);
  EXPECT_EQ(parent.ChildCount(), 1u);
  // The ball left the root list when it gained a parent, so only Parent remains there.
  EXPECT_EQ(scene.RootCount(), 1u);
  // Accepting this would make a cycle that no walk up or down the tree could finish; the call is
  // refused and Parent stays a root.
  parent.SetParent(&ball);  // a node cannot go under its own descendant
  EXPECT_EQ(parent.Parent(), nullptr);
}

}  // namespace
}  // namespace kv
