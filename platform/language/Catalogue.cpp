/*
 * Turns the bytes of a gettext .mo file into a map from each English text to its first translated
 * form, and the sorted set of characters the translations use. parse() reads the magic number
 * little-endian to learn the file's byte order, checks the major revision, then reads `count`
 * entries from the originals' and translations' tables through Reader, which bounds-checks every
 * word and text. Any failure gives an empty catalogue and, when asked, the reason. read() loads a
 * file of at most READ_LIMIT bytes and hands it to parse().
 */
#include "Catalogue.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>

namespace {

const std::uint32_t MAGIC = 0x950412de;
// The magic as seen when the file was written in the other byte order; Reader then reads
// big-endian.
const std::uint32_t MAGIC_SWAPPED = 0xde120495;
// Revisions 0 and 1 share the tables read here.
const std::uint32_t MAJOR_REVISIONS = 1;

struct Reader
{
    const std::string& bytes;
    bool swapped;

    bool word(std::size_t at, std::uint32_t& value) const
    {
        // Testing `at` first keeps `bytes.size() - at` from wrapping below zero.
        if (at > bytes.size() || bytes.size() - at < 4)
            return false;
        const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])); };
        value = swapped ? byte(3) | byte(2) << 8 | byte(1) << 16 | byte(0) << 24
                        : byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
        return true;
    }

    // The `index`th text of the table at `table`: a length and an offset, the text ended by a NUL.
    bool text(std::uint32_t table, std::uint32_t index, std::string& value) const
    {
        std::uint32_t length = 0, offset = 0;
        // Each entry is 8 bytes, a length then an offset: entry 2 of a table at 28 starts at 44,
        // its offset at 48.
        const std::size_t entry = std::size_t(table) + std::size_t(index) * 8;
        if (!word(entry, length) || !word(entry + 4, offset))
            return false;
        // The length excludes the NUL, so offset + length must still lie inside the file and hold
        // a NUL.
        if (offset >= bytes.size() || bytes.size() - offset <= length || bytes[std::size_t(offset) + length] != '\0')
            return false;
        value.assign(bytes, offset, length);
        return true;
    }
};

// Whole UTF-8 sequences only, shortest forms, no surrogates.
void decode(const std::string& text, std::set<char32_t>& letters)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Lead bytes 0xxxxxxx, 110xxxxx, 1110xxxx and 11110xxx start sequences of 1 to 4 bytes; a
        // continuation byte or 0xF8 and up gives 0 and is skipped alone.
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        if (length == 0 || text.size() - i < length) {
            ++i;
            continue;
        }
        // Keeps the lead's payload bits: 0x1f for 2 bytes, 0x0f for 3, 0x07 for 4.
        char32_t code = length == 1 ? lead : lead & (0x7f >> length);
        bool whole = true;
        for (std::size_t k = 1; k < length && whole; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            whole = (next >> 6) == 2;
            code = code << 6 | (next & 0x3f);
        }
        // The smallest code each length may carry: C0 80 decodes to 0, below 0x80, so it is
        // rejected and only one byte is passed.
        const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (whole && code >= least[length] && code <= 0x10ffff && (code < 0xd800 || code > 0xdfff)) {
            letters.insert(code);
            i += length;
        } else {
            ++i;
        }
    }
}

} // namespace

Catalogue Catalogue::parse(const std::string& bytes, std::string* problem)
{
    const auto fail = [&](const char* why) {
        if (problem)
            *problem = why;
        return Catalogue();
    };
    std::uint32_t magic = 0;
    if (!Reader{bytes, false}.word(0, magic) || (magic != MAGIC && magic != MAGIC_SWAPPED))
        return fail("not a gettext catalogue");
    const Reader reader{bytes, magic == MAGIC_SWAPPED};
    std::uint32_t revision = 0, count = 0, originals = 0, translations = 0;
    if (!reader.word(4, revision) || !reader.word(8, count) || !reader.word(12, originals) ||
        !reader.word(16, translations))
        return fail("cut short");
    // The major revision is the top 16 bits.
    if (revision >> 16 > MAJOR_REVISIONS)
        return fail("a catalogue revision this game does not read");
    Catalogue catalogue;
    std::set<char32_t> letters;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string english, translation;
        if (!reader.text(originals, i, english) || !reader.text(translations, i, translation))
            return fail("a text lies outside the file");
        // A counted text: the singular, then the plural; its forms likewise.
        english.resize(english.find('\0') == std::string::npos ? english.size() : english.find('\0'));
        if (english.empty())
            continue;
        // Decoded before the cut below, so every plural form adds its letters.
        decode(translation, letters);
        catalogue.mTexts[english] = translation.substr(0, translation.find('\0'));
    }
    catalogue.mLetters.assign(letters.begin(), letters.end());
    return catalogue;
}

Catalogue Catalogue::read(const std::string& path, std::string* problem)
{
    std::ifstream file(path, std::ios::binary);
    std::string bytes;
    if (file) {
        file.seekg(0, std::ios::end);
        const std::streamoff size = file.tellg();
        // tellg() gives -1 on failure, which sets the stream's failbit; the check below then
        // reports it.
        if (size >= 0 && static_cast<unsigned long long>(size) <= READ_LIMIT) {
            file.seekg(0);
            bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        } else if (size > 0) {
            if (problem)
                *problem = "too large for a catalogue";
            return {};
        }
    }
    // Covers a file that would not open and a failed seek or read; an empty file reaches parse()
    // and fails there.
    if (!file) {
        if (problem)
            *problem = "cannot be read";
        return {};
    }
    return parse(bytes, problem);
}

const std::string* Catalogue::find(const std::string& id) const
{
    const auto found = mTexts.find(id);
    return found == mTexts.end() ? nullptr : &found->second;
}

