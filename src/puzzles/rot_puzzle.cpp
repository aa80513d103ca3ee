/*
 * Runs a dial that is turned in steps and whose shown angles are entered one by one as a text
 * code. rot_fun works out the next angle and stores it in the dial's Property, and ok_fun appends
 * that value to clk_str and compares it with the answer. Both clear rot_clk first, and
 * move_enab_fun sets it again when the dial has come to rest. A wrong entry throws away the whole
 * code and swings the dial back to 0.
 */
#include "puzzles/rot_puzzle.hpp"

#include "engine/Describe.hpp"
#include "engine/Game.hpp"
#include "engine/NodeRef.hpp"
#include "puzzles/frame/Pieces.hpp"
#include "puzzles/frame/Property.hpp"

#include <algorithm>
#include <array>

namespace puzzles {

namespace {

constexpr float kTurnTime = 0.2f;
// Every angle the dial's sweep can show (see next_angle); others can never be entered.
constexpr std::array<int, 7> kReachableAngles{-45, 0, 135, 180, 225, 270, 315};

// Adds up the z angles of the node and all its ancestors, so a turned parent counts in the dial's
// angle.
float world_z_rotation(engine::NodeRef n) {
    float z = 0;
    for (engine::NodeRef at = n; at; at = at->parent())
        z += at->local_euler().z;
    return engine::normalize_degrees(z);
}

} // namespace

void rot_puzzle::describe(engine::Describe<rot_puzzle>& d) {
    d.field("answer", &rot_puzzle::answer)
        .field("mclip", &rot_puzzle::mclip)
        .field("round_mc", &rot_puzzle::round_mc)
        .operation("rot_fun", &rot_puzzle::rot_fun)
        .operation("ok_fun", &rot_puzzle::ok_fun);
    describe_frame(d);
}

void rot_puzzle::start() {
    PuzzleFrame::start();
    if (round_mc)
        ensure_property(*round_mc);
}

int rot_puzzle::next_angle() const {
    const float turned = world_z_rotation(*round_mc) + (clock_rot ? rot_angle : -rot_angle);
    // Going down, 0 gives -45, which the dial then reads back as 315, so the next step gives 270.
    // Going up, 315 + 45 = 360 becomes 0, the value rot_fun needs to see to reverse.
    const int angle = engine::round_half_even(turned);
    // A negative angle stays negative: the first turn from 0 gives -45.
    return angle >= 360 ? 0 : angle;
}

void rot_puzzle::rot_fun() {
    if (!rot_clk || !round_mc || closing())
        return;
    rot_clk = false;
    const int angle = next_angle();
    // The two ends of the sweep: 135 sends the dial upward again and 0 sends it down. One position
    // therefore has two values, -45 on the way down and 315 on the way up, and the answer must
    // name the right one.
    if (angle == 135)
        clock_rot = true;
    if (angle == 0)
        clock_rot = false;
    const int slot = round_mc->sibling_index();
    if (slot >= 0 && slot < static_cast<int>(val_arr.size()))
        val_arr[static_cast<std::size_t>(slot)] = angle;
    // This is the value ok_fun enters, set at once while the dial is still swinging.
    ensure_property(*round_mc).val = angle;
    turn_dial_to(angle);
}

// Callers clear rot_clk beforehand; it comes back after the same time as the turn takes.
void rot_puzzle::turn_dial_to(int angle) {
    game().tweens().rotate(*round_mc, {0, 0, static_cast<float>(angle)}, kTurnTime);
    invoke("move_enab_fun", kTurnTime);
}

void rot_puzzle::ok_fun() {
    // Like a turn, an entry waits for the dial; once solved, nothing turns it back.
    if (!rot_clk || !round_mc || closing())
        return;
    rot_clk = false;
    clk_str += std::to_string(ensure_property(*round_mc).val) + ",";
    // Tests the code so far as a prefix: with the answer "270,135,", entering 270 gives "270,",
    // which matches its first four characters. A first wrong angle is thus refused at once, not at
    // the end of the code.
    const bool right_so_far = answer.compare(0, clk_str.size(), clk_str) == 0;
    if (!(right_so_far && solvable() && clue_seen())) {
        refuse_entry();
        return;
    }
    if (clk_str.size() < answer.size()) {
        // The dial does not move after a right entry, so there is nothing to wait for.
        rot_clk = true;
        return;
    }
    succeed();
    invoke("move_enab_fun", kTurnTime);
}

void rot_puzzle::refuse_entry() {
    clk_str.clear();
    ensure_property(*round_mc).val = 0;
    // The next turn from 0 must go down to -45 again.
    clock_rot = false;
    turn_dial_to(0);
}

void rot_puzzle::on_deactivated() {
    PuzzleFrame::on_deactivated();
    clock_rot = false;
}

void rot_puzzle::reset_board() {
    if (!mclip || !round_mc)
        return;
    rot_clk = true;
    clk_str.clear();
    // Must come before the angle is set, or a turn under way would go on moving the dial.
    game().tweens().kill(*round_mc);
    round_mc->set_local_euler({0, 0, 0});
    // The entered value follows the dial, which now shows 0.
    ensure_property(*round_mc).val = 0;
}

void rot_puzzle::validate(PuzzleReport& report) const {
    if (!round_mc)
        report.problem(node(), "round_mc", "is not set: there is no dial");
    if (answer.empty()) {
        report.problem(node(), "answer", "is empty");
        return;
    }
    const std::optional<std::vector<int>> angles = parse_comma_terminated(answer);
    if (!angles) {
        report.problem(node(), "answer",
                       "\"" + answer + "\" is not a list of angles each followed by \",\"");
        return;
    }
    // An angle such as 90 parses well but lies outside the sweep, so no entry could ever match it.
    for (int angle : *angles)
        if (std::find(kReachableAngles.begin(), kReachableAngles.end(), angle) ==
            kReachableAngles.end())
            report.problem(node(), "answer",
                           "angle " + std::to_string(angle) + " is never shown by the dial");
}

} // namespace puzzles
