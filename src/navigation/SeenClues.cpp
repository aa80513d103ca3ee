/*
 * Splits a comma-separated designer list into clue numbers. One method writes them to the registry
 * as seen flags, while the other makes the same checks without writing and returns the messages.
 */
#include "navigation/SeenClues.hpp"

#include "core/DesignerText.hpp"
#include "core/Global.hpp"
#include "engine/Log.hpp"

namespace navigation {

void SeenClues::mark(core::Global& global, const std::string& list, std::string_view owner) {
    if (list.empty())
        return;
    for (const std::string_view piece : core::DesignerText::split_commas(list)) {
        const std::optional<int> clue = core::DesignerText::parse_int(piece);
        // One bad piece does not stop the list: "4,x,17" logs the x and still marks 4 and 17.
        if (!clue) {
            global.log().error(std::string(owner) + ": seen_true \"" + list + "\" holds \"" +
                               std::string(piece) + "\", which is not a number; skipped");
            continue;
        }
        global.set_flag(global.registry().seen_arr, *clue,
                        std::string(owner) + ": seen_true \"" + list + "\"");
        global.SaveGame();
    }
}

std::vector<std::string> SeenClues::problems(const std::string& list) {
    std::vector<std::string> found;
    if (list.empty())
        return found;
    for (const std::string_view piece : core::DesignerText::split_commas(list)) {
        const std::optional<int> clue = core::DesignerText::parse_int(piece);
        if (!clue)
            found.push_back("\"" + list + "\" holds \"" + std::string(piece) +
                            "\", which is not a number");
        else if (!core::Registry::in_range(*clue))
            found.push_back("\"" + list + "\" holds " + std::to_string(*clue) +
                            ", which is outside 0 to 104");
    }
    return found;
}

} // namespace navigation
