// The own player's record, diffs, death, level-up, resurrection, skills and
// server time.
#include "HandlerForm.h"

ZOR_FORM_ONLY_HANDLER(CBSNotiPlrInfo) // 3003
ZOR_FORM_ONLY_HANDLER(CBSNotiPDie) // 3500
ZOR_FORM_ONLY_HANDLER(CBSNotiPDiff) // 3501
ZOR_FORM_ONLY_HANDLER(CBSNotiPExDiff) // 3502
ZOR_FORM_ONLY_HANDLER(CBSNotiLevelup) // 3503
ZOR_FORM_ONLY_HANDLER(CBSNotiResurrectAt) // 3504
ZOR_FORM_ONLY_HANDLER(CBSNotiSkillAssign) // 3505
ZOR_FORM_ONLY_HANDLER(CBSNotiPAlive) // 3506
ZOR_FORM_ONLY_HANDLER(CBSNotiServerTime) // 3507
