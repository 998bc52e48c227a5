#pragma once
// The browser build's side of the platform: the frame loop that the browser drives, and the data
// folder kept in the browser's storage. Only the browser build has these.
#ifdef __EMSCRIPTEN__
#include <filesystem>
#include <functional>

namespace engine {

/// Hands the frame loop to the browser: `frame` runs once at each of its animation frames until it
/// returns false, then `finish` runs and its result, the exit code, goes to the page
/// (Module.deephaulExit). Never returns. What the frames use must outlive the call: main's own locals do
/// (the stack unwinds to main's frame, not past it), locals of the functions between main and this
/// call do not.
[[noreturn]] void run_in_browser(std::function<bool()> frame, std::function<int()> finish);

/// The game ended before its frames began (a bad command line, a faulty script): the exit code goes to
/// the page as at the end of run_in_browser's frames, so that the page says so rather than "Loading".
void end_in_browser(int code);

/// Called after `file` in the data folder was replaced: the page writes the folder through to the
/// browser's storage (IndexedDB), and the call comes back once the storage has it or refused it (the
/// frames wait meanwhile). 0 when it is stored (or is no file of the data folder), else why not as an
/// errno value: ENOSPC when the storage is full, EIO when it failed otherwise or the page has none.
int write_through(const std::filesystem::path& file);

/// True while the page's tab is in the background (document.hidden).
bool page_hidden();

}  // namespace engine

// For the page's shell: a phone's own keyboard types through a text field of the page, whose text and
// deletions come in here as SDL's events of typed text and of the Backspace key.
extern "C" {
/// 1 while the game takes typed text (a text field has focus), else 0.
int deephaul_text_input_active();
/// Text typed on the page's field, as UTF-8.
void deephaul_type_text(const char* utf8);
/// A key pressed and let go (an SDL key code, e.g. 8 for Backspace, 13 for Return).
void deephaul_press_key(int sym);
}

namespace engine {}  // namespace engine
#endif
