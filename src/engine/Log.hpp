#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

[[nodiscard]] std::string_view to_string(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string text;
};

// The engine's debug log. Every line is kept (tests read them) and passed to the sink, which
// the headless and desktop programs point at standard error as "[info] text" and so on.
class Log {
  public:
    using Sink = std::function<void(const LogLine&)>;

    void info(std::string text) { write(LogLevel::Info, std::move(text)); }
    void warning(std::string text) { write(LogLevel::Warning, std::move(text)); }
    void error(std::string text) { write(LogLevel::Error, std::move(text)); }
    void write(LogLevel level, std::string text);

    void set_sink(Sink sink) { sink_ = std::move(sink); }
    [[nodiscard]] const std::vector<LogLine>& lines() const { return lines_; }
    // True when some line of the level (any level when null) contains `fragment`.
    [[nodiscard]] bool contains(std::string_view fragment) const;
    [[nodiscard]] bool contains(LogLevel level, std::string_view fragment) const;
    [[nodiscard]] int count(std::string_view fragment) const;
    void clear() { lines_.clear(); }

  private:
    std::vector<LogLine> lines_;
    Sink sink_;
};

} // namespace engine
