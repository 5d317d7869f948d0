// `window_post_message`: kept for scripts written for platforms that post window
// messages; here it takes its argument and does nothing.
#include "runner/builtins/misc_builtins.h"

void F_window_post_message(BkValue& /*result*/, BkObjectBase* /*self*/, BkObjectBase* /*other*/, int /*argc*/,
                           BkValue* /*args*/) {}
