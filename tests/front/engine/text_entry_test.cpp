// The text field: typing, moving and selecting, removing whole characters, the length limit, what is
// refused, the secret field, and the keys that still move the focus.
#include "engine/text_entry.h"

#include <gtest/gtest.h>

#include "engine/focus.h"
#include "front/front_fixtures.h"

using namespace engine;

namespace {

// Entry and next share one layer, with the focus scope beside it under the screen. The references
// are built in declaration order, each from the ones before it, so the members cannot be reordered
// freely.
struct Field : fronttest::UiTest {
    SceneTree tree;
    Node& screen = tree.root().emplace_child<Node>("screen");
    FocusScope& scope = screen.emplace_child<FocusScope>();
    TextEntry& entry = screen.emplace_child<ScreenLayer>("l").emplace_child<TextEntry>("name");
    TextButton& next = static_cast<Node&>(*entry.parent()).emplace_child<TextButton>("next");
    int changes = 0;
    void SetUp() override {
        // The base set-up comes first, since it fixes the screen size and the key bindings that
        // the presses and taps rely on. The button lies below the field (y 200 against 100 to
        // 144), which makes it the place the down arrow leads to.
        UiTest::SetUp();
        entry.position = {100, 100};
        entry.size = {300, 44};
        next.position = {100, 200};
        next.size = {100, 40};
        entry.changed.connect([this] { ++changes; });
        scope.focus(&entry, true);
    }
    // The whole string travels as one input event, and the tick lets the tree handle it before the
    // test looks at the field.
    void type(const std::string& text) {
        tree.push_input(InputEvent::text_input(text));
        tree.tick();
    }
    void press(int32_t sym, uint16_t mods = 0) { fronttest::key(tree, sym, mods); }
};

TEST_F(Field, TypedTextGoesInAtTheCursor) {
    type("Marina");
    press(SDLK_HOME);
    press(SDLK_RIGHT);
    type("x");
    EXPECT_EQ(entry.text(), "Mxarina");
    press(SDLK_END);
    type("!");
    EXPECT_EQ(entry.text(), "Mxarina!");
    // One change for each type() call, however many characters it brings; moving the cursor adds
    // none.
    EXPECT_EQ(changes, 3);
}

TEST_F(Field, ShiftSelectsAndTypingReplacesTheSelection) {
    type("deep haul");
    press(SDLK_HOME);
    // Four steps from the start, each with shift held, stretch the selection over "deep" and stop
    // before the space.
    for (int i = 0; i < 4; ++i) press(SDLK_RIGHT, kModShift);
    EXPECT_EQ(entry.selected_text(), "deep");
    type("DEEP");
    EXPECT_EQ(entry.text(), "DEEP haul");
    press(SDLK_a, kModCtrl);
    press(SDLK_BACKSPACE);
    EXPECT_EQ(entry.text(), "");
}

TEST_F(Field, BackspaceAndDeleteRemoveWholeCharacters) {
    type("Jürgen🐟");
    // The fish is four bytes in UTF-8 and has to go in one press. Further down, Right steps over
    // the J and Delete takes both bytes of the ü.
    press(SDLK_BACKSPACE);
    EXPECT_EQ(entry.text(), "Jürgen");
    press(SDLK_HOME);
    press(SDLK_RIGHT);
    press(SDLK_DELETE);
    EXPECT_EQ(entry.text(), "Jrgen");
    press(SDLK_HOME);
    press(SDLK_BACKSPACE);
    EXPECT_EQ(entry.text(), "Jrgen") << "nothing before the start";
}

TEST_F(Field, ControlCharactersBrokenTextAndOverflowStayOut) {
    entry.max_length = 5;
    struct Case {
        std::string typed;
        std::string kept;
    };
    // The C1 case splits its literal because a hex escape swallows every hex digit that follows:
    // the c and d would otherwise become part of \x85. In the last case seven characters of two
    // bytes each are cut to five, which is ten bytes.
    const Case cases[] = {
        {"a\tb\nc", "abc"},      // control characters
        {"x\xC3", "x"},          // a cut-off character
        {"\xC0\xAFy", "y"},      // an overlong "/"
        {"\xED\xA0\x80z", "z"},  // a lone surrogate
        {"ab\xC2\x85"
         "cd",
         "abcd"},               // a C1 control
        {"abcdefgh", "abcde"},  // past the limit
        {"ééééééé", "ééééé"},   // the limit counts characters, not bytes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kept);
        // Emptied before each case, so that the limit of 5 counts only what this case types.
        entry.set_text("");
        type(c.typed);
        EXPECT_EQ(entry.text(), c.kept);
    }
}

TEST_F(Field, ASecretFieldShowsDotsAndNeverCopies) {
    // SDL's clipboard belongs to its video subsystem, and the dummy driver provides that without a
    // display. The variable has to be set before the subsystem starts, because the driver is
    // chosen then.
    fronttest::ScopedEnv video("SDL_VIDEODRIVER", "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    entry.secret = true;
    type("sesam");
    EXPECT_EQ(entry.display_text(), "\u2022\u2022\u2022\u2022\u2022");
    ASSERT_EQ(SDL_SetClipboardText("before"), 0);
    // Selecting everything first gives copy and cut something to take; without a selection the
    // unchanged clipboard would prove nothing.
    press(SDLK_a, kModCtrl);
    press(SDLK_c, kModCtrl);
    press(SDLK_x, kModCtrl);
    EXPECT_EQ(entry.text(), "sesam") << "cutting a password does nothing";
    char* clip = SDL_GetClipboardText();
    // SDL hands over memory that the caller must free, so the text is copied out first, with null
    // read as empty.
    const std::string clipped = clip ? clip : "";
    SDL_free(clip);
    EXPECT_EQ(clipped, "before");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(Field, PastingBringsOneLineFromTheClipboard) {
    fronttest::ScopedEnv video("SDL_VIDEODRIVER", "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    if (SDL_SetClipboardText("deep\nhaul") != 0) {
        // The skip below returns from the test at once, so the subsystem is shut down here as well
        // as at the end.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        GTEST_SKIP() << "no clipboard here";
    }
    type("x");
    press(SDLK_v, kModCtrl);
    EXPECT_EQ(entry.text(), "xdeep haul") << "a line break becomes a space";
    press(SDLK_a, kModCtrl);
    press(SDLK_c, kModCtrl);
    char* clip = SDL_GetClipboardText();
    // The clipboard held a line break before; finding the space and the leading x shows that the
    // text came from the field and is not what was pasted.
    EXPECT_STREQ(clip, "xdeep haul") << "an open field copies";
    SDL_free(clip);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(Field, ArrowsUpAndDownMoveOnWhileLettersStayInTheField) {
    int submitted = 0;
    entry.submitted.connect([&] { ++submitted; });
    // Only the key event is sent, without the text event a real keyboard would add, so the check
    // is on the focus and not on the text.
    press(SDLK_s);  // bound to "ui_down" by default, but here it is a letter
    EXPECT_EQ(scope.focused(), &entry);
    press(SDLK_RETURN);
    EXPECT_EQ(submitted, 1);
    press(SDLK_DOWN);
    EXPECT_EQ(scope.focused(), &next);
    EXPECT_FALSE(SDL_IsTextInputActive()) << "text input is on only while a field has focus";
}

TEST_F(Field, APressPlacesTheCursor) {
    if (!font_available()) GTEST_SKIP() << "no font to measure text with";
    type("abcdefgh");
    // 12.5 in from the field's left edge still counts as before the first letter. The second tap,
    // at 395, is 5 short of the right edge at 400 and lands behind the text. Comparing the cursor
    // with size() fits here because each of these letters is one byte.
    fronttest::tap(tree, {100 + 12 + 0.5, 120});
    EXPECT_EQ(entry.cursor(), 0u);
    fronttest::tap(tree, {395, 120});
    EXPECT_EQ(entry.cursor(), entry.text().size());
}

}  // namespace

namespace {

// A text filled in as a screen is built, before the layout gives the field its width (the sign-in's
// remembered address): it shows from its start, so a touch at the field's left end puts the cursor there.
struct FieldFilledBeforeLayout : fronttest::UiTest {};

TEST_F(FieldFilledBeforeLayout, ShowsItsTextFromTheStart) {
    SceneTree tree;
    Node& screen = tree.root().emplace_child<Node>("screen");
    screen.emplace_child<FocusScope>();
    auto& entry = screen.emplace_child<ScreenLayer>("l").emplace_child<TextEntry>("mail");
    // The text has to be set before the size: that order is what this test is about, and Field
    // cannot serve here because its set-up lays the entry out first.
    entry.set_text("nemo@sea.org");
    entry.position = {100, 100};
    entry.size = {300, 44};
    // Nothing focuses the field beforehand, so this tap has to give it the focus as well as place
    // the cursor, or the x would not arrive at the front.
    fronttest::tap(tree, {103, 120});
    tree.push_input(InputEvent::text_input("x"));
    tree.tick();
    EXPECT_EQ(entry.text(), "xnemo@sea.org");
}

}  // namespace
