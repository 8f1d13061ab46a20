// The client options: the 36 keys of Setting.ini (sections Screen, Sound, Game, Chatting and
// Control), loaded once at start-up with display defaults from the adapter, saved at exit, read
// and written by name and through the console commands SETOPTIONF/S/I/B, GETOPTIONF/S/I,
// TOGGLEOPTION, LOADOPTION, SAVEOPTION and APPLYOPTION.
//
// One table of the keys (Src/Startup/OptionTable.h: section, key, type, default, clamp, member)
// drives Load, Save, the getters and the setters. Names are matched case-sensitively.
#pragma once

#include "ZorvanthaApi.h"
#include "Engine.h"

class ZORVANTHA_API UZorvanthaOption : public UClientOption
{
	DECLARE_CLASS(UZorvanthaOption, UClientOption, 0, Zorvantha)

public:
	UZorvanthaOption() = default;

	// Each member bears the name of its key.
	FString Resolution;
	UBOOL RenderSky = 0;
	INT ShadowType = 0;
	FLOAT ShadowDist = 0.f;
	UBOOL Fullscreen = 0;
	UBOOL UseGraphicCursor = 0;
	FLOAT FogRatio = 0.f;
	FLOAT FilterDistance = 0.f;
	UBOOL ListenMusic = 0;
	FLOAT MusicVolume = 0.f;
	UBOOL ListenSound = 0;
	FLOAT SoundVolume = 0.f;
	UBOOL ArmHelmet = 0;
	UBOOL PinMinimap = 0;
	UBOOL ShowTooltip = 0;
	UBOOL TraceCamera = 0;
	INT ViewType = 0;
	UBOOL ShowNameAlways = 0;
	UBOOL ListenPartyInvite = 0;
	UBOOL ListenPartyJoin = 0;
	UBOOL ListenClanInvite = 0;
	UBOOL ListenClanJoin = 0;
	UBOOL ListenExchangeRequest = 0;
	UBOOL ShowNpcName = 0;
	UBOOL ShowMonsterName = 0;
	UBOOL ShowItemName = 0;
	UBOOL ListenMessage = 0;
	UBOOL ListenShout = 0;
	UBOOL ListenWhisper = 0;
	UBOOL EraseMessage = 0;
	UBOOL ListenTip = 0;
	INT Turn180 = 0;
	UBOOL Turn180KeyboardOnly = 0;
	INT RotateView = 0;
	FLOAT CameraTurnSpeed = 0.f;
	UBOOL UseEdgeTurn = 0;

	// The ListenMusic value last announced to the network interface (MUSIC).
	INT LastListenMusic = 0;

	// Reads Setting.ini (the argument is ignored): display defaults, clamps, the volumes sent
	// to the audio device, then Save.
	void Load(const TCHAR* Filename) override;
	// Writes every key to Setting.ini in table order (the argument is ignored).
	void Save(const TCHAR* Filename) override;
	void Init() override;
	void Exit() override;
	INT Exec(const TCHAR* Cmd, FOutputDevice& Ar) override;
	void GetOption(const TCHAR* Name, FLOAT& Value) override;
	void GetOption(const TCHAR* Name, INT& Value) override;
	void GetOption(const TCHAR* Name, FString& Value) override;
	void SetOption(const TCHAR* Name, FLOAT Value, INT bApply) override;
	void SetOption(const TCHAR* Name, INT Value, INT bApply) override;
	void SetOption(const TCHAR* Name, const TCHAR* Value, INT bApply) override;
	void ToggleOption(const TCHAR* Name, INT bApply) override;

	// APPLYOPTION: resolution, full screen and volumes to the devices; a changed ListenMusic
	// to the network interface ("MUSIC %i").
	void Apply();

	// The engine's first viewport, or null.
	UViewport* FirstViewport() const;
	// Sends the first viewport "SETRES <Resolution>" when it shows another resolution and
	// Resolution is "<digits>x<digits>".
	void ApplyResolution();
	// Sends the first viewport TOGGLEFULLSCREEN when its state differs from Fullscreen.
	void ApplyFullscreen();
	// Sends the audio device both volumes.
	void ApplyVolumes();
};

// 1 once Load found display vendor 0x121A (the hardware cursor); never reset. Read as the
// integer option "UseD3DCursor".
ZORVANTHA_API extern INT GUseD3DCursor;
