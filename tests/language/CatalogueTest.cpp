// A compiled catalogue read whole: the texts and letters of a well-formed one in either byte
// order, and a clear refusal, never a crash or a text from outside the file, for broken ones.
#include <gtest/gtest.h>

#include "Catalogue.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

// A catalogue's bytes as msgfmt lays them out: the header, the two tables, then the texts.
std::string compiled(const std::vector<std::pair<std::string, std::string>>& texts, bool bigEndian = false)
{
    std::string bytes;
    // Writes one 32-bit word in the chosen byte order: little-endian puts the lowest byte first,
    // big-endian shifts by 24, 16, 8 then 0, so 28 comes out as 28,0,0,0 or as 0,0,0,28.
    const auto word = [&](std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>(value >> (bigEndian ? 24 - 8 * i : 8 * i));
    };
    const auto count = static_cast<std::uint32_t>(texts.size());
    // Changing this first word is what makes parse answer "not a gettext catalogue", as the broken
    // cases show; the revision, 0, follows.
    word(0x950412de);
    word(0);
    word(count);
    // The originals' table starts right after the seven-word, 28-byte header, and the
    // translations' table 8 bytes per text later.
    word(28);
    word(28 + 8 * count);
    // No hash table: its size and offset are both zero.
    word(0);
    word(0);
    // Texts begin after both tables: with the four TEXTS, 28 + 16 * 4 = 92.
    std::uint32_t offset = 28 + 16 * count;
    std::string strings;
    // Table 0 holds the originals and table 1 the translations in the same order, so entry i of
    // each pairs up.
    for (int table = 0; table < 2; ++table) {
        for (const auto& text : texts) {
            const std::string& value = table == 0 ? text.first : text.second;
            // The length leaves out the ending zero, yet the offset moves past it: "Quit" has
            // length 4 and takes 5 bytes.
            word(static_cast<std::uint32_t>(value.size()));
            word(offset);
            strings += value + '\0';
            offset += static_cast<std::uint32_t>(value.size() + 1);
        }
    }
    return bytes + strings;
}

// The empty original is the catalogue's header; \004 joins a context to its text, and a zero byte
// joins the singular to the plural and splits a translation's forms.
const std::vector<std::pair<std::string, std::string>> TEXTS = {
    {"", "Content-Type: text/plain; charset=UTF-8\n"},
    {"Quit", "Выход"},
    {"gamepad button\004Back", "Назад"},
    {std::string("%d thing\0%d things", 18), std::string("%d вещь\0%d вещи\0%d вещей", 29)},
};

TEST(Catalogue, ReadsTextsAndLettersInEitherByteOrder)
{
    for (const bool bigEndian : {false, true}) {
        std::string problem;
        const Catalogue catalogue = Catalogue::parse(compiled(TEXTS, bigEndian), &problem);
        EXPECT_EQ("", problem);
        ASSERT_NE(nullptr, catalogue.find("Quit"));
        EXPECT_EQ("Выход", *catalogue.find("Quit"));
        ASSERT_NE(nullptr, catalogue.find("gamepad button\004Back"));
        EXPECT_EQ(nullptr, catalogue.find("Back")) << "a context's text only with its context";
        ASSERT_NE(nullptr, catalogue.find("%d thing"));
        EXPECT_EQ("%d вещь", *catalogue.find("%d thing"));
        EXPECT_EQ(nullptr, catalogue.find("")) << "the header is no text";
        // Every form of a counted text, none of the header's.
        const std::u32string& letters = catalogue.letters();
        EXPECT_NE(std::u32string::npos, letters.find(U'щ'));
        // The header's "Content-Type" holds the only C in TEXTS, so finding one would mean the
        // header's letters were gathered.
        EXPECT_EQ(std::u32string::npos, letters.find(U'C'));
    }
}

TEST(Catalogue, BrokenFilesAreRefusedWithWhy)
{
    const std::string good = compiled(TEXTS);
    const auto withWord = [&](std::size_t at, std::uint32_t value) {
        std::string bytes = good;
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>(value >> (8 * i));
        return bytes;
    };
    // Each case breaks the good bytes in one place: offset 4 is the revision, 8 the count, 12 the
    // originals' table offset, and 28 + 8 the length of "Quit"; a length of 3 leaves a 't' where
    // the ending zero should be.
    const struct
    {
        const char* name;
        std::string bytes;
        const char* problem;
    } cases[] = {
        {"empty", "", "not a gettext catalogue"},
        {"another magic", withWord(0, 0x12345678), "not a gettext catalogue"},
        {"a header cut short", good.substr(0, 10), "cut short"},
        {"a newer revision", withWord(4, 0x00020000), "a catalogue revision this game does not read"},
        {"its texts cut off", good.substr(0, good.size() - 20), "a text lies outside the file"},
        {"its tables cut off", good.substr(0, 40), "a text lies outside the file"},
        {"a count past the tables", withWord(8, 0xffffffff), "a text lies outside the file"},
        {"a table past the end", withWord(12, 0xfffffff0), "a text lies outside the file"},
        {"a text's length past the end", withWord(28 + 8, 0x7fffffff), "a text lies outside the file"},
        {"a text not ended", withWord(28 + 8, 3), "a text lies outside the file"},
    };
    for (const auto& c : cases) {
        std::string problem;
        // A refusal is an empty catalogue together with the reason written to problem.
        EXPECT_TRUE(Catalogue::parse(c.bytes, &problem).empty()) << c.name;
        EXPECT_EQ(c.problem, problem) << c.name;
    }
    std::string problem;
    EXPECT_TRUE(Catalogue::read("/nonexistent/barrels.mo", &problem).empty());
    EXPECT_EQ("cannot be read", problem);
}

} // namespace
