#include "Settings.h"

#include "ControlNames.h"
#include "MouseLook.h"
#include "SmallFile.h"

#include <charconv>
#include <cstddef>
#include <system_error>

namespace {

// The old file's first line says "sound on" or "sound off"; a longer first line is cut here and
// then reads as neither.
const std::size_t LEGACY_READ_LIMIT = 64;
const char* const LEGACY_SOUND_OFF = "sound off";
// The C library's isspace would follow the player's locale.
const char* const BLANKS = " \t\r\f\v";

// One setting of the file: its key, where it lives in Settings (exactly one of the four members is
// set), its default and, for numbers, the values a file may give it.
struct Key
{
    const char* name;
    double Settings::*number;
    int Settings::*whole;
    bool Settings::*flag;
    double fallback;
    double low;
    double high;
    // A whole number that the file writes as one of these words, by its place among them.
    const char* const* words = nullptr;
    int wordCount = 0;
    // A language's code, "system" in the file for none.
    std::string Settings::*code = nullptr;

    void reset(Settings& settings) const;
    bool same(const Settings& a, const Settings& b) const;
    void copy(const Settings& from, Settings& to) const;
    std::string format(const Settings& settings) const;
    // Empty when `value` was taken, else why not (the setting is then left as it was).
    std::string set(const std::string& value, Settings& settings) const;
};

Key number(const char* name, double Settings::*member, double fallback, SettingRange range)
{
    return {name, member, nullptr, nullptr, fallback, range.low, range.high};
}

Key whole(const char* name, int Settings::*member, int fallback, SettingRange range)
{
    return {name, nullptr, member, nullptr, double(fallback), range.low, range.high};
}

template <std::size_t N>
Key choice(const char* name, int Settings::*member, int fallback, const char* const (&words)[N])
{
    Key key{name, nullptr, member, nullptr, double(fallback), 0, double(N - 1)};
    key.words = words;
    key.wordCount = int(N);
    return key;
}

// A key by its name, or a pad button by its name or "none".
Key control(const char* name, int Settings::*member, int fallback, bool button)
{
    Key key{name, nullptr, member, nullptr, double(fallback), 0, 0};
    key.words = button ? ControlNames::buttonWords() : ControlNames::keyWords();
    key.wordCount = button ? ControlNames::BUTTON_WORDS : ControlNames::KEY_CODES;
    key.high = key.wordCount - 1;
    return key;
}

// The design's controls; a pad button by its place among ControlNames::buttonWords.
Key key(const char* name, int Settings::*member, OIS::KeyCode fallback)
{
    return control(name, member, fallback, false);
}
Key button(const char* name, int Settings::*member, int fallback)
{
    return control(name, member, fallback, true);
}
const int NO_BUTTON_WORD = 0, A_WORD = 1, X_WORD = 3, Y_WORD = 4, BACK_WORD = 5, START_WORD = 6;

Key flag(const char* name, bool Settings::*member, bool fallback)
{
    return {name, nullptr, nullptr, member, fallback ? 1.0 : 0.0, 0, 1};
}

const char* const SYSTEM_LANGUAGE = "system";
// Longer than any locale name gettext knows.
const std::size_t LANGUAGE_CODE_LIMIT = 32;

Key language(const char* name, std::string Settings::*member)
{
    Key key{name, nullptr, nullptr, nullptr, 0, 0, 0};
    key.code = member;
    return key;
}

const char* const CHARGING_WORDS[] = {"hold", "tap"};
const char* const CLOCK_WORDS[] = {"designed", "relaxed", "none"};
const char* const TEXT_SIZE_WORDS[] = {"100", "125", "150", "200"};

// In the order a new file lists them.
const Key KEYS[] = {
    number("mouse_sensitivity", &Settings::mouseSensitivity, MOUSE_SENSITIVITY, MOUSE_SENSITIVITY_RANGE),
    number("pad_look_speed", &Settings::padLookSpeed, 120, PAD_LOOK_SPEED_RANGE),
    flag("invert_look", &Settings::invertLook, false),
    whole("volume", &Settings::volume, 100, VOLUME_RANGE),
    flag("sound", &Settings::sound, true),
    flag("rumble", &Settings::rumble, true),
    flag("landing_marker", &Settings::landingMarker, false),
    flag("statistics", &Settings::statistics, true),
    flag("full_screen", &Settings::fullScreen, false),
    choice("charging", &Settings::charging, CHARGE_WHILE_HELD, CHARGING_WORDS),
    choice("time_limits", &Settings::timeLimits, CLOCK_AS_DESIGNED, CLOCK_WORDS),
    flag("barrel_markings", &Settings::barrelMarkings, false),
    choice("text_size", &Settings::textSize, TEXT_100, TEXT_SIZE_WORDS),
    language("language", &Settings::language),
    flag("ask_display_settings", &Settings::askDisplaySettings, true),
    key("key_charge", &Settings::chargeKey, OIS::KC_SPACE),
    key("key_pause", &Settings::pauseKey, OIS::KC_ESCAPE),
    key("key_help", &Settings::helpKey, OIS::KC_F1),
    key("key_landing_marker", &Settings::markerKey, OIS::KC_G),
    key("key_sound", &Settings::soundKey, OIS::KC_M),
    key("key_settings", &Settings::settingsKey, OIS::KC_F2),
    key("key_full_screen", &Settings::fullScreenKey, OIS::KC_F11),
    button("button_charge", &Settings::chargeButton, A_WORD),
    button("button_pause", &Settings::pauseButton, START_WORD),
    button("button_help", &Settings::helpButton, BACK_WORD),
    button("button_landing_marker", &Settings::markerButton, Y_WORD),
    button("button_sound", &Settings::soundButton, X_WORD),
    button("button_settings", &Settings::settingsButton, NO_BUTTON_WORD),
    button("button_full_screen", &Settings::fullScreenButton, NO_BUTTON_WORD),
};
const std::size_t KEY_COUNT = sizeof KEYS / sizeof KEYS[0];

// Shortest text that reads back as the same value, whatever the locale.
template <typename T>
std::string shortest(T value)
{
    char digits[32];
    return std::string(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// The whole of `text` as a number: invalid_argument for anything that is not, or has more after it.
template <typename T>
std::errc parse(const std::string& text, T& value)
{
    const char* end = text.data() + text.size();
    const std::from_chars_result result = std::from_chars(text.data(), end, value);
    if (result.ec == std::errc() && result.ptr != end)
        return std::errc::invalid_argument;
    return result.ec;
}

std::string lowerCase(std::string text)
{
    for (char& c : text)
        c = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    return text;
}

void Key::reset(Settings& settings) const
{
    if (code)
        (settings.*code).clear();
    else if (number)
        settings.*number = fallback;
    else if (whole)
        settings.*whole = int(fallback);
    else
        settings.*flag = fallback != 0;
}

bool Key::same(const Settings& a, const Settings& b) const
{
    if (code)
        return a.*code == b.*code;
    if (number)
        return a.*number == b.*number;
    if (whole)
        return a.*whole == b.*whole;
    return a.*flag == b.*flag;
}

void Key::copy(const Settings& from, Settings& to) const
{
    if (code)
        to.*code = from.*code;
    else if (number)
        to.*number = from.*number;
    else if (whole)
        to.*whole = from.*whole;
    else
        to.*flag = from.*flag;
}

std::string Key::format(const Settings& settings) const
{
    if (code)
        return (settings.*code).empty() ? SYSTEM_LANGUAGE : settings.*code;
    if (words)
        return words[settings.*whole];
    if (number)
        return shortest(settings.*number);
    if (whole)
        return shortest(settings.*whole);
    return settings.*flag ? "on" : "off";
}

std::string Key::set(const std::string& value, Settings& settings) const
{
    if (code) {
        // A locale's name as gettext takes one, never a path: "de", "pt_BR", "sr@latin".
        const bool name = !value.empty() && value.size() <= LANGUAGE_CODE_LIMIT &&
                          value.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_@.-") ==
                              std::string::npos &&
                          value[0] != '.';
        if (!name)
            return "not a language's code (de, pt_BR) or system";
        settings.*code = lowerCase(value) == SYSTEM_LANGUAGE ? std::string() : value;
        return {};
    }
    if (words) {
        const std::string word = lowerCase(value);
        for (int i = 0; i < wordCount; ++i) {
            if (*words[i] && word == words[i]) {
                settings.*whole = i;
                return {};
            }
        }
        // The keys' names are too many to list.
        if (wordCount == ControlNames::KEY_CODES)
            return "not the name of a key";
        std::string known;
        for (int i = 0; i < wordCount; ++i)
            known += std::string(i == 0 ? "" : i + 1 == wordCount ? " or " : ", ") + words[i];
        return "not " + known;
    }
    if (flag) {
        const std::string word = lowerCase(value);
        if (word == "on" || word == "true" || word == "yes" || word == "1")
            settings.*flag = true;
        else if (word == "off" || word == "false" || word == "no" || word == "0")
            settings.*flag = false;
        else
            return "not on or off";
        return {};
    }
    double got = 0;
    std::errc error;
    if (number) {
        error = parse(value, got);
    } else {
        int readWhole = 0;
        error = parse(value, readWhole);
        got = readWhole;
    }
    if (error == std::errc::invalid_argument)
        return number ? "not a number" : "not a whole number";
    // Written so that NaN fails it too.
    if (error != std::errc() || !(got >= low && got <= high))
        return "out of range " + shortest(low) + " to " + shortest(high);
    if (number)
        settings.*number = got;
    else
        settings.*whole = int(got);
    return {};
}

std::string trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(BLANKS);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(BLANKS) + 1 - first);
}

// What a line of the file is: nothing for us (blank or a comment), `key = value`, or neither.
struct Line
{
    enum Form
    {
        Nothing,
        Pair,
        NoEquals,
    } form;
    std::string key;
    std::string value;
};

Line lineOf(const std::string& text)
{
    const std::string body = trimmed(text);
    if (body.empty() || body[0] == '#')
        return {Line::Nothing, {}, {}};
    const std::size_t equals = body.find('=');
    if (equals == std::string::npos)
        return {Line::NoEquals, {}, {}};
    return {Line::Pair, trimmed(body.substr(0, equals)), trimmed(body.substr(equals + 1))};
}

// The index in KEYS of a line's key, or KEY_COUNT for any other line.
std::size_t keyIndex(const Line& line)
{
    std::size_t i = 0;
    while (i < KEY_COUNT && !(line.form == Line::Pair && line.key == KEYS[i].name))
        ++i;
    return i;
}

// A file cut at the read limit loses its last line unless the cut fell just after it: a part of a
// line could read as another value ("volume = 1" of "volume = 100").
std::vector<std::string> linesOf(const std::string& bytes, bool cut)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) {
            if (!cut)
                lines.push_back(bytes.substr(start));
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

bool legacySaysOff(const std::string& path)
{
    const SmallFile::Reading file = SmallFile::read(path.c_str(), LEGACY_READ_LIMIT);
    return file.outcome == SmallFile::Outcome::Read && file.bytes.substr(0, file.bytes.find('\n')) == LEGACY_SOUND_OFF;
}

} // namespace

