/*
 * Reads INI text into sections of keys and values and answers lookups that ignore the case of
 * ASCII letters. Load takes in the whole file and hands it to Parse; Find and Get then search what
 * Parse stored. Section names pass through SectionKey both when stored and when looked up, so the
 * two sides meet on one spelling.
 */
#include "Platform/IniFile.h"

#include <fstream>
#include <sstream>

namespace
{
	std::string Lower(std::string Text)
	{
		for (char& C : Text)
			if (C >= 'A' && C <= 'Z')
				C = char(C - 'A' + 'a');
		return Text;
	}

	std::string Trim(const std::string& Text)
	{
		const char* Blanks = " \t\r";
		size_t First = Text.find_first_not_of(Blanks);
		if (First == std::string::npos)
			return "";
		return Text.substr(First, Text.find_last_not_of(Blanks) - First + 1);
	}
}

std::string IniFile::SectionKey(const std::string& Section)
{
	std::string Key = Lower(Trim(Section));
	while (!Key.empty() && Key.back() == '\\')
		Key.pop_back();
	return Key;
}

bool IniFile::Load(const std::string& Path)
{
	Sections.clear();
	std::ifstream File(Path, std::ios::binary);
	if (!File)
		return false;
	std::ostringstream Text;
	Text << File.rdbuf();
	Parse(Text.str());
	return true;
}

void IniFile::Parse(const std::string& Text)
{
	Sections.clear();
	std::istringstream Lines(Text);
	std::string Line, Section;
	bool InSection = false;
	while (std::getline(Lines, Line))
	{
		const std::string Clean = Trim(Line);
		if (Clean.empty() || Clean[0] == ';' || Clean[0] == '#')
			continue;
		if (Clean.front() == '[')
		{
			size_t Close = Clean.rfind(']');
			// A header without a closing bracket also ends the section before it, so the keys that
			// follow are dropped until the next complete header.
			InSection = Close != std::string::npos && Close > 0;
			if (InSection)
				Section = SectionKey(Clean.substr(1, Close - 1));
			continue;
		}
		size_t Equals = Clean.find('=');
		if (!InSection || Equals == std::string::npos)
			continue;
		// The first '=' splits the line, so "a=b=c" stores "b=c" under "a". emplace keeps the
		// first value of a repeated key, and a section that opens again adds to the earlier one.
		Sections[Section].emplace(Lower(Trim(Clean.substr(0, Equals))), Trim(Clean.substr(Equals + 1)));
	}
}

// The pointer reaches into Sections, so the next Load or Parse invalidates it. Null means that the
// section or the key is absent.
const std::string* IniFile::Find(const std::string& Section, const std::string& Key) const
{
	auto Found = Sections.find(SectionKey(Section));
	if (Found == Sections.end())
		return nullptr;
	auto Value = Found->second.find(Lower(Key));
	return Value == Found->second.end() ? nullptr : &Value->second;
}

std::string IniFile::Get(const std::string& Section, const std::string& Key, const std::string& Default) const
{
	const std::string* Value = Find(Section, Key);
	return Value ? *Value : Default;
}
