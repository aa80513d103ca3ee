#pragma once

#include "engine/scene/SceneReport.hpp"
#include "engine/scene/SceneValue.hpp"
#include "engine/scene/SceneValueReader.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One JSON object of a scene file read key by key. Every key asked for is known; what the
// object holds beyond those is reported by report_unknown_keys, so a misspelt key never
// passes unnoticed.
class SceneObject {
  public:
    // `where` names the object itself; a value that is not an object is reported there and
    // then every key reads as absent.
    SceneObject(const SceneValueReader& values, const SceneValue& value, const SceneWhere& where);

    [[nodiscard]] bool is_object() const { return object_ != nullptr; }
    // The value under `key`, or null when absent.
    const SceneValue* take(std::string_view key);
    // Reads `key` into `out` when present; false when absent or reported.
    template <class T> bool read(std::string_view key, T& out) {
        const SceneValue* v = take(key);
        return v && values_.read(*v, where(key), out);
    }
    // As read, but a missing key is reported too; `why` tells the designer what it is for.
    template <class T> bool read_required(std::string_view key, T& out, std::string_view why) {
        const SceneValue* v = take(key);
        if (!v)
            report_missing(key, why);
        return v && values_.read(*v, where(key), out);
    }
    // The place of a key of this object, for problems.
    [[nodiscard]] SceneWhere where(std::string_view key) const {
        return {where_.node_path, prefix_, key};
    }
    void report_unknown_keys() const;

  private:
    void report_missing(std::string_view key, std::string_view why) const;
    [[nodiscard]] bool was_taken(std::size_t member) const;

    const SceneValueReader& values_;
    const SceneValue* object_ = nullptr;
    SceneWhere where_;
    std::string prefix_; // the object's own field name: "sprite", "animation.clips[0]"
    std::vector<std::string_view> known_;
    std::uint64_t taken_ = 0; // members taken, by index (the first 64; known_ covers the rest)
};

} // namespace engine
