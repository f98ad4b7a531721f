// The comment, multiple-selection, options, WAV-format and text dialogs:
// what OK stores and what Cancel leaves, the options slider's order rule and
// the WAV rates as tables.
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/radiobox.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "catalog/func_store.h"
#include "dialog_test_support.h"
#include "dialogs/comment_dialog.h"
#include "dialogs/edit_text_dialog.h"
#include "dialogs/multiple_dialog.h"
#include "dialogs/options_dialog.h"
#include "dialogs/wav_format_dialog.h"
#include "recording_bridge.h"
#include "signal/frame_services.h"
#include "signal/wav_rate.h"

namespace {

// GTEST_SKIP returns from the function it stands in, so this belongs directly in a test body;
// inside a helper it would leave only the helper and the test would run on.
#define NEED_DISPLAY() \
  if (!gui_test::started()) GTEST_SKIP() << "no display"

TEST(CommentDialog, OkStoresTheTextAndCancelKeepsTheComment) {
  NEED_DISPLAY();
  const struct {
    const char* typed;
    int button;
    const char* stored;
  } cases[] = {{"new\nlines", 5100, "new\nlines"}, {"", 5100, ""}, {"dropped", 5101, "old comment"}};
  // Each case gets its own signal and dialog, so a stored text cannot carry over. The empty text
  // with OK shows that clearing a comment counts as a change and is not taken for no input.
  for (const auto& c : cases) {
    auto signal = make_signal(sine(50), 1.0f, 0.0f);
    signal->SetComment("old comment");
    auto* d = new CTovEditCommentDialog(nullptr, *signal);
    EXPECT_EQ(d->GetTitle(), "Edit comment");
    auto* text = control<wxTextCtrl>(d, "comment");
    EXPECT_EQ(text->GetValue(), "old comment");
    text->ChangeValue(c.typed);
    // Only the first case starts with an n, so one picture is taken and not three.
    if (c.button == 5100 && c.typed[0] == 'n') {
      EXPECT_TRUE(gui_test::screenshot(d, "comment_dialog"));
    }
    press(d, c.button);
    EXPECT_EQ(d->GetReturnCode(), c.button);
    EXPECT_EQ(signal->Comment, c.stored);
    // Top-level windows are made with new and released through Destroy, which may delete them
    // later; whatever a test wants from the dialog it has to read before this call.
    d->Destroy();
  }
}

TEST(MultipleDialog, PreselectChoosesEveryEntry) {
  NEED_DISPLAY();
  const std::vector<std::string> names = {"a.hvb", "b.hvb", "c.hvb"};
  auto* all = new CTovMultipleDialog(nullptr, "Load signals", names, true);
  EXPECT_EQ(all->GetTitle(), "Load signals");
  EXPECT_EQ(all->List()->GetCount(), 3u);
  EXPECT_TRUE(gui_test::screenshot(all, "multiple_dialog"));
  press(all, 5100);
  EXPECT_EQ(all->GetReturnCode(), 5100);
  EXPECT_EQ(all->Selections(), (std::vector<int>{0, 1, 2}));
  all->Destroy();

  auto* none = new CTovMultipleDialog(nullptr, "Delete macros", names, false);
  EXPECT_TRUE(none->Selections().empty());
  // Chosen in the order 2, 0 but reported as 0, 2: Selections follows the list, not the clicks.
  none->List()->SetSelection(2);
  none->List()->SetSelection(0);
  EXPECT_EQ(none->Selections(), (std::vector<int>{0, 2}));
  press(none, 5101);
  EXPECT_EQ(none->GetReturnCode(), 5101);
  none->Destroy();
}

// Positions 0 to 3 stand for the orders 1, 3, 5 and 7. An even order takes the position of the odd
// one below it, so 6 gives 2, and orders outside the range are held at the ends: -7 gives 0 and 31
// gives 3.
TEST(OptionsDialog, SliderPositionsOfferTheOddOrders) {
  const struct {
    int order, position;
  } cases[] = {{1, 0}, {3, 1}, {5, 2}, {7, 3}, {2, 0}, {6, 2}, {0, 0}, {-7, 0}, {9, 3}, {31, 3}};
  for (const auto& c : cases) EXPECT_EQ(slider_of_order(c.order), c.position) << c.order;
  for (int k = 0; k <= 3; ++k) EXPECT_EQ(order_of_slider(k), 2 * k + 1);
}

// A store holding the two options functions as the catalogue registers them.
void add_option_functions(CTovFuncStore& store) {
  // The parameters registered after a function belong to it, so the order of the calls matters.
  // The default texts are indices into the lists, "8" being "Welch" and "1" "Lagrange", and they
  // are what the first options dialog shows.
  store.AddFunctionWithDialog(0, 0, 4200, "SpectralOptions", "", "", "General Fourier Options", 2);
  store.AddParameterCur(TYPE_OPTION, "Type of Fast Fourier Transform", "0", 3, {"Mixed Radix", "Cooley-Tukey", "Radix 2"});
  store.AddParameterCur(TYPE_OPTION, "Windowing type", "8", 9,
                        {"Bartlett", "Blackman", "Boxcar", "Hamming", "Hanning", "Kaiser", "Parzen", "Potter", "Welch"});
  store.AddFunctionWithDialog(0, 0, 1016, "BasicOptions", "", "", "Basic options", 2);
  store.AddParameterCur(TYPE_OPTION, "interpolation type", "1", 4, {"Linear", "Lagrange", "Resample", "Spline"});
  store.AddParameterCur(TYPE_INTEGER, "interpolation order (Lagrange only)", "5");
}

// SetValue moves the slider without sending an event, so the event is sent by hand; without it the
// dialog would not learn of the move and the order text would stay.
void move_slider(wxSlider* slider, int k) {
  slider->SetValue(k);
  wxCommandEvent e(wxEVT_SLIDER, slider->GetId());
  e.SetInt(k);
  e.SetEventObject(slider);
  slider->GetEventHandler()->ProcessEvent(e);
}

// As with the slider, SetSelection alone is silent, and the dialog reacts only to the event that
// follows.
void choose(wxChoice* choice, int k) {
  choice->SetSelection(k);
  wxCommandEvent e(wxEVT_CHOICE, choice->GetId());
  e.SetInt(k);
  e.SetEventObject(choice);
  choice->GetEventHandler()->ProcessEvent(e);
}

TEST(OptionsDialog, ShowsTheOptionsAndOkStoresThem) {
  NEED_DISPLAY();
  RecordingBridge bridge;
  CTovFuncStore store;
  add_option_functions(store);
  auto* d = new CTovOptDialog(nullptr, store);
  EXPECT_EQ(d->GetTitle(), "Option");
  EXPECT_EQ(d->Tabs()->GetPageText(static_cast<size_t>(d->Tabs()->GetSelection())), "Fourier");
  EXPECT_EQ(control<wxChoice>(d, "fourWin")->GetStringSelection(), "Welch");
  EXPECT_EQ(control<wxChoice>(d, "fourType")->GetStringSelection(), "Mixed Radix");
  EXPECT_EQ(control<wxChoice>(d, "interpolType")->GetStringSelection(), "Lagrange");
  auto* order = control<wxTextCtrl>(d, "interpolOrder");
  auto* slider = control<wxSlider>(d, "sliderOrder");
  EXPECT_EQ(order->GetValue(), "5");
  EXPECT_EQ(slider->GetValue(), 2);
  EXPECT_TRUE(slider->IsEnabled());
  EXPECT_TRUE(gui_test::screenshot(d, "options_dialog"));
  move_slider(slider, 3);
  EXPECT_EQ(order->GetValue(), "7");
  choose(control<wxChoice>(d, "interpolType"), 0);  // Linear: the slider is off, the order text stays
  EXPECT_FALSE(slider->IsEnabled());
  choose(control<wxChoice>(d, "fourWin"), 3);
  choose(control<wxChoice>(d, "fourType"), 2);
  press(d, 5100);
  EXPECT_EQ(d->GetReturnCode(), 5100);
  CTovFuncOptions o;
  store.GetOptions(&o);
  // The values are window, transform type, interpolation type and order, so the window comes first
  // although it was registered second. The 7 is stored even though "Linear" has switched the
  // slider off.
  EXPECT_EQ(o, (CTovFuncOptions{3, 2, 0, 7}));
  d->Destroy();

  auto* cancelled = new CTovOptDialog(nullptr, store);
  // Starts from the stored window 3 and picks 0, so the unchanged 3 below shows that a choice
  // stays in the dialog until OK.
  choose(control<wxChoice>(cancelled, "fourWin"), 0);
  press(cancelled, 5101);
  EXPECT_EQ(cancelled->GetReturnCode(), 5101);
  store.GetOptions(&o);
  EXPECT_EQ(o, (CTovFuncOptions{3, 2, 0, 7}));
  cancelled->Destroy();
}

TEST(WavFormat, StandardRatesNeedNoQuestionOthersTakeTheNearest) {
  // Outside the interactive mode no dialog is shown: the nearest rate is taken.
  const CTovRunMode mode = run_mode.exchange(CTovRunMode::Batch);
  // A rate halfway between two standard ones goes to the lower: 33075 lies midway between 22050
  // and 44100 and gives 22050, while 33075.9 already gives 44100. Rates outside the list take its
  // nearest end. Each replaced rate is also reported as an error.
  const struct {
    double rate;
    int32_t chosen;
    bool reported;
  } cases[] = {{11025, 11025, false}, {22050, 22050, false}, {44100, 44100, false},
               {16000, 11025, true},  {33075, 22050, true},  {33075.9, 44100, true},
               {8000, 11025, true},   {96000, 44100, true},  {16537.5, 11025, true}};
  for (const auto& c : cases) {
    // A new bridge for each rate, so a report from an earlier case is not counted again.
    RecordingBridge bridge;
    EXPECT_EQ(choose_wav_rate(c.rate, "tone"), c.chosen) << c.rate;
    EXPECT_EQ(!bridge.errors().empty(), c.reported) << c.rate;
  }
  // The mode is global; left at Batch it would also apply to the tests that follow.
  run_mode.store(mode);
}

TEST(WavFormat, DialogIsPresetAndTheSelectionCountsHoweverItEnds) {
  NEED_DISPLAY();
  // The radio box lists the rates in ascending order, so pick 0 means 11025 and pick 2 means
  // 44100. The cases pair preset and changed selections with both ways of ending the dialog.
  const struct {
    int32_t preset;
    int pick;  // -1: leave the preset
    bool close;
    int32_t rate;
  } cases[] = {{11025, -1, false, 11025}, {22050, -1, true, 22050}, {44100, 0, false, 11025}, {11025, 2, true, 44100}};
  for (const auto& c : cases) {
    auto* d = new CTovWavFormatDialog(nullptr, 16000.5, c.preset, "tone");
    EXPECT_EQ(d->GetTitle(), "WAV - format");
    EXPECT_EQ(control<wxStaticText>(d, "stattxttitle")->GetLabel(), "tone");
    EXPECT_EQ(control<wxStaticText>(d, "stattxtscale")->GetLabel(), "16000.5");
    if (c.pick >= 0) control<wxRadioBox>(d, "rdboxsps")->SetSelection(c.pick);
    if (c.preset == 11025 && c.pick < 0) {
      EXPECT_TRUE(gui_test::screenshot(d, "wav_format_dialog"));
    }
    // Close takes the path of the window's close button, without a press of OK, and the selected
    // rate must count all the same.
    if (c.close)
      d->Close();
    else
      press(d, 5100);
    EXPECT_EQ(d->Rate(), c.rate);
    d->Destroy();
  }
}

TEST(EditTextDialog, OkTakesTheFieldCancelLeavesIt) {
  NEED_DISPLAY();
  auto* d = new CTovEditTextDialog(nullptr, "first line\nsecond", wxPoint(40, 40));
  EXPECT_EQ(d->GetTitle(), "Edit text");
  auto* text = control<wxTextCtrl>(d, "text");
  EXPECT_EQ(text->GetValue(), "first line\nsecond");
  text->ChangeValue("changed");
  EXPECT_TRUE(gui_test::screenshot(d, "edit_text_dialog"));
  press(d, 5100);
  EXPECT_EQ(d->GetReturnCode(), 5100);
  // The dialog holds its own copy of the text, which the caller fetches with Text() once the
  // dialog has ended and before it is destroyed.
  EXPECT_EQ(d->Text(), "changed");
  d->Destroy();
  auto* c = new CTovEditTextDialog(nullptr, "kept", wxDefaultPosition);
  press(c, 5101);
  EXPECT_EQ(c->GetReturnCode(), 5101);
  c->Destroy();
}

}  // namespace
