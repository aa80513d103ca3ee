#pragma once

// A collectable (node `obj`N): a press takes it into the inventory bar. The node never comes
// back once taken (obj_arr[N]); its entrance plays once in the life of a save (obj_eff_arr1[N]).

#include "engine/Component.hpp"
#include "engine/Fwd.hpp"
#include "engine/Handle.hpp"
#include "engine/Math.hpp"

#include <optional>
#include <string>

namespace core {
class Global;
}

namespace interaction {

struct Object_CollectShared {
    engine::Handle<core::Global> Global;
};

class Object_Collect : public engine::Component {
  public:
    // Only Thunder1 and BlueStar have an entrance; Ground and Blast behave as None.
    enum class effectz { None = 0, Thunder1 = 1, BlueStar = 2, Ground = 3, Blast = 4 };

    static constexpr float kThunderRevealDelay = 2.6f;
    static constexpr float kFlightTime = 0.7f;

    // --- designer fields ---
    int appear_effect = 0; // an effectz
    std::string iobj_remove;
    std::string iobj_conditions;
    // --- code fields ---
    engine::Vec3 target; // world point of the press that took the object

    static void describe(engine::Describe<Object_Collect>& d);

    void on_created() override;
    void start() override;
    [[nodiscard]] std::vector<engine::SceneProblem> lint_problems() const override;
    void on_pointer_down() override;

    void obj_showing_fun1();
    void obj_showing_fun2();

  private:
    [[nodiscard]] core::Global* global() const;
    // The item number of the node's name; logged once when the name carries none.
    [[nodiscard]] std::optional<int> item_number();
    // Destroys the node when the object was taken in this save; true then.
    bool forget_if_taken();
    void play_entrance(int item);
    void reveal();
    void take(int item);
    void fly_to_bar(core::Global& g, int item);

    bool bad_name_logged_ = false;
};

} // namespace interaction
