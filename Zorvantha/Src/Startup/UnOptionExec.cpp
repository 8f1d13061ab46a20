// The client options' console commands.
#include "OptionTable.h"
#include "Zorvantha.h"

namespace
{
	// The setters' "<name> <value>", split at the first space; 0 without a space.
	UBOOL SplitNameValue(const TCHAR* Str, FString& Name, FString& Value)
	{
		// Further spaces stay in the value: "Resolution 800x600" gives "Resolution" and "800x600",
		// while "A b c" gives "A" and "b c".
		const FString Line(Str);
		const INT Space = Line.InStr(TEXT(" "));
		if (Space == INDEX_NONE)
			return 0;
		Name = Line.Left(Space);
		Value = Line.Mid(Space + 1);
		return 1;
	}

	using FCommand = void (*)(UZorvanthaOption& Option, const TCHAR* Str, FOutputDevice& Ar);

	// Pairs a console word with its handler. Lambdas without captures convert to the plain
	// function pointer, so the table needs no other state.
	struct FOptionCommand
	{
		const TCHAR* Word;
		FCommand Run;
	};

	// The setter is a template argument, so each instance is an ordinary function that fits
	// FCommand. A line without a space sets nothing, yet Exec still reports the command as
	// handled.
	template <void (*Set)(UZorvanthaOption&, const FString&, const FString&)>
	void RunSetter(UZorvanthaOption& Option, const TCHAR* Str, FOutputDevice&)
	{
		FString Name, Value;
		if (SplitNameValue(Str, Name, Value))
			Set(Option, Name, Value);
	}

	const FOptionCommand Commands[] = {
		{TEXT("SETOPTIONF"), RunSetter<[](UZorvanthaOption& O, const FString& Name, const FString& Value) {
			 // The setters here pass 0 for bApply, so volumes, resolution and fullscreen wait for
			 // APPLYOPTION.
			 O.SetOption(*Name, (FLOAT)appAtof(*Value), 0);
		 }>},
		{TEXT("SETOPTIONS"), RunSetter<[](UZorvanthaOption& O, const FString& Name, const FString& Value) {
			 O.SetOption(*Name, *Value, 0);
		 }>},
		{TEXT("SETOPTIONI"), RunSetter<[](UZorvanthaOption& O, const FString& Name, const FString& Value) {
			 O.SetOption(*Name, (INT)appAtoi(*Value), 0);
		 }>},
		{TEXT("SETOPTIONB"), RunSetter<[](UZorvanthaOption& O, const FString& Name, const FString& Value) {
			 // The comparison is exact: "True" gives 1, while "true" and "1" both give 0.
			 O.SetOption(*Name, (INT)(appStrcmp(*Value, TEXT("True")) == 0), 0);
		 }>},
		{TEXT("GETOPTIONF"),
			[](UZorvanthaOption& O, const TCHAR* Str, FOutputDevice& Ar) {
				// An unknown name leaves this at 0, so the reply is still a number, "0.000000".
				FLOAT Value = 0.f;
				O.GetOption(Str, Value);
				Ar.Logf(TEXT("%f"), (double)Value);
			}},
		{TEXT("GETOPTIONS"),
			[](UZorvanthaOption& O, const TCHAR* Str, FOutputDevice& Ar) {
				FString Value;
				O.GetOption(Str, Value);
				Ar.Log(Value);
			}},
		{TEXT("GETOPTIONI"),
			[](UZorvanthaOption& O, const TCHAR* Str, FOutputDevice& Ar) {
				INT Value = 0;
				O.GetOption(Str, Value);
				Ar.Logf(TEXT("%i"), Value);
			}},
		{TEXT("TOGGLEOPTION"), [](UZorvanthaOption& O, const TCHAR* Str, FOutputDevice&) { O.ToggleOption(Str, 0); }},
		{TEXT("LOADOPTION"), [](UZorvanthaOption& O, const TCHAR*, FOutputDevice&) { O.Load(nullptr); }},
		{TEXT("SAVEOPTION"), [](UZorvanthaOption& O, const TCHAR*, FOutputDevice&) { O.Save(nullptr); }},
		{TEXT("APPLYOPTION"), [](UZorvanthaOption& O, const TCHAR*, FOutputDevice&) { O.Apply(); }},
	};
}

INT UZorvanthaOption::Exec(const TCHAR* Cmd, FOutputDevice& Ar)
{
	guard(UZorvanthaOption::Exec);
	for (const FOptionCommand& Command : Commands)
	{
		// ParseCommand moves its pointer past a word it matches. Working on a fresh copy lets each
		// word be tried against the whole command, and leaves Str at the arguments for Run.
		const TCHAR* Str = Cmd;
		if (ParseCommand(&Str, Command.Word))
		{
			Command.Run(*this, Str, Ar);
			return 1;
		}
	}
	return 0;
	unguard;
}
