// Every game message the client handles: its 16-bit id and the member of
// UZorNetInterface that handles it. The one list behind the handler
// declarations and the id map; a family of handlers lives in its own file
// under Src/Handlers.
#pragma once

// Expands to one X(id, handler) call per message, with nothing between the calls, so the macro
// passed as X decides what each row becomes and must supply its own semicolon or comma. With an X
// that yields a declaration, row 150 declares CBSNotiPortalInfo; with one that yields a map entry,
// it pairs 150 with that name. A new message needs only a new row, and its handler must then be
// defined. Ids rise down the list without repeats and must fit in 16 bits. Each row but the last
// ends in a backslash, and notes between rows must be block comments, because a line comment would
// swallow the rows after it.
#define ZOR_APP_MESSAGES(X)                                                                                            \
	/* Portals */                                                                                                      \
	X(150, CBSNotiPortalInfo)                                                                                          \
	X(151, CBSNotiPortalInfoAll)                                                                                       \
	/* Inventory and equipment */                                                                                      \
	X(209, CBSNotiWearItem)                                                                                            \
	X(210, CBSNotiTakeOffItem)                                                                                         \
	X(211, CBSNotiUpdateWearItem)                                                                                      \
	X(212, CBSNotiInvenAddItem)                                                                                        \
	X(213, CBSNotiInvenRemoveItem)                                                                                     \
	X(214, CBSNotiInvenUpdateItem)                                                                                     \
	X(215, CBSNotiInvenArrangeItem)                                                                                    \
	/* Channel and team chat */                                                                                        \
	X(221, CBSNotiTellChannel)                                                                                         \
	X(225, CBSNotiTellTeam)                                                                                            \
	/* Clan */                                                                                                         \
	X(600, CBSNotiClanMemberInfo)                                                                                      \
	X(601, CBSNotiClanApplicantInfo)                                                                                   \
	X(602, CBSNotiClanApplying)                                                                                        \
	X(644, CBSNotiClanTell)                                                                                            \
	X(645, CBSNotiClanBattlePoint)                                                                                     \
	X(665, CBSNotiCastleInfo)                                                                                          \
	X(701, CBSNotiQuestInfo)                                                                                           \
	X(800, CBSNotiDetailInfo)                                                                                          \
	/* Lobby and own player */                                                                                         \
	X(3001, CBSNotiInit)                                                                                               \
	X(3002, CBSNotiAvas)                                                                                               \
	X(3003, CBSNotiPlrInfo)                                                                                            \
	/* Exchange */                                                                                                     \
	X(3180, CBSNotiXcngRequest)                                                                                        \
	X(3181, CBSNotiXcngStart)                                                                                          \
	X(3182, CBSNotiXcngAddItem)                                                                                        \
	X(3183, CBSNotiXcngRemoveItem)                                                                                     \
	X(3184, CBSNotiXcngArrangeItem)                                                                                    \
	X(3185, CBSNotiXcngMoney)                                                                                          \
	X(3186, CBSNotiXcngOkPressed)                                                                                      \
	X(3187, CBSNotiXcngOkReleased)                                                                                     \
	X(3188, CBSNotiXcngEnd)                                                                                            \
	X(3201, CBSNotiTrade)                                                                                              \
	/* Party */                                                                                                        \
	X(3300, CBSNotiPartyMake)                                                                                          \
	X(3301, CBSNotiPartyDismiss)                                                                                       \
	X(3302, CBSNotiPartyJoinRequest)                                                                                   \
	X(3305, CBSNotiPartyInviteRequest)                                                                                 \
	X(3308, CBSNotiPartyJoin)                                                                                          \
	X(3309, CBSNotiPartyBan)                                                                                           \
	X(3310, CBSNotiPartyLeave)                                                                                         \
	X(3311, CBSNotiPartyLdrChange)                                                                                     \
	X(3312, CBSNotiPartyMemberInfo)                                                                                    \
	X(3313, CBSNotiPartyTell)                                                                                          \
	X(3314, CBSNotiPartyMemberPosInfo)                                                                                 \
	/* Stones */                                                                                                       \
	X(3408, CBSNotiGuardStoneChange)                                                                                   \
	X(3410, CBSNotiMatchStoneChange)                                                                                   \
	/* World and chat */                                                                                               \
	X(3450, CBSNotiTime)                                                                                               \
	X(3451, CBSNotiMsg)                                                                                                \
	X(3452, CBSNotiMnstMvPlan)                                                                                         \
	X(3455, CBSNotiTell)                                                                                               \
	X(3456, CBSNotiItemClearPriv)                                                                                      \
	X(3457, CBSNotiWhisper)                                                                                            \
	/* Own player */                                                                                                   \
	X(3500, CBSNotiPDie)                                                                                               \
	X(3501, CBSNotiPDiff)                                                                                              \
	X(3502, CBSNotiPExDiff)                                                                                            \
	X(3503, CBSNotiLevelup)                                                                                            \
	X(3504, CBSNotiResurrectAt)                                                                                        \
	X(3505, CBSNotiSkillAssign)                                                                                        \
	X(3506, CBSNotiPAlive)                                                                                             \
	X(3507, CBSNotiServerTime)                                                                                         \
	/* Merchant */                                                                                                     \
	X(4100, CBSNotiSellPrices)                                                                                         \
	X(4101, CBSNotiBuyPrices)                                                                                          \
	X(4102, CBSNotiRepairPrices)                                                                                       \
	X(4200, CBSNotiMchntItemDeleted)                                                                                   \
	/* Lobby replies */                                                                                                \
	X(5002, CBSRepNewAva)                                                                                              \
	X(5003, CBSRepDelAva)                                                                                              \
	X(5004, CBSRepStartPlay)                                                                                           \
	X(5005, CBSNotiLobbyOk)                                                                                            \
	/* Stash and bank */                                                                                               \
	X(21001, CBSNotiStashBankInfo)                                                                                     \
	X(21003, CBSNotiStashInfo)                                                                                         \
	X(21005, CBSNotiStashDebtTrash)                                                                                    \
	X(21007, CBSNotiStashDebtOpen)                                                                                     \
	X(21010, CBSNotiStashItemInfo)                                                                                     \
	X(21019, CBSNotiStashAddItem)                                                                                      \
	X(21021, CBSNotiStashRemoveItem)                                                                                   \
	X(21023, CBSNotiStashArrangeItem)                                                                                  \
	X(21026, CBSNotiStashMoney)                                                                                        \
	/* NPC */                                                                                                          \
	X(21101, CBSNotiNpcDialog)                                                                                         \
	X(21102, CBSNotiNpcObjStateChange)                                                                                 \
	/* Item transform, smith, NPC search */                                                                            \
	X(21302, CBSNotiItemTransform)                                                                                     \
	X(21303, CBSNotiSmith)                                                                                             \
	X(21304, CBSNotiNPCSearch)                                                                                         \
	/* Zone and music */                                                                                               \
	X(22000, CBSNotiZoneInfo)                                                                                          \
	X(22001, CBSNotiBGMInfo)                                                                                           \
	/* Effects and sounds */                                                                                           \
	X(23500, CBSNotiSEffect)                                                                                           \
	X(23501, CBSNotiPlayNoticeSound)                                                                                   \
	/* Combat and magic */                                                                                             \
	X(24007, CBSNotiActMeleeCombo)                                                                                     \
	X(24008, CBSNotiActMeleeFinish)                                                                                    \
	X(24009, CBSNotiCast)                                                                                              \
	X(24010, CBSNotiFire)                                                                                              \
	X(24011, CBSNotiFireFail)                                                                                          \
	X(24012, CBSNotiHit)                                                                                               \
	X(24013, CBSNotiHitGround)                                                                                         \
	X(24014, CBSNotiAttackResult)                                                                                      \
	X(24017, CBSNotiActRange)                                                                                          \
	X(24019, CBSNotiActSolo)                                                                                           \
	X(24020, CBSNotiEnchantMagicAdd)                                                                                   \
	X(24021, CBSNotiEnchantMagicDelete)                                                                                \
	X(24023, CBSNotiSpiritMagic)                                                                                       \
	X(24025, CBSNotiSpiritCast)                                                                                        \
	X(24026, CBSNotiStackedWarmOtherDispelTime)                                                                        \
	X(24027, CBSNotiPolymorph)                                                                                         \
	X(24028, CBSNotiMoveNear)                                                                                          \
	/* Buddies and notes */                                                                                            \
	X(25107, CBSNotiBuddyInfo)                                                                                         \
	X(25202, CBSNotiNoteReceive)                                                                                       \
	X(25204, CBSNotiNoteInboxInfo)                                                                                     \
	X(25300, CBSNotiActiveItemLocations)                                                                               \
	/* Second skill */                                                                                                 \
	X(25401, CBSNotiSkill2ndAct)                                                                                       \
	X(25403, CBSNotiSkill2ndHit)                                                                                       \
	X(25404, CBSNotiSkill2ndChange)                                                                                    \
	/* Pets */                                                                                                         \
	X(25501, CBSNotiPetRecall)                                                                                         \
	X(25502, CBSNotiPetRemove)                                                                                         \
	X(25503, CBSNotiPetChange)                                                                                         \
	X(25504, CBSNotiPetEvolve)                                                                                         \
	X(25505, CBSNotiPetAction)                                                                                         \
	X(25506, CBSNotiPetChat)                                                                                           \
	X(25508, CBSNotiPetChatInfo)                                                                                       \
	X(25516, CBSNotiPetInvenItemAdd)                                                                                   \
	X(25517, CBSNotiPetInvenItemDelete)                                                                                \
	X(25518, CBSNotiPetInvenItemArrange)                                                                               \
	X(25519, CBSNotiPetInvenItemUpdate)                                                                                \
	X(25520, CBSNotiPetInvenResize)                                                                                    \
	/* Stun */                                                                                                         \
	X(25601, CBSNotiStunStart)                                                                                         \
	X(25602, CBSNotiStunEnd)                                                                                           \
	/* Remodel */                                                                                                      \
	X(25701, CBSNotiRemodelItemDesc)                                                                                   \
	X(25703, CBSNotiRemodelItemDialog)                                                                                 \
	/* Transform, grade, screen effects */                                                                             \
	X(25801, CBSNotiTransform)                                                                                         \
	X(25802, CBSNotiTransformEnable)                                                                                   \
	X(25803, CBSNotiGradeChange)                                                                                       \
	X(25804, CBSNotiRCChange)                                                                                          \
	X(25805, CBSNotiEffectBlendingStart)                                                                               \
	X(25806, CBSNotiEffectBlendingEnd)                                                                                 \
	X(25807, CBSNotiSetCannotAttack)                                                                                   \
	/* Personal booth */                                                                                               \
	X(25901, CBSNotiBoothFee)                                                                                          \
	X(25903, CBSNotiBoothOpen)                                                                                         \
	X(25905, CBSNotiBoothState)                                                                                        \
	X(25907, CBSNotiBoothClose)                                                                                        \
	X(25909, CBSNotiBoothAddItem)                                                                                      \
	X(25911, CBSNotiBoothUpdateItem)                                                                                   \
	X(25913, CBSNotiBoothRemoveItem)                                                                                   \
	X(25916, CBSNotiBoothVisit)                                                                                        \
	X(25918, CBSNotiBoothEarnedMoney)                                                                                  \
	X(25919, CBSNotiBoothPaidMoney)                                                                                    \
	/* Control */                                                                                                      \
	X(26000, CBSNotiConsoleCommand)                                                                                    \
	X(30000, CBSNotiDisconnectReason)                                                                                  \
	X(30002, CBSNotiHeartbeat)
