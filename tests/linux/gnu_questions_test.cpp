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

TEST(Answer, IsWrittenOrTheWriteErrorIsToldWithStatus1) {
    struct Case {
        const char* where;
        std::FILE* (*open)();
        int status;
        std::string told;
    };
    const Case cases[] = {
        {"/dev/null", &DevNull, 0, ""},
        {"/dev/full", &DevFull, 1, "ombrivel-idle: write error: No space left on device\n"},
        {"a closed descriptor", &OnAClosedDescriptor, 1, "ombrivel-idle: write error: Bad file descriptor\n"},
    };
    for (const Case& c : cases) {
        std::FILE* errors = std::tmpfile();
        ASSERT_NE(errors, nullptr);
        std::FILE* out = c.open();  // after `errors`: a closed descriptor's number stays free
        ASSERT_NE(out, nullptr) << c.where;
        EXPECT_EQ(Answer("ombrivel-idle", VersionAnswer("ombrivel-idle"), out, errors), c.status) << c.where;
        EXPECT_EQ(Contents(errors), c.told) << c.where;
        std::fclose(out);
        std::fclose(errors);
    }
}

}  // namespace
}  // namespace ombrivel
