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

	// The engine ini of a login: the client net driver and the game's network interface.
	inline constexpr const char* LoginEngineIni = "[Engine.Engine]\nClientNetworkDevice=Engine.ClientNetDriver\n"
												  "ClientNetworkInterface=Zorvantha.ZorNetInterface\n";

	// What the game has when it logs in, on a running object system with the event names
	// given: the game's engine object, whose first viewport's actor is the player controller,
	// a level of that engine and the client net driver of that level.
	struct FLoginWorld
	{
		UZorvanthaEngine* Engine = nullptr;
		UClient* EngineClient = nullptr;
		UViewport* Viewport = nullptr;
		ULevel* Level = nullptr;
		AClientController* Controller = nullptr;
		UClientNetDriver* Driver = nullptr;

		void Make(const TCHAR* PackageName);
		// The driver first (it ends the interface), then the client with its viewports while
		// their actors live; the engine keeps no pointer to them.
		void Release();
	};

	// The build's throw-away key pair.
	std::string TestKeyFile();

	// Decrypts an escaped login text with the private half of the key file, as the
	// servers do (OpenSSL, PKCS#1 v1.5); nothing when it does not decrypt.
	std::optional<std::string> DecryptLoginText(const std::string& KeyFile, const std::string& Text);
	// The zero escape undone, by its rules: "00" is a 0 byte, '1' then b is b.
	std::optional<std::vector<unsigned char>> Unescape(const std::string& Text);
}
