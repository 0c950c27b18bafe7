#include "export/savefolder.h"

#include <utility>

namespace {

std::function<void()> &replaceHookStep()
{
    static std::function<void()> step;
    return step;
}

} // namespace

SaveReplaceHook::SaveReplaceHook(std::function<void()> step)
{
    replaceHookStep() = std::move(step);
}

SaveReplaceHook::~SaveReplaceHook()
{
    replaceHookStep() = {};
}

void runSaveReplaceHook()
{
    if (replaceHookStep())
        replaceHookStep()();
}
