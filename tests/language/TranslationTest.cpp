// The player's language: which languages the environment asks for, switching at once between the
// build's catalogues, plural forms and contexts, and the code's own English under C.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>
#include <string>

#include "Translation.h"
#include "../support/EnglishDesktop.h"

namespace {


class TranslationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ENGLISH_DESKTOP);
        Translation::useCatalogues(BARRELS_LOCALE);
    }
    void TearDown() override { Translation::choose({}); }
};

TEST(SystemLanguages, AsGettextReadsTheEnvironment)
{
    struct Case
    {
        const char *language, *lcAll, *lcMessages, *lang;
        std::string languages;
    } cases[] = {
        {"", "", "", "", ""},
        {"", "", "", "de_DE.UTF-8", "de_DE.UTF-8"},
        {"de:fr", "", "", "pl_PL.UTF-8", "de:fr"},
        // Under C or POSIX LANGUAGE counts for nothing.
        {"de", "C", "", "fr_FR.UTF-8", ""},
        {"de", "", "POSIX", "", ""},
        {"de", "", "", "", ""},
        // The first set of LC_ALL, LC_MESSAGES, LANG is the locale.
        {"", "ru_RU.UTF-8", "pl_PL.UTF-8", "de_DE.UTF-8", "ru_RU.UTF-8"},
        {"", "", "pt_BR.UTF-8", "C", "pt_BR.UTF-8"},
        {"", "", "C", "de_DE.UTF-8", ""},
        // C.UTF-8 names no language, but leaves LANGUAGE its say, as glibc does.
        {"", "", "", "C.UTF-8", ""},
        {"es", "", "", "C.UTF-8", "es"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.languages, Translation::systemLanguages(c.language, c.lcAll, c.lcMessages, c.lang))
            << "LANGUAGE=" << c.language << " LC_ALL=" << c.lcAll << " LC_MESSAGES=" << c.lcMessages
            << " LANG=" << c.lang;
}

TEST_F(TranslationTest, EnglishUnderCIsTheCodesOwnText)
{
    EXPECT_EQ("", Translation::languages());
    const char* const quit = "Quit";
    EXPECT_EQ(quit, Translation::text(quit)) << "not the very text of the code";
    EXPECT_STREQ("%s degrees a second", Translation::plural("%s degree a second", "%s degrees a second", 120));
    EXPECT_STREQ("%s degree a second", Translation::plural("%s degree a second", "%s degrees a second", 1));
}

TEST_F(TranslationTest, ChosenLanguageShowsInTheNextText)
{
    Translation::choose("de");
    EXPECT_STREQ("Beenden", _("Quit"));
    Translation::choose("fr");
    EXPECT_STREQ("Quitter", _("Quit"));
    Translation::choose("ru");
    EXPECT_STREQ("Выход", _("Quit"));
    // Back to the system's, which is English here, and LANGUAGE as the environment had it.
    Translation::choose({});
    EXPECT_STREQ("Quit", _("Quit"));
    ASSERT_NE(nullptr, std::getenv("LANGUAGE"));
    EXPECT_STREQ("de", std::getenv("LANGUAGE"));
}

TEST_F(TranslationTest, TextsWithoutTranslationStayAsTheyAre)
{
    Translation::choose("de");
    EXPECT_STREQ("", _("")) << "the catalogue's header instead of nothing";
    EXPECT_STREQ("not a text of the game", _("not a text of the game"));
    // A language without a catalogue: English, as under C.
    Translation::choose("eo");
    EXPECT_STREQ("Quit", _("Quit"));
}

TEST_F(TranslationTest, ContextTellsTheSameWordsApart)
{
    Translation::choose("de");
    EXPECT_STREQ("Zurück", _("Back"));
    EXPECT_STREQ("Back", C_("gamepad button", "Back")) << "the pad's printed button, not the menu's way back";
    EXPECT_STREQ("Steuerkreuz oben", C_("gamepad button", "D-pad up"));
    EXPECT_STREQ("not a button", C_("gamepad button", "not a button"));
}

// Polish and Russian have three forms: one, a few (2-4, 22-24, ...), many (5-21, 25-31, ...).
TEST_F(TranslationTest, PluralFormsFollowEachLanguagesRule)
{
    struct Case
    {
        const char* language;
        unsigned long count;
        const char* form;
    } cases[] = {
        {"pl", 1, "%s stopień na sekundę"},  {"pl", 2, "%s stopnie na sekundę"},  {"pl", 5, "%s stopni na sekundę"},
        {"pl", 12, "%s stopni na sekundę"},  {"pl", 22, "%s stopnie na sekundę"}, {"pl", 121, "%s stopni na sekundę"},
        {"ru", 1, "%s градус в секунду"},    {"ru", 3, "%s градуса в секунду"},   {"ru", 11, "%s градусов в секунду"},
        {"ru", 21, "%s градус в секунду"},   {"ru", 120, "%s градусов в секунду"}, {"de", 1, "%s Grad pro Sekunde"},
        {"fr", 0, "%s degré par seconde"},   {"fr", 2, "%s degrés par seconde"},
    };
    for (const Case& c : cases) {
        Translation::choose(c.language);
        EXPECT_STREQ(c.form, P_("%s degree a second", "%s degrees a second", c.count)) << c.language << " " << c.count;
    }
}

// What gettext does not tell: the letters of the language in use (gettext's fall-back from a
// locale's name to its language included) and each text its catalogue lacks, heard once.
TEST_F(TranslationTest, TheCatalogueInUseGivesItsLettersAndItsGaps)
{
    EXPECT_EQ(U"", Translation::letters()) << "English needs no letters beyond the code's";
    struct Case
    {
        const char* languages;
        char32_t has, hasNot;
    } cases[] = {
        {"ru", U'Я', U'ß'},
        {"de_DE.UTF-8", U'ß', U'Я'},
        {"eo:pl", U'ł', U'ß'},
        {"pt_BR", U'ã', U'ł'},
    };
    for (const Case& c : cases) {
        Translation::choose(c.languages);
        const std::u32string& letters = Translation::letters();
        EXPECT_NE(std::u32string::npos, letters.find(c.has)) << c.languages;
        EXPECT_EQ(std::u32string::npos, letters.find(c.hasNot)) << c.languages;
        EXPECT_TRUE(std::is_sorted(letters.begin(), letters.end())) << c.languages;
    }

    std::vector<std::string> heard;
    Translation::onUntranslated([&heard](const std::string& english) { heard.push_back(english); });
    Translation::choose("de");
    _("Quit");
    _("not a text of the game");
    Translation::choose("de"); // the same language chosen again, as the game does at start
    _("not a text of the game");
    C_("gamepad button", "not a button");
    P_("one thing", "%d things", 3);
    Translation::choose("eo");
    _("no catalogue, nothing to lack");
    Translation::onUntranslated({});
    EXPECT_EQ((std::vector<std::string>{"not a text of the game", "gamepad button|not a button", "one thing"}), heard);
}

TEST_F(TranslationTest, EveryCatalogueIsListedByItsOwnName)
{
    std::vector<std::string> names;
    for (const Translation::Language& language : Translation::available())
        names.push_back(language.code + " " + language.name);
    EXPECT_EQ((std::vector<std::string>{"de Deutsch", "es Español", "fr Français", "pl Polski",
                                        "pt_BR Português (Brasil)", "ru Русский"}),
              names);
}

TEST(Formatted, PrintsIntoAString)
{
    EXPECT_EQ("Level: 3   Score: -2", Translation::formatted("Level: %d   Score: %d", 3, -2));
    EXPECT_EQ("", Translation::formatted("%s", ""));
    const std::string longer(300, 'x');
    EXPECT_EQ(longer + "!", Translation::formatted("%s!", longer.c_str()));
}

} // namespace
