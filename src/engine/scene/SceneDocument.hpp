#pragma once

#include "engine/scene/SceneValue.hpp"

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class SceneReport;

// The parsed JSON of one scene file. Its values sit in a few large blocks rather than one
// allocation each: a scene of thousands of nodes is read and dropped within milliseconds.
class SceneDocument {
  public:
    // Nesting of arrays and objects beyond this is refused rather than followed.
    static constexpr std::size_t kMaxNesting = 1000;
    // A larger text is refused unread; sizes inside a document then fit 32 bits.
    static constexpr std::size_t kMaxBytes = std::size_t{256} << 20;
    static constexpr std::string_view kTooLarge = "is larger than 256 MB, far beyond any scene";

    SceneDocument() = default;
    SceneDocument(const SceneDocument&) = delete;
    SceneDocument& operator=(const SceneDocument&) = delete;

    // Parses `text`; // and /* */ comments are allowed. A malformed text is reported with the
    // line and column of the fault, and false is returned.
    bool parse(std::string_view text, SceneReport& report);
    [[nodiscard]] const SceneValue& root() const { return root_; }

  private:
    friend class SceneDocumentHandler;

    template <class T> T* allocate(std::size_t count);
    std::string_view keep(std::string_view text);
    static SceneValue array_of(const SceneValue* elements, std::size_t size);
    static SceneValue object_of(const SceneMember* members, std::size_t size);
    static SceneValue string_of(std::string_view text);
    static SceneValue bool_of(bool value);
    // `written` is kept where the value alone would not show what the file says.
    static SceneValue whole_of(std::int64_t value, std::string_view written);
    static SceneValue fraction_of(double value, std::string_view written);

    std::vector<std::unique_ptr<std::byte[]>> blocks_;
    std::byte* next_ = nullptr;
    std::size_t left_ = 0;
    SceneValue root_;
};

} // namespace engine
