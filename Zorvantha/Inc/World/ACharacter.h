// The pawns of the world: characters (players' heroes, monsters and NPCs as creatures,
// pets' guardians, guard and match stones) and the plain fading pawn.
//
// Every class is also a script class: the fields stand in the scripts' order and widths,
// those only the scripts use included (named by their place); consecutive flags share one
// word, bit 0 first.
#pragma once

#include "ZorvanthaApi.h"
#include "Engine.h"

class UAnimAction;
class AAttachment;
class AServerInfo;
class AGuardStoneServerInfo;
class AMatchStoneServerInfo;
class USkill;

// Five words; bit 0 of the first is cleared each time an action is played.
struct FActionSummary
{
	DWORD ActionFlags = 0;
	DWORD SummaryValues[4] = {};
};

// Three words of a creature's animation lists, only the scripts read them.
struct FCreatureAnim
{
	DWORD AnimValues[3] = {};
};

class ZORVANTHA_API ACharacter : public APawn
{
	DECLARE_CLASS(ACharacter, APawn, CLASS_Config, Zorvantha)

public:
	ACharacter() = default;

	// The plain body mesh's name (the worn-item models build the body path from it).
	FName BodyMeshName;
	INT CharacterValue2 = 0;
	FName CharacterNames[5];
	INT CharacterValue4 = 0;
	FLOAT SpeedRate = 0.f;
	FLOAT SpeedRate2 = 0.f;
	INT CharacterValue7 = 0;
	INT CharacterValue8 = 0;
	// The action table; owned, Destroy deletes it.
	UAnimAction* AnimActions = nullptr;
	INT CharacterValue10 = 0;
	FActionSummary ActionSummary;
	INT CharacterValue12 = 0;
	FLOAT BaseSpeed = 0.f;
	FLOAT CurrentSpeed = 0.f;
	BITFIELD bDead : 1 = 0;
	BITFIELD bCharacterFlag1 : 1 = 0;
	BITFIELD bCharacterFlag2 : 1 = 0;
	BITFIELD bCharacterFlag3 : 1 = 0;
	// appSeconds at the creature's death.
	FLOAT DeadTime = 0.f;
	BITFIELD bBalloonFlag0 : 1 = 0;
	// A chat balloon (or a creature's attack mark) is shown over the pawn.
	BITFIELD bShowBalloon : 1 = 0;
	// In engine ticks, from BalloonStartTime.
	FLOAT BalloonLifeTime = 0.f;
	FLOAT BalloonStartTime = 0.f;
	// The chat channel of the balloon text.
	BYTE BalloonColor = 0;
	FString BalloonText;
	TArray<INT> CharacterValues22;
	// Effect actors on the pawn; Destroy destroys them.
	TArray<AActor*> EffectActors;
	INT CharacterValue24 = 0;
	INT CharacterValue25 = 0;
	INT CharacterValue26 = 0;

	// Engine hooks.
	void Destroy() override;
	void PreRender(UViewport* Viewport, FRenderInterface* RI) override;
	void PostRender(UViewport* Viewport, FRenderInterface* RI) override;
	void stagePreparing(FLOAT Value, INT Flags) override;
	void stageCasting(FLOAT Value, INT Flags) override;
	void stagePerforming(FLOAT Value, INT Flags) override;
	void stageCleaning(FLOAT Value, INT Flags) override;
	void stageEnding(FLOAT Value, INT Flags) override;
	// Puts the skeletal mesh MeshName on the pawn (AnimName, when given, must name a loaded
	// animation); a pawn without a skeletal mesh ignores it.
	virtual void ChangeMesh(const TCHAR* MeshName, const TCHAR* AnimName);

	// The pawn's record: a hero's controller's PSI, a creature's controller's ServerRecord.
	AServerInfo* ServerInfo();
	// The three speeds of the player record.
	void SetMoveSpeed(FLOAT Speed, FLOAT Second, FLOAT Rate);
	void RegisterCreature() {}
	void UnregisterCreature() {}
	// Entered in and taken out of GPlayerList (a non-hero as a null entry).
	void RegisterPlayer();
	void UnregisterPlayer();
	// Plays the action of Sequence on Channel from step PlayAnimStep (-1: from the start).
	void PlayAnimAction(INT Channel, FName Sequence, INT PlayAnimStep, FLOAT Rate, FLOAT TweenTime);
	// Plants one step notify per action step in the current animation.
	void SetupAnimNotifies();
	// Shows (removes) an enchantment's visual: an AEnchantType actor in EffectActors, or an
	// effect on the hero's equipment when bOnAttachments.
	void AddEnchantType(const TCHAR* Name, bool bOnAttachments);
	void RemoveEnchantType(const TCHAR* Name, bool bOnAttachments);

	// Script events.
	void eventNetRecv_BeginPlay();
	void eventSetupBasicAnims();
	void eventCHAR_CheckWalkAnim(const FVector& Velocity, DWORD Value1, DWORD Value2);
	void eventCHAR_PlayerWalkingAnim();
	void eventMeleeTouch(AActor* Other, const FVector& HitLocation, const FVector& HitNormal);
	void eventMeshChange();

