// The replay reader's cases as the tables of both versions state them: a text read, and a bad one
// refused at its line.
#pragma once

#include "replay/Replay.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>

inline ReplayParse parse(const std::string& text) {
    std::istringstream in(text);
    return parseReplay(in);
}

struct BadCase {
    std::string name;
    std::string text;
    int line;
    std::string says;  ///< part of the error text
};

inline void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

/// The file is refused at its line with the words expected, and nothing of it is flown.
inline void expectRefused(const BadCase& c) {
    const ReplayParse parsed = parse(c.text);
    EXPECT_FALSE(parsed.ok());
    EXPECT_EQ(parsed.errorLine, c.line);
    EXPECT_NE(parsed.error.find(c.says), std::string::npos) << parsed.error;
    EXPECT_TRUE(parsed.runs.empty()) << "nothing of a bad file is flown";
    EXPECT_EQ(parsed.course, CourseChoice{}) << "nor any course of it";
}
