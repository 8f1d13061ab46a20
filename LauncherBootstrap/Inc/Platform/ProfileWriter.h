// Stand-in for the Windows private profile write (WritePrivateProfileString) of one key.
#pragma once

#include <string>

// The ini text with Key of Section set to Value and every other byte kept: the first line of
// the key in the first such section is replaced, or a line is added after the section's last
// line that is not blank, or the section is added at the end. Sections and keys ignore case;
// new lines end as the file's first line does (CR LF when it has none). A file beginning with
// FF FE is UTF-16LE and stays so (the value's bytes widened one to one).
std::string SetProfileString(
	const std::string& File, const std::string& Section, const std::string& Key, const std::string& Value);

// Writes Key=Value into the ini file Path, creating it when missing. The file is replaced
// whole (a new file beside it, moved over it) and keeps its permission bits. False on failure.
bool WriteProfileString(
	const std::string& Section, const std::string& Key, const std::string& Value, const std::string& Path);
