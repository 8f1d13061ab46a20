/*
 * Sets up and puts back the surroundings that login tests need: a configuration in a temporary
 * folder, the key settings in the process environment, and a minimal engine with level, viewport
 * and driver. The scoped classes save the old state in their constructor and restore it in their
 * destructor, so they must be nested and not overlap. Separate from these, DecryptLoginText undoes
 * the escape of a login text and decrypts it with OpenSSL directly, which checks the game's
 * encryption against independent code.
 */
#include "NetTestSupport.h"

#include "KelConfig.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

namespace ZorNetTest
{
	namespace
	{
		std::string ReadSourceFile(const std::string& Relative)
		{
			// The environment variable wins over the path built in, so the tests can run against a
			// source tree in another place.
			const char* Root = getenv("ZOR_SOURCE_DIR");
			const std::string Path = std::string(Root ? Root : ZOR_SOURCE_DIR_FALLBACK) + "/" + Relative;
			std::ifstream File(Path, std::ios::binary);
			if (!File)
				throw std::runtime_error("cannot read " + Path);
			std::ostringstream All;
			All << File.rdbuf();
			return All.str();
		}

		std::optional<std::string> GetEnv(const char* Name)
		{
			// An unset variable and an empty one are kept apart, so that SetEnv can later restore
			// exactly what was there.
			const char* Value = getenv(Name);
			return Value ? std::optional<std::string>(Value) : std::nullopt;
		}

		void SetEnv(const char* Name, const std::optional<std::string>& Value)
		{
			if (Value)
				setenv(Name, Value->c_str(), 1);
			else
				unsetenv(Name);
		}

		// Both keys follow the settings as they are now.
		void ReloadKeys()
		{
			const char* Path = getenv("KEL_HANDSHAKE_KEY_FILE");
			if (Path && *Path)
				KelSetHandshakeKeyFile(Path);
			InitLoginKey();
		}
	}

	// The old configuration is remembered before the body replaces GConfig. The files are written
	// and the base folder switched before Init, which looks for Test.ini by its bare name.
	FScopedConfig::FScopedConfig(const std::string& EngineIni) : Saved(GConfig)
	{
		TestFolder.Write("System/Test.ini", EngineIni);
		TestFolder.Write("System/Zorvantha.int", ReadSourceFile("System/Data/Zorvantha.int"));
		BaseDir = std::make_unique<FScopedBaseDir>(TestFolder.Text("System/"));
		Config = std::make_unique<FConfigCacheIni>();
		Config->Init(TEXT("Test.ini"), TEXT("TestUser.ini"), 1);
		GConfig = Config.get();
	}

	FScopedConfig::~FScopedConfig()
	{
		// GConfig is put back first, so it never points to the destroyed cache. The base folder is
		// restored next, as BaseDir is destroyed ahead of TestFolder, whose path it uses.
		GConfig = Saved;
		Config.reset();
	}

	FScopedKeySetting::FScopedKeySetting(const std::string& KeyFile, const char* Seed)
		: SavedKey(GetEnv("KEL_HANDSHAKE_KEY_FILE")), SavedSeed(GetEnv("KEL_HANDSHAKE_SEED"))
	{
		// An empty key file or a null seed removes the variable instead of setting it to an empty
		// text, so a value from outside cannot leak into the scope.
		SetEnv("KEL_HANDSHAKE_KEY_FILE", KeyFile.empty() ? std::nullopt : std::optional<std::string>(KeyFile));
		SetEnv("KEL_HANDSHAKE_SEED", Seed ? std::optional<std::string>(Seed) : std::nullopt);
		ReloadKeys();
	}

	FScopedKeySetting::~FScopedKeySetting()
	{
		SetEnv("KEL_HANDSHAKE_KEY_FILE", SavedKey);
		SetEnv("KEL_HANDSHAKE_SEED", SavedSeed);
		ReloadKeys();
	}

	// The order follows the dependencies: the level needs the engine, the controller is spawned in
	// the level, and the viewport needs both client and controller. Call Release before making the
	// world again, as the pointers are simply overwritten.
	void FLoginWorld::Make(const TCHAR* PackageName)
	{
		Engine = ConstructObject<UZorvanthaEngine>();
		EngineClient = ConstructObject<UClient>();
		Engine->Client = EngineClient;
		Level = new (UObject::CreatePackage(nullptr, PackageName), FName(TEXT("MyLevel"))) ULevel(Engine, 1);
		Level->GetLevelInfo()->bBegunPlay = 1;
		Controller = Cast<AClientController>(Level->SpawnActor(AClientController::StaticClass()));
		Viewport = ConstructObject<UViewport>();
		Viewport->Client = EngineClient;
		Viewport->Actor = Controller;
		EngineClient->Viewports.AddItem(Viewport);
		Driver = ConstructObject<UClientNetDriver>();
		Driver->Level = Level;
	}

	void FLoginWorld::Release()
	{
		delete Driver;
		Driver = nullptr;
		delete EngineClient;
		EngineClient = nullptr;
		// Only cleared, not deleted, because the client takes its viewports with it.
		Viewport = nullptr;
		if (Engine)
			Engine->Client = nullptr;
	}

	std::string TestKeyFile()
	{
		return ZOR_TEST_KEY_FILE;
	}

	std::optional<std::vector<unsigned char>> Unescape(const std::string& Text)
	{
		// Every byte is written as two characters, so an odd length cannot be valid.
		if (Text.size() % 2)
			return std::nullopt;
		std::vector<unsigned char> Bytes;
		for (size_t i = 0; i < Text.size(); i += 2)
		{
			// "00" is tested first and '1' takes the next character as it is: "1A00" gives the
			// bytes 'A' and 0, and "10" gives the character '0', not a zero byte. A '0' followed
			// by anything else is refused.
			if (Text[i] == '0' && Text[i + 1] == '0')
				Bytes.push_back(0);
			else if (Text[i] == '1')
				Bytes.push_back((unsigned char)Text[i + 1]);
			else
				return std::nullopt;
		}
		return Bytes;
	}

	std::optional<std::string> DecryptLoginText(const std::string& KeyFile, const std::string& Text)
	{
		const std::optional<std::vector<unsigned char>> Block = Unescape(Text);
		if (!Block)
			return std::nullopt;
		BIO* File = BIO_new_file(KeyFile.c_str(), "r");
		EVP_PKEY* Key = File ? PEM_read_bio_PrivateKey(File, nullptr, nullptr, nullptr) : nullptr;
		// BIO_free accepts null, so a file that did not open needs no branch of its own.
		BIO_free(File);
		if (!Key)
			return std::nullopt;
		std::vector<unsigned char> Plain((size_t)EVP_PKEY_get_size(Key));
		// Goes in as the room in the buffer and comes out as the length of the decrypted text,
		// which is shorter than the key size because of the padding.
		size_t Written = Plain.size();
		EVP_PKEY_CTX* Context = EVP_PKEY_CTX_new(Key, nullptr);
		const bool bOk = Context && EVP_PKEY_decrypt_init(Context) > 0
			&& EVP_PKEY_CTX_set_rsa_padding(Context, RSA_PKCS1_PADDING) > 0
			&& EVP_PKEY_decrypt(Context, Plain.data(), &Written, Block->data(), Block->size()) > 0;
		// Both are freed before the result is looked at, so a failed decryption leaks nothing.
		EVP_PKEY_CTX_free(Context);
		EVP_PKEY_free(Key);
		if (!bOk)
			return std::nullopt;
		return std::string((const char*)Plain.data(), Written);
	}
}
