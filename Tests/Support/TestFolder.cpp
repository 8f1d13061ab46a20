/*
 * Makes, fills, reads and removes a temporary folder. File names are appended to Root, which
 * therefore ends in '/'.
 */
#include "TestFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

FTestFolder::FTestFolder(const char* Prefix)
{
	const char* Base = std::getenv("TMPDIR");
	std::string Template = std::string(Base && *Base ? Base : "/tmp") + "/" + Prefix + "XXXXXX";
	// mkdtemp replaces the XXXXXX in place, so Template then holds the real name.
	if (!mkdtemp(Template.data()))
		throw std::runtime_error("mkdtemp failed for " + Template);
	Root = Template + "/";
}

FTestFolder::~FTestFolder()
{
	// The error_code overload keeps a failed removal from throwing out of the destructor.
	std::error_code Ignored;
	std::filesystem::remove_all(Root, Ignored);
}

void FTestFolder::Write(const std::string& Name, const std::string& Bytes) const
{
	std::filesystem::create_directories(std::filesystem::path(Root + Name).parent_path());
	std::ofstream(Root + Name, std::ios::binary) << Bytes;
}

std::string FTestFolder::Read(const std::string& Name) const
{
	// A file that can't be opened reads as empty.
	std::ifstream In(Root + Name, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

bool FTestFolder::Exists(const std::string& Name) const
{
	return std::filesystem::exists(Root + Name);
}

std::string Utf16File(const std::u16string& Text)
{
	std::string Out = "\xFF\xFE";
	for (char16_t C : Text)
	{
		// Low byte first: U+0041 becomes 41 00.
		Out.push_back((char)(C & 0xFF));
		Out.push_back((char)(C >> 8));
	}
	return Out;
}
