// The client net driver, and the engine's creation, console routing and teardown of the
// driver and the client options.
#include "Engine.h"

// Creates, runs and tears down the client's net driver and its options object, both of classes
// named in the ini. The engine holds one of each, and console commands are offered to the driver
// first and then to the options. The driver holds at most one interface, which every connection
// attempt makes anew and which gets ticks only while bActive is set. The driver's level and game
// info are lent: ZOR_HandOverPlayLevel sets them and ZOR_NotifyLevelExit clears them.
IMPLEMENT_CLASS(UClientNetDriver)
IMPLEMENT_CLASS(UClientNetInterface)
IMPLEMENT_CLASS(UClientOption)

namespace
{
	enum
	{
		RF_ClientNetInterface = 0x04000000, // set on every interface the driver makes
	};

	// The class an ini reference names; a missing class or one of the wrong base is fatal.
	UClass* LoadConfiguredClass(const TCHAR* Reference, UClass* Base)
	{
		UClass* Class = UObject::StaticLoadClass(Base, nullptr, Reference, nullptr, LOAD_NoFail, nullptr);
		// Callers cast the constructed object to the base type without a test of their own, so
		// this check is what makes those casts valid.
		check(Class && Class->IsChildOf(Base));
		return Class;
	}
}

/*-----------------------------------------------------------------------------
	The engine's side.
-----------------------------------------------------------------------------*/

void UEngine::InitClientNetDriver()
{
	guard(UEngine::InitClientNetDrv);
	// In these cases no driver is made, which is why the code that uses ClientNetDriver tests it
	// for null.
	if (NoNetwork || !GIsClient || GIsEditor || ParseParam(appCmdLine(), TEXT("NONETWORK")))
		return;
	UClass* DriverClass =
		LoadConfiguredClass(TEXT("ini:Engine.Engine.ClientNetworkDevice"), UClientNetDriver::StaticClass());
	ClientNetDriver = (UClientNetDriver*)UObject::StaticConstructObject(DriverClass);
	// A failed Init is not fatal. The driver is deleted and the pointer cleared, so the engine
	// carries on without a client network.
	if (!ClientNetDriver->Init())
	{
		GLog->Log(NAME_Log, TEXT("Client Network Driver initialization failed."));
		delete ClientNetDriver;
		ClientNetDriver = nullptr;
	}
	unguard;
}

void UEngine::InitOption()
{
	guard(UEngine::InitOption);
	// ZOR_ReinitClientOption comes here again while an options object exists, so the old one must
	// exit and go before its pointer is overwritten.
	if (ClientOption)
	{
		ClientOption->Exit();
		delete ClientOption;
		ClientOption = nullptr;
	}
	UClass* OptionClass = LoadConfiguredClass(TEXT("ini:Engine.Engine.ClientOption"), UClientOption::StaticClass());
	ClientOption = (UClientOption*)UObject::StaticConstructObject(OptionClass);
	if (!ClientOption)
		appFailAssert("ClientOption", "Engine\\Src\\UnEngine", __LINE__);
	// Set before Init so that Init can already reach the engine.
	ClientOption->Engine = this;
	ClientOption->Init();
	unguard;
}

void ZOR_InitClientServices(UEngine* Engine)
{
	Engine->InitClientNetDriver();
	Engine->InitOption();
}

void ZOR_ReinitClientOption(UEngine* Engine)
{
	Engine->InitOption();
}

void ZOR_ExitClientServices(UEngine* Engine)
{
	guard(ExitClientOption);
	// The options go before the driver, the reverse of their creation. Both pointers are cleared,
	// so a second call finds nothing to do.
	if (Engine->ClientOption)
	{
		Engine->ClientOption->Exit();
		delete Engine->ClientOption;
		Engine->ClientOption = nullptr;
	}
	unguard;
	guard(ExitClientNetDrv);
	if (Engine->ClientNetDriver)
	{
		delete Engine->ClientNetDriver;
		Engine->ClientNetDriver = nullptr;
	}
	unguard;
}

UBOOL ZOR_ExecClientServices(UEngine* Engine, const TCHAR* Cmd, FOutputDevice& Ar)
{
	if (Engine->ClientNetDriver && Engine->ClientNetDriver->Exec(Cmd, Ar))
		return 1;
	if (Engine->ClientOption && Engine->ClientOption->Exec(Cmd, Ar))
		return 1;
	return 0;
}

void ZOR_HandOverPlayLevel(ULevel* Level)
{
	// A level without an engine of its own falls back to the global game engine.
	UEngine* Engine = Level->Engine ? Level->Engine : GGameEngine;
	if (!Engine || !Engine->ClientNetDriver)
		return;
	Engine->ClientNetDriver->Level = Level;
	Engine->ClientNetDriver->GameInfo = Level->GetLevelInfo() ? Level->GetLevelInfo()->Game : nullptr;
}

void ZOR_NotifyLevelExit(UEngine* Engine, ULevel* Level)
{
	UClientNetDriver* Driver = Engine ? Engine->ClientNetDriver : nullptr;
	// Only the level the driver holds is let go. If a new level was handed over first, the old
	// one's exit leaves the new links alone.
	if (!Driver || Driver->Level != Level)
		return;
	Driver->Level = nullptr;
	Driver->GameInfo = nullptr;
}

