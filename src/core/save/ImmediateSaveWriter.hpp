#pragma once

#include "core/save/SaveWriter.hpp"

namespace core {

// Writes each record as it is handed over, on the caller's thread: the form for the browser,
// where the write goes to memory and the page persists it afterwards.
class ImmediateSaveWriter final : public SaveWriter {
  public:
    void submit(const SaveFile& file, SaveData record) override;
    void wait() override {}
    [[nodiscard]] std::optional<SaveOutcome> take_outcome() override;

  private:
    std::optional<SaveOutcome> outcome_;
};

} // namespace core
