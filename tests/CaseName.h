#pragma once
// Names for the cases of a parameterised test, made from the case's own values, so a test's name
// reads as what it checks and stays the same from run to run (no heap address of a printed case).
//   INSTANTIATE_TEST_SUITE_P(..., ::testing::Values(...),
//       [](const auto& info) { return bm::CaseName(info.param.item, info.param.stock); });

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>

namespace bm {

namespace casename_detail {
// GoogleTest allows letters, digits and '_' only.
inline bool Digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

inline void Append(std::string& name, const std::string& text) {
    if (!name.empty()) name += '_';
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool decimalPoint =
            c == '.' && i > 0 && Digit(text[i - 1]) && i + 1 < text.size() && Digit(text[i + 1]);
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
        else if (c == '-' && i + 1 < text.size() && Digit(text[i + 1]))
            name += "minus";
        else if (decimalPoint)
            name += "point";
        else if (!name.empty() && name.back() != '_')
            name += '_';
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
}
}  // namespace casename_detail

template <typename... Parts>
std::string CaseName(const Parts&... parts) {
    std::string name;
    (
        [&name](const auto& part) {
            std::ostringstream text;
            text << part;
            casename_detail::Append(name, text.str());
        }(parts),
        ...);
    return name;
}

/// The name of a case that prints itself (PrintTo or operator<<): its printed text.
struct PrintedCaseName {
    template <typename Info>
    std::string operator()(const Info& info) const {
        const std::string name = CaseName(::testing::PrintToString(info.param));
        return name.empty() ? CaseName("nothing") : name;
    }
};

}  // namespace bm
