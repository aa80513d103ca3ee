#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

struct SceneMember;

enum class SceneValueType : std::uint8_t { Null, Bool, Number, String, Array, Object };

// One JSON value of a scene file. Values, strings and member lists live in the memory of the
// SceneDocument that parsed them and are valid as long as it is.
class SceneValue {
  public:
    [[nodiscard]] SceneValueType type() const { return type_; }
    [[nodiscard]] bool is_null() const { return type_ == SceneValueType::Null; }
    [[nodiscard]] bool is_bool() const { return type_ == SceneValueType::Bool; }
    [[nodiscard]] bool is_number() const { return type_ == SceneValueType::Number; }
    // A number written without a fraction or an exponent.
    [[nodiscard]] bool is_whole() const { return is_number() && whole_; }
    [[nodiscard]] bool is_string() const { return type_ == SceneValueType::String; }
    [[nodiscard]] bool is_array() const { return type_ == SceneValueType::Array; }
    [[nodiscard]] bool is_object() const { return type_ == SceneValueType::Object; }

    [[nodiscard]] bool as_bool() const { return boolean_; }
    [[nodiscard]] double as_number() const {
        return whole_ ? static_cast<double>(whole_number_) : number_;
    }
    // Whole numbers beyond the 64-bit range read as its nearest end.
    [[nodiscard]] std::int64_t as_whole() const { return whole_ ? whole_number_ : 0; }
    [[nodiscard]] std::string_view as_string() const {
        return is_string() ? std::string_view(static_cast<const char*>(data_), size_)
                           : std::string_view();
    }

    // The elements of an array; empty for anything else.
    [[nodiscard]] std::span<const SceneValue> elements() const {
        return {is_array() ? static_cast<const SceneValue*>(data_) : nullptr,
                is_array() ? size_ : 0};
    }
    // The members of an object in file order; empty for anything else.
    [[nodiscard]] std::span<const SceneMember> members() const;
    // The first member named `key`, or null (also when this is no object).
    [[nodiscard]] const SceneValue* find(std::string_view key) const;

    // "a string", "2.5", "true", "an array of 3", for messages about a value of the wrong type.
    [[nodiscard]] std::string describe() const;

  private:
    friend class SceneDocument;

    // Small, as a scene holds many: the size and the data serve each type in its own way.
    SceneValueType type_ = SceneValueType::Null;
    bool boolean_ = false;
    bool whole_ = false;
    std::uint32_t size_ = 0; // characters of a string or a written number; elements; members
    union {
        double number_ = 0;
        std::int64_t whole_number_;
    };
    // A string's characters; a fraction or a huge number as written; elements; members.
    const void* data_ = nullptr;
};

struct SceneMember {
    std::string_view key;
    SceneValue value;
    // An earlier member has the same key. JSON readers usually keep one of them silently,
    // which would drop what a designer wrote; the scene reader reports it instead.
    bool repeats_key = false;
};

inline std::span<const SceneMember> SceneValue::members() const {
    return {is_object() ? static_cast<const SceneMember*>(data_) : nullptr,
            is_object() ? size_ : 0};
}

} // namespace engine
