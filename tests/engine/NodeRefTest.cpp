// NodeRef finds components without seeing Node's layout: the same first match, in the same
// depth-first order, as Node's own lookups; and a handle made through a ref goes null when the
// node is freed.

#include "engine/NodeRef.hpp"

#include "engine/ClassRegistry.hpp"
#include "engine/Describe.hpp"
#include "engine/Handle.hpp"
#include "engine/Log.hpp"
#include "engine/Node.hpp"
#include "support/TestGame.hpp"

#include <gtest/gtest.h>

using engine::Component;
using engine::Node;
using engine::NodeRef;

namespace {

// The base of the pair that shows lookups by type: asking for Base must also find a Derived.
class Base : public Component {
  public:
    static void describe(engine::Describe<Base>&) {}
};
class Derived : public Base {
  public:
    // Takes a description of Derived itself; the function inherited from Base takes one of Base.
    static void describe(engine::Describe<Derived>&) {}
};
class Other : public Component {
  public:
    static void describe(engine::Describe<Other>&) {}
};

const engine::ClassRegistry& classes() {
    // Built on the first call and shared by both tests.
    static const engine::ClassRegistry c = [] {
        engine::ClassRegistry r;
        r.add<Base>("Base");
        r.add<Derived>("Derived");
        r.add<Other>("Other");
        return r;
    }();
    return c;
}

} // namespace

TEST(EngineNodeRef, FindsTheComponentNodeFindsDepthFirst) {
    auto g = testing_support::make_game(classes());
    Node& root = *g->root();
    Node& a = g->create_node("a", root);
    Node& b = g->create_node("b", a);
    Node& c = g->create_node("c", root);
    Node& d = g->create_node("d", c);
    // The tree is root with children a and c, b below a, and d below c. Base sits on a, Derived on
    // both b and c, and Other on d.
    Base* on_a = a.add_component<Base>();
    Derived* on_b = b.add_component<Derived>();
    c.add_component<Derived>();
    Other* on_d = d.add_component<Other>();

    struct Case {
        const char* what;
        Component* found;
        Component* by_node;
        Component* expected;
    };
    // Made after the components were added, from plain Node references; the lookups through them
    // must agree with the nodes' own.
    const NodeRef ref_a = a, ref_b = b, ref_root = root;
    // Each row holds the result through the ref, the result through the node and the expected
    // pointer. Looking for Derived below root tells the orders apart: depth first reaches b
    // through a, while breadth first would meet c sooner.
    for (const Case& k : {
             Case{"Base on a", ref_a.get_component<Base>(), a.get_component<Base>(), on_a},
             Case{"Base on b is its Derived", ref_b.get_component<Base>(), b.get_component<Base>(),
                  on_b},
             Case{"no Derived on a itself", ref_a.get_component<Derived>(),
                  a.get_component<Derived>(), nullptr},
             Case{"Derived below root: a's child before c",
                  ref_root.get_component_in_children<Derived>(),
                  root.get_component_in_children<Derived>(), on_b},
             Case{"Base below root: a itself first", ref_root.get_component_in_children<Base>(),
                  root.get_component_in_children<Base>(), on_a},
             Case{"Other two levels down", ref_root.get_component_in_children<Other>(),
                  root.get_component_in_children<Other>(), on_d},
             Case{"no Other below a", ref_a.get_component_in_children<Other>(),
                  a.get_component_in_children<Other>(), nullptr},
         }) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(k.found, k.expected);
        EXPECT_EQ(k.by_node, k.expected);
    }
}

TEST(EngineNodeRef, NullTestsFalseAndAHandleThroughARefGoesNullWhenTheNodeIsFreed) {
    auto g = testing_support::make_game(classes());
    // The cast gives the null pointer a type, so the ref is made from a Node pointer.
    EXPECT_FALSE(NodeRef(static_cast<Node*>(nullptr)));
    const NodeRef child = g->create_node("child", *g->root());
    ASSERT_TRUE(child);
    const engine::NodeHandle handle = child;
    EXPECT_EQ(handle->name(), "child");
    g->destroy(*child);
    // The destroy takes effect at the end of this step; after it the test asks the handle alone
    // and no longer follows the ref.
    g->step(0.1f);
    EXPECT_FALSE(handle);
}
