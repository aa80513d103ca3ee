/*
 * Turns node names and designer texts into numbers fit to index the registry's flag arrays;
 * number_after_prefix ends in flag_number, so both apply the same range check.
 */
#include "interaction/NodeNumber.hpp"

#include "core/DesignerText.hpp"
#include "core/Registry.hpp"

namespace interaction {

std::optional<int> flag_number(std::string_view text) {
    const std::optional<int> value = core::DesignerText::number_after(text, 0);
    if (!value || !core::Registry::in_range(*value))
        return std::nullopt;
    return value;
}

std::optional<int> number_after_prefix(std::string_view name, std::string_view prefix) {
    // A name shorter than the prefix fails here too, which keeps the substr below from throwing
    // out_of_range.
    if (name.substr(0, prefix.size()) != prefix)
        return std::nullopt;
    return flag_number(name.substr(prefix.size()));
}

std::string bad_number_message(std::string_view component, std::string_view path,
                               std::string_view expected) {
    return std::string(component) + " on " + std::string(path) + ": the node name should be " +
           std::string(expected) + " with a number from 0 to 104; the component does nothing";
}

} // namespace interaction
