// Game time, music lists and enchantments on controllers.
#include "Zorvantha.h"

#include "GameManagerRefusal.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace
{
	struct FEnchantNameMapping
	{
		const TCHAR* From;
		const TCHAR* To;
	};

	// Server names whose enchantment goes by another name; any other name is its own.
	const FEnchantNameMapping GEnchantNameMappings[] = {
		{TEXT("WarmOther1"), TEXT("WarmOther")},
		{TEXT("WarmOther2"), TEXT("WarmOther")},
		{TEXT("HPUPLv1"), TEXT("NULL_ENCHANT")},
		{TEXT("HPUPLv2"), TEXT("NULL_ENCHANT")},
		{TEXT("HPUPLv3"), TEXT("NULL_ENCHANT")},
		{TEXT("MPUPLv1"), TEXT("NULL_ENCHANT")},
		{TEXT("MPUPLv2"), TEXT("NULL_ENCHANT")},
		{TEXT("MPUPLv3"), TEXT("NULL_ENCHANT")},
		{TEXT("HMPUPLv1"), TEXT("NULL_ENCHANT")},
		{TEXT("HMPUPLv2"), TEXT("NULL_ENCHANT")},
		{TEXT("HMPUPLv3"), TEXT("NULL_ENCHANT")},
		{TEXT("STMUPLv1"), TEXT("NULL_ENCHANT")},
		{TEXT("STMUPLv2"), TEXT("NULL_ENCHANT")},
		{TEXT("STMUPLv3"), TEXT("NULL_ENCHANT")},
		{TEXT("CounterAttack"), TEXT("NULL_ENCHANT")},
		{TEXT("Berserker"), TEXT("NULL_ENCHANT")},
		{TEXT("BattleSpirit"), TEXT("NULL_ENCHANT")},
		{TEXT("HPRegen"), TEXT("NULL_ENCHANT")},
		{TEXT("MPRegen"), TEXT("NULL_ENCHANT")},
		{TEXT("QuestTime"), TEXT("NULL_ENCHANT")},
		{TEXT("EventDummy"), TEXT("NULL_ENCHANT")},
		{TEXT("DamWater"), TEXT("NULL_ENCHANT")},
		{TEXT("DefWater"), TEXT("NULL_ENCHANT")},
		{TEXT("HPWater"), TEXT("NULL_ENCHANT")},
		{TEXT("MPWater"), TEXT("NULL_ENCHANT")},
		{TEXT("DevilCurse"), TEXT("NULL_ENCHANT")},
		{TEXT("SoulCure"), TEXT("NULL_ENCHANT")},
		{TEXT("STMBreak"), TEXT("NULL_ENCHANT")},
		{TEXT("ColdReflectionFx"), TEXT("NULL_ENCHANT")},
		{TEXT("EradicationFx"), TEXT("NULL_ENCHANT")},
		{TEXT("TrainerLv2"), TEXT("NULL_ENCHANT")},
		{TEXT("TrainerLv3"), TEXT("NULL_ENCHANT")},
		{TEXT("TrainerLv4"), TEXT("NULL_ENCHANT")},
		{TEXT("GasResist"), TEXT("NULL_ENCHANT")},
		{TEXT("StewHP"), TEXT("NULL_ENCHANT")},
		{TEXT("ASPDUP"), TEXT("FastScroll")},
		{TEXT("MSPDUP"), TEXT("SpeedScroll")},
		{TEXT("DAMUP"), TEXT("DAMUP")},
		{TEXT("HPBurn"), TEXT("Burn")},
		{TEXT("MPBurn"), TEXT("Burn")},
		{TEXT("ColdReflectFx"), TEXT("WindOfIce")},
	};
	constexpr INT GNumEnchantNameMappings = (INT)(sizeof(GEnchantNameMappings) / sizeof(GEnchantNameMappings[0]));

	// The mapping as names, made at the first use (the name table ignores case), in name
	// order for a binary search.
	struct FEnchantNamePair
	{
		FName From;
		FName To;
	};
	const std::array<FEnchantNamePair, GNumEnchantNameMappings>& EnchantNamePairs()
	{
		static const auto Pairs = [] {
			std::array<FEnchantNamePair, GNumEnchantNameMappings> Made;
			for (INT i = 0; i < GNumEnchantNameMappings; i++)
				Made[i] = {FName(GEnchantNameMappings[i].From), FName(GEnchantNameMappings[i].To)};
			std::sort(Made.begin(), Made.end(),
				[](const FEnchantNamePair& A, const FEnchantNamePair& B) { return A.From < B.From; });
			return Made;
		}();
		return Pairs;
	}

	// "Prefix Name" to the log, without formatting or allocating (it runs for every
	// enchantment); a name too long for the line is cut.
	template <INT PrefixLen>
	void LogNameTrace(const TCHAR (&Prefix)[PrefixLen], const FName& Name)
	{
		static_assert(PrefixLen < 64, "room for the name");
		TCHAR Line[256];
		const TCHAR* Text = *Name;
		const INT TextLen = std::min(appStrlen(Text), (INT)(sizeof(Line) / sizeof(Line[0])) - PrefixLen - 1);
		std::memcpy(Line, Prefix, (PrefixLen - 1) * sizeof(TCHAR));
		Line[PrefixLen - 1] = ' ';
		std::memcpy(Line + PrefixLen, Text, TextLen * sizeof(TCHAR));
		Line[PrefixLen + TextLen] = 0;
		GLog->Serialize(Line, NAME_Log);
	}

	FName NullEnchantName()
	{
		static const FName Name(TEXT("NULL_ENCHANT"));
		return Name;
	}

	// The one entry every name the table lacks uses: every flag clear, gauge kind 0.
	// Made again when the object system has been restarted.
	UEnchantInfo* DefaultEnchantInfo()
	{
		static FObjectHandle Shared;
		UEnchantInfo* Info = Shared.Get<UEnchantInfo>();
		if (!Info)
		{
			Info = ConstructObject<UEnchantInfo>(UEnchantInfo::StaticClass(), UObject::GetTransientPackage());
			Shared = FObjectHandle(Info);
		}
		return Info;
	}

	// The controller's pawn when it is a character (and not going), and the controller
	// when it is a player's.
	ACharacter* EnchantPawn(AController* Controller)
	{
		ACharacter* Pawn = Cast<ACharacter>(Controller->Pawn);
		return Pawn && !Pawn->bDeleteMe ? Pawn : nullptr;
	}
	// The client controller of the local human player: the only one that shows icons,
	// gauges and texts.
	AClientController* LocalPlayerClient(AController* Controller)
	{
		AClientController* Client = Cast<AClientController>(Controller);
		return Client && Client->bIsPlayer ? Client : nullptr;
	}
}

