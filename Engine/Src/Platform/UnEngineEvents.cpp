// The script events of the Engine stand-in: their declared layouts and the raiser.
#include "UnEngineEvents.h"

namespace
{
	struct FDeclareEngineEvents
	{
		FDeclareEngineEvents()
		{
			for (const TCHAR* Name :
				{TEXT("LostChild"), TEXT("EndTouch"), TEXT("GainedChild"), TEXT("Attach"), TEXT("Detach")})
				appDeclareScriptEvent(FName(Name), FScriptLayout().Object(FName(TEXT("Other"))));
			appDeclareScriptEvent(FName(TEXT("ZoneChange")), FScriptLayout().Object(FName(TEXT("NewZone"))));
			appDeclareScriptEvent(FName(TEXT("AnimStep")), FScriptLayout().Int(FName(TEXT("Channel"))));
			appDeclareScriptEvent(FName(TEXT("PostLogin")), FScriptLayout().Object(FName(TEXT("NewPlayer"))));
			for (const TCHAR* Name : {TEXT("PreBeginPlay"), TEXT("BeginPlay"), TEXT("PostBeginPlay"),
					 TEXT("SetInitialState"), TEXT("Destroyed"), TEXT("BaseChange")})
				appDeclareScriptEvent(FName(Name), FScriptLayout());
			appDeclareScriptEvent(FName(TEXT("InitGame")),
				FScriptLayout().Str(FName(TEXT("Options"))).Str(FName(TEXT("Error")), CPF_OutParm));
			appDeclareScriptEvent(FName(TEXT("AddMessage")),
				FScriptLayout().Int(FName(TEXT("Type"))).Str(FName(TEXT("Text"))).Int(FName(TEXT("Color"))));
			appDeclareScriptEvent(FName(TEXT("Login")),
				FScriptLayout()
					.Str(FName(TEXT("Portal")))
					.Str(FName(TEXT("Options")))
					.Str(FName(TEXT("Error")), CPF_OutParm)
					.Object(FName(TEXT("ReturnValue")), CPF_ReturnParm));
		}
	} GDeclareEngineEvents;

	// Whether the object's class, or a class it derives from, has any script function: most
	// have none, and the name is then not looked up.
	UBOOL HasScriptFunctions(const UObject* Object)
	{
		for (const UClass* Class = Object->GetClass(); Class; Class = Class->GetSuperClass())
			if (Class->FuncMap.Num())
				return 1;
		return 0;
	}
}

UBOOL EngineEvents::Raise(UObject* Object, const TCHAR* Name, void* Parms)
{
	if (!HasScriptFunctions(Object))
		return 0;
	UFunction* Function = Object->FindFunction(FName(Name, FNAME_Find));
	if (!Function)
		return 0;
	Object->ProcessEvent(Function, Parms);
	return 1;
}
