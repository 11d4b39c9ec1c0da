/*
 * Stores settings as text in one INI file below the user's configuration folder. Every access
 * builds its key from the root group, the group and the name. The integer methods go through the
 * string ones, and each write or removal is synced to disk at once, so its result tells whether
 * the file could be written.
 */
#include "uiSettings.h"

#include "uiPaths.h"

#include <QSettings>

#include <charconv>

namespace {
const char* const kOrganisation = "Holvane Software";
const char* const kApplication = "Tavrin";

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}
} // namespace

std::string uiSettings::FilePath() {
    return uiAppDataFolder() + "/" + kOrganisation + "/" + kApplication + ".ini";
}

// The file is named explicitly rather than by organisation and application, because QSettings fixes its
// search paths on first use and tests move the configuration folder between cases.
uiSettings::uiSettings(std::string rootGroup)
    : m_root(std::move(rootGroup)),
      m_settings(std::make_unique<QSettings>(Q(FilePath()), QSettings::IniFormat)) {}

uiSettings::~uiSettings() = default;

// Empty parts add no slash: root "App", group "" and name "Zoom" give "App/Zoom".
std::string uiSettings::Key(const std::string& group, const std::string& name) const {
    std::string key = m_root;
    for (const std::string* part : {&group, &name}) {
        if (part->empty()) continue;
        if (!key.empty()) key += '/';
        key += *part;
    }
    return key;
}

bool uiSettings::Flush() {
    // status() shows a failed write only once sync has tried it.
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

bool uiSettings::ReadString(const std::string& group, const std::string& name, std::string* value) const {
    QVariant v = m_settings->value(Q(Key(group, name)));
    // A missing key leaves *value untouched.
    if (!v.isValid()) return false;
    *value = v.toString().toStdString();
    return true;
}

bool uiSettings::WriteString(const std::string& group, const std::string& name, const std::string& value) {
    m_settings->setValue(Q(Key(group, name)), Q(value));
    return Flush();
}

int uiSettings::ReadInt(const std::string& group, const std::string& name, int fallback) const {
    std::string text;
    if (!ReadString(group, name, &text)) return fallback;
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be a number that fits an int: "12" gives 12, while "12px", " 12" and an
    // empty text give the fallback.
    return ec == std::errc() && end == text.data() + text.size() && !text.empty() ? v : fallback;
}

bool uiSettings::WriteInt(const std::string& group, const std::string& name, int value) {
    return WriteString(group, name, std::to_string(value));
}

bool uiSettings::RemoveGroup(const std::string& group) {
    // An empty name makes the key the group itself, and QSettings removes everything below it. An
    // empty group therefore removes the whole root group.
    m_settings->remove(Q(Key(group, {})));
    return Flush();
}
