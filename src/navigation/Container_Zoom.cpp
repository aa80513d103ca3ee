/*
 * Turns the ten comma-separated designer strings into entries of the registry's inner_arr, list N
 * going to index N. A list that does not start with a number is refused whole, while a bad piece
 * further on is logged and skipped. lint_problems reads the same strings without touching the
 * registry and also checks the range of each number.
 */
#include "navigation/Container_Zoom.hpp"

#include "core/DesignerText.hpp"
#include "core/Global.hpp"
#include "engine/Describe.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"

namespace navigation {

void Container_Zoom::describe(engine::Describe<Container_Zoom>& d) {
    d.field("inner1", &Container_Zoom::inner1)
        .field("inner2", &Container_Zoom::inner2)
        .field("inner3", &Container_Zoom::inner3)
        .field("inner4", &Container_Zoom::inner4)
        .field("inner5", &Container_Zoom::inner5)
        .field("inner6", &Container_Zoom::inner6)
        .field("inner7", &Container_Zoom::inner7)
        .field("inner8", &Container_Zoom::inner8)
        .field("inner9", &Container_Zoom::inner9)
        .field("inner10", &Container_Zoom::inner10);
}

// Gives the ten fields an order that loops can index. The pointers lead into this component, so
// they must not outlive it.
std::array<const std::string*, Container_Zoom::kInnerViews> Container_Zoom::lists() const {
    return {&inner1, &inner2, &inner3, &inner4, &inner5,
            &inner6, &inner7, &inner8, &inner9, &inner10};
}

void Container_Zoom::start() {
    const auto all = lists();
    // Views count from 1 and the array from 0, hence the view - 1.
    for (int view = 1; view <= kInnerViews; ++view)
        fill(view, *all[static_cast<std::size_t>(view - 1)]);
}

void Container_Zoom::fill(int view, const std::string& list) {
    if (list.empty())
        return;
    const std::string field = "Container_Zoom on " + node().path() + ": inner" +
                              std::to_string(view) + " \"" + list + "\"";
    const std::vector<std::string_view> pieces = core::DesignerText::split_commas(list);
    // Entry 0 is the item that opens the view: without it the whole list means nothing.
    if (!core::DesignerText::parse_int(pieces.front())) {
        log().error(field + " does not start with an item number; inner view " +
                    std::to_string(view) + " cannot be opened");
        return;
    }
    std::vector<std::string>& entries =
        core::Global::registry(game()).inner_arr[static_cast<std::size_t>(view)];
    // The first piece goes through the loop again and so becomes entry 0 of a list that was empty.
    // "7,12,x,30" stores 7, 12 and 30 and logs the "x".
    for (const std::string_view piece : pieces) {
        if (!core::DesignerText::parse_int(piece)) {
            log().error(field + " holds \"" + std::string(piece) +
                        "\", which is not a number; skipped");
            continue;
        }
        // Stored as text in a string of its own, since the piece is only a view of characters held
        // elsewhere.
        entries.emplace_back(piece);
    }
}

// Each list as the bar reads it when its item is tapped: an item number first, then clue
// numbers, all within the registry's 0 to 104.
std::vector<engine::SceneProblem> Container_Zoom::lint_problems() const {
    std::vector<engine::SceneProblem> problems;
    const auto all = lists();
    for (int view = 1; view <= kInnerViews; ++view) {
        const std::string& list = *all[static_cast<std::size_t>(view - 1)];
        if (list.empty())
            continue;
        bool first = true;
        for (const std::string_view piece : core::DesignerText::split_commas(list)) {
            const std::optional<int> number = core::DesignerText::parse_int(piece);
            // Stricter than fill, which does not check the range: in "3,200" the 3 passes and 200
            // is reported as not a clue number.
            if (!number || !core::Registry::in_range(*number))
                problems.push_back(
                    {"", node().path(), "Container_Zoom.inner" + std::to_string(view),
                     "\"" + list + "\" holds \"" + std::string(piece) + "\", which is not " +
                         (first ? "an item" : "a clue") + " number from 0 to 104"});
            // Only the first piece is described as an item; the rest count as clues, whether or
            // not the first was valid.
            first = false;
        }
    }
    return problems;
}

} // namespace navigation
