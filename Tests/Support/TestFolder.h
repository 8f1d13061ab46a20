// A fresh temporary folder, removed with everything in it when the scope ends.
#pragma once

#include "Core.h"

#include <string>

class FTestFolder
{
public:
	// A new folder "<Prefix>XXXXXX" under $TMPDIR (or /tmp); a failure throws std::runtime_error.
	explicit FTestFolder(const char* Prefix = "zortest-");
	~FTestFolder();
	FTestFolder(const FTestFolder&) = delete;
	FTestFolder& operator=(const FTestFolder&) = delete;

	// The folder, ending in '/'.
	const std::string& Path() const { return Root; }
	FString Text() const { return appFromUtf8(Root.c_str()); }
	FString Text(const std::string& Name) const { return appFromUtf8((Root + Name).c_str()); }

	// Writes a file below the folder, making its folders.
	void Write(const std::string& Name, const std::string& Bytes) const;
	std::string Read(const std::string& Name) const;
	bool Exists(const std::string& Name) const;

private:
	std::string Root;
};

// UTF-16LE bytes of ASCII or BMP text, with the FF FE mark.
std::string Utf16File(const std::u16string& Text);
