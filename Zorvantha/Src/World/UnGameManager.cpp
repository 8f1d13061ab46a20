// The game manager: its lists, binding the environment, loading the grade effects and
// the enchantment tables, the start of play and the pre-render clock.
#include "Zorvantha.h"

#include "GameManagerRefusal.h"

IMPLEMENT_CLASS(AZorvanthaGameInfo)
IMPLEMENT_CLASS(AGameManager)

UEnchantIconTable* GEnchantIconTable = nullptr;
// Indexed by item grade. LoadItemGradeEffects fills it and NewItem reads it; an entry is null when
// its class failed to load.
UClass* GItemGradeEffects[4] = {};
UBOOL GUseDevStuff = 0;

namespace
{
	// Builds a new array from the handles that still give a T not marked deleted. The list itself
	// is not pruned, so its dead handles stay.
	template <class T>
	TArray<T*> LiveEntries(const TArray<FObjectHandle>& List)
	{
		TArray<T*> Live;
		for (const FObjectHandle& Handle : List)
			if (T* Actor = Handle.Get<T>())
				if (!Actor->bDeleteMe)
					Live.AddItem(Actor);
		return Live;
	}

	// The class suffixes of item grades 0 to 3.
	const TCHAR* const GItemGradeSuffixes[4] = {TEXT("Normal"), TEXT("Magic"), TEXT("Divine"), TEXT("Unique")};
}

TArray<AHero*> AGameManager::LiveHeroes() const
{
	return LiveEntries<AHero>(Heroes);
}

TArray<ACreature*> AGameManager::LiveCreatures() const
{
	return LiveEntries<ACreature>(Creatures);
}

TArray<AAttachment*> AGameManager::LiveItemActors() const
{
	return LiveEntries<AAttachment>(ItemActors);
}

void AGameManager::Destroy()
{
	guard(AGameManager::Destroy);
	// Not on a table the purge that takes the manager has destroyed first.
	if (EnchantIconTable && !(EnchantIconTable->GetFlags() & RF_Destroyed))
		EnchantIconTable->eventDestroy();
	// The table objects stay; the next Init makes new ones.
	EnchantIconTable = nullptr;
	// Both pointers are cleared before the base class runs, so nothing reaches a table through a
	// manager that is going away.
	EnchantTable = nullptr;
	Super::Destroy();
	unguard;
}

void AGameManager::Init()
{
	guard(AGameManager::Init);
	// An environment already bound is kept when Init runs again, while the effects and tables are
	// loaded anew.
	if (!Environment && Environments.Num())
		BindEnvironment();
	LoadItemGradeEffects();
	LoadEnchantTables();
	unguard;
}

// Picks the environment by the region under the player's pawn. Each refusal returns before
// Environment is set, so a later Init can try again.
void AGameManager::BindEnvironment()
{
	APawn* Pawn = PlayerOwner ? PlayerOwner->Pawn : nullptr;
	if (!Pawn || Pawn->bDeleteMe)
	{
		ZorLogRefusedCheck(TEXT("PlayerOwner && PlayerOwner->Pawn"));
		return;
	}
	const INT RegionType =
		(INT)CharacterLocationToRaceType(appTruncSaturated(Pawn->Location.X), appTruncSaturated(Pawn->Location.Y));
	// Region types 1 to 3 have their own entry and the rest share entry 0. Type 3 therefore needs
	// at least four environments, type 5 only one.
	const INT EnvIndex = RegionType >= 1 && RegionType <= 3 ? RegionType : 0;
	GLog->Logf(TEXT("%d %d"), RegionType, EnvIndex);
	if (Environments.Num() < EnvIndex + 1)
	{
		ZorLogRefusedCheck(TEXT("Environments.Num() >= EnvIndex+1"));
		return;
	}
	AEnvironment* Chosen = Environments(EnvIndex);
	if (!Chosen || Chosen->bDeleteMe)
	{
		ZorLogRefusedCheck(TEXT("Environment"));
		return;
	}
	Environment = Chosen;
	GLog->Logf(TEXT("Environment %s Bound"), Environment->GetName());
}

void AGameManager::LoadItemGradeEffects()
{
	for (INT Grade = 0; Grade < 4; Grade++)
	{
		// Grade 1 gives SpecialFx.ITEM_Magic. A failed load is logged and the loop goes on with
		// the next grade.
		const FString Path = FString::Printf(TEXT("SpecialFx.ITEM_%s"), GItemGradeSuffixes[Grade]);
		GItemGradeEffects[Grade] =
			UObject::StaticLoadClass(AEmitter::StaticClass(), nullptr, *Path, nullptr, LOAD_None, nullptr);
		if (!GItemGradeEffects[Grade])
			GLog->Logf(TEXT("##### GameManager::Init %s Failed!"), *Path);
	}
}

