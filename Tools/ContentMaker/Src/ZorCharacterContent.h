// The characters' content: boned skeletal meshes with their animations and skins, and the
// effect material of hits. Each is a package file Packages/<Package>.zpk:
//
//   Package              Objects
//   Wolf                 mesh Wolf (the monster), animation WolfAnim, skins <Mesh>Skin_0..3
//   Merchant             mesh Merchant (the NPC), animation MerchantAnim, skins <Mesh>Skin_0..3
//   HumanMaleBody        mesh HumanMaleBody (a hero's body), animation HumanMaleBodyAnim,
//                        skins <Mesh>Skin_0..3
//   MatchStone           mesh MatchStone (the match stone), animation MatchStoneAnim, skins
//                        <Mesh>Skin_0..3
//   GuardStone           mesh TidalWaveGateStone and its animation TidalWaveGateStone (in the
//                        group Anims: "GuardStone.TidalWaveGateStone" loads either, by class)
//   TidalWaveGateStone   the guard stone's skins <Mesh>Skin_0..3
//   PetPkg               mesh Puppy (the pet), animation PuppyAnim
//   Puppy                the pet's skins <Mesh>Skin_0..3
//   Sword                mesh Sword (a weapon attachment, one bone "Blade"), skins <Mesh>Skin_0..3
//   HairShort            mesh HairShort (a hair attachment, one bone "Hair"), skins <Mesh>Skin_0..3
//   HitEffect            the material zansang
//   HumanMalePkg, HumanFemalePkg, NephilimMalePkg, NephilimFemalePkg
//                        a hero's plain body <Race><Sex>Body (animation <Package>Anim, skins
//                        <Package>Skin_0..3) and the body items' meshes <Model><Initial><M|F>
//                        (ChainMailHM, ...; animation <Mesh>Anim, skins <Mesh>Skin_0..3)
//   IronHelm, LeatherGloveL, LeatherGloveR, DragonGauntlet, VastStaff, HairLong
//                        worn and ground items' meshes (one bone: Helm, Glove, Glove, Gauntlet,
//                        Staff, Hair), skins <Mesh>Skin_0..3
//
// A skin "<mesh>.<mesh>Skin_<n>" is a flat-coloured texture (materials are counted by name,
// so no two packages share a skin's name). The animated meshes have the bones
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
