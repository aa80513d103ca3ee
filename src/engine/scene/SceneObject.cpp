/*
 * Reads one JSON object by name while remembering which names were asked for, so that leftovers
 * can be reported at the end. Callers take or read all the keys they understand first and call
 * report_unknown_keys last; a key taken later would be reported as unknown.
 */
#include "engine/scene/SceneObject.hpp"

#include <algorithm>

namespace engine {

namespace {
constexpr std::size_t kTakenBits = 64;
}

SceneObject::SceneObject(const SceneValueReader& values, const SceneValue& value,
                         const SceneWhere& where)
    : values_(values), where_(where), prefix_(where.field()) {
    if (value.is_object())
        object_ = &value;
    else
        values.report().error(where, "expected an object {...}, found " + value.describe());
    known_.reserve(24);
}

const SceneValue* SceneObject::take(std::string_view key) {
    // Noted even when absent, so spelling hints can offer it. Only a view is stored: the key's
    // characters must outlive this object.
    known_.push_back(key);
    if (!object_)
        return nullptr;
    const auto members = object_->members();
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (members[i].key == key) {
            // Shifting a 64-bit value by 64 or more is undefined, so later members, such as number
            // 70, are looked up by name in was_taken.
            if (i < kTakenBits)
                taken_ |= std::uint64_t{1} << i;
            return &members[i].value;
        }
    }
    return nullptr;
}

bool SceneObject::was_taken(std::size_t member) const {
    if (member < kTakenBits)
        return (taken_ >> member) & 1;
    const std::string_view key = object_->members()[member].key;
    return std::find(known_.begin(), known_.end(), key) != known_.end();
}

void SceneObject::report_missing(std::string_view key, std::string_view why) const {
    // A value that is no object was already reported by the constructor.
    if (object_)
        values_.report().error(where(key), "missing; " + std::string(why));
}

void SceneObject::report_unknown_keys() const {
    if (!object_)
        return;
    const auto members = object_->members();
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (members[i].repeats_key) {
            values_.report().error(where(members[i].key), "given more than once");
        } else if (!was_taken(i)) {
            values_.report().error(where(members[i].key),
                                   "unknown key; " +
                                       spelling_hint(members[i].key, known_, "known here: "));
        }
    }
}

} // namespace engine