void AGameManager::LoadEnchantTables()
{
	// The icon table first: the enchantment table's load resolves icons through it.
	EnchantIconTable = Cast<UEnchantIconTable>(
		UObject::StaticConstructObject(UEnchantIconTable::StaticClass(), UObject::GetTransientPackage()));
	if (EnchantIconTable)
		EnchantIconTable->Load();
	// Set before the enchantment table is made and loaded, since that load needs the icons.
	GEnchantIconTable = EnchantIconTable;
	EnchantTable = Cast<UEnchantTable>(
		UObject::StaticConstructObject(UEnchantTable::StaticClass(), UObject::GetTransientPackage()));
	if (EnchantTable)
		EnchantTable->Load();
}

// Reads the developer switch first, so it is up to date even when a missing player or pawn ends
// the call early.
void AGameManager::CBStartGame()
{
	guard(AGameManager::CBStartGame);
	// A missing key keeps the switch as it was.
	if (GConfig)
		GConfig->GetBool(TEXT("__Hacking__"), TEXT("UseDevStuff"), GUseDevStuff);
	if (!PlayerOwner)
	{
		ZorLogRefusedCheck(TEXT("PlayerOwner"));
		return;
	}
	// A pawn that is not a character is refused like a missing one.
	ACharacter* Hero = Cast<ACharacter>(PlayerOwner->Pawn);
	if (!Hero || Hero->bDeleteMe)
	{
		ZorLogRefusedCheck(TEXT("PlayerOwner->Pawn"));
		return;
	}
	GLog->Log(TEXT("AGameManager::CBStartGame InitZorvanthaPlayer Start"));
	PlayerOwner->InitZorvanthaPlayer();
	GLog->Log(TEXT("AGameManager::CBStartGame InitZorvanthaPlayer End"));
	// Registration comes after the controller has set up its player.
	Hero->RegisterPlayer();
	unguard;
}

void AGameManager::PreRender(UViewport* Viewport, FRenderInterface* RI)
{
	guard(AGameManager::PreRender);
	(void)Viewport;
	(void)RI;
	// The blend stands still while a static level is present; the clock below is refreshed all the
	// same.
	if (Environment && !Environment->bDeleteMe && !(GGameEngine && GGameEngine->GStaticLevel))
		Environment->TickEnvironment((FLOAT)appSeconds());
	RefreshOwnClock();
	unguard;
}

// ServerTime is this machine's epoch time plus the record's offset, so 1000 with an offset of -30
// gives 970. LocalHour comes from the system clock without that offset.
void AGameManager::RefreshOwnClock()
{
	APlayerServerInfo* Record = PlayerOwner ? PlayerOwner->PSI : nullptr;
	if (!Record)
		return;
	// The sum of two 32-bit values; saturated rather than wrapped into the field.
	const SQWORD ServerTime = appEpochTime() + (SQWORD)Record->ServerTimeOffset;
	// The sum is made in 64 bits, so it cannot wrap before it is cut to the range of INT.
	Record->ServerTime = appSaturateTo<INT>((long double)ServerTime);
	INT Year, Month, DayOfWeek, Day, Hour, Min, Sec, MSec;
	appSystemTime(Year, Month, DayOfWeek, Day, Hour, Min, Sec, MSec);
	Record->LocalHour = Hour;
}

void AGameManager::execAddEnchantToController(FFrame& Stack, RESULT_DECL)
{
	guard(AGameManager::execAddEnchantToController);
	// Arguments are read off the script stack in the order the script declares them, and P_FINISH
	// must follow the last one. Changing the order or a type here means changing the script
	// declaration too.
	P_GET_OBJECT(AController, Controller);
	P_GET_NAME(Name);
	P_GET_FLOAT(Value);
	P_GET_UBOOL(bFlag);
	P_FINISH;
	*(UBOOL*)Result = AddEnchantToController(Controller, Name, Value, bFlag);
	unguard;
}
// With -1 the native has no fixed index and is bound by its name.
IMPLEMENT_FUNCTION(AGameManager, -1, execAddEnchantToController)

void AGameManager::execRemoveEnchantFromController(FFrame& Stack, RESULT_DECL)
{
	guard(AGameManager::execRemoveEnchantFromController);
	(void)Result;
	// Same reading order as in the add function, but there is no result to write.
	P_GET_OBJECT(AController, Controller);
	P_GET_NAME(Name);
	P_FINISH;
	RemoveEnchantFromController(Controller, Name);
	unguard;
}
IMPLEMENT_FUNCTION(AGameManager, -1, execRemoveEnchantFromController)
