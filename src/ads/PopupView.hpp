#pragma once

// A small panel for trying the native dialogs: each button opens one, and every answer is
// written to the panel's text and to the log.

#include "engine/Component.hpp"
#include "engine/Fwd.hpp"
#include "engine/Handle.hpp"
#include "platform/Dialogs.hpp"

#include <string>

namespace ads {

class PopupView : public engine::Component {
  public:
    engine::Handle<engine::Node> txtLog; // carries a text label

    static void describe(engine::Describe<PopupView>& d);

    void OnDialogInfo();
    void OnDialogConfirm();
    void OnDialogConfirm1();
    void OnDialogNeutral();
    void OnDialogNeutral1();
    void OnDatePicker();
    void OnTimePicker();
    void DebugLog(const std::string& log_text);

  private:
    void confirm(const std::string& no_label);
    void neutral(const std::string& neutral_label);
    [[nodiscard]] platform::DialogButton answer(std::string label, std::string text);
};

} // namespace ads
