// The characters' content: boned skeletal meshes with their animations and skins, and the
// effect material of hits. Each is a package file Packages/<Package>.zpk:
//
//   Package              Objects
//   Wolf                 mesh Wolf (the monster), animation WolfAnim, skins Body_0..Body_3
//   Merchant             mesh Merchant (the NPC), animation MerchantAnim, skins Body_0..Body_3
//   HumanMaleBody        mesh HumanMaleBody (a hero's body), animation HumanMaleBodyAnim,
//                        skins Body_0..Body_3
//   MatchStone           mesh MatchStone (the match stone), animation MatchStoneAnim, skins
//                        Body_0..Body_3
//   GuardStone           mesh TidalWaveGateStone with its default animation
//                        TidalWaveGateStoneAnim (an object path holds one object, so the
//                        animation cannot share the mesh's name)
//   TidalWaveGateStone   the guard stone's skins Body_0..Body_3
//   PetPkg               mesh Puppy (the pet), animation PuppyAnim
//   Puppy                the pet's skins Body_0..Body_3
//   Sword                mesh Sword (a weapon attachment, one bone "Blade"), skins Body_0..Body_3
//   HairShort            mesh HairShort (a hair attachment, one bone "Hair"), skins Body_0..Body_3
//   HitEffect            the material zansang
//
// A skin "<mesh>.<name>_<n>" is a flat-coloured texture. The animated meshes have the bones
// Bip01 (the root), Bip01 Pelvis, Bip01 Spine, Bip01 Head, Bip01 R Hand, Bip01 L Hand and
// Bip01 L Finger1, and their animations the sequences Idle (20 frames), Walk (24) and Attack
// (30), each at 30 frames a second.
#pragma once

#include "ZorTestContent.h"

namespace ZorCharacterContent
{
	// The relative paths of the packages ("Packages/Wolf.zpk", ...).
	std::vector<std::string> FileNames();
	// Whether Name is one of the packages, and its bytes.
	UBOOL IsPackage(const FString& Name);
	TArray<BYTE> BuildPackage(const FString& Name);
}
