// A read-only ini file: "[Section]" lines and "Key=Value" lines, sections and keys without
// regard to case, ";" or "#" comments, CR LF or LF. The first value of a key counts.
#pragma once

#include <map>
#include <string>

class IniFile
{
public:
	// False when the file cannot be read (the ini is then empty).
	bool Load(const std::string& Path);
	void Parse(const std::string& Text);

	// The value, or null when the section or key is missing.
	const std::string* Find(const std::string& Section, const std::string& Key) const;
	std::string Get(const std::string& Section, const std::string& Key, const std::string& Default = "") const;

	// How section names are matched: lower case, trailing "\" removed.
	static std::string SectionKey(const std::string& Section);

private:
	std::map<std::string, std::map<std::string, std::string>> Sections;
};
