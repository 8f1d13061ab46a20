// The game's network interface, reached through GNetInterface.
//
// So far this holds the fields other parts of the module read (the player
// controller, the own records); the connection, login, dispatch and requests
// come with their own work.
#pragma once

#include "ZorvanthaApi.h"
#include "Engine.h"

class AClientController;
class APlayerServerInfo;
class AServerInfo;

class ZORVANTHA_API UZorNetInterface : public UClientNetInterface
{
	DECLARE_CLASS(UZorNetInterface, UClientNetInterface, CLASS_Config | CLASS_Transient, Zorvantha)

public:
	UZorNetInterface() = default;

	INT bReturnToLobby = 0;
	class Client* Client = nullptr; // owned
	AClientController* Controller = nullptr; // not owned
	DWORD LogFlags = 0;
	FVector StartVector;
	class MoveManager* MoveManager = nullptr; // owned
	APlayerServerInfo* PlayerInfo = nullptr; // not owned
	AServerInfo* PetInfo = nullptr; // not owned

	// A destroyed interface is no longer GNetInterface.
	void Destroy() override;
};

// The live interface, or null.
ZORVANTHA_API extern UZorNetInterface* GNetInterface;
