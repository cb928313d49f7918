// The kept achievements: any content loads in time linear in its size, and what a load then a
// save leaves loads again to the same unlocks, dates and queue.

#include "FuzzWorld.h"

using namespace bm;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::MemoryFiles files;
    files.Put(GameService::kStateFile, std::string(reinterpret_cast<const char*>(data), size));
    fuzz::World first(files);
    // A new unlock makes the service save what it holds.
    first.service->UnlockAchievement(1038512);
    const std::string saved = files.Get(GameService::kStateFile);

    fuzz::World second(files);
    FUZZ_CHECK(second.service->Unlocks() == first.service->Unlocks());
    FUZZ_CHECK(second.service->PendingSync() == first.service->PendingSync());
    second.service->UnlockAchievement(1038512);  // a repeat writes nothing
    FUZZ_CHECK(files.Get(GameService::kStateFile) == saved);
    return 0;
}
