// The lobby's messages: the character list and the replies to create, delete
// and start play.
#include "HandlerForm.h"

ZOR_FORM_ONLY_HANDLER(CBSNotiInit) // 3001
ZOR_FORM_ONLY_HANDLER(CBSNotiAvas) // 3002
ZOR_FORM_ONLY_HANDLER(CBSRepNewAva) // 5002
ZOR_FORM_ONLY_HANDLER(CBSRepDelAva) // 5003
ZOR_FORM_ONLY_HANDLER(CBSRepStartPlay) // 5004
