// Until the asset subsystem registers its tables no asset has a name, so references
// print as "ref <type> <index>".
#include "runner/value/asset_names.h"

const char* Asset_GetName(int32_t /*type*/, int32_t /*index*/) { return "<undefined>"; }