FName ZorMapEnchantName(const FName& Name)
{
	if (Name == NAME_None)
		return Name;
	const auto& Pairs = EnchantNamePairs();
	const auto Found = std::lower_bound(Pairs.begin(), Pairs.end(), Name,
		[](const FEnchantNamePair& Pair, const FName& Key) { return Pair.From < Key; });
	return Found != Pairs.end() && Found->From == Name ? Found->To : Name;
}

void AGameManager::SerializeFromTime(InPMsg* Msg)
{
	guard(AGameManager::SerializeFromTime);
	const INT GameTime = Msg->ReadInt();
	if (!Environment || bNoTimeUpdate)
		return;
	Environment->BlendTime = 20.f;
	Environment->SetGameTime(GameTime);
	if (!PlayerOwner)
	{
		ZorLogRefusedCheck(TEXT("PlayerOwner"));
		return;
	}
	PlayerOwner->eventSpawnLenzFlare(GameTime);
	unguard;
}

namespace
{
	// Empties List and reads Count songs into it, logging each with Format: no more room
	// is reserved than the rest of the body can hold (a song takes at least its 4-byte
	// count), and the reading stops at the end of the body or when a song moves nothing.
	// A song cut by the end of the body is no song.
	void ReadSongList(InPMsg& Msg, INT Count, TArray<FString>& List, const TCHAR* Format)
	{
		const INT MostSongs = std::max(0, (Msg.Length - std::max(0, Msg.Cursor)) / 4);
		List.Empty(std::clamp(Count, 0, MostSongs));
		Msg.ReadEntries(Count, [&](INT) {
			const INT Before = Msg.Cursor;
			const FString Song = Msg.ReadText();
			if (Msg.Cursor <= Before || Msg.Cursor > Msg.Length)
				return;
			GLog->Logf(Format, *Song);
			List.AddItem(Song);
		});
	}
}

