#pragma once
// The program's own registry key ("SOFTWARE\Holvane Software\Tavrin" of the current user) in the
// settings store: string values by subkey and name, read back whole whatever their length.

#include <string>

// The value holding the path of the current settings file.
inline constexpr const char* kSettingsPathValue = "SettingsPath";
// The subkey of the suppressible warnings.
inline constexpr const char* kWarningsSubkey = "Warnings";

// Sets subkey\name := text (an empty subkey names the key itself); true when the store was written.
bool tvRegWriteString(const std::string& text, const std::string& subkey, const std::string& name);
// True when the value is present; value untouched otherwise.
bool tvRegReadString(const std::string& subkey, const std::string& name, std::string* value);
// Deletes the subkey with everything below it; false when the store cannot be written.
bool tvRegDeleteTree(const std::string& subkey);

// SettingsPath; true when present.
bool tvReadSettingsPath(std::string* path);
// The file loads as XML (no message) and its root element's local name is exactly "TavrinSettings".
bool tvIsSettingsFile(const std::string& path);
