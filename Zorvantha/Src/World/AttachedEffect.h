// The effect linked to an attachment, for the code that takes attachments away.
#pragma once

class AAttachment;

// Destroys the attachment's linked effect (when it has one) and empties the link; no event.
void ZOR_DestroyAttachedEffect(AAttachment* Attachment);
