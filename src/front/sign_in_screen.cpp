// The sign-in screen.
#include "engine/layout.h"
#include "front/front_session.h"
#include "front/locale.h"
#include "front/screens.h"
#include "front/sign_in.h"
#include "front/ui.h"
#include "global/global.h"
#include "global/text.h"

namespace front {
namespace {

constexpr double kFormWidth = 600;

// What was typed survives a switch of language, which builds the screen anew (the password does not).
struct Draft {
    std::string name, mail;
    bool remember = true;
};
Draft& draft() {
    static Draft d;
    return d;
}

bool unreadable(SignInError e) {
    return e == SignInError::unreadable || e == SignInError::damaged || e == SignInError::other_device;
}

engine::TextEntry& field(engine::Box& column, const std::string& name, const std::string& caption,
                         const std::string& hint) {
    ui::label(column, name + "_caption", caption, ui::kSmallSize, ui::kMuted);
    auto& e = column.emplace_child<engine::TextEntry>(name);
    e.placeholder = hint;
    e.min_size = {0, ui::kRowHeight};
    return e;
}

}  // namespace

void prefill_sign_in(const std::string& mail) {
    draft().mail = mail;
}

SignInScreen::SignInScreen() : Screen("SignIn", "") {
    back_to.clear();
}

void SignInScreen::build() {
    engine::Box& body = this->body();
    body.main_align = engine::Align::center;
    auto& line = ui::row(body, "line", 0);
    line.main_align = engine::Align::center;
    line.cross_align = engine::Align::fill;
    auto& form = ui::card(line, "form");
    form.min_size = {kFormWidth, 0};
    // Its fields a finger's height: less room above and below keeps the form whole on a 1280x720 screen.
    form.padding = {28, 19, 28, 19};

    ui::label(form, "game", tr("LC_GAME_TITLE"), 56, ui::kGold, false, engine::HAlign::Center);
    hint_ =
        ui::label(form, "hint", tr("LC_SIGN_HINT"), ui::kSmallSize, ui::kMuted, true, engine::HAlign::Center)
            .handle<engine::Label>();
    // A refusal takes the hint's place under the title, so the form keeps its height and stays inside
    // its frame.
    error_ = ui::label(form, "error", "", ui::kSmallSize, ui::kDanger, true, engine::HAlign::Center)
                 .handle<engine::Label>();
    error_->hide();
    name_ = field(form, "name", tr("LC_SIGN_NAME"), tr("LC_SIGN_NAME_HINT")).handle<engine::TextEntry>();
    mail_ = field(form, "mail", tr("LC_SIGN_MAIL"), tr("LC_SIGN_MAIL_HINT")).handle<engine::TextEntry>();
    password_ = field(form, "password", tr("LC_SIGN_PASSWORD"), tr("LC_SIGN_PASSWORD_HINT"))
                    .handle<engine::TextEntry>();
    name_->max_length = kMaxNameLength;
    mail_->max_length = 200;
    password_->max_length = kMaxPasswordLength;
    password_->secret = true;
    remember_ = ui::toggle(form, "remember", tr("LC_SIGN_REMEMBER"), draft().remember, [](bool on) {
                    draft().remember = on;
                }).handle<engine::Toggle>();
    sign_in_ = ui::button(
                   form, "sign_in", tr("LC_SIGN_BUTTON"), [this] { submit(); }, ui::Kind::strong)
                   .handle<engine::Widget>();
    // The way out for a file that does not open: it is kept under another name, and the address
    // starts afresh.
    auto& aside = ui::button(form, "move_aside", tr("LC_SIGN_MOVE_ASIDE"), [this] {
        error_->text = move_aside(mail_->text());
        error_->show();
        hint_->hide();
        move_aside_->visible = false;
        engine::layout_tree(ui());
        name_->grab_focus(true);
    });
    aside.visible = false;
    move_aside_ = aside.handle<engine::Widget>();

    auto& bottom = ui::row(form, "bottom", 12);
    auto& lang = bottom.emplace_child<engine::Choice>("language");
    lang.min_size = {0, ui::kRowHeight};
    lang.stretch = 1;
    const std::vector<LocaleInfo> locales = available_locales();
    const std::string now = current_locale();
    for (std::size_t i = 0; i < locales.size(); ++i) {
        lang.options.push_back(locales[i].name);
        if (locales[i].code == now) lang.index = static_cast<int>(i);
    }
    lang.changed.connect(*this, [this, locales](int i) {
        draft().name = name_->text();
        draft().mail = mail_->text();
        switch_locale(locales[static_cast<std::size_t>(i)].code);
        go(*this, "front/sign_in");
    });
    ui::button(
        bottom, "quit", tr("LC_FRONT_QUIT"), [] { quit(); }, ui::Kind::quiet)
        .min_size = {180, ui::kRowHeight};

    // Enter moves down the form, and on the password signs in.
    name_->submitted.connect(*this, [this] { mail_->grab_focus(true); });
    mail_->submitted.connect(*this, [this] { password_->grab_focus(true); });
    password_->submitted.connect(*this, [this] { submit(); });

    // A remembered address (one whose password no longer opened it) is filled in.
    name_->set_text(draft().name.empty() ? global.set_nickname : draft().name);
    mail_->set_text(draft().mail.empty() ? global.set_mail : draft().mail);
    (name_->text().empty() ? *name_ : mail_->text().empty() ? *mail_ : *password_).start_focus();
}

void SignInScreen::submit() {
    SignInForm form{name_->text(), mail_->text(), password_->text(), remember_->on};
    const SignInResult r = sign_in(form);
    const bool offer = !r.ok() && unreadable(r.error);
    if (move_aside_->visible != offer) {
        move_aside_->visible = offer;
        engine::layout_tree(ui());
    }
    // The way the message offers has the focus, so that keys and a pad reach it at once.
    if (offer) {
        scroll().ensure_visible(*move_aside_);
        move_aside_->grab_focus(true);
    }
    waiting_for_ = r.error == SignInError::must_wait ? form.mail : std::string();
    if (!r.ok()) {
        error_->text = error_text(r.error, form.mail);
        error_->show();
        hint_->hide();
        show_error_ = true;
        password_->set_text("");
        if (r.error == SignInError::wrong_password || r.error == SignInError::password_short ||
            r.error == SignInError::password_missing || r.error == SignInError::password_long ||
            r.error == SignInError::must_wait) {
            password_->grab_focus(true);
        }
        return;
    }
    error_->text.clear();
    error_->hide();
    hint_->show();
    draft() = Draft{};
    post_notice(r.notice);
    go(*this, "front/menu");
}

void SignInScreen::process(double delta) {
    Screen::process(delta);
    // On a phone the form is taller than the screen: the password taking the focus brings the button
    // beneath it into view too, so the finger that typed it finds the way on.
    // A refusal's reason comes first: it is brought into view once the form is laid out with it.
    const bool password_focused = password_ && password_->has_focus();
    if (show_error_) {
        show_error_ = false;
        engine::layout_tree(ui());
        if (password_focused) scroll().ensure_visible(*password_);
        if (error_) scroll().ensure_visible(*error_);
    } else if (password_focused && !password_focused_ && sign_in_) {
        scroll().ensure_visible(*sign_in_);
        scroll().ensure_visible(*password_);
    }
    password_focused_ = password_focused;
    sign_in_clock() += delta;
    // The wait counts down on the screen, and says when the next try may come.
    if (!waiting_for_.empty() && error_) {
        if (wait_seconds(waiting_for_) > 0) {
            error_->text = error_text(SignInError::must_wait, waiting_for_);
        } else {
            error_->text = tr("LC_SIGN_TRY_AGAIN");
            waiting_for_.clear();
        }
    }
}

}  // namespace front
