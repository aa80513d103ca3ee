#pragma once

// The component classes the scene loader and lint tests load scenes with, and their helpers.

#include "engine/ClassRegistry.hpp"
#include "engine/Component.hpp"
#include "engine/Describe.hpp"
#include "engine/Handle.hpp"
#include "engine/Math.hpp"
#include "engine/scene/SceneLoader.hpp"

#include <string>
#include <vector>

namespace scene_testing {

using engine::Color;
using engine::Component;
using engine::Describe;
using engine::Handle;
using engine::Node;
using engine::SceneProblem;
using engine::Vec2;
using engine::Vec3;

// What the test components saw of their lifecycle, kept in the game like any class-wide state.
struct HookLog {
    std::vector<std::string> created; // "path -> target name" as on_created saw them
    std::vector<std::string> activated;
};

struct Lock : Component {
    int code = 0;
    static void describe(Describe<Lock>& d) { d.field("code", &Lock::code); }
};

struct Number_lock : Lock {
    int digits = 4;
    static void describe(Describe<Number_lock>& d) {
        d.field("code", &Number_lock::code).field("digits", &Number_lock::digits);
    }
};

// One field of every kind, lists and references, and hooks that record when they ran.
struct Probe : Component {
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string label;
    Vec2 size;
    Vec3 offset;
    Color tint;
    Handle<Node> target;
    Handle<Lock> lock;
    Handle<Probe> partner;
    std::vector<int> numbers;
    std::vector<float> weights;
    std::vector<std::string> names;
    std::vector<Vec2> points;
    std::vector<Vec3> offsets;
    std::vector<Color> colors;
    std::vector<Handle<Node>> nodes;
    std::vector<Handle<Lock>> locks;

    static void describe(Describe<Probe>& d) {
        d.field("flag", &Probe::flag)
            .field("count", &Probe::count)
            .field("speed", &Probe::speed)
            .field("label", &Probe::label)
            .field("size", &Probe::size)
            .field("offset", &Probe::offset)
            .field("tint", &Probe::tint)
            .field("target", &Probe::target)
            .field("lock", &Probe::lock)
            .field("partner", &Probe::partner)
            .field("numbers", &Probe::numbers)
            .field("weights", &Probe::weights)
            .field("names", &Probe::names)
            .field("points", &Probe::points)
            .field("offsets", &Probe::offsets)
            .field("colors", &Probe::colors)
            .field("nodes", &Probe::nodes)
            .field("locks", &Probe::locks)
            .operation("open_fun", &Probe::open_fun);
    }
    void on_created() override;
    void on_activated() override;
    void open_fun() {}
};

// A class without designer fields.
struct Marker : Component {};

struct Piece : Component {
    int number = -1;
    std::string label;
    Handle<Node> home;
    Handle<Piece> next;
    static void describe(Describe<Piece>& d) {
        d.field("number", &Piece::number)
            .field("label", &Piece::label)
            .field("home", &Piece::home)
            .field("next", &Piece::next);
    }
};

// Reports, as a lint problem, what the services of the game it is linted in answer.
struct PlatformBound : Component {
    [[nodiscard]] std::vector<SceneProblem> lint_problems() const override;
};

const engine::ClassRegistry& test_classes();
// A scene file of tests/fixtures/scenes.
std::string fixture(const std::string& name);
// Every problem on a line of its own, for a failure's message.
std::string all_problems(const std::vector<SceneProblem>& problems);

} // namespace scene_testing
