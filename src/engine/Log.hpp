#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

[[nodiscard]] std::string_view to_string(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string text;
};

// The engine's debug log. Every line goes to the sink, which the headless and desktop
// programs point at standard error as "[info] text" and so on. The log keeps the most recent
// kKeptLines lines, so a long session does not grow without end; tests keep every line
// (keep_every_line) to read them back.
class Log {
  public:
    using Sink = std::function<void(const LogLine&)>;
    static constexpr std::size_t kKeptLines = 10'000;

    void info(std::string text) { write(LogLevel::Info, std::move(text)); }
    void warning(std::string text) { write(LogLevel::Warning, std::move(text)); }
    void error(std::string text) { write(LogLevel::Error, std::move(text)); }
    void write(LogLevel level, std::string text);

    void set_sink(Sink sink) { sink_ = std::move(sink); }
    // The lines kept, oldest first.
    [[nodiscard]] const std::deque<LogLine>& lines() const { return lines_; }
    // From now on no line is dropped.
    void keep_every_line() { capacity_ = 0; }
    // True when some line of the level (any level when null) contains `fragment`.
    [[nodiscard]] bool contains(std::string_view fragment) const;
    [[nodiscard]] bool contains(LogLevel level, std::string_view fragment) const;
    [[nodiscard]] int count(std::string_view fragment) const;
    void clear() { lines_.clear(); }

  private:
    std::deque<LogLine> lines_;
    std::size_t capacity_ = kKeptLines; // 0: no limit
    Sink sink_;
};

} // namespace engine
