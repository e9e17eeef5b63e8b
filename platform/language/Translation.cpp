#include "Translation.h"

#include "Catalogue.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>

#include <libintl.h>
#include <locale.h>

// glibc caches each text it looked up by locale name, not by LANGUAGE: a new count drops them.
extern "C" int _nl_msg_cat_cntr;

namespace {

const char* const DOMAIN = "barrels";
// A language's own name, as its catalogue keeps it: its context, an EOT, then the English (written
// twice, since xgettext reads only literals).
// TRANSLATORS: your language's name in your language ("Deutsch", "Français"), listed so in the
// language setting.
const char* const OWN_NAME_ID = "language's own name\004" NC_("language's own name", "English");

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
    std::string folder;
    // The catalogue gettext reads the texts from, for what gettext does not tell, and what it was
    // read for.
    Catalogue catalogue;
    std::string catalogueLanguages, catalogueFolder;
    std::function<void(const std::string&)> untranslated;
    std::set<std::string> heard;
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

// A text the catalogue in use lacks; a context is shown before it, as "context|text".
void heardUntranslated(const char* id)
{
    State& s = state();
    if (s.catalogue.empty() || !s.untranslated || !s.heard.insert(id).second)
        return;
    std::string english = id;
    std::replace(english.begin(), english.end(), '\004', '|');
    s.untranslated(english);
}

// Looks a text up in the catalogue under the messages locale; gettext gives the text itself back
// when the catalogue has none.
const char* lookUp(const char* id)
{
    State& s = state();
    if (s.languages.empty() || !s.messages)
        return nullptr;
    const locale_t before = uselocale(s.messages);
    const char* found = dgettext(DOMAIN, id);
    uselocale(before);
    if (found == id)
        heardUntranslated(id);
    return found;
}

std::string cataloguePath(const std::string& folder, const std::string& language)
{
    return folder + "/" + language + "/LC_MESSAGES/" + DOMAIN + ".mo";
}

// The catalogue gettext takes for a language list: the first language that has one, each tried as
// it is, then without its character set, its modifier and its territory in turn.
Catalogue catalogueFor(const std::string& folder, const std::string& languages)
{
    std::size_t start = 0;
    while (start <= languages.size()) {
        const std::size_t end = std::min(languages.find(':', start), languages.size());
        std::string name = languages.substr(start, end - start);
        start = end + 1;
        while (!name.empty()) {
            Catalogue catalogue = Catalogue::read(cataloguePath(folder, name));
            if (!catalogue.empty())
                return catalogue;
            const std::size_t cut = name.find_last_of(".@_");
            name.resize(cut == std::string::npos ? 0 : cut);
        }
    }
    return {};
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
    s.folder = folder;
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
    const std::string before = s.languages;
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
    // The start chooses the desktop's languages twice: the catalogue is read again only for others.
    if (s.languages != s.catalogueLanguages || s.folder != s.catalogueFolder) {
        s.catalogue = catalogueFor(s.folder, s.languages);
        s.catalogueLanguages = s.languages;
        s.catalogueFolder = s.folder;
    }
    // A text heard missing is heard again only in another language.
    if (s.languages != before)
        s.heard.clear();
}

const std::string& languages()
{
    return state().languages;
}

std::vector<Language> available()
{
    std::vector<Language> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(state().folder, error)) {
        const std::string code = entry.path().filename().string();
        const Catalogue catalogue = Catalogue::read(cataloguePath(state().folder, code));
        if (catalogue.empty())
            continue;
        const std::string* name = catalogue.find(OWN_NAME_ID);
        found.push_back({code, name ? *name : code});
    }
    std::sort(found.begin(), found.end(), [](const Language& a, const Language& b) { return a.code < b.code; });
    return found;
}

const std::u32string& letters()
{
    return state().catalogue.letters();
}

void onUntranslated(std::function<void(const std::string& english)> heard)
{
    state().untranslated = std::move(heard);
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
    if (found == english || found == englishPlural)
        heardUntranslated(english);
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
