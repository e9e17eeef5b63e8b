#include "Translation.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <libintl.h>
#include <locale.h>

// glibc caches each text it looked up by locale name, not by LANGUAGE: a new count drops them.
extern "C" int _nl_msg_cat_cntr;

namespace {

const char* const DOMAIN = "barrels";

struct State
{
    bool bound = false;
    std::string system;    // the environment's languages, read before we set LANGUAGE
    bool hadLanguage = false;
    std::string language;  // the environment's own LANGUAGE, given back with the system's languages
    std::string languages; // in use; empty for the code's English
    // The texts are looked up in a thread locale whose messages are C.UTF-8: gettext reads
    // LANGUAGE under any locale but plain C, and the process's own locale stays as it is (the GUI
    // library wants plain C while it reads its files). Made once, never freed.
    locale_t messages = nullptr;
};

State& state()
{
    static State instance;
    return instance;
}

const char* environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Looks a text up in the catalogue under the messages locale.
const char* lookUp(const char* id)
{
    State& s = state();
    if (s.languages.empty() || !s.messages)
        return nullptr;
    const locale_t before = uselocale(s.messages);
    const char* found = dgettext(DOMAIN, id);
    uselocale(before);
    return found;
}

} // namespace

namespace Translation {

std::string systemLanguages(const char* language, const char* lcAll, const char* lcMessages, const char* lang)
{
    const char* locale = *lcAll ? lcAll : *lcMessages ? lcMessages : lang;
    if (!*locale || std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0)
        return {};
    if (*language)
        return language;
    // C.UTF-8 and its like name a character set, not a language.
    return std::strncmp(locale, "C.", 2) == 0 ? std::string() : locale;
}

void useCatalogues(const std::string& folder)
{
    State& s = state();
    if (!s.bound) {
        s.system = systemLanguages(environment("LANGUAGE"), environment("LC_ALL"), environment("LC_MESSAGES"),
                                   environment("LANG"));
        s.hadLanguage = std::getenv("LANGUAGE") != nullptr;
        s.language = environment("LANGUAGE");
    }
    s.bound = true;
    bindtextdomain(DOMAIN, folder.c_str());
    // The GUI draws UTF-8, whatever the locale's character set.
    bind_textdomain_codeset(DOMAIN, "UTF-8");
    if (!s.messages)
        s.messages = newlocale(LC_MESSAGES_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    choose({});
}

void choose(const std::string& language)
{
    State& s = state();
    s.languages = language.empty() ? s.system : language;
    // gettext takes the list from LANGUAGE only; the game started again (after display settings
    // that failed) inherits it, and reads the same languages from it. Only the main thread reads
    // the environment meanwhile.
    if (!s.languages.empty())
        setenv("LANGUAGE", s.languages.c_str(), 1);
    else if (s.hadLanguage)
        setenv("LANGUAGE", s.language.c_str(), 1);
    else
        unsetenv("LANGUAGE");
    ++_nl_msg_cat_cntr;
}

const std::string& languages()
{
    return state().languages;
}

const char* text(const char* english)
{
    if (!*english)
        return english;
    const char* found = lookUp(english);
    return found ? found : english;
}

const char* text(const char* context, const char* english)
{
    if (!*english)
        return english;
    // gettext's own form of a text with a context: the two joined by an EOT.
    const std::string id = std::string(context) + '\004' + english;
    const char* found = lookUp(id.c_str());
    return found && found != id.c_str() ? found : english;
}

const char* plural(const char* english, const char* englishPlural, unsigned long count)
{
    State& s = state();
    if (s.languages.empty() || !s.messages)
        return count == 1 ? english : englishPlural;
    const locale_t before = uselocale(s.messages);
    const char* found = dngettext(DOMAIN, english, englishPlural, count);
    uselocale(before);
    return found;
}

std::string formatted(const char* format, ...)
{
    va_list values;
    va_start(values, format);
    va_list again;
    va_copy(again, values);
    const int length = std::vsnprintf(nullptr, 0, format, values);
    va_end(values);
    std::string text;
    if (length > 0) {
        std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, again);
        text.assign(buffer.data(), static_cast<std::size_t>(length));
    }
    va_end(again);
    return text;
}

} // namespace Translation
