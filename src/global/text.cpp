#include "global/text.h"

#include <algorithm>
#include <cmath>

#include "global/global.h"

namespace texts {
namespace {

bool place_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

std::string fill(std::string_view text, std::initializer_list<Arg> args) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '{') {
            const std::size_t close = text.find('}', i + 1);
            if (close != std::string_view::npos) {
                const std::string_view name = text.substr(i + 1, close - i - 1);
                auto it =
                    std::find_if(args.begin(), args.end(), [&](const Arg& a) { return a.first == name; });
                if (it != args.end()) {
                    out += it->second;
                    i = close + 1;
                    continue;
                }
            }
        }
        out += text[i++];
    }
    return out;
}

std::string tr_fill(std::string_view key, std::initializer_list<Arg> args) {
    return fill(tr(key), args);
}

std::vector<std::string> places_of(std::string_view text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '{') continue;
        std::size_t j = i + 1;
        while (j < text.size() && place_char(text[j])) ++j;
        if (j < text.size() && text[j] == '}' && j > i + 1) {
            std::string name(text.substr(i + 1, j - i - 1));
            if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(std::move(name));
            i = j;
        }
    }
    return out;
}

std::string count(double value) {
    if (!std::isfinite(value)) return "0";
    const long long v = std::llround(value);
    std::string digits = std::to_string(v < 0 ? -v : v);
    // The language's own mark between groups of three: "1,100" in English, "1.100" in German.
    std::string mark = tr("LC_NUMBER_GROUP");
    if (mark == "LC_NUMBER_GROUP") mark = ",";
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += mark;
        out += digits[i];
    }
    return v < 0 ? "-" + out : out;
}

}  // namespace texts
