// What the network interface's tests share: the game's texts with an engine ini
// of the test's own, the build's throw-away key as the configured key, and
// OpenSSL's own decryption of a login text.
#pragma once

#include "Zorvantha.h"
#include "ScopedGlobals.h"
#include "TestFolder.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ZorNetTest
{
	// A configuration for one scope: System/Test.ini with EngineIni, and the
	// game's own localisation file beside it. Puts GConfig and the base folder back.
	class FScopedConfig
	{
	public:
		explicit FScopedConfig(const std::string& EngineIni = "");
		~FScopedConfig();
		FScopedConfig(const FScopedConfig&) = delete;
		FScopedConfig& operator=(const FScopedConfig&) = delete;

		const FTestFolder& Folder() const { return TestFolder; }

	private:
		FTestFolder TestFolder;
		FConfigCache* Saved;
		std::unique_ptr<FConfigCacheIni> Config;
		std::unique_ptr<FScopedBaseDir> BaseDir;
	};

	// The settings of the area-server client library for one scope: the key file
	// (empty: none) and the seed; the library's and the module's keys follow them.
	class FScopedKeySetting
	{
	public:
		explicit FScopedKeySetting(const std::string& KeyFile, const char* Seed = nullptr);
		~FScopedKeySetting();
		FScopedKeySetting(const FScopedKeySetting&) = delete;
		FScopedKeySetting& operator=(const FScopedKeySetting&) = delete;

	private:
		std::optional<std::string> SavedKey;
		std::optional<std::string> SavedSeed;
	};

	// The build's throw-away key pair.
	std::string TestKeyFile();

	// Decrypts an escaped login text with the private half of the key file, as the
	// servers do (OpenSSL, PKCS#1 v1.5); nothing when it does not decrypt.
	std::optional<std::string> DecryptLoginText(const std::string& KeyFile, const std::string& Text);
	// The zero escape undone, by its rules: "00" is a 0 byte, '1' then b is b.
	std::optional<std::vector<unsigned char>> Unescape(const std::string& Text);
}
