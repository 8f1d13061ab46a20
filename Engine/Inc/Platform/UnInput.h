// UInput: the key bindings and command aliases of a viewport.
//
// Bindings come from the [Engine.Input] section of the user ini ("Key=Command"),
// aliases from "Aliases=Alias|Command" lines of the same section. A console command
// whose first word is an alias runs the alias's command in its place (an alias's command
// does not run further aliases).
#pragma once

#include "Platform/EngineTypes.h"
#include "Platform/UnInputKeys.h"

class ENGINE_API UInput : public USubsystem
{
	DECLARE_CLASS(UInput, USubsystem, CLASS_Transient | CLASS_Config, Engine)

public:
	UInput() = default;

	struct FAlias
	{
		FName Alias;
		FString Command;
	};

	UViewport* Viewport = nullptr;
	TMap<FName, FString> Bindings;
	TArray<FAlias> Aliases;
	// Keys held down; ResetInput lets go of all of them.
	TArray<FName> PressedKeys;
	// Set while an alias's command runs.
	UBOOL bExecutingAlias = 0;
	// A command Process ran for a key's action.
	struct FKeyCommand
	{
		EInputKey Key;
		EInputAction Action;
		FLOAT Delta;
		FString Command;
	};
	// Every command Process ran, in order.
	TArray<FKeyCommand> KeyCommands;

	virtual void Init(UViewport* InViewport);
	virtual void ResetInput();
	// The binding of a key, or empty.
	FString GetBind(FName Key) const;
	void SetBind(FName Key, const TCHAR* Command);
	// The command of an alias, or null.
	const FString* FindAlias(FName Alias) const;
	// Runs the command bound to Key (as its viewport's console would).
	UBOOL PressKey(FName Key, FOutputDevice& Ar);
	// A key's action by its code: a key without a name or a binding is ignored (0). Otherwise
	// the binding (the turn keys' axis command in place of theirs) is recorded in KeyCommands
	// and, for a press, handed to the engine's console; 1.
	virtual UBOOL Process(FOutputDevice& Ar, EInputKey iKey, EInputAction State, FLOAT Delta = 0.f);
	UBOOL Exec(const TCHAR* Cmd, FOutputDevice& Ar) override;
};
