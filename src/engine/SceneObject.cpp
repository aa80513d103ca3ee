/*
 * Reads one JSON object key by key and remembers which keys were asked for, so that the rest can
 * be reported as unknown. Call take() for each key the reader understands and
 * report_unknown_keys() last, since a key taken afterwards would already have been reported. If
 * the value is no object, the constructor reports that once and the later calls stay silent.
 */
#include "SceneObject.hpp"

#include "SceneJson.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace engine {

SceneObject::SceneObject(const SceneValueReader& values, const nlohmann::json& value,
                         const SceneWhere& where)
    : values_(values), where_(where), prefix_(where.field()) {
    if (value.is_object())
        object_ = &value;
    else
        values.report().error(where, "expected an object {...}, found " + describe_json(value));
}

const nlohmann::json* SceneObject::take(std::string_view key) {
    // Recorded even when the key is absent, so that the "known here" list also names optional
    // keys.
    known_.push_back(key);
    if (!object_)
        return nullptr;
    const auto it = object_->find(key);
    return it == object_->end() ? nullptr : &*it;
}

void SceneObject::report_missing(std::string_view key, std::string_view why) const {
    if (object_)
        values_.report().error(where(key), "missing; " + std::string(why));
}

void SceneObject::report_unknown_keys() const {
    if (!object_)
        return;
    for (const std::string& key : duplicate_keys(*object_))
        values_.report().error(where(key), "given more than once");
    for (const auto& [key, value] : object_->items()) {
        if (is_duplicate_note(key) || std::find(known_.begin(), known_.end(), key) != known_.end())
            continue;
        std::string list;
        for (std::string_view k : known_)
            list += (list.empty() ? "" : ", ") + std::string(k);
        values_.report().error(where(key), "unknown key; known here: " + list);
    }
}

} // namespace engine