	DECLARE_FUNCTION(execAnimationInfo);
	DECLARE_FUNCTION(execHideAfterImage);
	DECLARE_FUNCTION(execShowAfterImage);
	DECLARE_FUNCTION(execCheckHitFromAttachment);
	DECLARE_FUNCTION(execCheckHitFromBone);
	DECLARE_FUNCTION(execChangeMesh);
	DECLARE_FUNCTION(execGetPlayAnimAction);
	DECLARE_FUNCTION(execPlayAnimAction);
	DECLARE_FUNCTION(execSetupAnimNotifies);

protected:
	// ACharacter::Destroy's work, for the classes whose Destroy is the same.
	void DestroyCharacter();
};

// A player's hero.
class ZORVANTHA_API AHero : public ACharacter
{
	DECLARE_CLASS(AHero, ACharacter, CLASS_Config, Zorvantha)

public:
	enum
	{
		NumEquipPlaces = 13
	};

	AHero() = default;

	// The attachment in each equip place, as weak handles: none once it is gone or being
	// destroyed (GetEquipAttachment).
	FObjectHandle EquipAttachments[NumEquipPlaces];
	// The weapon is drawn.
	BITFIELD bArmed : 1 = 0;
	INT HeroValue3 = 0;
	FVector HeroVector4;
	FVector HeroVector5;
	// Applied to the hair's materials.
	FColor HairColor;
	FString HeroText7;
	// Set for the own hero by the zone information.
	BITFIELD bZoneMark : 1 = 0;

	AAttachment* GetEquipAttachment(INT Place) const;
	void SetEquipAttachment(INT Place, AAttachment* Attachment);

	// Puts the model cache's attachment of Name into equip place Place (0 to 12).
	void EquipAttachmentName(const TCHAR* Name, INT Place);
	void UnequipAttachment(INT Place);
	// "NAME#RRGGBB": the hair NAME in place 0 with that colour (else (200, 200, 200, 255)).
	void AttachHair(const TCHAR* Name);

	// ACharacter's, and every GPlayerList entry of the hero goes.
	void Destroy() override;
	// Aims the place-3 attachment by bArmed and picks the line-check mode.
	INT PostGetFrame(FLevelSceneNode* SceneNode) override;

	DECLARE_FUNCTION(execAttachHair);
	DECLARE_FUNCTION(execUnequipAttachment);
	DECLARE_FUNCTION(execEquipAttachmentName);
};

// The pawn of a monster or an NPC.
class ZORVANTHA_API ACreature : public ACharacter
{
	DECLARE_CLASS(ACreature, ACharacter, CLASS_Config, Zorvantha)

public:
	ACreature() = default;

	// Material base names by material slot: SetSkin loads "<mesh>.<name>_<skin>".
	TArray<FString> SkinNames;
	// The skin set last applied; each entry holds one material reference.
	TArray<UMaterial*> SkinMaterials;
	TArray<FCreatureAnim> CreatureAnims3;
	INT CreatureValue4 = 0;
	INT CreatureValue5 = 0;
	TArray<FCreatureAnim> CreatureAnims6;
	INT CreatureValue7 = 0;
	INT CreatureValue8 = 0;
	TArray<FCreatureAnim> CreatureAnims9;
	INT CreatureValue10 = 0;
	INT CreatureValue11 = 0;
	FString CreatureText12;
	FString CreatureText13;
	// The skin index last applied; negative until a set is loaded.
	INT CurrentSkin = -1;
	// A blocked move goes on after stepping up.
	BITFIELD bStepClimb : 1 = 0;

	void Destroy() override;
	UMaterial* GetSkin(INT Index) override;
	void PreRender(UViewport* Viewport, FRenderInterface* RI) override;
	// Loads the skin set Skin (from SkinNames); nothing without a mesh.
	virtual void SetSkin(INT Skin);

	void eventDeadTimer(FLOAT Seconds);
	void eventNetRecv_Fire(USkill* Skill, AActor* Target, const FVector& Location);
	void eventNetRecv_Cast(USkill* Skill, AActor* Target, const FVector& Location, FLOAT Value);
	void eventNetRecv_ActRange(USkill* Skill, FName Sequence, FLOAT Value1, FLOAT Value2, AActor* Target,
		const FVector& Location, FLOAT Value3, INT Value4);
	void eventNetRecv_PlayMelee(FName Sequence, FLOAT Value1, FLOAT Value2);

	DECLARE_FUNCTION(execCopySkinMaterialsToSkins);

protected:
	// Sizes SkinMaterials to SkinNames (releasing what it held) unless a set is loaded and
	// the sizes match.
	void PrepareSkinMaterials();
	// Puts Material (loaded for slot Index) in SkinMaterials, moving the reference.
	void StoreSkinMaterial(INT Index, UMaterial* Material);
	// Releases every SkinMaterials reference; the entries are cleared.
	void ReleaseSkinMaterials();
};

