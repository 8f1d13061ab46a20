/*
 * Asks the level's game manager for pawns and ground models and logs what came of each request.
 * The spawn functions note a list's length, call the manager and take the entry the list gained as
 * the result. The per-frame log instead keeps a position in each list and reports the entries
 * beyond it, starting over when the game manager changes. Both paths share the logging helpers,
 * and the last two functions write one-line summaries of the world and the lists.
 */
#include "HeadlessSpawns.h"
#include "HeadlessWorld.h"

#include "Zorvantha.h"

namespace
{
	const TCHAR* NameOrDash(const UObject* Object)
	{
		return Object ? Object->GetClass()->GetName() : TEXT("-");
	}

	// The entry a list gained since it held Before entries, when it is live.
	template <class T>
	T* Gained(const TArray<FObjectHandle>& List, INT Before)
	{
		// With Before 4, a list of 5 yields its last entry and a list still at 4 yields null. Just
		// the last entry is looked at, however many were added.
		if (List.Num() <= Before)
			return nullptr;
		T* Actor = List.Last().Get<T>();
		return Actor && !Actor->bDeleteMe ? Actor : nullptr;
	}

	void LogSpawned(INT Id, AActor* Actor)
	{
		GLog->Logf(TEXT("Spawned %i %s tag %s at %.0f %.0f %.0f"), Id, Actor->GetClass()->GetName(), *Actor->Tag,
			(DOUBLE)Actor->Location.X, (DOUBLE)Actor->Location.Y, (DOUBLE)Actor->Location.Z);
	}

	void LogEquipment(AHero* Hero)
	{
		// Places without an attachment are skipped, so a bare hero logs nothing here.
		for (INT Place = 0; Place < AHero::NumEquipPlaces; Place++)
			if (AAttachment* Attachment = Hero->GetEquipAttachment(Place))
				GLog->Logf(TEXT("Equip %s %i %s effect %s"), Hero->GetName(), Place, Attachment->GetClass()->GetName(),
					NameOrDash(Attachment->GetAttachedEffect()));
	}

	// The effect actor the pawn shows for the enchantment Name, or null.
	AActor* EnchantEffect(ACharacter* Pawn, const FName& Name)
	{
		// The match ignores case and passes over effects already marked for deletion; the first
		// live one wins.
		for (AActor* Actor : Pawn->EffectActors)
			if (AEnchantType* Effect = Cast<AEnchantType>(Actor))
				if (!Effect->bDeleteMe && appStricmp(*Effect->EnchantName, *Name) == 0)
					return Effect;
		return nullptr;
	}

	void LogEnchantments(ACharacter* Pawn, const TArray<FString>& Enchants)
	{
		for (const FString& Name : Enchants)
		{
			// Effects are looked up by the mapped name, not the record's own, so the line shows
			// both.
			const FName Mapped = ZorMapEnchantName(FName(*Name));
			GLog->Logf(TEXT("Enchant %s %s as %s effect %s"), Pawn->GetName(), *Name, *Mapped,
				NameOrDash(EnchantEffect(Pawn, Mapped)));
		}
	}

	void LogNoPawn(INT Id, const UObject* Record, const TCHAR* Model)
	{
		GLog->Logf(TEXT("No pawn for %i %s %s"), Id, Record->GetClass()->GetName(), Model);
	}

	// What the spawn log saw of a game manager's lists, which only grow.
	struct FSpawnLog
	{
		FObjectHandle Game;
		// Each number is the index of the first entry not yet logged in that list. The spawn
		// functions below do not move them, so what they add still counts as new to
		// ZorLogNewSpawns.
		INT Heroes = 0;
		INT Creatures = 0;
		INT Items = 0;
	};
	FSpawnLog GSpawnLog;

	template <class T>
	T* LiveEntry(const FObjectHandle& Entry)
	{
		T* Actor = Entry.Get<T>();
		return Actor && !Actor->bDeleteMe ? Actor : nullptr;
	}

	void LogHero(AHero* Hero)
	{
		APlayerServerInfo* Player = Cast<APlayerServerInfo>(Hero->ServerInfo());
		// A hero without a player record is logged with id 0 and without enchantments.
		LogSpawned(Player ? Player->ServerId : 0, Hero);
		LogEquipment(Hero);
		if (Player)
			LogEnchantments(Hero, Player->Enchants);
	}

	void LogCreature(ACreature* Creature)
	{
		AServerInfo* Record = Creature->ServerInfo();
		LogSpawned(Record ? Record->ServerId : 0, Creature);
		if (AMonsterServerInfo* Monster = Cast<AMonsterServerInfo>(Record))
			LogEnchantments(Creature, Monster->Enchants);
	}

	void LogGroundModel(AAttachment* Actor)
	{
		LogSpawned(Actor->ItemLink ? Actor->ItemLink->ItemID : 0, Actor);
	}

	// Logs the entries of List from Seen on, and notes them seen.
	template <class T, class TLog>
	void LogNewEntries(const TArray<FObjectHandle>& List, INT& Seen, TLog Log)
	{
		// Should a list be shorter than at the last call, the position falls back to its end: Seen
		// 7 with 5 entries becomes 5, and logging resumes with the next one added.
		if (Seen > List.Num())
			Seen = List.Num();
		// Dead entries are stepped over but still count as seen. With Seen 2 and 5 entries,
		// indexes 2, 3 and 4 are visited and Seen ends at 5.
		for (; Seen < List.Num(); Seen++)
			if (T* Actor = LiveEntry<T>(List(Seen)))
				Log(Actor);
	}
}

