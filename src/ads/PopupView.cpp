/*
 * Opens the native dialogs and reports which button was pressed. The public dialog operations pass
 * fixed texts or labels on, the confirm and three-button ones through a shared helper, and each
 * button comes from answer, whose callback ends in DebugLog. On a platform without a dialog
 * service these operations do nothing, while the two picker operations only log a line.
 */
#include "ads/PopupView.hpp"

#include "engine/Describe.hpp"
#include "engine/Game.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "engine/RenderParts.hpp"
#include "platform/Dialogs.hpp"

namespace ads {

void PopupView::describe(engine::Describe<PopupView>& d) {
    d.field("txtLog", &PopupView::txtLog)
        .operation("OnDialogInfo", &PopupView::OnDialogInfo)
        .operation("OnDialogConfirm", &PopupView::OnDialogConfirm)
        .operation("OnDialogConfirm1", &PopupView::OnDialogConfirm1)
        .operation("OnDialogNeutral", &PopupView::OnDialogNeutral)
        .operation("OnDialogNeutral1", &PopupView::OnDialogNeutral1)
        .operation("OnDatePicker", &PopupView::OnDatePicker)
        .operation("OnTimePicker", &PopupView::OnTimePicker);
}

// The label is what the player sees and `text` is what gets reported. The callback owns its copy
// of the text, because the press comes after this call has returned.
platform::DialogButton PopupView::answer(std::string label, std::string text) {
    // A dialog may be answered after the panel is gone; the answer then finds nothing.
    return {std::move(label), [self = engine::Handle<PopupView>(this), text = std::move(text)] {
                if (self)
                    self->DebugLog(text);
            }};
}

void PopupView::OnDialogInfo() {
    if (platform::Dialogs* dialogs = game().services().dialogs.get())
        dialogs->info("Info popup", "Welcome To Native Popup", answer("Ok", "OK Button pressed"));
}

void PopupView::OnDialogConfirm() {
    confirm("No");
}

void PopupView::OnDialogConfirm1() {
    confirm("No1");
}

// Only the label varies between the callers: "No" and "No1" both report "No Button pressed", so
// the log does not tell the two dialogs apart.
void PopupView::confirm(const std::string& no_label) {
    if (platform::Dialogs* dialogs = game().services().dialogs.get())
        dialogs->confirm("Confirm popup", "Do you wants about app?",
                         answer("Yes", "Yes Button pressed"),
                         answer(no_label, "No Button pressed"));
}

void PopupView::OnDialogNeutral() {
    neutral("later");
}

void PopupView::OnDialogNeutral1() {
    neutral("");
}

// The middle button reports "Later Button pressed" whatever label it is given.
void PopupView::neutral(const std::string& neutral_label) {
    if (platform::Dialogs* dialogs = game().services().dialogs.get())
        dialogs->three_button("Like this game?", "Please rate to support future updates!",
                              answer("Rate app", "Rate Button pressed"),
                              answer(neutral_label, "Later Button pressed"),
                              answer("No, thanks", "No Button pressed"));
}

// The platform's dialogs offer no date or time pickers on any build this game runs on.
void PopupView::OnDatePicker() {
    log().info("OnDatePicker: this platform has no date picker");
}

void PopupView::OnTimePicker() {
    log().info("OnTimePicker: this platform has no time picker");
}

void PopupView::DebugLog(const std::string& log_text) {
    // With txtLog unset, or on a node without a text label, the panel is skipped and the line
    // still reaches the log.
    if (engine::TextLabel* label = txtLog ? txtLog->text() : nullptr)
        label->text = log_text;
    log().info(log_text);
}

} // namespace ads
