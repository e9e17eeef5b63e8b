// A compiled gettext catalogue (a .mo file) read whole, for what gettext does not tell: whether a
// text has a translation, a language's own name, and the letters its texts are written in.
#pragma once

#include <cstddef>
#include <map>
#include <string>

class Catalogue
{
public:
    // Larger than any catalogue of ours by far; a larger file is not read.
    static const std::size_t READ_LIMIT = 4 * 1024 * 1024;

    Catalogue() = default;
    // The catalogue in `bytes`; an empty one, with `problem` saying why, when they are not one
    // (another magic number or revision, a table or text outside the file, a text not ended).
    static Catalogue parse(const std::string& bytes, std::string* problem = nullptr);
    // The same from a file; empty when it cannot be read either.
    static Catalogue read(const std::string& path, std::string* problem = nullptr);

    bool empty() const { return mTexts.empty(); }
    // The translation of `id` (the English, or "context\004English"): its first form for a counted
    // text. Null when there is none.
    const std::string* find(const std::string& id) const;
    // Every character the translations are written in, every form of a counted one, in order,
    // once each (UTF-32); bytes that are not UTF-8 are passed over.
    const std::u32string& letters() const { return mLetters; }

private:
    // By the English (a counted text by its singular); the header's entry, whose English is empty,
    // is left out.
    std::map<std::string, std::string> mTexts;
    std::u32string mLetters;
};
