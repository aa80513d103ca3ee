// Compiled, never run: the headers most of the game and its tests include only declare Node
// (they reach nodes through NodeRef), so that changing Node.hpp rebuilds the sources that
// build or walk trees themselves and no others. An include that brings Node's definition back
// into any of them fails the build here.

#include "backends/headless/Harness.hpp"
#include "core/Global.hpp"
#include "engine/ClassRegistry.hpp"
#include "engine/Describe.hpp"
#include "engine/DrawList.hpp"
#include "engine/Game.hpp"
#include "engine/Handle.hpp"
#include "engine/NodeRef.hpp"
#include "support/FixtureGame.hpp"

#include <type_traits>

namespace {

template <class T, class = void> constexpr bool is_defined = false;
template <class T> constexpr bool is_defined<T, std::void_t<decltype(sizeof(T))>> = true;

static_assert(!is_defined<engine::Node>, "a widely included header brings in Node.hpp");
static_assert(is_defined<engine::Game>, "the check sees definitions where they are included");

} // namespace
