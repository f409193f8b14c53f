// The entry of the PostgreSQL driver module (see TDriverModule).
#include "TPgConnection.h"

extern "C" Q_DECL_EXPORT TDriverConnection* tessera_connect(const TDatabaseParams& params,
                                                            const TLoginPrompt& prompt,
                                                            const TServerWaitPtr& wait) {
  return new TPgConnection(params, prompt, wait);
}
