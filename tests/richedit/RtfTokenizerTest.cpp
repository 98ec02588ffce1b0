#include "platform/richedit/RtfTokenizer.h"

#include "platform/richedit/RtfKeyword.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

// Writes every event as a short token: { } \word(param) \sym 'text' x(hh) bin[n].
class Recorder : public RtfListener
{
public:
    std::string log;
    RtfTokenizer *tokenizer = nullptr;
    std::string skipAfter; // a control word after which the rest of its group is skipped

    void groupStart() override { log += "{ "; }
    void groupEnd() override { log += "} "; }
    void controlWord(std::string_view word, bool hasParameter, int parameter) override
    {
        log += "\\" + std::string(word) +
            (hasParameter ? "(" + std::to_string(parameter) + ")" : "") + " ";
        if (word == skipAfter)
            tokenizer->skipCurrentGroup();
    }
    void controlSymbol(char symbol) override { log += std::string("\\") + symbol + " "; }
    void text(std::string_view bytes) override { log += "'" + std::string(bytes) + "' "; }
    void hexByte(unsigned char byte) override
    {
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "x%02x ", byte);
        log += buffer;
    }
    void binary(std::string_view bytes) override { log += "bin[" + std::string(bytes) + "] "; }
};

std::string tokens(std::string_view input, std::string skipAfter = {})
{
    Recorder recorder;
    RtfTokenizer tokenizer(input, recorder);
    recorder.tokenizer = &tokenizer;
    recorder.skipAfter = std::move(skipAfter);
    tokenizer.run();
    return recorder.log;
}

struct TokenCase
{
    const char *name;
    const char *input;
    const char *expected;
};

// GoogleTest prints the case by its name, not as the bytes of the struct.
void PrintTo(const TokenCase &c, std::ostream *out)
{
    *out << c.name;
}

class TokenizerCases : public ::testing::TestWithParam<TokenCase>
{
};

TEST_P(TokenizerCases, ReportsTheTokens)
{
    EXPECT_EQ(tokens(GetParam().input), GetParam().expected) << GetParam().input;
}

INSTANTIATE_TEST_SUITE_P(
    Tokens, TokenizerCases,
    ::testing::Values(
        TokenCase {"ZeroParameter", "{\\b0 x}", "{ \\b(0) 'x' } "},
        TokenCase {"NegativeParameter", "{\\li-200\\fi200 a b}", "{ \\li(-200) \\fi(200) 'a b' } "},
        // Only one space ends a word; the next is text.
        TokenCase {"OneSpaceEndsAWord", "{\\par  x}", "{ \\par ' x' } "},
        TokenCase {"HexBytes", "{\\'b9\\'B7\\'4}", "{ xb9 xb7 } "},
        TokenCase {"ControlSymbols", "{\\~\\*\\{\\}\\\\}", "{ \\~ \\* \\{ \\} \\\\ } "},
        // A backslash before a line end is a paragraph mark.
        TokenCase {"BackslashBeforeLineEnd", "{a\\\r\nb}", "{ 'a' \\par '\nb' } "},
        // \bin data may hold braces and backslashes.
        TokenCase {"BinaryDataWithBraces", "{\\bin3 {}\\x}", "{ bin[{}\\] 'x' } "},
        TokenCase {"BinaryDataCutShort", "{\\bin99 ab", "{ bin[ab] "},
        TokenCase {"NegativeBinaryLength", "{\\bin-4 ab}", "{ bin[] 'ab' } "},
        // Reading ends with the outer group; the NUL after a sheet is never seen.
        TokenCase {"NulAfterTheOuterGroup", "{a}\r\n\0tail", "{ 'a' } "},
        TokenCase {"TextAfterTheOuterGroup", "{a}}b", "{ 'a' } "},
        TokenCase {"HugeParameter", "{\\fs99999999999999 x}", "{ \\fs(2147483647) 'x' } "},
        TokenCase {"BackslashAtTheEnd", "{\\", "{ "}, TokenCase {"HexEscapeAtTheEnd", "{\\'", "{ "},
        // A word ends at each byte beside the letters and a number at each beside the digits,
        // whatever their bits have in common with them.
        TokenCase {"WordsAndNumbersEndAtTheBytesBesideThem",
                   "{\\aZ@\\az[\\Az`\\zA{}\\b\xC1\\b\xFA\\fs9/\\fs0:}",
                   "{ \\aZ '@' \\az '[' \\Az '`' \\zA { } \\b '\xC1' \\b '\xFA' \\fs(9) '/' "
                   "\\fs(0) ':' } "}),
    NameCaseByItsName());

TEST(RtfTokenizer, SkipsTheRestOfAGroupWithNestedGroupsEscapesAndBinaryData)
{
    EXPECT_EQ(tokens("{{\\pict a{b\\}c}\\bin2 }}d}after}", "pict"), "{ { \\pict } 'after' } ");
    // \binfsxn is another word, not binary data.
    EXPECT_EQ(tokens("{{\\pict 0102\\binfsxn}x}y}", "pict"), "{ { \\pict } 'x' } ");
    // An unclosed group is skipped to the end of the data.
    EXPECT_EQ(tokens("{{\\pict 01020304", "pict"), "{ { \\pict ");
}