void ZorLogNewSpawns(UGameEngine* Engine)
{
	guard(ZorLogNewSpawns);
	AGameManager* Game = ZorGameManager(Engine->GLevel);
	if (!Game)
		return;
	// The positions belong to one manager's lists, so they must return to 0 for another one. A
	// handle whose manager is gone does not match either.
	if (GSpawnLog.Game.Get<AGameManager>() != Game)
	{
		GSpawnLog = FSpawnLog();
		GSpawnLog.Game = FObjectHandle(Game);
	}
	LogNewEntries<AHero>(Game->Heroes, GSpawnLog.Heroes, LogHero);
	LogNewEntries<ACreature>(Game->Creatures, GSpawnLog.Creatures, LogCreature);
	LogNewEntries<AAttachment>(Game->ItemActors, GSpawnLog.Items, LogGroundModel);
	unguard;
}

void ZorResetSpawnLog()
{
	GSpawnLog = FSpawnLog();
}

APawn* ZorSpawnRecordPawn(ULevel* Level, AServerInfo* Record)
{
	guard(ZorSpawnRecordPawn);
	AGameManager* Game = ZorGameManager(Level);
	if (!Game || !Record)
		return nullptr;
	if (APlayerServerInfo* Player = Cast<APlayerServerInfo>(Record))
	{
		// Must be read before NewPlayer, as the growth of the list is the only sign used here that
		// a hero was made.
		const INT Before = Game->Heroes.Num();
		Game->NewPlayer(Player);
		AHero* Hero = Gained<AHero>(Game->Heroes, Before);
		if (!Hero)
		{
			LogNoPawn(Record->ServerId, Record, *Player->Race);
			return nullptr;
		}
		LogSpawned(Record->ServerId, Hero);
		LogEquipment(Hero);
		LogEnchantments(Hero, Player->Enchants);
		return Hero;
	}
	AModelServerInfo* Model = Cast<AModelServerInfo>(Record);
	// A record without a model, or a pet's, gets no pawn here and returns without a "No pawn"
	// line, unlike a request that the manager did not fulfil.
	if (!Model || Cast<APetServerInfo>(Record))
		return nullptr;
	const INT Before = Game->Creatures.Num();
	Game->NewCreature(Model);
	ACreature* Creature = Gained<ACreature>(Game->Creatures, Before);
	if (!Creature)
	{
		LogNoPawn(Record->ServerId, Record, *Model->ModelName);
		return nullptr;
	}
	LogSpawned(Record->ServerId, Creature);
	if (AMonsterServerInfo* Monster = Cast<AMonsterServerInfo>(Record))
		LogEnchantments(Creature, Monster->Enchants);
	return Creature;
	unguard;
}

AActor* ZorSpawnGroundItem(ULevel* Level, UZorvanthaItem* Item)
{
	guard(ZorSpawnGroundItem);
	AGameManager* Game = ZorGameManager(Level);
	if (!Game || !Item)
		return nullptr;
	const INT Before = Game->ItemActors.Num();
	Game->NewItem(Item);
	AAttachment* Actor = Gained<AAttachment>(Game->ItemActors, Before);
	if (!Actor)
	{
		LogNoPawn(Item->ItemID, Item, *Item->ModelName);
		return nullptr;
	}
	LogSpawned(Item->ItemID, Actor);
	return Actor;
	unguard;
}

void ZorLogWorld(UGameEngine* Engine)
{
	AGameManager* Game = ZorGameManager(Engine->GLevel);
	if (!Game)
	{
		GLog->Logf(TEXT("World: no game manager"));
		return;
	}
	APawn* Pawn = Game->PlayerOwner ? Game->PlayerOwner->Pawn : nullptr;
	// The region lookup gets whole coordinates, truncated and held within range; -1 stands for no
	// pawn, as it does for the hour without an environment.
	const INT Region = Pawn ? (INT)AGameManager::CharacterLocationToRaceType(
									appTruncSaturated(Pawn->Location.X), appTruncSaturated(Pawn->Location.Y))
							: -1;
	AEnvironment* Environment = Game->Environment;
	AMusicPlayer* Music = Game->MusicPlayer;
	GLog->Logf(TEXT("World: environment %s region %i hour %i song %s"),
		Environment ? Environment->GetName() : TEXT("none"), Region, Environment ? Environment->Hour : -1,
		Music && !Music->CurrentSong.IsEmpty() ? *Music->CurrentSong : TEXT("-"));
}

void ZorLogLists(UGameEngine* Engine)
{
	AGameManager* Game = ZorGameManager(Engine->GLevel);
	if (!Game)
		return;
	// Counted from the live views because the plain lists can still hold entries whose actors are
	// gone.
	GLog->Logf(TEXT("Lists: %i heroes, %i creatures, %i items live"), Game->LiveHeroes().Num(),
		Game->LiveCreatures().Num(), Game->LiveItemActors().Num());
}
