// GameService.cfg: any content reads the same twice, and the product secret never reaches the
// console, whatever the file holds.

#include <cctype>
#include <vector>

#include "FuzzWorld.h"

using namespace bm;
using fuzz::World;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string content(reinterpret_cast<const char*>(data), size);
    fuzz::MemoryFiles files;
    files.Put(GameService::kConfigFile, content);
    fuzz::World first(files), second(files);
    first.service->InitGameService("Brackenmaw");
    second.service->InitGameService("Brackenmaw");
    FUZZ_CHECK(first.service->Configured() == second.service->Configured());
    FUZZ_CHECK(first.service->ApplicationId() == second.service->ApplicationId());
    // Every run of exactly 43 letters and digits in the file could be the secret: none is logged.
    std::vector<std::string> candidates;
    for (size_t i = 0; i < content.size();) {
        size_t j = i;
        while (j < content.size() && std::isalnum(static_cast<unsigned char>(content[j]))) ++j;
        if (j - i == 43) candidates.push_back(content.substr(i, 43));
        i = j == i ? i + 1 : j;
    }
    for (const World* w : {&first, &second})
        for (const std::string& line : w->hb.console.Lines())
            for (const std::string& secret : candidates) FUZZ_CHECK(line.find(secret) == std::string::npos);
    return 0;
}
