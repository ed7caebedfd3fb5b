#include "Ombrivel/gnu_questions.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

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

// What `file` holds from its start.
std::string Contents(std::FILE* file) {
    std::fflush(file);
    std::rewind(file);
    std::string text;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text += static_cast<char>(c);
    return text;
}

std::FILE* DevNull() { return std::fopen("/dev/null", "w"); }
std::FILE* DevFull() { return std::fopen("/dev/full", "w"); }
// A stream whose descriptor is closed before anything is written to it.
std::FILE* OnAClosedDescriptor() {
    std::FILE* stream = fdopen(open("/dev/null", O_WRONLY | O_CLOEXEC), "w");
    if (stream) close(fileno(stream));
    return stream;
}

// The answer is the version or the help given, whoever asks; where it
// cannot be written the program says so under its own name.
TEST(AnswerIfAsked, IsWrittenOrTheWriteErrorIsToldWithStatus1) {
    struct Output {
        const char* where;
        std::FILE* (*open)();
        int status;
        std::string told;
        bool read_back = false;
    };
    const Output outputs[] = {
        {"a file", &std::tmpfile, 0, "", true},
        {"/dev/null", &DevNull, 0, ""},
        {"/dev/full", &DevFull, 1, "ombrivel-idle: write error: No space left on device\n"},
        {"a closed descriptor", &OnAClosedDescriptor, 1, "ombrivel-idle: write error: Bad file descriptor\n"},
    };
    struct Asked {
        Question question;
        std::string answer;
    };
    const Asked asked[] = {{Question::Version, VersionAnswer("ombrivel-idle")}, {Question::Help, "Usage: here\n"}};
    for (const Output& o : outputs) {
        for (const Asked& a : asked) {
            std::FILE* errors = std::tmpfile();
            ASSERT_NE(errors, nullptr);
            std::FILE* out = o.open();  // after `errors`: a closed descriptor's number stays free
            ASSERT_NE(out, nullptr) << o.where;
            EXPECT_EQ(AnswerIfAsked("ombrivel-idle", a.question, "Usage: here\n", out, errors), o.status) << o.where;
            EXPECT_EQ(Contents(errors), o.told) << o.where;
            if (o.read_back) { EXPECT_EQ(Contents(out), a.answer) << o.where; }
            std::fclose(out);
            std::fclose(errors);
        }
    }
}

// With no question there is nothing to answer: no status, nothing written.
TEST(AnswerIfAsked, NoQuestionNoAnswer) {
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(AnswerIfAsked("ombrivel", Question::None, kShowHelp, out, out), std::nullopt);
    EXPECT_EQ(Contents(out), "");
    std::fclose(out);
}

}  // namespace
}  // namespace ombrivel
