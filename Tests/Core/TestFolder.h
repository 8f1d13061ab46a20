// A fresh temporary folder for one test, removed with everything in it afterwards.
#pragma once

#include "Core.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

class FTestFolder
{
public:
	FTestFolder()
	{
		const char* Base = std::getenv("TMPDIR");
		std::string Template = std::string(Base && *Base ? Base : "/tmp") + "/zortest-XXXXXX";
		if (!mkdtemp(Template.data()))
			throw std::runtime_error("mkdtemp failed");
		Root = Template + "/";
	}
	~FTestFolder()
	{
		std::error_code Ignored;
		std::filesystem::remove_all(Root, Ignored);
	}
	FTestFolder(const FTestFolder&) = delete;
	FTestFolder& operator=(const FTestFolder&) = delete;

	// The folder, ending in '/'.
	const std::string& Path() const { return Root; }
	FString Text() const { return appFromUtf8(Root.c_str()); }
	FString Text(const std::string& Name) const { return appFromUtf8((Root + Name).c_str()); }

	void Write(const std::string& Name, const std::string& Bytes) const
	{
		std::filesystem::create_directories(std::filesystem::path(Root + Name).parent_path());
		std::ofstream(Root + Name, std::ios::binary) << Bytes;
	}
	std::string Read(const std::string& Name) const
	{
		std::ifstream In(Root + Name, std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
	}
	bool Exists(const std::string& Name) const { return std::filesystem::exists(Root + Name); }

private:
	std::string Root;
};

// UTF-16LE bytes of ASCII or BMP text, with the FF FE mark.
inline std::string Utf16File(const std::u16string& Text)
{
	std::string Out = "\xFF\xFE";
	for (char16_t C : Text)
	{
		Out.push_back((char)(C & 0xFF));
		Out.push_back((char)(C >> 8));
	}
	return Out;
}

// Points appBaseDir at a folder for the life of the scope.
class FScopedBaseDir
{
public:
	explicit FScopedBaseDir(const FString& Dir) { appSetBaseDir(*Dir); }
	~FScopedBaseDir() { appSetBaseDir(nullptr); }
};
