#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ui/ViewBindings.h"

namespace lapwatch::test {
namespace {

// The window's controls as a list of the calls that reached them.
class RecordedControls final : public Controls {
public:
    std::vector<std::string> calls;
    void SetItemText(int id, const std::string& text) override { Add("text", id, text); }
    void SetCheck(int id, int state) override { Add("check", id, std::to_string(state)); }
    void EnableItem(int id, bool enable) override { Add("enable", id, enable ? "1" : "0"); }
    void ShowItem(int id, bool show) override { Add("show", id, show ? "1" : "0"); }
    void FocusItem(int id) override { Add("focus", id, ""); }
    void SetSpinPos(int id, int pos) override { Add("spin", id, std::to_string(pos)); }
    void SetProgressPos(int id, int pos) override { Add("progress", id, std::to_string(pos)); }
    std::vector<std::string> Take() { return std::exchange(calls, {}); }

private:
    void Add(const char* call, int id, const std::string& value) {
        calls.push_back(std::string(call) + " " + std::to_string(id) + " " + value);
    }
};

bool Has(const std::vector<std::string>& calls, const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// A view whose read-outs are texts of the test's own.
struct OwnView {
    ReadoutText texts[kReadoutCount];
    StopwatchView view;
    OwnView() {
        for (size_t i = 0; i < kReadoutCount; ++i) view.readouts[i] = &texts[i];
    }
};

// The two builds swap the seconds bar's identifiers with its check box's:
// each goes to its own control in either.
TEST(ViewBindingsTest, TheSecondsBarAndItsCheckBoxFollowTheBuildsLayout) {
    const ControlLayout large{1101, 1102};
    for (const ControlLayout& layout : {large, ControlLayout{large.secondsBar, large.secondsBarCheck}}) {
        SCOPED_TRACE(layout.secondsBar);
        RecordedControls window;
        ViewOnControls controls(window, layout);
        OwnView own;
        own.view.options[IndexOf(Option::SecondsBar)] = 1;
        own.view.visible[IndexOf(Display::SecondsBar)] = false;
        own.view.secondsBarPos = 40;
        controls.Show(own.view);
        const std::vector<std::string> calls = window.Take();
        const std::string bar = std::to_string(layout.secondsBar), box = std::to_string(layout.secondsBarCheck);
        EXPECT_TRUE(Has(calls, "check " + box + " 1"));
        EXPECT_TRUE(Has(calls, "show " + bar + " 0"));
        EXPECT_TRUE(Has(calls, "progress " + bar + " 40"));
        EXPECT_FALSE(Has(calls, "show " + box + " 0")) << "the check box itself is never hidden";
        EXPECT_EQ(OptionOfControl(layout.secondsBarCheck, layout), Option::SecondsBar);
        EXPECT_EQ(OptionOfControl(layout.secondsBar, layout), std::nullopt);
    }
}

// Each read-out has a control of its own, and each option's check box gives its option back.
TEST(ViewBindingsTest, EveryReadoutAndOptionHasAControlOfItsOwn) {
    const ControlLayout layout{1101, 1102};
    std::vector<int> ids;
    for (size_t i = 0; i < kReadoutCount; ++i) ids.push_back(ControlOf(static_cast<Readout>(i)));
    for (size_t i = 0; i < kOptionCount; ++i) {
        const Option option = static_cast<Option>(i);
        ids.push_back(ControlOf(option, layout));
        EXPECT_EQ(OptionOfControl(ControlOf(option, layout), layout), option);
    }
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}

// Only a change reaches the window: a text as it was marked changed, a state
// when it differs from what the control shows; a field and the focus at each
// of the stopwatch's requests, the same position again too.
TEST(ViewBindingsTest, OnlyChangesReachTheWindow) {
    const ControlLayout layout{1101, 1102};
    RecordedControls window;
    ViewOnControls controls(window, layout);
    OwnView own;
    controls.Show(own.view);
    EXPECT_FALSE(window.Take().empty()) << "the first view reaches every state";
    controls.Show(own.view);
    EXPECT_TRUE(window.Take().empty()) << "the same view again";

    own.texts[IndexOf(Readout::Clock)] = "00:01.00";
    own.view.changedReadouts = uint64_t{1} << IndexOf(Readout::Clock);
    own.view.enabled[IndexOf(Input::Correction)] = false;
    controls.Show(own.view);
    EXPECT_EQ(window.Take(), (std::vector<std::string>{"text " + std::to_string(kIdClock) + " 00:01.00",
                                                       "enable " + std::to_string(kIdCorrection) + " 0"}));

    for (int write = 1; write <= 2; ++write) {
        ++own.view.waitingFieldWrites[IndexOf(WaitingField::Minutes)];
        own.view.waitingFields[IndexOf(WaitingField::Minutes)] = 13;
        ++own.view.focusRequests;
        controls.Show(own.view);
        EXPECT_EQ(window.Take(), (std::vector<std::string>{"spin " + std::to_string(kIdCountdownMinSpin) + " 13",
                                                           "focus " + std::to_string(kIdStart) + " "}))
            << "write " << write;
    }

    controls.NoteCheck(Option::Sound, 1);
    own.view.options[IndexOf(Option::Sound)] = 1;
    controls.Show(own.view);
    EXPECT_TRUE(window.Take().empty()) << "the operator's click shows the state already";
}

}  // namespace
}  // namespace lapwatch::test
