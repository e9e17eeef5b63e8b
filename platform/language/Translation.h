// The player's language: every text the player reads comes from the gettext catalogues of the
// "barrels" domain, in the languages the environment asks for or in one the player chose, and a
// new choice shows in the next text asked for. English is the source: with no catalogue for the
// language (C, POSIX, any English locale) each text is exactly the one written in the code.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Translation {

// Uses the catalogues in `folder` (<folder>/<language>/LC_MESSAGES/barrels.mo) in the languages
// the environment asks for. Reads the environment first: choose() may set LANGUAGE later.
void useCatalogues(const std::string& folder);

// The languages the environment asks for, as GNU gettext reads them: none under C or POSIX (the
// first set of LC_ALL, LC_MESSAGES and LANG), else LANGUAGE's list ("de:fr") when set, else that
// locale ("de_DE.UTF-8"). Empty for none.
std::string systemLanguages(const char* language, const char* lcAll, const char* lcMessages, const char* lang);

// From now on, texts in `language` (a catalogue's name: "de", "pt_BR"), or in the environment's
// languages when it is empty.
void choose(const std::string& language);

// The language list the texts come in; empty when they are the English of the code.
const std::string& languages();

// A catalogue in the folder: its language's code ("pt_BR") and the language's name in itself
// ("Português (Brasil)"; the code where the catalogue gives none).
struct Language
{
    std::string code;
    std::string name;
};
// Every catalogue in the folder useCatalogues() was given, by code.
std::vector<Language> available();

// Every character the texts come in besides the code's English: the letters of the catalogue the
// first of the languages has (gettext's way: "de_DE.UTF-8" falls back to "de"), in order, once each.
const std::u32string& letters();

// Hears each text looked up that the catalogue in use lacks, once a text; a program that shows
// texts logs them, for the checks that every text is translated. Empty: nothing hears them.
void onUntranslated(std::function<void(const std::string& english)> heard);

// The text in the current language; `english` itself when the catalogue has none. An empty text
// stays empty (gettext would give the catalogue's header).
const char* text(const char* english) __attribute__((format_arg(1)));
// The same, for a text whose words mean something else elsewhere (a pad's "Back" button).
const char* text(const char* context, const char* english) __attribute__((format_arg(2)));
// The form for `count` of a text that names a number of things.
const char* plural(const char* english, const char* englishPlural, unsigned long count)
    __attribute__((format_arg(1))) __attribute__((format_arg(2)));

// printf into a string: a translated format with its values.
std::string formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace Translation

// The marks xgettext looks for (po/pot.cmake names them), macros as gettext's are, so included after
// the libraries' headers: a text translated here, a text kept in a table and translated where it is
// shown, the same with a context, and a counted text.
#define _(english) Translation::text(english)
#define N_(english) english
#define NC_(context, english) english
#define C_(context, english) Translation::text(context, english)
#define P_(english, englishPlural, count) Translation::plural(english, englishPlural, count)
