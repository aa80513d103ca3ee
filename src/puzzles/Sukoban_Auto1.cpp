/*
 * Builds a box-pushing board from level_arr and moves the figure over it one cell at a time. Cells
 * are numbered from 1, row by row, and a cell's Property holds what stands on it in pro, which box
 * in have_box and whether it is a goal in id. A held key or an arrow button leads to btn_clk,
 * which turns the figure, tries push and otherwise walks. The board state changes at once while
 * tweens catch up, so move is held false during a step to keep a second one from starting. A push
 * onto a goal leads to check_fun.
 */
#include "puzzles/Sukoban_Auto1.hpp"

#include "core/Global.hpp"
#include "engine/Describe.hpp"
#include "engine/Game.hpp"
#include "engine/NodeRef.hpp"
#include "puzzles/frame/Pieces.hpp"
#include "puzzles/frame/Property.hpp"
#include "puzzles/frame/PuzzleReport.hpp"

namespace puzzles {

namespace {

constexpr const char* kFit = "fit";
constexpr const char* kTemplates[] = {"b_mc", "block_mc", "box_mc", "ans_mc", "man_mc"};
// The order matches btn1 to btn4 and the directions in step_of: left, right, up, down.
constexpr std::array<engine::Key, 4> kArrowKeys{engine::Key::Left, engine::Key::Right,
                                                engine::Key::Up, engine::Key::Down};

void show_child(engine::NodeRef n, const char* name, bool shown) {
    if (engine::NodeRef c = n ? n->child(name) : nullptr)
        c->set_active(shown);
}

} // namespace

void Sukoban_Auto1::describe(engine::Describe<Sukoban_Auto1>& d) {
    d.field("row_count", &Sukoban_Auto1::row_count)
        .field("Skip", &Sukoban_Auto1::Skip)
        .field("skip_val", &Sukoban_Auto1::skip_val)
        .field("seen_val", &Sukoban_Auto1::seen_val)
        .field("saw_another_hint", &Sukoban_Auto1::saw_another_hint)
        .field("iobj_remove", &Sukoban_Auto1::iobj_remove)
        .field("iobj_conditions", &Sukoban_Auto1::iobj_conditions)
        .operation("check_fun", &Sukoban_Auto1::check_fun);
    describe_frame(d);
}

engine::NodeRef Sukoban_Auto1::arrow(int d) const {
    return arrow_mc ? arrow_mc->child(numbered("btn", d)) : nullptr;
}

Property* Sukoban_Auto1::cell(int n) const {
    // Numbers off the table give null, which is how in_line refuses a step above the first row or
    // below the last.
    if (n < 1 || n > static_cast<int>(level_arr.size()))
        return nullptr;
    return property_of(node().child(numbered("b", n)));
}

engine::NodeRef Sukoban_Auto1::box(int k) const {
    return node().child(numbered("box", k));
}

void Sukoban_Auto1::start() {
    PuzzleFrame::start();
    arrow_mc = node().child("arrow_mc");
    man_mc = node().child("man_mc");
    if (!solvable())
        return; // a template or the row length is missing: only the skip is offered
    lay_out(true);
    for (int d = 1; d <= 4; ++d)
        if (engine::NodeRef a = arrow(d)) {
            Property& p = ensure_property(*a);
            ensure_collider(*a);
            // btn_clk reads this val back as the direction, 1 to 4, and takes_press recognises the
            // button by its id.
            p.val = d;
            p.id = "button";
        }
    show_child(node().get(), "arrow_alert", true);
}

// The template is dereferenced without a check, so cloning relies on the solvable test in start.
// The names given here are how box, cell and a later reset find the clones again.
engine::NodeRef Sukoban_Auto1::part(bool cloning, const char* template_name,
                                    const std::string& name) {
    if (!cloning)
        return node().child(name);
    engine::NodeRef copy = game().instantiate(*node().child(template_name), node());
    copy->set_name(name);
    copy->set_active(true);
    return copy;
}

void Sukoban_Auto1::place(engine::NodeRef n, int cell_number) const {
    if (const Property* c = cell(cell_number))
        n.set_local_position(c->node().local_position());
}

void Sukoban_Auto1::lay_box(bool cloning, int cell_number, bool on_goal) {
    const int k = ++box_cnt;
    engine::NodeRef b = part(cloning, "box_mc", numbered("box", k));
    if (!b)
        return;
    game().tweens().kill(*b);
    Property& p = ensure_property(*b);
    p.val = k;
    p.pos = cell_number;
    p.id = on_goal ? kFit : "none";
    show_glow(b, on_goal);
    place(*b, cell_number);
    cell(cell_number)->have_box = k;
}

void Sukoban_Auto1::lay_out(bool cloning) {
    box_cnt = 0;
    int walls = 0;
    int goals = 0;
    for (int i = 1; i <= static_cast<int>(level_arr.size()); ++i) {
        engine::NodeRef n = part(cloning, "b_mc", numbered("b", i));
        if (!n)
            continue;
        // The figure's cell 18 in rows of 8 gives row 17 / 8 + 1 = 3 and column 17 % 8 + 1 = 2,
        // placed at (1, -2). row_count must not be 0 here.
        const int r = (i - 1) / row_count + 1;
        const int c = (i - 1) % row_count + 1;
        if (cloning)
            n->set_local_scale({1, 1, 1});
        n->set_local_position({static_cast<float>(c - 1), static_cast<float>(1 - r), 0});
        Property& p = ensure_property(*n);
        p.val = i;
        p.row = r;
        p.col = c;
        p.id = "none";
        // Cleared before the switch, because lay_box writes the box number into this cell.
        p.have_box = 0;
        const int code = level_arr[static_cast<std::size_t>(i - 1)];
        switch (code) {
        case 1:
            if (engine::NodeRef wall = part(cloning, "block_mc", numbered("block", ++walls))) {
                Property& w = ensure_property(*wall);
                w.pro = 1;
                w.id = "block";
                place(*wall, i);
            }
            p.pro = 1;
            break;
        case 2:
            lay_box(cloning, i, false);
            p.pro = 2;
            break;
        case 3:
            if (man_mc) {
                game().tweens().kill(*man_mc);
                ensure_property(*man_mc).pos = i;
                place(*man_mc, i);
            }
            if (cloning)
                p.pro = 0;
            break;
        case 5:
        case 6:
            if (engine::NodeRef goal = part(cloning, "ans_mc", numbered("ans", ++goals)))
                place(*goal, i);
            p.id = kFit;
            p.pro = 0;
            if (code == 6) {
                lay_box(cloning, i, true);
                // push takes 2 and 6 alike as a box, so this one can be pushed after a build and
                // after a reset.
                p.pro = cloning ? 6 : 2;
            }
            break;
        default:
            p.pro = code;
        }
    }
}

engine::NodeRef Sukoban_Auto1::held_arrow() {
    const engine::Input& input = game().input();
    for (int d = 1; d <= 4; ++d)
        if (input.key_held(kArrowKeys[static_cast<std::size_t>(d - 1)]))
            return arrow(d);
    return nullptr;
}

void Sukoban_Auto1::update() {
    game().input().claim_arrow_keys();
    // move is false during a step, so a key held down starts the next step once the last has
    // ended, not in the middle of it.
    engine::NodeRef key_arrow = move && registry().zoom && !closing() ? held_arrow() : nullptr;
    if (!key_arrow) {
        PuzzleFrame::update();
        return;
    }
    current_target = key_arrow;
    btn_clk();
}

bool Sukoban_Auto1::takes_press(engine::NodeRef target) const {
    const Property* p = property_of(target.get());
    return target.name() == "skip" || (p && p->id == "button");
}

int Sukoban_Auto1::step_of(int direction) const {
    switch (direction) {
    case 1:
        return -1;
    case 2:
        return 1;
    case 3:
        return -row_count;
    case 4:
        return row_count;
    }
    return 0;
}

// Stops steps from wrapping: cell 8 plus 1 is cell 9, which exists but lies in row 2, so a step
// right from the end of row 1 is refused.
bool Sukoban_Auto1::in_line(int n, int from, int step) const {
    const Property* c = cell(n);
    const Property* f = cell(from);
    if (!c || !f)
        return false;
    return (step == 1 || step == -1) ? c->row == f->row : c->col == f->col;
}

void Sukoban_Auto1::flash(engine::NodeRef button) {
    engine::NodeRef glow = button.child("glow");
    if (!glow)
        return;
    engine::TweenManager& tweens = game().tweens();
    // A key held against a wall presses every frame: one flash per button at a time.
    tweens.kill(*glow);
    tweens.sequence()
        .append(tweens.fade_sprite(*glow, 1, 0.2f))
        .append(tweens.fade_sprite(*glow, 0, 0.2f))
        .target(*glow)
        .keep();
}

void Sukoban_Auto1::face(int direction) {
    // Direction 2 is the plain pose. Left is mirrored, up is turned by 90 degrees, and down is
    // both, since the turn points a mirrored figure downwards.
    const bool mirrored = direction == 1 || direction == 4;
    const bool upright = direction == 3 || direction == 4;
    man_mc->set_local_scale({mirrored ? -1.0f : 1.0f, 1, 1});
    facing_.kill(/*complete=*/true); // the last turn ends where it was going
    facing_ = game().tweens().rotate(*man_mc, {0, 0, upright ? 90.0f : 0.0f}, 0.1f);
}

void Sukoban_Auto1::btn_clk() {
    // Blocks further steps first. The refused steps below set move back to true, while a completed
    // one leaves that to a call scheduled for the end of the slide.
    move = false;
    if (!current_target)
        return;
    if (current_target->name() == "skip") {
        skip_val = true;
        skip_fun();
        return;
    }
    Property* man = property_of(man_mc.get());
    const Property* button = property_of(current_target.get());
    const int s = button ? step_of(button->val) : 0;
    if (!man || s == 0) {
        move = true;
        return;
    }
    flash(*current_target);
    show_child(node().get(), "arrow_alert", false);
    face(button->val);
    const int p = man->pos;
    if (!in_line(p + s, p, s)) {
        move = true;
        return;
    }
    // push goes first because a box makes the cell ahead non-zero; the other way round, the walk
    // check would refuse every push.
    if (push(p, s))
        return;
    if (cell(p + s)->pro != 0) {
        move = true;
        return;
    }
    cell(p)->pro = 0;
    man->pos = p + s;
    game().tweens().move_local(*man_mc, cell(p + s)->node().local_position(), kStepTime);
    cell(p + s)->pro = 3;
    invoke("move_enab_fun", kStepTime);
}

// Moves the box in the cell ahead one cell on, with the figure following. All tests come before
// the first write, so a false result leaves the board unchanged. With the figure at 19 and s = 1,
// box 1 goes from cell 20 to 21.
bool Sukoban_Auto1::push(int p, int s) {
    Property* next = cell(p + s);
    Property* behind = cell(p + 2 * s);
    if (!behind || !in_line(p + 2 * s, p, s) || behind->pro != 0 ||
        (next->pro != 2 && next->pro != 6))
        return false;
    engine::NodeRef b = box(next->have_box);
    Property* moved = property_of(b);
    if (!moved)
        return false;
    cell(p)->pro = 0;
    property_of(man_mc.get())->pos = p + s;
    moved->pos = p + 2 * s;
    behind->have_box = next->have_box;
    next->have_box = 0;
    engine::TweenManager& tweens = game().tweens();
    tweens.move_local(*man_mc, next->node().local_position(), kStepTime);
    next->pro = 3;
    tweens.move_local(*b, behind->node().local_position(), kStepTime);
    // The box takes over the cell's id, "fit" on a goal and "none" elsewhere, and check_fun reads
    // it from the box. The cells keep theirs, so a goal stays one after a box leaves it.
    moved->id = behind->id;
    behind->pro = 2;
    if (moved->id == kFit) {
        invoke("check_fun", kStepTime);
    } else {
        show_glow(b, false);
        invoke("move_enab_fun", kStepTime);
    }
    return true;
}

void Sukoban_Auto1::check_fun() {
    succeed_when_all_placed(
        box_cnt, [this](int k) { return box(k); },
        [this](int k) {
            const Property* p = property_of(box(k));
            return p && p->id == kFit;
        });
}

// Reuses the clones made by start; where start built nothing because solvable failed, there is
// nothing to put back.
void Sukoban_Auto1::reset_board() {
    if (solvable())
        lay_out(false);
}

void Sukoban_Auto1::validate(PuzzleReport& report) const {
    for (const char* name : kTemplates)
        report.require_child(node(), name, name);
    if (engine::NodeRef arrows = node().child("arrow_mc"))
        require_numbered_children(report, *arrows, "btn", 1, 4, "arrow_mc");
    else
        report.require_child(node(), "arrow_mc", "arrow_mc");
    if (row_count < 1)
        report.problem(node(), "row_count", std::to_string(row_count) + " cells per row");
}

} // namespace puzzles