// The pawn of a pet's guardian.
class ZORVANTHA_API AGuardian : public ACharacter
{
	DECLARE_CLASS(AGuardian, ACharacter, CLASS_Config, Zorvantha)

public:
	AGuardian() = default;

	FVector GuardianVector1;
	INT GuardianValue2 = 0;
	INT GuardianValue3 = 0;
	INT GuardianValue4 = 0;
	INT GuardianValue5 = 0;
	// How high above the guardian its chat balloon is drawn.
	INT BalloonHeight = 0;
	INT GuardianValue7 = 0;
	BITFIELD bGuardianFlag0 : 1 = 0;
	BITFIELD bGuardianFlag1 : 1 = 0;
	INT GuardianValue9 = 0;

	// "PetPkg." + Mesh as its mesh; 1 when one was found.
	UBOOL LoadModel(const TCHAR* Mesh, const TCHAR* Anim);

	DECLARE_FUNCTION(execLoadModel);
};

class ZORVANTHA_API AGuardStone : public ACreature
{
	DECLARE_CLASS(AGuardStone, ACreature, CLASS_Config, Zorvantha)

public:
	AGuardStone() = default;

	// Full material paths by material slot, by health band: none (0 or less, or above
	// 100 per cent), mid (51-80), low (1-50), high (81-100).
	TArray<FString> SkinsNoHealth;
	TArray<FString> SkinsMidHealth;
	TArray<FString> SkinsLowHealth;
	TArray<FString> SkinsHighHealth;
	INT GuardStoneValue5 = 0;
	INT GuardStoneValue6 = 0;
	INT GuardStoneValue7 = 0;
	INT GuardStoneValue8 = 0;
	// The stone's record, not owned (GetStoneInfo).
	FObjectHandle StoneInfo;

	AGuardStoneServerInfo* GetStoneInfo() const;
	void SetStoneInfo(AGuardStoneServerInfo* Info);
	// The health per cent of the record (0 without one or without a maximum).
	INT HealthPercent() const;
	// The band list for a health per cent.
	const TArray<FString>& SkinsForHealth(INT Percent) const;

	// The skin set of the stone's health band (Skin is only remembered).
	void SetSkin(INT Skin) override;
	// The fixed stone model; 1 when it was found.
	UBOOL LoadModel(const TCHAR* Mesh, const TCHAR* Anim);

	void eventDamaged(USkill* Skill, DWORD Value1, DWORD Value2, DWORD Value3, DWORD Value4, DWORD Value5, DWORD Value6);
	void eventGuardStoneChange();

	DECLARE_FUNCTION(execLoadModel);
	DECLARE_FUNCTION(execSetSkin);
};

class ZORVANTHA_API AMatchStone : public ACreature
{
	DECLARE_CLASS(AMatchStone, ACreature, CLASS_Config, Zorvantha)

public:
	AMatchStone() = default;

	TArray<FString> MatchStoneTexts1;
	TArray<FString> MatchStoneTexts2;
	TArray<FString> MatchStoneTexts3;
	// The stone's record, not owned (GetMatchStoneInfo).
	FObjectHandle MatchStoneInfo;

	AMatchStoneServerInfo* GetMatchStoneInfo() const;
	void SetMatchStoneInfo(AMatchStoneServerInfo* Info);

	void eventDamaged(USkill* Skill, DWORD Value1, DWORD Value2, DWORD Value3, DWORD Value4, DWORD Value5, DWORD Value6);
};

// A plain pawn that only counts its lifetime.
class ZORVANTHA_API AFadePawn : public APawn
{
	DECLARE_CLASS(AFadePawn, APawn, CLASS_Config, Zorvantha)

public:
	AFadePawn() = default;

	// Seconds it has been ticked for.
	FLOAT FadeTime = 0.f;
	INT FadeValue2 = 0;
	BITFIELD bFadeFlag3 : 1 = 0;
	INT FadeValue4 = 0;
	BITFIELD bFadeFlag5 : 1 = 0;
	INT FadeValue6 = 0;
	FVector FadeVector7;

	UBOOL Tick(FLOAT DeltaTime, ELevelTick TickType) override;
	UMaterial* GetSkin(INT Index) override;
};

// The registered player heroes, as weak handles; entries may be null (a non-hero
// registered) or gone.
ZORVANTHA_API extern TArray<FObjectHandle> GPlayerList;
// The hero of a GPlayerList entry: null when none, gone or being destroyed.
ZORVANTHA_API AHero* GetRegisteredPlayer(INT Index);

// A colour text "#RRGGBB" (the '#' may be left out; missing digits count as 0) as an
// opaque colour.
ZORVANTHA_API FColor HexToColor(const FString& Text);
// The value 0 to 15 of a one-character hex text; 0 for any other text.
ZORVANTHA_API INT ParseHexDigit(const FString& Text);