void AGameManager::SerializeFromBGMInfo(InPMsg* Msg)
{
	guard(AGameManager::SerializeFromBGMInfo);
	if (!MusicPlayer)
		return;
	ReadSongList(*Msg, Msg->ReadInt(), MusicPlayer->DayMusic, TEXT("Music %s Registered into DayMusic."));
	ReadSongList(*Msg, Msg->ReadInt(), MusicPlayer->NightMusic, TEXT("Music %s Registered into NightMusic"));
	MusicPlayer->PlayMusic(Environment ? Environment->Hour : -1);
	unguard;
}

UEnchantInfo* AGameManager::FindEnchant(const FName& Mapped, const TCHAR* Caller)
{
	if (UEnchantInfo* Info = EnchantTable ? EnchantTable->Find(Mapped) : nullptr)
		return Info;
	GLog->Logf(TEXT("%s - enchant %s 발견 못함 : 기본값으로 설정"), Caller, *Mapped);
	return DefaultEnchantInfo();
}

UBOOL AGameManager::OwnerTransformed(UBOOL& bTransformed)
{
	if (!PlayerOwner)
	{
		ZorLogRefusedCheck(TEXT("PlayerOwner"));
		return 0;
	}
	const APlayerServerInfo* Record = PlayerOwner->PSI;
	if (!Record)
	{
		ZorLogRefusedCheck(TEXT("PlayerOwner->PSI"));
		return 0;
	}
	bTransformed = Record->bTransformed && Record->TransMobName.IsEmpty();
	return 1;
}

UBOOL AGameManager::AddEnchantToController(AController* Controller, const FName& Name, FLOAT Value, UBOOL bFlag)
{
	guard(AGameManager::AddEnchantToController);
	(void)Value;
	(void)bFlag;
	if (!Controller || Name == NAME_None || Name == NullEnchantName())
		return 0;
	LogNameTrace(TEXT("AddEnchantToController"), Name);
	const FName Mapped = ZorMapEnchantName(Name);
	ACharacter* Pawn = EnchantPawn(Controller);
	AClientController* Client = LocalPlayerClient(Controller);
	const UEnchantInfo* Info = FindEnchant(Mapped, TEXT("AddEnchantToController"));
	UBOOL bTransformed = 0;
	if (Info->bShowEffect && Pawn && OwnerTransformed(bTransformed))
		Pawn->AddEnchantType(*Mapped, bTransformed != 0);
	if (!Client)
		return 1;
	if (Info->bShowInfo && Client->myHUD)
		appAddHUDMessage(Client->myHUD, 1, Localize(TEXT("Information"), *Mapped, TEXT("Zorvantha")), 255, 255, 0, 255);
	if (Info->bShowIcon)
		Client->eventEnchantBox_AddEnchant(Mapped);
	if (Info->bHPGauge)
		Client->eventOnUpdateHPGauge(Info->GaugeType);
	return 1;
	unguard;
}

void AGameManager::RemoveEnchantFromController(AController* Controller, const FName& Name)
{
	guard(AGameManager::RemoveEnchantFromController);
	if (!Controller || Name == NAME_None)
		return;
	const FName Mapped = ZorMapEnchantName(Name);
	ACharacter* Pawn = EnchantPawn(Controller);
	AClientController* Client = LocalPlayerClient(Controller);
	const UEnchantInfo* Info = FindEnchant(Mapped, TEXT("RemoveEnchantFromController"));
	UBOOL bTransformed = 0;
	if (Info->bShowEffect && Pawn && OwnerTransformed(bTransformed))
		Pawn->RemoveEnchantType(*Mapped, bTransformed != 0);
	if (!Client)
		return;
	if (Info->bShowIcon)
		Client->eventEnchantBox_RemoveEnchant(Mapped);
	// Whatever kind was shown, the gauge goes back to the normal one.
	if (Info->bHPGauge)
		Client->eventOnUpdateHPGauge(0);
	unguard;
}
