// Initialisers: fill the lookup tables of both kernel families and set the calling thread's OpenMP
// thread policy, under which the whole-frame drivers run.
#include <omp.h>

#include <mutex>

#include "zukconv.h"
#include "zukconv_bindings_config.h"
#include "zukconv_tables.h"

#if ZUKCONV_HAVE_AMD64_INIT
#include "sse/zukconv_sse.h"
#endif

namespace {

// The OpenMP maximum team size, read once on first use and kept for the life of the process.
int QueryMaxCoreCount() {
  static int maxNumProcs = 0;
  static std::once_flag once;
  std::call_once(once, [] { maxNumProcs = omp_get_max_threads(); });
  return maxNumProcs;
}

// The tables are filled by the first initialiser call. A refill would store the very same bytes, but
// as plain writes racing with conversions that read the tables on other threads (an image converter
// constructed while another converts), so later calls leave them as they are.
void fillTables() {
  static std::once_flag once;
  std::call_once(once, [] {
    C_Init();
#if ZUKCONV_HAVE_AMD64_INIT
    AMD64_Init();
#endif
  });
}

}  // namespace

extern "C" int ZUKCONV_Initialize(bool dynamicThreads) {
  if (dynamicThreads) omp_set_dynamic(QueryMaxCoreCount());
  fillTables();
  return 1;
}

extern "C" int ZUKCONV_Initialize_WithMaxcores(int maxCores, bool dynamicThreads) {
  const int maxNumProcs = QueryMaxCoreCount();
  int cores = maxCores;
  if (cores <= 0) cores = 1;
  if (cores > maxNumProcs) cores = maxNumProcs;
  omp_set_num_threads(cores);
  if (dynamicThreads) omp_set_dynamic(cores);
  fillTables();
  return 1;
}
