// The client net driver, which the engine owns and ticks, and the bases of the game's
// network interface and client options, whose classes the engine ini names:
//   [Engine.Engine] ClientNetworkDevice, ClientNetworkInterface, ClientOption.
#pragma once

#include "Platform/UnEngine.h"

class UClientNetInterface;

// The engine's client net driver: owns the network interface and forwards connects,
// console commands and the frame's receive and send ticks to it.
class ENGINE_API UClientNetDriver : public USubsystem
{
	DECLARE_CLASS(UClientNetDriver, USubsystem, CLASS_Config | CLASS_Transient, Engine)

public:
	UClientNetDriver() = default;

	// The level the local play actor was last spawned in, and its game info; not owned.
	ULevel* Level = nullptr;
	INT bActive = 1;
	// The current network interface, owned; null between sessions.
	UClientNetInterface* Interface = nullptr;
	AGameInfo* GameInfo = nullptr;

	virtual INT Init();
	virtual void TickDispatch(FLOAT DeltaTime);
	virtual void TickFlush(FLOAT DeltaTime);
	virtual void Connect(const TCHAR* Host, INT Port, const TCHAR* User, const TCHAR* Password, FOutputDevice& Ar);
	virtual void Connect(const TCHAR* Host, INT Port, FOutputDevice& Ar);
	virtual void BatchConnect(
		const TCHAR* Host, INT Port, INT bAuthKey, const TCHAR* KeyOrUser, const TCHAR* Password, FOutputDevice& Ar);
	virtual void Disconnect();
	void Destroy() override;
	UBOOL Exec(const TCHAR* Cmd, FOutputDevice& Ar) override;

private:
	// Ends the interface (Exit, then deletion); nothing when there is none.
	void EndInterface();
	// A new interface of the configured class, replacing the old one.
	UClientNetInterface* CreateInterface();
};

// The base of the game's network interface; every operation does nothing here.
class ENGINE_API UClientNetInterface : public UObject
{
	DECLARE_ABSTRACT_CLASS(UClientNetInterface, UObject, CLASS_Config | CLASS_Transient, Engine)

public:
	UClientNetInterface() = default;

	UEngine* Engine = nullptr;
	UClientNetDriver* Driver = nullptr;

	// Ends the session; the driver deletes the interface right after.
	virtual void Exit() {}
	virtual void TickDispatch(FLOAT DeltaTime) { (void)DeltaTime; }
	virtual void TickFlush(FLOAT DeltaTime) { (void)DeltaTime; }
	// Nonzero when handled.
	virtual INT Exec(const TCHAR* Cmd, FOutputDevice& Ar)
	{
		(void)Cmd;
		(void)Ar;
		return 0;
	}
	// Nonzero on success.
	virtual INT Connect(const TCHAR* Host, INT Port, const TCHAR* User, const TCHAR* Password, FOutputDevice& Ar)
	{
		(void)Host, (void)Port, (void)User, (void)Password, (void)Ar;
		return 0;
	}
	virtual INT Connect(const TCHAR* Host, INT Port, FOutputDevice& Ar)
	{
		(void)Host, (void)Port, (void)Ar;
		return 0;
	}
	virtual void BatchConnect(
		const TCHAR* Host, INT Port, INT bAuthKey, const TCHAR* KeyOrUser, const TCHAR* Password, FOutputDevice& Ar)
	{
		(void)Host, (void)Port, (void)bAuthKey, (void)KeyOrUser, (void)Password, (void)Ar;
	}
	virtual void Disconnect() {}
	// Where the local player starts on the map just loaded.
	virtual FVector GetStartVector() { return FVector(0.f, 0.f, 0.f); }
	// The world map has finished loading.
	virtual void Callback_Active(INT bActive) { (void)bActive; }
};

// The base of the client options; every reader leaves its output alone, so that a
// caller's default survives an option the object does not know.
class ENGINE_API UClientOption : public UObject
{
	DECLARE_CLASS(UClientOption, UObject, 0, Engine)

public:
	UClientOption() = default;

	UEngine* Engine = nullptr;

	virtual void Load(const TCHAR* Filename) { (void)Filename; }
	virtual void Save(const TCHAR* Filename) { (void)Filename; }
	virtual void Init() {}
	virtual void Exit() {}
	virtual INT Exec(const TCHAR* Cmd, FOutputDevice& Ar)
	{
		(void)Cmd;
		(void)Ar;
		return 0;
	}
	virtual void GetOption(const TCHAR* Name, FLOAT& Value) { (void)Name, (void)Value; }
	virtual void GetOption(const TCHAR* Name, INT& Value) { (void)Name, (void)Value; }
	virtual void GetOption(const TCHAR* Name, FString& Value) { (void)Name, (void)Value; }
	virtual void SetOption(const TCHAR* Name, FLOAT Value, INT bApply) { (void)Name, (void)Value, (void)bApply; }
	virtual void SetOption(const TCHAR* Name, INT Value, INT bApply) { (void)Name, (void)Value, (void)bApply; }
	virtual void SetOption(const TCHAR* Name, const TCHAR* Value, INT bApply) { (void)Name, (void)Value, (void)bApply; }
	virtual void ToggleOption(const TCHAR* Name, INT bApply) { (void)Name, (void)bApply; }
};