// The processor picks the scan findSpecial uses, so each scan it can run is held to the same
// answers here, at every alignment and length, and not only the one this machine would pick;
// lengths past 256 take the widest scan through its 128-byte steps, a special byte in each lane.
TEST(RtfTokenizer, EveryScanFindsSpecialBytesAtEveryOffset)
{
    const std::vector<RtfTokenizer::ScanPath> paths = RtfTokenizer::scanPaths();
#if defined(__x86_64__)
    ASSERT_GE(paths.size(), 2u) << "every x86-64 processor runs the SSE2 scan";
#endif
    for (const RtfTokenizer::ScanPath &path : paths) {
        SCOPED_TRACE(path.name);
        for (size_t length = 0; length < 300; ++length) {
            for (size_t where = 0; where <= length; ++where) {
                std::string data(length, 'a');
                const char special = "{}\\"[where % 3];
                if (where < length)
                    data[where] = special;
                const char *const begin = data.data();
                for (size_t from = 0; from <= std::min(where, size_t(3)); ++from) {
                    const size_t found = path.find(begin, begin + from, begin + length);
                    ASSERT_EQ(found, where < length ? where : length)
                        << "length " << length << " at " << where << " from " << from;
                }
            }
        }
    }
    EXPECT_EQ(RtfTokenizer::findSpecial("abc{", 0), 3u);
}

// Skipping a group takes the widest way this processor runs; each way is held to the same
// ends here, with the escapes, groups and binary data on either side of each 64-byte block.
TEST(RtfTokenizer, EverySkipFindsTheGroupsEnd)
{
    struct Case
    {
        std::string data;
        size_t end;
    };
    const std::string run(200, '0');
    std::vector<Case> cases {
        {"}", 0},
        {"", 0},
        {"abc", 3},
        {"\\", 1},
        {"a\\}b}", 4},
        {"\\\\}", 2},
        {"{a}{\\{}}x}", 7},
        {"\\bin3 }}}}", 9},
        {"\\bin-3 }", 7},
        {"\\binfsxn}", 8},
        {"\\bin999 }", 9},
        {run + "{" + run + "}" + run + "}", 602},
        {run + "\\bin4 }}}}" + run + "}", 410},
    };
    // An escaped brace, then a nested group, at every place around the first two blocks.
    for (size_t at = 0; at < 140; ++at) {
        const std::string head(at, 'a');
        cases.push_back({head + "\\}{\\{}}" + run, at + 6});
        cases.push_back({head + "\\" + std::string(200, '}'), at + 2});
        // A run of backslashes escapes every second byte, wherever the blocks cut it.
        for (size_t slashes = 2; slashes <= 5; ++slashes)
            cases.push_back(
                {head + std::string(slashes, '\\') + "}}" + run + "}", at + slashes + slashes % 2});
        // \bin and words that only start like it, next to each block's end.
        cases.push_back({head + "\\bin2 }}}" + run + "}", at + 8});
        cases.push_back({head + "\\bi}\\b}" + run + "}", at + 3});
    }
    for (const RtfTokenizer::GroupEndPath &path : RtfTokenizer::groupEndPaths()) {
        SCOPED_TRACE(path.name);
        for (const Case &c : cases)
            ASSERT_EQ(path.find(c.data, 0), c.end) << c.data.substr(0, 80);
    }
#if defined(__x86_64__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) {
        EXPECT_EQ(RtfTokenizer::groupEndPaths().size(), 2u);
    }
#endif
}

// The same against the plain skip on random bytes dense in backslashes, braces and the letters
// of \bin, which no table of cases covers in every order and at every place in a block.
TEST(RtfTokenizer, EverySkipAgreesWithThePlainOneOnDenseBytes)
{
    const std::vector<RtfTokenizer::GroupEndPath> paths = RtfTokenizer::groupEndPaths();
    const std::string alphabet = "{{}}}\\\\\\bbin3 a";
    std::mt19937 random(22);
    for (int round = 0; round < 20000; ++round) {
        std::string data(random() % 300, ' ');
        for (char &c : data)
            c = alphabet[random() % alphabet.size()];
        const size_t expected = paths.front().find(data, 0);
        for (const RtfTokenizer::GroupEndPath &path : paths)
            ASSERT_EQ(path.find(data, 0), expected) << path.name << ": " << data;
    }
}

TEST(RtfKeyword, TableIsSortedWithoutDuplicatesAndFindsEachName)
{
    const auto table = rtfKeywords();
    for (size_t i = 1; i < table.size(); ++i)
        EXPECT_LT(table[i - 1].name, table[i].name);
    for (const RtfKeyword &keyword : table)
        EXPECT_EQ(findRtfKeyword(keyword.name), &keyword);
    EXPECT_EQ(findRtfKeyword("nosuchword"), nullptr);
    EXPECT_EQ(findRtfKeyword(""), nullptr);
    EXPECT_EQ(findRtfKeyword("pn")->kind, RtfKind::Destination);
    EXPECT_EQ(findRtfKeyword("bullet")->kind, RtfKind::Symbol);
}

} // namespace