/*-----------------------------------------------------------------------------
	UClientNetDriver.
-----------------------------------------------------------------------------*/

INT UClientNetDriver::Init()
{
	return 1;
}

// Without an interface this does nothing, so callers need not test first. Exit runs while the
// object is still whole, before the delete.
void UClientNetDriver::EndInterface()
{
	if (!Interface)
		return;
	Interface->Exit();
	delete Interface;
	Interface = nullptr;
}

UClientNetInterface* UClientNetDriver::CreateInterface()
{
	// Ends the previous interface first; otherwise the assignment to Interface below would lose
	// it.
	EndInterface();
	UClass* InterfaceClass =
		LoadConfiguredClass(TEXT("ini:Engine.Engine.ClientNetworkInterface"), UClientNetInterface::StaticClass());
	UClientNetInterface* NewInterface = (UClientNetInterface*)UObject::StaticConstructObject(InterfaceClass);
	NewInterface->SetFlags(RF_ClientNetInterface);
	NewInterface->Driver = this;
	// Comes from the driver's level, so it is null while no level has been handed over.
	NewInterface->Engine = Level ? Level->Engine : nullptr;
	Interface = NewInterface;
	return NewInterface;
}

void UClientNetDriver::TickDispatch(FLOAT DeltaTime)
{
	guard(UClientNetDriver::TickDispatch);
	// bActive is raised at the end of a stepped load, so an interface made earlier gets no ticks
	// until then.
	if (bActive && Interface)
		Interface->TickDispatch(DeltaTime);
	unguard;
}

void UClientNetDriver::TickFlush(FLOAT DeltaTime)
{
	guard(UClientNetDriver::TickFlush);
	if (bActive && Interface)
		Interface->TickFlush(DeltaTime);
	unguard;
}

void UClientNetDriver::Connect(const TCHAR* Host, INT Port, const TCHAR* User, const TCHAR* Password, FOutputDevice& Ar)
{
	guard(UClientNetDriver::Connect);
	// CreateInterface would end the old interface too, but ending it here closes it before the
	// connecting message is logged.
	EndInterface();
	Ar.Log(appFormatLocalized(LocalizeProgress(TEXT("Connect"), TEXT("Zorvantha")), TEXT("Connecting to"), Host, Port));
	UClientNetInterface* NewInterface = CreateInterface();
	// A failed attempt drops its interface, but only if it is still the current one. Should the
	// call itself have ended or replaced it, the comparison keeps a newer interface alive.
	if (!NewInterface->Connect(Host, Port, User, Password, Ar) && Interface == NewInterface)
		EndInterface();
	unguard;
}

void UClientNetDriver::Connect(const TCHAR* Host, INT Port, FOutputDevice& Ar)
{
	guard(UClientNetDriver::Connect);
	EndInterface();
	Ar.Log(appFormatLocalized(LocalizeProgress(TEXT("Connect"), TEXT("Zorvantha")), TEXT("Connecting to"), Host, Port));
	UClientNetInterface* NewInterface = CreateInterface();
	// The same rule as in the overload with a user and password: only this attempt's own interface
	// is ended.
	if (!NewInterface->Connect(Host, Port, Ar) && Interface == NewInterface)
		EndInterface();
	unguard;
}

void UClientNetDriver::BatchConnect(
	const TCHAR* Host, INT Port, INT bAuthKey, const TCHAR* KeyOrUser, const TCHAR* Password, FOutputDevice& Ar)
{
	guard(UClientNetDriver::BatchConnect);
	// No result is looked at here, so the interface stays until a later connect, a disconnect or
	// the driver's destruction ends it.
	CreateInterface()->BatchConnect(Host, Port, bAuthKey, KeyOrUser, Password, Ar);
	unguard;
}

void UClientNetDriver::Disconnect()
{
	guard(UClientNetDriver::Disconnect);
	if (!Interface)
		return;
	GLog->Log(LocalizeProgress(TEXT("Disconnect"), TEXT("Zorvantha")));
	// The interface disconnects before EndInterface exits and deletes it. EndInterface tests the
	// pointer again, so it does not matter if Disconnect has already cleared it.
	Interface->Disconnect();
	EndInterface();
	unguard;
}

UBOOL UClientNetDriver::Exec(const TCHAR* Cmd, FOutputDevice& Ar)
{
	guard(UClientNetDriver::Exec);
	const TCHAR* Str = Cmd;
	// Answered with 1 even without an interface, so the command goes no further. Other commands
	// need an interface, which gets the whole line.
	if (ParseCommand(&Str, TEXT("Disconnect")))
	{
		Disconnect();
		return 1;
	}
	if (!Interface)
		return 0;
	return Interface->Exec(Cmd, Ar) ? 1 : 0;
	unguard;
}

void UClientNetDriver::Destroy()
{
	guard(UClientNetDriver::Destroy);
	// Must come before the base class's teardown, while the driver's own fields can still be used.
	EndInterface();
	Super::Destroy();
	unguard;
}
