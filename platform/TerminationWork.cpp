/*
 * Keeps the registered callbacks in one process-wide list under ids counted up from 1; a run
 * empties that list before it calls anything.
 */
#include "TerminationWork.h"

#include <utility>
#include <vector>

namespace klr {

namespace {

struct Work {
    int id;
    std::function<void()> work;
};

std::vector<Work>& Registered()
{
    static std::vector<Work> registered;
    return registered;
}

} // namespace

int AtTermination(std::function<void()> work)
{
    static int next = 0;
    const int id = ++next;
    Registered().push_back({id, std::move(work)});
    return id;
}

void CancelAtTermination(int id)
{
    std::vector<Work>& all = Registered();
    for (auto it = all.begin(); it != all.end(); ++it)
        if (it->id == id) {
            all.erase(it);
            return;
        }
}

void RunTerminationWork()
{
    // Taken out first, so that work which registers or cancels other work while it runs cannot
    // upset this loop.
    std::vector<Work> all = std::move(Registered());
    Registered().clear();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (it->work)
            it->work();
}

} // namespace klr
