/*
 * Checks that AskedOf recognises --help and --version only as the exact first option, and that
 * VersionAnswer gives one complete line. The questions run as a parameterised suite, one test for
 * each command line.
 */
#include "Ombrivel/gnu_questions.h"

#include <gtest/gtest.h>

#include "Ombrivel/version.h"

namespace ombrivel {
namespace {

struct QuestionCase {
    std::vector<std::string> options;
    Question expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// QuestionCase. A failing case then shows as [/p][--help]; an empty command line prints nothing.
void PrintTo(const QuestionCase& c, std::ostream* os) {
    for (const std::string& option : c.options) *os << '[' << option << ']';
}

class QuestionTest : public testing::TestWithParam<QuestionCase> {};

// Only the whole first argument asks; the show's own command lines, and
// look-alikes, keep their meaning.
TEST_P(QuestionTest, OnlyTheFirstArgumentAsks) { EXPECT_EQ(AskedOf(GetParam().options), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Questions, QuestionTest,
    testing::Values(QuestionCase{{}, Question::None}, QuestionCase{{"/s"}, Question::None},
                    QuestionCase{{"/p", "--help"}, Question::None}, QuestionCase{{"--help"}, Question::Help},
                    QuestionCase{{"--version"}, Question::Version},
                    QuestionCase{{"--version", "/s"}, Question::Version}, QuestionCase{{"-help"}, Question::None},
                    QuestionCase{{"--Version"}, Question::None}, QuestionCase{{"--help=all"}, Question::None}));

TEST(VersionAnswer, NamesTheProgramThePackageAndTheProjectsVersion) {
    EXPECT_EQ(VersionAnswer("ombrivel-saver"), std::string("ombrivel-saver (Ombrivel) ") + kVersion + "\n");
}

}  // namespace
}  // namespace ombrivel
