#pragma once
// Names for parameterised test cases that read as words in CTest's output: a case's `name` (or `what`)
// when it has one, else the way it prints, made into a word.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>

namespace case_names {

/// Letters and digits as they are, '-' before a digit as "minus", '.' between digits as "p", anything
/// else one '_' (never leading, trailing or doubled).
inline std::string as_word(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const bool digit_next = i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]));
        if (std::isalnum(c)) {
            out.push_back(static_cast<char>(c));
        } else if (c == '-' && digit_next) {
            if (!out.empty() && out.back() != '_') out.push_back('_');
            out += "minus";
        } else if (c == '.' && digit_next && !out.empty() &&
                   std::isdigit(static_cast<unsigned char>(out.back()))) {
            out.push_back('p');
        } else if (!out.empty() && out.back() != '_') {
            out.push_back('_');
        }
    }
    while (!out.empty() && out.back() == '_') out.pop_back();
    return out.empty() ? "case" : out;
}

/// The generator to pass as INSTANTIATE_TEST_SUITE_P's fourth argument. Two cases that would share a
/// name get "_2", "_3" ... after the later ones (gtest names one instantiation's cases in one go, from
/// index 0).
struct CaseName {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& info) const {
        std::string word;
        if constexpr (requires { std::string(info.param.name); }) {
            word = as_word(info.param.name);
        } else if constexpr (requires { std::string(info.param.what); }) {
            word = as_word(info.param.what);
        } else {
            word = as_word(::testing::PrintToString(info.param));
        }
        static std::map<std::string, int> seen;
        if (info.index == 0) seen.clear();
        const int n = ++seen[word];
        return n == 1 ? word : word + "_" + std::to_string(n);
    }
};

}  // namespace case_names