Settings Settings::defaults()
{
    Settings settings{};
    for (const Key& key : KEYS)
        key.reset(settings);
    return settings;
}

Settings Settings::withChanges(const Settings& before, const Settings& after) const
{
    Settings result = *this;
    for (const Key& key : KEYS) {
        if (!key.same(before, after))
            key.copy(after, result);
    }
    return result;
}

bool Settings::operator==(const Settings& other) const
{
    for (const Key& key : KEYS) {
        if (!key.same(*this, other))
            return false;
    }
    return true;
}

namespace SettingsFile {

Reading read(const std::string& path, const std::string& legacySoundFile)
{
    Reading reading{Settings::defaults(), {}, {}};
    const SmallFile::Reading file = SmallFile::read(path.c_str(), SettingsFile::READ_LIMIT);
    if (file.outcome == SmallFile::Outcome::Unreadable) {
        reading.unreadable = true;
        reading.problems.push_back(path + ": " + file.reason +
                                   "; using the defaults, and leaving the file as it is: changes last until the game ends");
    }
    if (file.cut) {
        reading.problems.push_back(path + ": longer than " + shortest(SettingsFile::READ_LIMIT) +
                                   " bytes; the rest is ignored, and dropped when the settings are saved");
    }
    reading.lines = linesOf(file.bytes, file.cut);

    bool soundLine = false;
    for (std::size_t i = 0; i < reading.lines.size(); ++i) {
        const std::string where = path + ":" + shortest(i + 1) + ": ";
        const Line line = lineOf(reading.lines[i]);
        if (line.form == Line::NoEquals) {
            reading.problems.push_back(where + trimmed(reading.lines[i]) + ": no '='; ignored");
            continue;
        }
        const std::size_t k = keyIndex(line);
        if (k == KEY_COUNT)
            continue;
        const Key& key = KEYS[k];
        soundLine = soundLine || key.flag == &Settings::sound;
        const std::string why = key.set(line.value, reading.settings);
        if (!why.empty()) {
            reading.problems.push_back(where + line.key + " = " + line.value + ": " + why + "; using " +
                                       key.format(reading.settings));
        }
    }
    if (!soundLine)
        reading.settings.sound = !legacySaysOff(legacySoundFile);
    return reading;
}

std::string text(const Settings& settings, const std::vector<std::string>& previous)
{
    std::string content;
    bool written[KEY_COUNT] = {};
    auto write = [&](std::size_t k) {
        content += std::string(KEYS[k].name) + " = " + KEYS[k].format(settings) + "\n";
        written[k] = true;
    };
    for (const std::string& line : previous) {
        const std::size_t k = keyIndex(lineOf(line));
        if (k == KEY_COUNT)
            content += line + "\n";
        else if (!written[k])
            write(k);
    }
    for (std::size_t k = 0; k < KEY_COUNT; ++k) {
        if (!written[k])
            write(k);
    }
    return content;
}

bool write(const std::string& path, const std::string& content)
{
    // What was put there since the game read it may be the player's too.
    if (SmallFile::read(path.c_str(), 0).outcome == SmallFile::Outcome::Unreadable)
        return false;
    return SmallFile::replace(path.c_str(), content);
}

std::vector<std::string> lines(const std::string& text)
{
    return linesOf(text, false);
}

} // namespace SettingsFile
