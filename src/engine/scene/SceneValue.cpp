/*
 * Looks up object members by a linear scan and words a value for messages about a wrong type.
 */
#include "engine/scene/SceneValue.hpp"

namespace engine {

const SceneValue* SceneValue::find(std::string_view key) const {
    for (const SceneMember& m : members())
        if (m.key == key)
            return &m.value;
    return nullptr;
}

std::string SceneValue::describe() const {
    switch (type_) {
    case SceneValueType::Null:
        return "null";
    case SceneValueType::Bool:
        return boolean_ ? "true" : "false";
    case SceneValueType::Number:
        // A size of 0 means the number is held in whole_number_ alone; otherwise data_ has its
        // characters, so 2.50 is described as 2.50, not in a rounded form.
        return size_ == 0 ? std::to_string(whole_number_)
                          : std::string(static_cast<const char*>(data_), size_);
    case SceneValueType::String:
        return "a string";
    case SceneValueType::Array:
        return "an array of " + std::to_string(size_);
    case SceneValueType::Object:
        return "an object";
    }
    return {};
}

} // namespace engine
