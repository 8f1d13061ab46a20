// UInput: bindings and aliases.
#include "Engine.h"

IMPLEMENT_CLASS(UInput)

void UInput::Init(UViewport* InViewport)
{
	guard(UInput::Init);
	Viewport = InViewport;
	Bindings.Empty();
	Aliases.Empty();
	TArray<FString> Lines;
	if (GConfig && GConfig->GetSection(TEXT("Engine.Input"), Lines, TEXT("User")))
		for (const FString& Line : Lines)
		{
			FString Key, Value;
			// A line without = or with no key before it is skipped. Aliases=Jump|Go makes the
			// alias Jump run Go; F1=Help binds Help to F1.
			if (!Line.Split(TEXT("="), &Key, &Value) || Key.IsEmpty())
				continue;
			if (Key == TEXT("Aliases"))
			{
				FString Alias, Command;
				if (Value.Split(TEXT("|"), &Alias, &Command) && !Alias.IsEmpty())
					Aliases.AddItem(FAlias{FName(*Alias), Command});
			}
			else
				Bindings.Set(FName(*Key), Value);
		}
	ResetInput();
	unguard;
}

void UInput::ResetInput()
{
	PressedKeys.Empty();
}

FString UInput::GetBind(FName Key) const
{
	const FString* Command = Bindings.Find(Key);
	return Command ? *Command : FString();
}

void UInput::SetBind(FName Key, const TCHAR* Command)
{
	// Null and empty both unbind, which GetBind then reports as an empty string.
	if (Command && *Command)
		Bindings.Set(Key, FString(Command));
	else
		Bindings.Remove(Key);
}

const FString* UInput::FindAlias(FName Alias) const
{
	// The first match wins, and the pointer leads into Aliases, so it holds until that array
	// changes.
	for (const FAlias& Entry : Aliases)
		if (Entry.Alias == Alias)
			return &Entry.Command;
	return nullptr;
}

UBOOL UInput::PressKey(FName Key, FOutputDevice& Ar)
{
	guard(UInput::PressKey);
	// Recorded even when the key has no binding and 0 is returned.
	PressedKeys.AddUniqueItem(Key);
	const FString Command = GetBind(Key);
	if (Command.IsEmpty() || !Viewport || !Viewport->Client || !Viewport->Client->Engine)
		return 0;
	return Viewport->Client->Engine->Exec(*Command, Ar);
	unguard;
}

UBOOL UInput::Process(FOutputDevice& Ar, EInputKey iKey, EInputAction State, FLOAT Delta)
{
	guard(UInput::Process);
	// FNAME_Find adds no new name: a key name not yet in the name table can't be bound, since
	// binding it would have put it there.
	const FName Key(appInputKeyName(iKey), FNAME_Find);
	if (Key == NAME_None)
		return 0;
	FString Command = GetBind(Key);
	if (Command.IsEmpty())
		return 0;
	ZOR_TurnKeyBinding(Viewport, iKey, Command);
	if (State == IST_Press)
		PressedKeys.AddUniqueItem(Key);
	else if (State == IST_Release)
		PressedKeys.RemoveItem(Key);
	// Presses, releases and other states are queued alike, but just a press runs the command at
	// once; 1 says that the key was bound.
	KeyCommands.AddItem(FKeyCommand{iKey, State, Delta, Command});
	if (State == IST_Press && Viewport && Viewport->Client && Viewport->Client->Engine)
		Viewport->Client->Engine->Exec(*Command, Ar);
	return 1;
	unguard;
}

UBOOL UInput::Exec(const TCHAR* Cmd, FOutputDevice& Ar)
{
	guard(UInput::Exec);
	const TCHAR* Str = Cmd;
	if (ParseCommand(&Str, TEXT("SET")))
	{
		// SET INPUT <key> <command>
		const TCHAR* Rest = Str;
		if (ParseCommand(&Rest, TEXT("INPUT")))
		{
			FString Key = ParseToken(Rest, 0);
			while (*Rest == ' ')
				Rest++;
			if (!Key.IsEmpty())
				SetBind(FName(*Key), Rest);
			return 1;
		}
		return 0;
	}
	// An alias runs its command in place of its word; the command's own words follow.
	const TCHAR* Word = Cmd;
	FString First = ParseToken(Word, 0);
	// While an alias runs, its command can come back through here; an alias Fire whose command
	// starts with Fire would otherwise expand itself without end.
	if (First.IsEmpty() || bExecutingAlias)
		return 0;
	const FName Alias(*First, FNAME_Find);
	if (Alias == NAME_None)
		return 0;
	// 1 tells the caller the word was handled, though a locked alias runs nothing.
	if (ZOR_IsAliasLocked(Alias))
		return 1;
	const FString* Command = FindAlias(Alias);
	if (!Command || !Viewport || !Viewport->Client || !Viewport->Client->Engine)
		return 0;
	TGuardValue<UBOOL> Executing(bExecutingAlias, 1);
	Viewport->Client->Engine->Exec(**Command, Ar);
	return 1;
	unguard;
}
