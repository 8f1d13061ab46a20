// The animation notifies: the script notify and the animation-action notify.
#include "Engine.h"

// Turns animation notifies into script calls on the actor that plays the animation. Each Notify
// hands its stored function name, with or without arguments, to CallScriptFunction, which looks
// the function up on the owner and fills a parameter block by position. A missing owner, name or
// function ends the call silently.
IMPLEMENT_CLASS(UAnimNotify)
IMPLEMENT_CLASS(UAnimNotify_Script)
IMPLEMENT_CLASS(UAnimNotify_AnimAction)

INT GDisableNotifyAnimStep = 0;

void UAnimNotify::CallScriptFunction(AActor* Owner, FName Name, std::initializer_list<FScriptValue> Values)
{
	guard(UAnimNotify::CallScriptFunction);
	if (!Owner || Name == NAME_None)
		return;
	UFunction* Function = Owner->FindFunction(Name);
	if (!Function)
		return;
	FScriptParmsBlock Parms(Function->Layout);
	INT i = 0;
	for (const FScriptValue& Value : Values)
	{
		if (i >= Function->Layout.Num())
			break;
		// A value of another type is skipped but still uses up its position. With two parameters
		// and three values, the second mistyped, only the first is set and the third is dropped.
		if (Function->Layout[i].Type == Value.Type)
			Function->Layout.SetValue(Parms.GetData(), i, Value);
		i++;
	}
	Owner->ProcessEvent(Function, Parms.GetData());
	unguard;
}

void UAnimNotify_Script::Notify(UMeshInstance* Instance, AActor* Owner)
{
	guard(UAnimNotify_Script::Notify);
	(void)Instance;
	CallScriptFunction(Owner, NotifyName, {});
	unguard;
}

void UAnimNotify_Script::Serialize(FArchive& Ar)
{
	guard(UAnimNotify_Script::Serialize);
	Super::Serialize(Ar);
	Ar << NotifyName;
	unguard;
}

void UAnimNotify_AnimAction::Notify(UMeshInstance* Instance, AActor* Owner)
{
	guard(UAnimNotify_AnimAction::Notify);
	(void)Instance;
	if (NotifyName == NAME_None)
		return;
	// In the editor the action is only logged, whereas a plain script notify still runs there.
	if (GIsEditor)
	{
		GLog->Logf(TEXT("Editor: skipping AnimNotify_AnimAction %s"), *NotifyName);
		return;
	}
	CallScriptFunction(
		Owner, NotifyName, {FScriptValue(ActionValue), FScriptValue(ActionFlag), FScriptValue(ActionValue2)});
	unguard;
}

void UAnimNotify_AnimAction::Serialize(FArchive& Ar)
{
	guard(UAnimNotify_AnimAction::Serialize);
	Super::Serialize(Ar);
	Ar << ActionValue << ActionFlag << ActionValue2;
	unguard;
}
